#pragma once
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
  std::string Tag(const std::string& name) const {
    for (const auto& [tag, value] : tags)
      if (tag == name) return value;
    return "";
  }
};

}  // namespace board
