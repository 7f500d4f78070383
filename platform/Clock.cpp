/*
 * Wraps sleeping, the steady clock, calendar time and its local form in free functions that keep
 * no state of their own.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace Clock {

void SleepMilliseconds(int64_t ms) {
  // A zero or negative wait returns at once.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::time_t Now() { return std::time(nullptr); }

std::tm LocalTime(std::time_t t) {
  std::tm result{};
  localtime_r(&t, &result);
  return result;
}

}  // namespace Clock

}  // namespace platform
