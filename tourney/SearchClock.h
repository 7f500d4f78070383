#pragma once

#include <cstdint>

namespace tourney {

// The time limit of one pairing attempt, and the steps the search takes in it.
class SearchClock {
 public:
  int32_t Limit = 5;  // seconds per pairing attempt, set by the caller

  // Starts an attempt: the clock, the time-out flag and the step counts.
  void Start();
  // A time step of the search: true when the limit has been reached.
  bool Step();
  // A candidate step of the floater selection: true when the limit has been reached.
  bool FloaterStep();
  // Reads the clock: true when the limit has been reached.
  bool Reached();
  bool TimedOut() const { return timedOut_; }
  int32_t Steps() const { return steps_; }

 private:
  double startTime_ = 0;
  bool timedOut_ = false;
  int32_t steps_ = 0;
  int32_t floaterSteps_ = 0;
};

}  // namespace tourney
