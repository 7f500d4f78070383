/*
 * Decides after each engine move whether the game ends there. The tablebases are asked first; then
 * the move's score, turned to White's side, joins a history on which the win and draw rules are
 * tested, and the length rule comes last. That history is never cleared, so one object serves one
 * game and has to hear of the engine moves in order. A start position is put to the tables alone.
 */
#include "board/Adjudicator.h"

#include <cstdlib>
#include <string>

#include "board/Tablebase.h"

namespace board {

template <typename Test>
bool Adjudicator::LastMovesAll(int count, Test test) const {
  const size_t needed = 2 * static_cast<size_t>(count);
  // A count of 0 never passes, which keeps a switched-off rule from ending the game; the size test
  // keeps the start index below from wrapping under zero.
  if (count <= 0 || whiteScores_.size() < needed) return false;
  // A move without a score breaks the run. With a count of 3 the last 6 entries must pass, three
  // from each side as the movers alternate.
  for (size_t i = whiteScores_.size() - needed; i < whiteScores_.size(); ++i)
    if (!whiteScores_[i] || !test(*whiteScores_[i])) return false;
  return true;
}

std::optional<GameOutcome> Adjudicator::AfterMove(const GameRecord& game, Color mover, std::optional<int> score) {
  // The tables know the truth; the engines' scores only guess at it.
  if (auto known = ByTablebase(game)) return known;
  if (!rules_.Any()) return std::nullopt;
  // Black reporting 250 is stored as -250, so one threshold test fits the moves of both engines.
  if (score && mover == Color::Black) score = -*score;
  whiteScores_.push_back(score);
  // Full moves only: 81 plies give 40.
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

std::optional<GameOutcome> Adjudicator::AtStart(const GameRecord& game) { return ByTablebase(game); }

std::optional<GameOutcome> Adjudicator::ByTablebase(const GameRecord& game) {
  const Position& position = game.Current();
  // Syzygy tables hold no positions with castling rights, and without a legal move the game is
  // already over by mate or stalemate.
  if (!tablebases_.On() || position.Castling() != 0 || game.LegalMoves().size() == 0 ||
      Tablebase::PieceCount(position) > tablebases_.pieces)
    return std::nullopt;
  const std::string material = Tablebase::Material(position);
  const std::optional<Tablebase::Value> value = Tablebase::Probe(position);
  if (!value) {
    // insert reports true just for the first miss of this material, so a long endgame adds one
    // note, not one per move.
    if (missingTables_.insert(material).second)
      notes_.push_back("no tablebase answers for " + material + (position.HalfmoveClock() > 0 ? " (DTZ)" : "") +
                       " in " + tablebases_.path + "; the game goes on");
    return std::nullopt;
  }
  // The value is seen from the side to move: a Loss found after White's move means that White
  // wins.
  const Color toMove = position.SideToMove();
  const std::string verdict = std::string("tablebase ") + Tablebase::Name(*value) +
                              (*value == Tablebase::Value::Draw ? "" : " for " + ColorName(toMove)) + " (" + material +
                              ")";
  constexpr auto kAdjudication = GameOutcome::Termination::Adjudication;
  switch (*value) {
    case Tablebase::Value::Win:
      return GameOutcome::Win(toMove, ColorName(toMove) + " wins by adjudication: " + verdict, kAdjudication);
    case Tablebase::Value::Loss:
      return GameOutcome::Win(Opposite(toMove), ColorName(Opposite(toMove)) + " wins by adjudication: " + verdict,
                              kAdjudication);
    case Tablebase::Value::CursedWin:
    case Tablebase::Value::BlessedLoss:
      return GameOutcome::Drawn("Draw by adjudication: " + verdict + ", drawn by the fifty-move rule", kAdjudication);
    case Tablebase::Value::Draw:
      return GameOutcome::Drawn("Draw by adjudication: " + verdict, kAdjudication);
  }
  return std::nullopt;
}

}  // namespace board
