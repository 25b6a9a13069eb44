#pragma once
#include <functional>

#include "utils/date_time.h"

// The one source of "now". Tests pin it; everything else reads it through here.
namespace AppClock {
DateTime now();
void setForTesting(std::function<DateTime()> source);  // an empty function restores the system clock
}  // namespace AppClock
