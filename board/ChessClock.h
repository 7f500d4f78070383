#pragma once
#include <array>
#include <cstdint>

#include "board/ChessTypes.h"
#include "board/TimeControl.h"

namespace board {

// The referee's own clocks for both sides, kept in microseconds.
class ChessClock {
 public:
  explicit ChessClock(const TimeControl& control);

  int64_t RemainingMicros(Color side) const { return remaining_[Index(side)]; }
  // Moves the side has left until its next session starts; 0 without sessions.
  int MovesToGo(Color side) const;
  // Takes the time a move used off the mover's clock, then credits the
  // increment and, at the end of a session, a new base time.
  void Charge(Color side, int64_t usedMicros);

 private:
  TimeControl control_;
  std::array<int64_t, 2> remaining_{};
  std::array<int, 2> movesMade_{};
};

}  // namespace board
