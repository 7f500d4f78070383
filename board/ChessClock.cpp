#include "board/ChessClock.h"

namespace board {

ChessClock::ChessClock(const TimeControl& control) : control_(control) {
  remaining_.fill((control.moveTimeMs > 0 ? control.moveTimeMs : control.baseMs) * 1000);
}

int ChessClock::MovesToGo(Color side) const {
  if (control_.movesPerSession <= 0 || control_.moveTimeMs > 0) return 0;
  return control_.movesPerSession - movesMade_[Index(side)] % control_.movesPerSession;
}

void ChessClock::Charge(Color side, int64_t usedMicros) {
  const int i = Index(side);
  ++movesMade_[i];
  if (control_.moveTimeMs > 0) {
    // Every move has the same time; none is saved for later.
    remaining_[i] = control_.moveTimeMs * 1000;
    return;
  }
  remaining_[i] -= usedMicros;
  remaining_[i] += control_.incrementMs * 1000;
  if (control_.movesPerSession > 0 && movesMade_[i] % control_.movesPerSession == 0)
    remaining_[i] += control_.baseMs * 1000;
}

}  // namespace board
