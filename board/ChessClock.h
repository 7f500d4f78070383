#pragma once
#include <array>
#include <cstdint>

#include "board/ChessTypes.h"
#include "board/TimeControl.h"

namespace board {

// The referee's own clocks for both sides, kept in microseconds. Each side
// has its own time control (they differ in a game at time odds).
class ChessClock {
 public:
  explicit ChessClock(const TimeControl& control) : ChessClock(control, control) {}
  ChessClock(const TimeControl& white, const TimeControl& black);

  int64_t RemainingMicros(Color side) const { return remaining_[Index(side)]; }
  const TimeControl& Control(Color side) const { return controls_[Index(side)]; }
  // Moves the side has left until its next session starts; 0 without sessions.
  int MovesToGo(Color side) const;
  // Takes the time a move used off the mover's clock, then credits the
  // increment and, at the end of a session, a new base time.
  void Charge(Color side, int64_t usedMicros);

 private:
  std::array<TimeControl, 2> controls_;
  std::array<int64_t, 2> remaining_{};
  std::array<int, 2> movesMade_{};
};

}  // namespace board
