#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "board/MoveList.h"
#include "board/Position.h"

namespace board {

// Reading and writing moves: standard algebraic notation (SAN) for the
// game record, and both SAN and coordinate notation from engines.
class MoveNotation {
 public:
  // SAN of a legal move, with "+" or "#" when it checks or mates.
  static std::string ToSan(const Position& pos, const MoveList& legal, const Move& move);
  // Finds the legal move named by coordinate notation (e2e4, e7e8q) or SAN
  // (Nf3, exd5, e8=Q, O-O); nothing when the text names no legal move.
  static std::optional<Move> Parse(const Position& pos, const MoveList& legal, std::string_view text);

 private:
  static std::optional<Move> ParseCastling(const MoveList& legal, std::string_view text);
  static std::optional<Move> ParseCoordinate(const MoveList& legal, std::string_view text);
  static std::optional<Move> ParseSan(const Position& pos, const MoveList& legal, std::string_view text);
};

}  // namespace board
