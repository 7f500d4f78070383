#include "board/ChessClock.h"

namespace board {

ChessClock::ChessClock(const TimeControl& control) : control_(control) {
  remaining_.fill(control.baseMs * 1000);
}

int ChessClock::MovesToGo(Color side) const {
  if (control_.movesPerSession <= 0) return 0;
  return control_.movesPerSession - movesMade_[Index(side)] % control_.movesPerSession;
}

void ChessClock::Charge(Color side, int64_t usedMicros) {
  const int i = Index(side);
  remaining_[i] -= usedMicros;
  remaining_[i] += control_.incrementMs * 1000;
  ++movesMade_[i];
  if (control_.movesPerSession > 0 && movesMade_[i] % control_.movesPerSession == 0)
    remaining_[i] += control_.baseMs * 1000;
}

}  // namespace board
