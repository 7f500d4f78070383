#pragma once
#include "board/TimeControl.h"

namespace board {

// What every engine is told about the game before it starts.
struct GameSettings {
  TimeControl timeControl;
  bool ponder = false;
};

}  // namespace board
