#pragma once
#include <optional>

#include "board/GameOutcome.h"
#include "board/GameRecord.h"

namespace board {

// The rules of chess that end a game without anyone's say: checkmate,
// stalemate, threefold repetition, the fifty-move rule and insufficient
// material; also who could still mate when a flag falls.
class RuleJudge {
 public:
  // The game's end by rule after the last move, if it has ended.
  static std::optional<GameOutcome> Judge(const GameRecord& game);
  // True when neither side can ever mate (K v K, K+minor v K, bishops all
  // on squares of one colour).
  static bool InsufficientMaterial(const Position& pos);
  // False when no series of legal moves could let this side mate, which
  // turns its opponent's time forfeit into a draw.
  static bool CanMate(const Position& pos, Color side);
};

}  // namespace board
