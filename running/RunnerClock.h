#pragma once

#include <cstdint>

namespace running {

// The Runner's time: the steady clock in milliseconds, and its sleeps. A
// test hands in a clock it moves itself.
class RunnerClock {
 public:
  virtual ~RunnerClock() = default;

  virtual int64_t NowMs() = 0;
  virtual void SleepMs(int64_t milliseconds) = 0;

  // The steady clock (platform::Clock).
  static RunnerClock& Steady();
};

}  // namespace running
