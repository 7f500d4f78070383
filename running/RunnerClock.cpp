/*
 * Supplies the one shared RunnerClock that reads and sleeps on platform::Clock; it is built on the
 * first call and handed out by reference.
 */
#include "running/RunnerClock.h"

#include "platform/Clock.h"

using namespace platform;

namespace running {

namespace {

class SteadyClock final : public RunnerClock {
 public:
  int64_t NowMs() override { return static_cast<int64_t>(Clock::SteadySeconds() * 1000.0); }
  void SleepMs(int64_t milliseconds) override { Clock::SleepMilliseconds(milliseconds); }
};

}  // namespace

RunnerClock& RunnerClock::Steady() {
  static SteadyClock steady;
  return steady;
}

}  // namespace running
