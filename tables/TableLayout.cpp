/*
 * Measures and orders a standings table before a line of it is written. The constructor runs its
 * steps in a fixed order: the rows must be known before the statistics, which compare neighbouring
 * rows and widen their own columns, and the headings copy the final widths. The lookups by player
 * number use vectors with an extra slot at index 0 and answer a number outside them with a neutral
 * value. The tourney itself is changed in one place, its MaxNameLength.
 */
#include "tables/TableLayout.h"

#include "tables/EloStats.h"
#include "tables/PlayerStats.h"
#include "tables/ResultTable.h"
#include "tables/ScoreText.h"
#include "tables/SprtStatus.h"
#include "text/ControlCharacters.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace settings;
using namespace tourney;

namespace tables {

using ScoreText::Digits;

namespace {

// The default serves a gauntlet, whose rounds take one character each, and a knockout, which has
// no grid columns.
int32_t GridCellWidth(const Tourney& tourney, const ResultTable& options, int32_t players) {
  switch (tourney.Type) {
    case TourneyType::ROUND_ROBIN:
      return options.GridPoints ? Digits(tourney.SubRounds) + 6 : tourney.SubRounds;
    case TourneyType::SWISS:
      if (tourney.SubRounds <= 1) return Digits(players) + 3;
      return options.GridPoints ? Digits(tourney.SubRounds) + 6 : tourney.SubRounds + 3;
    default:
      return 1;
  }
}

// An Elo difference with its sign and one decimal; "+inf" or "-inf" for a
// clean sweep.
std::string EloText(double elo) {
  if (std::isinf(elo)) return elo > 0 ? "+inf" : "-inf";
  // A value of -0.04 would print as "-0.0"; set to zero it prints as "+0.0". From 0.05 on, the
  // value rounds to 0.1 and keeps its sign.
  if (std::fabs(elo) < 0.05) elo = 0.0;  // no "-0.0"
  char text[32];
  std::snprintf(text, sizeof text, "%+.1f", elo);
  return text;
}

std::string PercentText(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
  return text;
}

std::string PentanomialText(const EloStats::PairCounts& pairs) {
  std::string text;
  // The text is empty only before the first count, so blanks stand between the counts: 1, 4, 10,
  // 5, 2 give "1 4 10 5 2".
  for (int32_t count : pairs) text += (text.empty() ? "" : " ") + std::to_string(count);
  return text;
}

int32_t Width(const std::string& text) { return static_cast<int32_t>(text.size()); }

}  // namespace

TableLayout::TableLayout(Tourney& tourney, const ResultTable& options, const Settings& settings) {
  FindUncertainPlayers(tourney);
  ComputeWidths(tourney, options);
  ComputeRows(tourney, options);
  ComputeStatistics(tourney, options, settings);
  // Last: the statistics widen their columns.
  ComputeHeadings(tourney, options);
}

// TextTableWriter::PlayerLine writes its cells without this list, so the order and the conditions
// here must match the ones there.
void TableLayout::ComputeHeadings(const Tourney& tourney, const ResultTable& options) {
  auto add = [this](Column column, int32_t width, int32_t gridNumber = 0) {
    headings_.push_back({column, width, gridNumber});
  };
  if (options.Rank) add(Column::Rank, RankWidth);
  if (options.Number) add(Column::Number, NumberWidth);
  add(Column::Name, NameWidth);
  // A knockout's bracket follows its standings instead of a grid.
  if (options.Grid && tourney.Type != TourneyType::KNOCKOUT) {
    if (tourney.Type == TourneyType::GAUNTLET) {
      // One character a round: ten rounds make a single column ten wide.
      add(Column::Grid, tourney.Rounds);
    } else {
      // A round robin has a column for each player, a Swiss tourney one for each round.
      const int32_t columns =
          tourney.Type == TourneyType::ROUND_ROBIN ? static_cast<int32_t>(tourney.Players.size()) : tourney.Rounds;
      for (int32_t column = 1; column <= columns; ++column) add(Column::Grid, GridWidth, column);
    }
  }
  if (options.TotalPoints) add(Column::Points, PointsWidth);
  if (options.Comparison) {
    if (tourney.Type == TourneyType::SWISS) add(Column::Buchholz, BuchholzWidth);
    add(Column::SB, SBWidth);
  }
  if (options.Elo) {
    add(Column::Elo, EloWidth);
    add(Column::Interval, IntervalWidth);
  }
  if (options.LOS) add(Column::Los, LosWidth);
  if (options.Ptnml) add(Column::Ptnml, PtnmlWidth);
}

void TableLayout::ComputeWidths(Tourney& tourney, const ResultTable& options) {
  const int32_t players = static_cast<int32_t>(tourney.Players.size());
  int32_t longestName = 0;
  int32_t mostPoints = 0;
  int32_t mostGames = 0;
  int32_t mostBuchholz = 0;
  int32_t mostSB = 0;
  for (const auto& player : tourney.Players) {
    // Measured after ShowControls, because PlayerLine prints the name in that form.
    longestName = std::max(longestName, static_cast<int32_t>(text::ShowControls(player->Name).size()));
    // Scores are held in quarters of a point, so 45 means 11.25 and its whole part, 11, decides
    // the number of digits.
    mostPoints = std::max(mostPoints, player->Points / 4);
    mostGames = std::max(mostGames, player->GamesPlayed);
    mostBuchholz = std::max(mostBuchholz, player->Buchholz / 4);
    mostSB = std::max(mostSB, player->SonnebornBerger / 4);
  }
  longestName = std::min(longestName, 20);
  // The game list lines its names up with the table.
  tourney.MaxNameLength = longestName;

  RankWidth = std::max(Digits(players), 4);
  NumberWidth = std::max(Digits(players), 4);
  NameWidth = std::max(longestName, 4);
  GridWidth = GridCellWidth(tourney, options, players);
  // The three extra characters are the "*" or blank in front and a decimal part such as ".5".
  PointsWidth = Digits(mostPoints) + 3;
  // Room for " / " and the number of games, which PointsCell appends under the same option.
  if (options.Games) PointsWidth += Digits(mostGames) + 3;
  if (tourney.Type == TourneyType::GAUNTLET) PointsWidth += 6;
  BuchholzWidth = std::max(Digits(mostBuchholz) + 3, 5);
  // One character more than for points: the mark, the decimal point and two decimals.
  SBWidth = std::max(Digits(mostSB) + 4, 5);
}

void TableLayout::ComputeRows(const Tourney& tourney, const ResultTable& options) {
  const int32_t players = static_cast<int32_t>(tourney.Players.size());
  rows_.assign(players, nullptr);
  // Slot 0 is unused so that player numbers index directly; a 0 in the other slots means that no
  // row has this number.
  positionOfNumber_.assign(players + 1, 0);
  for (int32_t place = 1; place <= players; ++place) {
    const int32_t number = options.Sort ? tourney.PlayerAtPlace(place) : place;
    const Player* player = tourney.FindByNumber(number);
    rows_[place - 1] = player;
    // Player 3 in first place gives rows_[0] and positionOfNumber_[3] = 1. A number met again
    // keeps its first position.
    if (player && number >= 1 && number <= players && positionOfNumber_[number] == 0) {
      positionOfNumber_[number] = place;
    }
  }
}

void TableLayout::FindUncertainPlayers(const Tourney& tourney) {
  uncertainByNumber_.assign(tourney.Players.size() + 1, false);
  for (const auto& player : tourney.Players) {
    if (player->Number < 1 || player->Number >= static_cast<int32_t>(uncertainByNumber_.size())) {
      continue;
    }
    for (int32_t index : player->GameIndices) {
      const Game* game = tourney.GameAt(index);
      if (game && game->Status == GameStatus::READY && IsUnresolved(game->Result)) {
        uncertainByNumber_[player->Number] = true;
        // One unresolved finished game is enough to mark the player.
        break;
      }
    }
  }
}

void TableLayout::ComputeStatistics(const Tourney& tourney, const ResultTable& options, const Settings& settings) {
  // Set before the early return, because the SPRT line does not depend on the statistics columns
  // being shown.
  sprtLine_ = SprtStatus::Line(SprtStatus::Evaluate(tourney, settings));
  // Blank cells are laid out even when no statistics are wanted, so Stats has an entry to return
  // for each number in range.
  statsByNumber_.assign(tourney.Players.size() + 1, StatCells{});
  if (!options.Elo && !options.LOS && !options.Ptnml) return;
  // The rows that are shown, in their order: LOS compares each with the next.
  std::vector<const Player*> shown;
  for (const Player* player : rows_) {
    if (!player || player->Number < 1 || player->Number >= static_cast<int32_t>(statsByNumber_.size())) continue;
    // TextTableWriter::Write leaves the gauntlet player out as well. If the two differed, LOS
    // would compare rows that do not stand together in the table.
    if (tourney.Type == TourneyType::GAUNTLET && player->Number == tourney.GauntletPlayer) continue;
    shown.push_back(player);
  }
  for (size_t row = 0; row < shown.size(); ++row) {
    const int32_t number = shown[row]->Number;
    StatCells& cells = statsByNumber_[number];
    const PlayerResults results = PlayerStats::ResultsOf(tourney, number);
    const EloStats::Sample sample = results.Sample();
    if (sample.count > 0) {
      const EloStats::EloInterval estimate = EloStats::Estimate(sample);
      cells.elo = EloText(estimate.elo);
      cells.interval = "[" + EloText(estimate.lower) + ", " + EloText(estimate.upper) + "]";
    }
    if (results.paired) cells.ptnml = PentanomialText(results.pairs);
    // Rows A, B and C give A against B and B against C, while C keeps an empty cell. A negative
    // value leaves the cell empty too.
    if (row + 1 < shown.size()) {
      const double los = PlayerStats::LikelihoodOfSuperiority(tourney, number, shown[row + 1]->Number);
      if (los >= 0.0) cells.los = PercentText(los);
    }
    // The widths begin with their defaults and only grow from row to row: "[-12.3, +45.6]" takes
    // IntervalWidth from 3 to 14.
    EloWidth = std::max(EloWidth, Width(cells.elo));
    IntervalWidth = std::max(IntervalWidth, Width(cells.interval));
    LosWidth = std::max(LosWidth, Width(cells.los));
    PtnmlWidth = std::max(PtnmlWidth, Width(cells.ptnml));
  }
}

const TableLayout::StatCells& TableLayout::Stats(const Player& player) const {
  // Static, so that the returned reference stays valid after the call.
  static const StatCells none;
  if (player.Number < 1 || player.Number >= static_cast<int32_t>(statsByNumber_.size())) return none;
  return statsByNumber_[player.Number];
}

// Gives 0 both for a number out of range and for one that no row holds, so callers need a single
// test.
int32_t TableLayout::RowPosition(int32_t playerNumber) const {
  if (playerNumber < 1 || playerNumber >= static_cast<int32_t>(positionOfNumber_.size())) return 0;
  return positionOfNumber_[playerNumber];
}

bool TableLayout::IsUncertain(const Player& player) const {
  if (player.Number < 1 || player.Number >= static_cast<int32_t>(uncertainByNumber_.size())) {
    return false;
  }
  return uncertainByNumber_[player.Number];
}

}  // namespace tables
