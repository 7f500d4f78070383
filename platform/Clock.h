#pragma once
#include <cstdint>
#include <ctime>

namespace platform {

// Time and waiting.
namespace Clock {

void SleepMilliseconds(int64_t ms);
// Seconds on a steady clock, for measuring durations.
double SteadySeconds();
std::time_t Now();
// Local time of t, thread-safe.
std::tm LocalTime(std::time_t t);

}  // namespace Clock

}  // namespace platform
