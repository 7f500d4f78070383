#include "board/BoardDiagram.h"

namespace board {

std::string BoardDiagram::Text(const Position& pos) {
  // The FEN placement already spells each piece; expand its digit runs.
  const std::string fen = pos.Fen();
  std::string text, rank;
  for (char c : fen.substr(0, fen.find(' '))) {
    if (c == '/') {
      text += rank + '\n';
      rank.clear();
      continue;
    }
    const int squares = (c >= '1' && c <= '8') ? c - '0' : 1;
    for (int i = 0; i < squares; ++i) {
      if (!rank.empty()) rank += ' ';
      rank += squares > 1 || (c >= '1' && c <= '8') ? '.' : c;
    }
  }
  text += rank + '\n';
  text += pos.SideToMove() == Color::White ? "White to move\n" : "Black to move\n";
  return text;
}

}  // namespace board
