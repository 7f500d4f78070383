/*
 * Makes the grid cells for one player's row at a time. Load sorts the indices of the player's
 * games into lists by opponent and by round, and Cell hands over to the formatter for the tourney
 * type, which reads one of these lists. Cells describe the player of the latest Load, so Load has
 * to run again for each row. The lists hold indices and not games, so the tourney's games must
 * stay in place between Load and Cell.
 */
#include "tables/GridRow.h"

#include "tables/ResultTable.h"
#include "tables/ScoreText.h"
#include "tables/TableLayout.h"
#include "tourney/Tourney.h"

#include <cstdio>

using namespace tourney;

namespace tables {

namespace {

// Handed out by reference for numbers outside the lists, so it has to outlive the call; callers
// can then loop over the result or test it for empty without a check of their own.
const std::vector<int32_t> kNoGames;

std::string TwoDigits(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

GridRow::GridRow(const Tourney& tourney, const ResultTable& options, const TableLayout& layout)
    : tourney_(tourney), options_(options), layout_(layout) {}

void GridRow::Load(const Player& rowPlayer) {
  row_ = &rowPlayer;
  // Only the inner lists are emptied. The outer vectors keep their size and storage for the next
  // row, and no game of the previous player stays behind.
  for (auto& games : gamesByOpponent_) games.clear();
  for (auto& games : gamesByRound_) games.clear();
  for (int32_t index : rowPlayer.GameIndices) {
    const Game* game = tourney_.GameAt(index);
    // Dropping indices without a game here is what lets the cell methods dereference GameAt
    // untested.
    if (!game) continue;
    const int32_t opponent = OpponentIn(*game);
    // Number 0 marks a bye and gets a list like other opponents; a negative number could not serve
    // as an index.
    if (opponent >= 0) {
      // Grows just far enough: opponent 7 with three lists present makes eight, and those in
      // between stay empty.
      if (opponent >= static_cast<int32_t>(gamesByOpponent_.size())) gamesByOpponent_.resize(opponent + 1);
      gamesByOpponent_[opponent].push_back(index);
    }
    if (game->Round >= 0) {
      if (game->Round >= static_cast<int32_t>(gamesByRound_.size())) gamesByRound_.resize(game->Round + 1);
      gamesByRound_[game->Round].push_back(index);
    }
  }
}

int32_t GridRow::Columns() const {
  if (tourney_.Type == TourneyType::ROUND_ROBIN) return static_cast<int32_t>(tourney_.Players.size());
  return tourney_.Rounds;
}

std::string GridRow::Cell(int32_t column) const {
  // The formatters below use row_ without a test, so a Cell asked for before the first Load has to
  // stop here.
  if (!row_) return "";
  switch (tourney_.Type) {
    case TourneyType::ROUND_ROBIN:
      return RoundRobinCell(column);
    case TourneyType::SWISS:
      return tourney_.SubRounds <= 1 ? SwissCell(column) : SwissSubRoundsCell(column);
    default:
      return GauntletCell(column);
  }
}

std::string GridRow::RoundRobinCell(int32_t column) const {
  const auto& rows = layout_.Rows();
  // Columns follow the layout's row order and not the player numbers: column 3 is whoever stands
  // in rows[2].
  if (column < 1 || column > static_cast<int32_t>(rows.size()) || !rows[column - 1]) return "";
  const Player& opponent = *rows[column - 1];
  // Compares addresses, so Load must be given the same Player object that the layout's rows point
  // to; a copy would not be recognised as the diagonal.
  if (&opponent == row_) return std::string(layout_.GridWidth, 'X');

  std::string signs;
  bool anyReady = false;
  bool uncertain = false;
  int32_t points = 0;
  for (int32_t index : GamesAgainst(opponent.Number)) {
    const Game& game = *tourney_.GameAt(index);
    if (game.Status != GameStatus::READY) {
      // A game still to be played holds its place with a blank, so the signs after it keep their
      // position.
      signs += ' ';
      continue;
    }
    anyReady = true;
    points += PointsIn(game);
    switch (game.Result) {
      case GameResult::WHITE_WIN:
      case GameResult::BLACK_WIN:
        signs += Won(game) ? '1' : '0';
        break;
      case GameResult::DRAW:
        signs += '=';
        break;
      case GameResult::UNKNOWN:
        signs += '*';
        uncertain = true;
        break;
      default:  // UNFINISHED and BOTH_LOSE leave no sign
        break;
    }
  }
  // The loop gathers both signs and points, and the option decides which of them is shown. A win
  // and a draw read "1=" as signs, or 4 + 2 = 6 quarter points as a score.
  if (!options_.GridPoints) return signs;
  if (!anyReady) return "";
  return (uncertain ? "*" : "") + ScoreText::Points(points);
}

std::string GridRow::SwissCell(int32_t round) const {
  const auto& games = GamesInRound(round);
  if (games.empty()) return " ";
  const Game& game = *tourney_.GameAt(games.front());
  if (OpponentIn(game) == 0) return "+BYE";
  char sign = ' ';
  if (game.Status == GameStatus::READY) {
    switch (game.Result) {
      case GameResult::WHITE_WIN:
      case GameResult::BLACK_WIN:
        sign = Won(game) ? '+' : '-';
        break;
      case GameResult::DRAW:
        sign = '=';
        break;
      case GameResult::BOTH_LOSE:
        sign = '-';
        break;
      default:  // UNKNOWN and UNFINISHED
        sign = '*';
        break;
    }
  }
  const bool white = game.WhiteNumber == row_->Number;
  // A win as White against the opponent labelled 7 reads "+W07".
  return std::string(1, sign) + (white ? "W" : "B") + TwoDigits(OpponentLabel(OpponentIn(game)));
}

std::string GridRow::SwissSubRoundsCell(int32_t round) const {
  const auto& games = GamesInRound(round);
  // The blanks match the width of a filled cell: two digits and a space make three, and a mark
  // with the score adds four more.
  if (games.empty()) return options_.GridPoints ? "       " : "   ";
  const int32_t opponent = OpponentIn(*tourney_.GameAt(games.front()));
  if (opponent == 0) return options_.GridPoints ? "BYE    " : "BYE";
  std::string cell = TwoDigits(OpponentLabel(opponent)) + " ";
  bool anyReady = false;
  bool uncertain = false;
  int32_t points = 0;
  for (int32_t index : games) {
    const Game& game = *tourney_.GameAt(index);
    // The cell names a single opponent, taken from the round's first game, so games against
    // another one must not add to it.
    if (OpponentIn(game) != opponent) continue;
    if (game.Status != GameStatus::READY) {
      if (!options_.GridPoints) cell += ' ';
      continue;
    }
    anyReady = true;
    points += PointsIn(game);
    char sign = '*';
    switch (game.Result) {
      case GameResult::WHITE_WIN:
      case GameResult::BLACK_WIN:
        sign = Won(game) ? '1' : '0';
        break;
      case GameResult::DRAW:
        sign = '=';
        break;
      case GameResult::BOTH_LOSE:
        sign = '0';
        break;
      default:  // UNKNOWN and UNFINISHED
        uncertain = true;
        break;
    }
    if (!options_.GridPoints) cell += sign;
  }
  if (options_.GridPoints) {
    cell += anyReady ? (uncertain ? "*" : " ") + ScoreText::Points(points) : "    ";
  }
  return cell;
}

std::string GridRow::GauntletCell(int32_t round) const {
  if (row_->Number == tourney_.GauntletPlayer) return " ";
  const auto& games = GamesInRound(round);
  if (games.empty()) return "";
  const Game& game = *tourney_.GameAt(games.front());
  if (game.Status != GameStatus::READY) return "*";
  switch (game.Result) {
    case GameResult::DRAW:
      return "=";
    case GameResult::BOTH_LOSE:
      return "0";
    case GameResult::WHITE_WIN:
    case GameResult::BLACK_WIN:
      return Won(game) ? "1" : "0";
    default:  // UNKNOWN and UNFINISHED
      return "*";
  }
}

const std::vector<int32_t>& GridRow::GamesAgainst(int32_t opponentNumber) const {
  if (opponentNumber < 0 || opponentNumber >= static_cast<int32_t>(gamesByOpponent_.size())) {
    return kNoGames;
  }
  return gamesByOpponent_[opponentNumber];
}

const std::vector<int32_t>& GridRow::GamesInRound(int32_t round) const {
  if (round < 0 || round >= static_cast<int32_t>(gamesByRound_.size())) return kNoGames;
  return gamesByRound_[round];
}

int32_t GridRow::OpponentIn(const Game& game) const {
  return game.WhiteNumber == row_->Number ? game.BlackNumber : game.WhiteNumber;
}

int32_t GridRow::OpponentLabel(int32_t opponentNumber) const {
  return options_.Sort ? layout_.RowPosition(opponentNumber) : opponentNumber;
}

int32_t GridRow::PointsIn(const Game& game) const {
  return game.WhiteNumber == row_->Number ? WhitePointsOf(game.Result) : BlackPointsOf(game.Result);
}

// Four quarter points are a full point, so this holds for either colour without looking at who was
// White.
bool GridRow::Won(const Game& game) const { return PointsIn(game) == 4; }

}  // namespace tables
