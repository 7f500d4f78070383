#pragma once
#include <cstdint>

// Small value types shared by the chess code: colours, pieces and squares.
// Squares run a1 = 0 ... h8 = 63, file-major within a rank.
namespace board {

enum class Color : uint8_t { White = 0, Black = 1 };

constexpr Color Opposite(Color c) { return c == Color::White ? Color::Black : Color::White; }
constexpr int Index(Color c) { return static_cast<int>(c); }

enum class PieceType : uint8_t { None = 0, Pawn, Knight, Bishop, Rook, Queen, King };

// A piece is its type in the low three bits and its colour in bit 3, so an
// empty square is 0 and a whole board fits in 64 bytes.
using Piece = uint8_t;
constexpr Piece kEmpty = 0;

constexpr Piece MakePiece(Color c, PieceType t) { return static_cast<Piece>(static_cast<int>(t) | (Index(c) << 3)); }
constexpr PieceType TypeOf(Piece p) { return static_cast<PieceType>(p & 7); }
constexpr Color ColorOf(Piece p) { return static_cast<Color>(p >> 3); }

using Square = int;
constexpr Square kNoSquare = -1;
constexpr int FileOf(Square s) { return s & 7; }
constexpr int RankOf(Square s) { return s >> 3; }
constexpr Square MakeSquare(int file, int rank) { return rank * 8 + file; }

// Castling rights as bits.
enum CastlingRight : uint8_t {
  kWhiteKingside = 1,
  kWhiteQueenside = 2,
  kBlackKingside = 4,
  kBlackQueenside = 8,
};

}  // namespace board
