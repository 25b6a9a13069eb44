/*
 * A virtual clock and its timers live in one State shared by the factory, the handles from
 * create() and the test. Starting a handle records a due time in its entry, and advance() walks
 * the clock through the due entries and runs their callbacks on the calling thread.
 */
#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/one_shot_timer.h"

// Timers that fire only when the test moves time forward.
class ManualTimerFactory : public TimerFactory {
public:
    struct State {
        qint64 now = 0;
        struct Entry {
            qint64 due = 0;
            bool active = false;
            std::function<void()> fire;
        };
        std::vector<std::shared_ptr<Entry>> timers;
    };

    ManualTimerFactory() : state_(std::make_shared<State>()) {}

    std::unique_ptr<OneShotTimer> create() override {
        auto entry = std::make_shared<State::Entry>();
        state_->timers.push_back(entry);
        return std::make_unique<Timer>(state_, entry);
    }

    // A handle that stays valid after the factory moved into the store.
    std::shared_ptr<State> state() const { return state_; }

    // Moves time forward, firing every timer that falls due on the way, in order.
    static void advance(const std::shared_ptr<State>& state, qint64 ms) {
        const qint64 end = state->now + ms;
        for (;;) {
            // Searched afresh after each callback, so a timer started or stopped inside one counts
            // at once. On equal due times the strict comparison keeps the one created first.
            std::shared_ptr<State::Entry> next;
            for (const auto& t : state->timers)
                if (t->active && t->due <= end && (!next || t->due < next->due)) next = t;
            if (!next) break;
            // A restart inside the callback counts from here: from 0, advancing 250 with a timer
            // that rearms for 100 fires at 100 and 200.
            state->now = next->due;
            // Cleared before the callback, otherwise a timer that restarts itself would be
            // switched off again.
            next->active = false;
            // A copy, because a restart inside the callback replaces the stored function while it
            // runs.
            auto fire = next->fire;
            if (fire) fire();
        }
        state->now = end;
    }
    static int activeCount(const std::shared_ptr<State>& state) {
        return int(std::count_if(state->timers.begin(), state->timers.end(), [](const auto& t) { return t->active; }));
    }

private:
    class Timer : public OneShotTimer {
    public:
        Timer(std::shared_ptr<State> state, std::shared_ptr<State::Entry> entry)
            : state_(std::move(state)), entry_(std::move(entry)) {}
        // The entry stays in the shared list, so the flag is what stops a destroyed handle from
        // firing.
        ~Timer() override { entry_->active = false; }
        void start(int ms, std::function<void()> onTimeout) override {
            entry_->due = state_->now + ms;
            entry_->active = true;
            entry_->fire = std::move(onTimeout);
        }
        void stop() override { entry_->active = false; }
        bool isActive() const override { return entry_->active; }

    private:
        std::shared_ptr<State> state_;
        std::shared_ptr<State::Entry> entry_;
    };

    std::shared_ptr<State> state_;
};
