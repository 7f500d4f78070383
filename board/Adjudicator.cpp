#include "board/Adjudicator.h"

#include <cstdlib>
#include <string>

namespace board {

template <typename Test>
bool Adjudicator::LastMovesAll(int count, Test test) const {
  const size_t needed = 2 * static_cast<size_t>(count);
  if (count <= 0 || whiteScores_.size() < needed) return false;
  for (size_t i = whiteScores_.size() - needed; i < whiteScores_.size(); ++i)
    if (!whiteScores_[i] || !test(*whiteScores_[i])) return false;
  return true;
}

std::optional<GameOutcome> Adjudicator::AfterMove(const GameRecord& game, Color mover, std::optional<int> score) {
  if (!rules_.Any()) return std::nullopt;
  if (score && mover == Color::Black) score = -*score;
  whiteScores_.push_back(score);
  const int movesPlayed = game.Plies() / 2;
  const std::string moves = " for " + std::to_string(rules_.winMoveCount) + " moves";

  const int r = rules_.winScore;
  if (LastMovesAll(rules_.winMoveCount, [r](int s) { return s >= r; }))
    return GameOutcome::Win(
        Color::White,
        "White wins by adjudication: both engines score White " + std::to_string(r) + " cp or more ahead" + moves,
        GameOutcome::Termination::Adjudication);
  if (LastMovesAll(rules_.winMoveCount, [r](int s) { return s <= -r; }))
    return GameOutcome::Win(
        Color::Black,
        "Black wins by adjudication: both engines score Black " + std::to_string(r) + " cp or more ahead" + moves,
        GameOutcome::Termination::Adjudication);
  const int d = rules_.drawScore;
  if (movesPlayed >= rules_.drawMoveNumber &&
      LastMovesAll(rules_.drawMoveCount, [d](int s) { return std::abs(s) <= d; }))
    return GameOutcome::Drawn("Draw by adjudication: both engines' scores within " + std::to_string(d) + " cp for " +
                                  std::to_string(rules_.drawMoveCount) + " moves",
                              GameOutcome::Termination::Adjudication);
  if (rules_.maxMoves > 0 && movesPlayed >= rules_.maxMoves)
    return GameOutcome::Drawn("Draw by adjudication: " + std::to_string(rules_.maxMoves) + " moves played",
                              GameOutcome::Termination::Adjudication);
  return std::nullopt;
}

}  // namespace board
