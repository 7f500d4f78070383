#pragma once
#include <string>

#include "board/ChessTypes.h"

namespace board {

// One move as the board applies it. Castling is the king's two-square move;
// the flags spare later code from re-deriving what kind of move it was.
struct Move {
  enum Flag : uint8_t { kQuiet = 0, kCapture = 1, kDoublePush = 2, kEnPassant = 4, kCastle = 8 };

  uint8_t from = 0;
  uint8_t to = 0;
  PieceType promotion = PieceType::None;
  uint8_t flags = kQuiet;

  bool IsCapture() const { return (flags & (kCapture | kEnPassant)) != 0; }
  bool IsCastle() const { return (flags & kCastle) != 0; }
  bool SameAs(const Move& o) const { return from == o.from && to == o.to && promotion == o.promotion; }
  // Coordinate notation as engines speak it: e2e4, e7e8q, e1g1.
  std::string Coordinate() const;
};

std::string SquareName(Square s);
// Parses "e4"; kNoSquare when the text is not a square.
Square ParseSquare(char file, char rank);

}  // namespace board
