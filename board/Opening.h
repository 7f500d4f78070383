#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/GameRecord.h"
#include "board/Position.h"

namespace board {

// Where a game starts: a position and the moves played from it before the
// engines take over. Texts are as the board's command line carries them.
struct Opening {
  std::string fen;                 // empty: the normal start position
  std::vector<std::string> moves;  // coordinate notation, e.g. e2e4

  // The moves as one text: "e2e4 e7e5".
  std::string MoveText() const;

  // The game these texts give (moves in coordinates or SAN, separated by
  // blanks or commas); nothing, with `error` set, when the position is not
  // fit to play from or a move is not legal. In Chess960 an empty FEN is
  // the normal start's arrangement, castling as Chess960 does.
  static std::optional<GameRecord> Build(const std::string& fen, const std::string& moves, std::string& error,
                                         bool chess960 = false);
  // Why a position cannot start a game (the side not to move is in check,
  // a pawn on a back rank, castling rights without king and rook at home,
  // no legal move); empty when it can.
  static std::string PositionProblem(const Position& pos);
};

}  // namespace board
