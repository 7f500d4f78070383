#pragma once
#include <cstdint>

#include "board/MoveList.h"
#include "board/Position.h"

namespace board {

// Lists the legal moves of a position.
class MoveGenerator {
 public:
  static MoveList LegalMoves(const Position& pos);
  // Counts the leaf nodes of the legal move tree to the given depth; the
  // standard check of a move generator against known figures.
  static uint64_t Perft(const Position& pos, int depth);

 private:
  static void AddPseudoLegal(const Position& pos, MoveList& out);
  static void AddPawnMoves(const Position& pos, Square from, MoveList& out);
  static void AddCastling(const Position& pos, MoveList& out);
  static void AddChess960Castling(const Position& pos, MoveList& out);
  static bool LeavesKingSafe(const Position& pos, const Move& move);
};

}  // namespace board
