#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "board/ChessTypes.h"
#include "board/Move.h"

namespace board {

// A chess position: placement, side to move, castling rights, en-passant
// square and move counters, with a hash key for spotting repetitions.
// Moves are applied by copy (MakeMove returns nothing; callers copy first),
// which keeps the position a plain value that is cheap to duplicate.
// A Chess960 position keeps the square of each castling rook; its castling
// move is the king's move onto that rook (e1h1), and its FEN castling field
// is X-FEN (KQkq, a rook's file where the outermost rook is not meant).
class Position {
 public:
  static constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

  static Position Start();
  static constexpr long long kMaxMoveCounter = 1000000;

  // Parses a FEN record; nothing when it is malformed or not a position the
  // rules allow to arise (pawns on the first or last rank, a king missing
  // or doubled, the side not to move in check); `problem` then says why.
  static std::optional<Position> FromFen(const std::string& fen);
  static std::optional<Position> FromFen(const std::string& fen, std::string& problem);
  // The same for Chess960: castling fields in X-FEN or Shredder-FEN (HAha).
  static std::optional<Position> FromFen(const std::string& fen, std::string& problem, bool chess960);
  // Chess960 start position number 0 to 959, numbered as usual (518 is the
  // normal start).
  static Position Chess960Start(int number);
  std::string Fen() const;
  // Castling rights as the files of their rooks (Chess960 only).
  std::string ShredderFen() const;

  Piece At(Square s) const { return squares_[s]; }
  Color SideToMove() const { return side_; }
  uint8_t Castling() const { return castling_; }
  Square EnPassant() const { return enPassant_; }
  int HalfmoveClock() const { return halfmoveClock_; }
  int FullmoveNumber() const { return fullmoveNumber_; }
  Square KingSquare(Color c) const { return kings_[Index(c)]; }
  uint64_t Key() const { return key_; }
  bool Chess960() const { return chess960_; }
  // The rook a castling right (one bit of Castling()) castles with.
  Square CastlingRook(uint8_t right) const;

  bool IsAttacked(Square s, Color by) const;
  bool InCheck() const { return IsAttacked(KingSquare(side_), Opposite(side_)); }
  // Applies a move known to be at least pseudo-legal in this position.
  void MakeMove(const Move& move);

 private:
  void Put(Square s, Piece p);
  void Remove(Square s);
  void SetEnPassant(Square s);
  void RecomputeKey();
  // An en-passant square only matters (for repetition) when a capture there
  // is possible, so it is kept only next to an enemy pawn.
  bool EnemyPawnBeside(Square to, Color mover) const;
  bool ReadChess960Castling(const std::string& field, std::string& problem);
  std::string CastlingField(bool shredder) const;
  void CastleChess960(const Move& move);

  std::array<Piece, 64> squares_{};
  std::array<Square, 2> kings_{kNoSquare, kNoSquare};
  Color side_ = Color::White;
  uint8_t castling_ = 0;
  Square enPassant_ = kNoSquare;
  int halfmoveClock_ = 0;
  int fullmoveNumber_ = 1;
  uint64_t key_ = 0;
  bool chess960_ = false;
  // By right: white kingside, white queenside, black kingside, black queenside.
  std::array<Square, 4> castlingRooks_{7, 0, 63, 56};
};

}  // namespace board
