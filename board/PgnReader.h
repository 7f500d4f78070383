#pragma once
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace board {

// One game as read from a PGN file: its tags, its moves as written, and
// the result marker that ended its move text.
struct PgnGame {
  std::vector<std::pair<std::string, std::string>> tags;
  std::vector<std::string> moves;
  std::string result = "*";

  // The tag's value, or empty when the game has no such tag.
  std::string Tag(const std::string& name) const;
};

// Reads the games of a PGN file, skipping comments, variations, move
// numbers and annotation glyphs.
class PgnReader {
 public:
  static std::vector<PgnGame> Read(std::istream& in);

 private:
  static std::string ReadTagValue(const std::string& text, size_t& i);
};

}  // namespace board
