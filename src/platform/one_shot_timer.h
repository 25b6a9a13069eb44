#pragma once
#include <functional>
#include <memory>

// A one-shot timer; starting it again restarts it. Injected so tests drive time by hand.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void start(int milliseconds, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<OneShotTimer> create() = 0;
};

// Timers of the Qt event loop.
class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<OneShotTimer> create() override;
};
