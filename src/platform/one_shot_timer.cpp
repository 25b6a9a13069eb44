/*
 * Wraps a single-shot QTimer behind the timer interface: start stores the callback and arms the
 * timer, and the timeout connection made once in the constructor calls whichever callback was
 * stored last.
 */
#include "platform/one_shot_timer.h"

#include <QTimer>

namespace {
class QtOneShotTimer : public OneShotTimer {
public:
    QtOneShotTimer() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The callback may restart this timer, so it runs from a copy.
            auto fire = onTimeout_;
            // Calling an empty std::function would throw, so a start without a callback expires
            // silently.
            if (fire) fire();
        });
    }
    void start(int milliseconds, std::function<void()> onTimeout) override {
        onTimeout_ = std::move(onTimeout);
        timer_.start(milliseconds);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onTimeout_;
};
}  // namespace

std::unique_ptr<OneShotTimer> QtTimerFactory::create() { return std::make_unique<QtOneShotTimer>(); }
