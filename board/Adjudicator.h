#pragma once
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardOptions.h"
#include "board/GameOutcome.h"
#include "board/GameRecord.h"

namespace board {

// Ends a game early on the engines' own judgement or its length: a draw
// when both engines' scores stay near zero for a number of moves, a win
// when both agree one side is well ahead, a draw after a maximum number of
// moves. Moves are counted from the game's start, opening moves included;
// scores count only for moves the engines chose. With tablebases, a
// position of few enough pieces ends the game with the tables' result.
class Adjudicator {
 public:
  // A score this large stands for a mate (UCI "score mate N").
  static constexpr int kMateScore = 100000;

  explicit Adjudicator(const AdjudicationRules& rules, const TablebaseRules& tablebases = {})
      : rules_(rules), tablebases_(tablebases) {}

  // Called after each engine move with the score its engine reported for
  // it, in centipawns from the mover's side. The outcome when a rule ends
  // the game.
  std::optional<GameOutcome> AfterMove(const GameRecord& game, Color mover, std::optional<int> score);
  // Before the first engine move: a start from a position the tables know.
  std::optional<GameOutcome> AtStart(const GameRecord& game);
  // What the debug file should hear: tables missing for a position probed.
  std::vector<std::string> TakeNotes() { return std::exchange(notes_, {}); }

 private:
  std::optional<GameOutcome> ByTablebase(const GameRecord& game);

  // Whether the last `count` moves of each side all have scores passing `test`.
  template <typename Test>
  bool LastMovesAll(int count, Test test) const;

  AdjudicationRules rules_;
  TablebaseRules tablebases_;
  std::vector<std::optional<int>> whiteScores_;  // each engine move's score from White's side
  std::set<std::string> missingTables_;          // noted once each
  std::vector<std::string> notes_;
};

}  // namespace board
