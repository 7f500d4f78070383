/*
 * Builds the text form of the standings as one string from the widths, row order and statistics
 * that TableLayout has computed. Write joins the parts in order: a gauntlet's score line, the
 * heading, the rule, the player lines, the SPRT line and a knockout's bracket. Heading and rule
 * follow the layout's list of headings, while the player lines test the options themselves, so the
 * table stays aligned only while both name the same columns in the same order.
 */
#include "tables/TextTableWriter.h"

#include "tables/GridRow.h"
#include "tables/KnockoutTable.h"
#include "tables/ResultTable.h"
#include "tables/ScoreText.h"
#include "tables/TableLayout.h"
#include "text/ControlCharacters.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <cstdio>

using namespace tourney;

namespace tables {

using ScoreText::PadLeft;
using ScoreText::PadRight;

TextTableWriter::TextTableWriter(const Tourney& tourney, const ResultTable& options, const TableLayout& layout)
    : tourney_(tourney), options_(options), layout_(layout) {}

std::string TextTableWriter::Write() const {
  std::string text;
  if (tourney_.Type == TourneyType::GAUNTLET) text += GauntletScoreLine();
  text += HeadingLine();
  text += RuleLine();
  // One GridRow serves the whole table; PlayerLine loads it anew for its player.
  GridRow grid(tourney_, options_, layout_);
  for (const Player* player : layout_.Rows()) {
    if (!player) continue;
    // This player's score already stands in the line on top, so it gets no row.
    if (tourney_.Type == TourneyType::GAUNTLET && player->Number == tourney_.GauntletPlayer) continue;
    text += PlayerLine(*player, grid);
  }
  if (!layout_.SprtLine().empty()) text += "\n" + layout_.SprtLine() + "\n";
  if (tourney_.Type == TourneyType::KNOCKOUT) text += KnockoutTable::Text(tourney_);
  return text;
}

std::string TextTableWriter::GauntletScoreLine() const {
  // When no player has that number, the line still appears, with an empty name and zeros for the
  // figures.
  const Player* gauntlet = tourney_.FindByNumber(tourney_.GauntletPlayer);
  const int32_t points = gauntlet ? gauntlet->Points : 0;
  char line[128];
  // Points are in quarters: 27 gives 27 / 4 = 6 with 3 left over, so "6.5"; 25 leaves 1 and gives
  // "6".
  std::snprintf(line, sizeof line, " playing %d %s against each other engine. Score: %d%s", tourney_.Rounds,
                tourney_.Rounds < 2 ? "game" : "games", points / 4, points % 4 >= 2 ? ".5" : "");
  char tail[64];
  std::snprintf(tail, sizeof tail, " / %d (%d%%)\n\n", gauntlet ? gauntlet->GamesPlayed : 0,
                gauntlet ? gauntlet->Percentage : 0);
  // The name is joined outside the two buffers, so a long one cannot cut the figures off.
  return (gauntlet ? text::ShowControls(gauntlet->Name) : std::string()) + line + tail;
}

namespace {

std::string HeadingText(const TableLayout::Heading& heading) {
  using Column = TableLayout::Column;
  switch (heading.column) {
    case Column::Rank:
      return "Rank";
    case Column::Number:
      return "No";
    case Column::Name:
      return "Name";
    // A gauntlet's rounds go without numbers.
    case Column::Grid:
      return heading.gridNumber > 0 ? std::to_string(heading.gridNumber) : "";
    case Column::Points:
      return "Pts";
    case Column::Buchholz:
      return "Buch";
    case Column::SB:
      return "S-B";
    case Column::Elo:
      return "Elo";
    case Column::Interval:
      return "95%";
    case Column::Los:
      return "LOS";
    case Column::Ptnml:
      return "Ptnml(0-2)";
  }
  return "";
}

}  // namespace

std::string TextTableWriter::HeadingLine() const {
  std::string line;
  for (const TableLayout::Heading& heading : layout_.Headings()) {
    const std::string text = HeadingText(heading);
    // Grid numbers go to the right edge of their column, as the cells below them do; the other
    // titles start at the left.
    line +=
        (heading.column == TableLayout::Column::Grid ? PadLeft(text, heading.width) : PadRight(text, heading.width)) +
        "|";
  }
  return line + "\n";
}

std::string TextTableWriter::RuleLine() const {
  std::string line;
  // A negative width would turn into a huge length for std::string, hence the lower limit of 0.
  for (const TableLayout::Heading& heading : layout_.Headings())
    line += std::string(std::max(heading.width, 0), '-') + "|";
  return line + "\n";
}

std::string TextTableWriter::PlayerLine(const Player& player, GridRow& grid) const {
  const bool uncertain = layout_.IsUncertain(player);
  std::string line;
  // The dot uses one character of the column, so the number is padded to one less than the width.
  if (options_.Rank) line += PadLeft(std::to_string(player.Rank), layout_.RankWidth - 1) + ".|";
  if (options_.Number) line += PadLeft(std::to_string(player.Number), layout_.NumberWidth - 1) + ".|";
  line += PadRight(text::ShowControls(player.Name), layout_.NameWidth) + "|";
  if (options_.Grid && tourney_.Type != TourneyType::KNOCKOUT) {
    // The grid is shared between rows, so it must be loaded with this player before a cell is
    // read.
    grid.Load(player);
    if (tourney_.Type == TourneyType::GAUNTLET) {
      // The rounds share one heading column, so their cells run together and a single bar closes
      // them.
      for (int32_t round = 1; round <= tourney_.Rounds; ++round) line += PadLeft(grid.Cell(round), 1);
      line += "|";
    } else {
      for (int32_t column = 1, columns = grid.Columns(); column <= columns; ++column) {
        line += PadLeft(grid.Cell(column), layout_.GridWidth) + "|";
      }
    }
  }
  if (options_.TotalPoints) line += PadLeft(PointsCell(player), layout_.PointsWidth) + "|";
  if (options_.Comparison) {
    if (tourney_.Type == TourneyType::SWISS) {
      line += PadLeft((uncertain ? "*" : "") + ScoreText::Quarters(player.Buchholz), layout_.BuchholzWidth) + "|";
    }
    // A result without "*" gets a blank in its place, so marked and unmarked values are equally
    // long.
    line +=
        PadLeft((uncertain ? "*" : " ") + ScoreText::QuartersTwoPlaces(player.SonnebornBerger), layout_.SBWidth) + "|";
  }
  const TableLayout::StatCells& stats = layout_.Stats(player);
  if (options_.Elo) {
    line += PadLeft(stats.elo, layout_.EloWidth) + "|" + PadLeft(stats.interval, layout_.IntervalWidth) + "|";
  }
  if (options_.LOS) line += PadLeft(stats.los, layout_.LosWidth) + "|";
  if (options_.Ptnml) line += PadLeft(stats.ptnml, layout_.PtnmlWidth) + "|";
  // The bar has no heading column, so it has to come after the last aligned one.
  if (options_.Bar) line += ScoreText::Bar(player.Points, {"|", "#", "\\"}) + " ";
  return line + "\n";
}

std::string TextTableWriter::PointsCell(const Player& player) const {
  std::string cell = (layout_.IsUncertain(player) ? "*" : " ") + ScoreText::Points(player.Points);
  if (options_.Games) cell += " / " + std::to_string(player.GamesPlayed);
  if (tourney_.Type == TourneyType::GAUNTLET) {
    char percentage[16];
    // Three places for the number keep the cells equally long: 72 gives "  72%" and 100 gives "
    // 100%".
    std::snprintf(percentage, sizeof percentage, " %3d%%", player.Percentage);
    cell += percentage;
  }
  return cell;
}

}  // namespace tables
