/*
 * Finds the newest live line in a debug file and draws a chess position as an HTML table. Read
 * goes through the tail of the file and keeps the last line that Parse accepts. BoardHtml needs
 * only the placement part of a FEN, such as the one in the position that Parse returns.
 */
#include "view/LiveGame.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace view {

namespace LiveGame {

std::optional<LivePosition> Parse(const std::string& line) {
  if (line.rfind(kLinePrefix, 0) != 0) return std::nullopt;
  const size_t bar = line.find(" | ");
  // The second bar is sought without a blank behind it, so a line that ends at the bar, with no
  // moves, still parses.
  const size_t bar2 = bar == std::string::npos ? bar : line.find(" |", bar + 3);
  if (bar2 == std::string::npos) return std::nullopt;
  LivePosition position;
  std::istringstream head(line.substr(0, bar).substr(std::string(kLinePrefix).size()));
  if (!(head >> position.whiteMs >> position.blackMs >> position.whiteScore >> position.whiteDepth >>
        position.blackScore >> position.blackDepth))
    return std::nullopt;
  position.fen = line.substr(bar + 3, bar2 - bar - 3);
  std::istringstream moves(line.substr(bar2 + 2));
  for (std::string move; moves >> move;) position.moves.push_back(move);
  return position;
}

std::optional<LivePosition> Read(const std::string& debugFile) {
  std::ifstream file(debugFile, std::ios::binary);
  if (!file) return std::nullopt;
  file.seekg(0, std::ios::end);
  const long size = static_cast<long>(file.tellg());
  // Only the last kTailBytes are read, so a long file costs no more than a short one.
  const long from = size > kTailBytes ? size - kTailBytes : 0;
  file.seekg(from);
  std::optional<LivePosition> last;
  std::string line;
  // A line cut at the start of the tail is never a whole live line.
  if (from > 0) std::getline(file, line);
  while (std::getline(file, line))
    if (auto position = Parse(line)) last = std::move(position);
  return last;
}

namespace {

// The empty text for other characters also serves BoardHtml as its test for a piece letter.
const char* Symbol(char piece) {
  switch (piece) {
    case 'K':
      return "&#9812;";
    case 'Q':
      return "&#9813;";
    case 'R':
      return "&#9814;";
    case 'B':
      return "&#9815;";
    case 'N':
      return "&#9816;";
    case 'P':
      return "&#9817;";
    case 'k':
      return "&#9818;";
    case 'q':
      return "&#9819;";
    case 'r':
      return "&#9820;";
    case 'b':
      return "&#9821;";
    case 'n':
      return "&#9822;";
    case 'p':
      return "&#9823;";
    default:
      return "";
  }
}

}  // namespace

std::string BoardHtml(const std::string& fen) {
  // 64 squares from a8 to h1; anything the placement does not fill stays empty.
  std::string squares(64, ' ');
  size_t square = 0;
  for (char c : fen) {
    if (c == ' ' || square >= 64) break;
    if (c == '/') {
      // Rounds up to the start of a rank: after a short rank 13 becomes 16, while 16 after a full
      // one stays.
      square = (square + 7) / 8 * 8;
    } else if (c >= '1' && c <= '8') {
      // This may step past 64; the test at the top of the loop then ends it before anything is
      // written.
      square += static_cast<size_t>(c - '0');
    } else if (*Symbol(c) != '\0') {
      squares[square++] = c;
    } else {
      break;
    }
  }
  std::string html = "<table class=\"board\">\n";
  for (int rank = 0; rank < 8; ++rank) {
    html += "<tr>";
    for (int file = 0; file < 8; ++file) {
      const char piece = squares[static_cast<size_t>(rank * 8 + file)];
      // Row 0, column 0 is a8, a light square, so even sums are light.
      const bool light = (rank + file) % 2 == 0;
      html += std::string("<td class=\"") + (light ? "l" : "d") + "\"" +
              (piece == ' ' ? "" : std::string(" data-piece=\"") + piece + "\"") + ">" + Symbol(piece) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace LiveGame

}  // namespace view
