#include "tourney/SearchClock.h"

#include "platform/Clock.h"

using namespace platform;

namespace tourney {

namespace {

// How often a time step reads the clock; the time-out flag is checked at every step.
constexpr int32_t kClockInterval = 32;
// The floater selection looks at the time every this many candidate steps.
constexpr int32_t kFloaterTimeInterval = 100;

}  // namespace

void SearchClock::Start() {
  startTime_ = Clock::SteadySeconds();
  timedOut_ = false;
  steps_ = 0;
  floaterSteps_ = 0;
}

bool SearchClock::Reached() {
  if (timedOut_) return true;
  if (Clock::SteadySeconds() - startTime_ > Limit) timedOut_ = true;
  return timedOut_;
}

bool SearchClock::Step() {
  ++steps_;
  if (timedOut_) return true;
  if (steps_ % kClockInterval != 0) return false;
  return Reached();
}

// The count runs over the whole attempt: most selections look at a few
// candidates only, and a count per selection would never reach the clock.
bool SearchClock::FloaterStep() { return ++floaterSteps_ % kFloaterTimeInterval == 0 && Reached(); }

}  // namespace tourney
