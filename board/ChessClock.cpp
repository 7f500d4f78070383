#include "board/ChessClock.h"

#include <algorithm>

namespace board {

ChessClock::ChessClock(const TimeControl& white, const TimeControl& black) : controls_{white, black} {
  for (int i = 0; i < 2; ++i)
    remaining_[i] = (controls_[i].moveTimeMs > 0 ? controls_[i].moveTimeMs : controls_[i].baseMs) * 1000;
}

int ChessClock::MovesToGo(Color side) const {
  const TimeControl& control = Control(side);
  if (control.movesPerSession <= 0 || control.moveTimeMs > 0) return 0;
  return control.movesPerSession - movesMade_[Index(side)] % control.movesPerSession;
}

void ChessClock::Charge(Color side, int64_t usedMicros) {
  const int i = Index(side);
  const TimeControl& control = controls_[i];
  ++movesMade_[i];
  if (control.moveTimeMs > 0) {
    // Every move has the same time; none is saved for later.
    remaining_[i] = control.moveTimeMs * 1000;
    return;
  }
  // A move the referee accepted a little past zero (its grace covers the
  // pipes and the scheduler) leaves the clock at zero: that overrun is not
  // the engine's, and carried on it would shrink every later move's time.
  remaining_[i] = std::max<int64_t>(remaining_[i] - usedMicros, 0);
  remaining_[i] += control.incrementMs * 1000;
  if (control.movesPerSession > 0 && movesMade_[i] % control.movesPerSession == 0)
    remaining_[i] += control.baseMs * 1000;
}

}  // namespace board
