/*
 * Turns square numbers into names and back, counting files from 'a' and ranks from '1', and joins
 * two such names with a lower-case promotion letter to write a move.
 */
#include "board/Move.h"

namespace board {

std::string SquareName(Square s) { return {static_cast<char>('a' + FileOf(s)), static_cast<char>('1' + RankOf(s))}; }

Square ParseSquare(char file, char rank) {
  // Checked before the subtraction, so MakeSquare gets only 0 to 7 for both.
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return kNoSquare;
  return MakeSquare(file - 'a', rank - '1');
}

std::string Move::Coordinate() const {
  std::string text = SquareName(from) + SquareName(to);
  switch (promotion) {
    case PieceType::Knight:
      text += 'n';
      break;
    case PieceType::Bishop:
      text += 'b';
      break;
    case PieceType::Rook:
      text += 'r';
      break;
    case PieceType::Queen:
      text += 'q';
      break;
    default:
      break;
  }
  return text;
}

}  // namespace board
