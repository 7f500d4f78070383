#pragma once
#include "board/TimeControl.h"

namespace board {

// What every engine is told about the game before it starts.
struct GameSettings {
  TimeControl timeControl;
  bool ponder = false;
  // Chess960: engines must say they play it (UCI_Chess960, CECP variants).
  bool chess960 = false;
};

}  // namespace board
