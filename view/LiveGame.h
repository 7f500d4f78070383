#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace view {

// A game in play as the board's debug file tells it: the board writes a
// "-referee: live" line after every move with both clocks, each side's last
// score and depth, the position and the moves so far.
struct LivePosition {
  int64_t whiteMs = 0;
  int64_t blackMs = 0;
  std::string whiteScore, whiteDepth, blackScore, blackDepth;  // "-" when none
  std::string fen;
  std::vector<std::string> moves;
};

namespace LiveGame {

inline constexpr const char* kLinePrefix = "-referee: live ";
// How much of the debug file's end is read for its last live line.
inline constexpr long kTailBytes = 256 * 1024;

// One live line; nothing when it is not one or is malformed.
std::optional<LivePosition> Parse(const std::string& line);
// The last live line of the debug file; nothing before the first move.
std::optional<LivePosition> Read(const std::string& debugFile);

// The position as an HTML table of 64 cells with the pieces as their
// chess symbols; the FEN's placement field only.
std::string BoardHtml(const std::string& fen);

}  // namespace LiveGame

}  // namespace view
