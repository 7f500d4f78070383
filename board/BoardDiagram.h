#pragma once
#include <string>

#include "board/Position.h"

namespace board {

// A position as text: eight ranks from the eighth down, pieces as FEN
// letters separated by blanks, '.' for an empty square, then a line saying
// who is to move.
class BoardDiagram {
 public:
  static std::string Text(const Position& pos);
};

}  // namespace board
