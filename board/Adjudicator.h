#pragma once
#include <optional>
#include <vector>

#include "board/BoardOptions.h"
#include "board/GameOutcome.h"
#include "board/GameRecord.h"

namespace board {

// Ends a game early on the engines' own judgement or its length: a draw
// when both engines' scores stay near zero for a number of moves, a win
// when both agree one side is well ahead, a draw after a maximum number of
// moves. Moves are counted from the game's start, opening moves included;
// scores count only for moves the engines chose.
class Adjudicator {
 public:
  // A score this large stands for a mate (UCI "score mate N").
  static constexpr int kMateScore = 100000;

  explicit Adjudicator(const AdjudicationRules& rules) : rules_(rules) {}

  // Called after each engine move with the score its engine reported for
  // it, in centipawns from the mover's side. The outcome when a rule ends
  // the game.
  std::optional<GameOutcome> AfterMove(const GameRecord& game, Color mover, std::optional<int> score);

 private:
  // Whether the last `count` moves of each side all have scores passing `test`.
  template <typename Test>
  bool LastMovesAll(int count, Test test) const;

  AdjudicationRules rules_;
  std::vector<std::optional<int>> whiteScores_;  // each engine move's score from White's side
};

}  // namespace board
