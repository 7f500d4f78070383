#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "board/PgnReader.h"

namespace board {

// View mode: shows every game of the given PGN files, its tags and its
// final position, on an output stream.
class GameViewer {
 public:
  // Always 0: a missing or unreadable file is reported, not fatal.
  static int Show(const std::vector<std::string>& files, std::ostream& out);
  static void ShowGame(const PgnGame& game, std::ostream& out);
};

}  // namespace board
