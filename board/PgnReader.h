#pragma once
#include <istream>
#include <string>
#include <vector>

#include "board/PgnGame.h"

namespace board {

// Reads the games of a PGN file, skipping comments, variations, move
// numbers and annotation glyphs.
class PgnReader {
 public:
  static std::vector<PgnGame> Read(std::istream& in);

 private:
  static std::string ReadTagValue(const std::string& text, size_t& i);
};

}  // namespace board
