/*
 * Gives the current time as a local DateTime in microseconds, unless a function set through
 * setForTesting supplies it.
 */
#include "utils/clock.h"

#include <chrono>

namespace {
// Built on first use, so it is ready even during static initialisation.
std::function<DateTime()>& override() {
    static std::function<DateTime()> source;
    return source;
}
}  // namespace

namespace AppClock {
DateTime now() {
    if (override()) return override()();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return DateTime::fromMicrosSinceEpoch(us, false);
}
void setForTesting(std::function<DateTime()> source) { override() = std::move(source); }
}  // namespace AppClock
