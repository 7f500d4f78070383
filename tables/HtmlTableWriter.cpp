/*
 * Builds the standings page by joining strings. Write fixes the order of the parts, from the head
 * down to the footer, and leaves out those that do not apply to the tourney type or have nothing
 * to show. Table makes the standings alone and lends one GridRow to PlayerRow for each player in
 * turn. HeadingCells follows the layout's list of headings while PlayerRow tests the options
 * itself, so a new column needs handling in both. Player names and descriptive settings pass
 * through HtmlText on their way into the page.
 */
#include "tables/HtmlTableWriter.h"

#include <cmath>

#include "settings/Settings.h"
#include "tables/GridRow.h"
#include "tables/KnockoutTable.h"
#include "tables/ResultTable.h"
#include "tables/ScoreText.h"
#include "tables/SprtHistory.h"
#include "tables/TableLayout.h"
#include "text/ControlCharacters.h"
#include "text/Product.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

#include <cstdio>

using namespace text;
using namespace settings;
using namespace tourney;

namespace tables {

namespace {

constexpr const char* kHomePage = "https://quorvix.example/";

// Names and descriptions come from player files and settings; markup
// characters in them are shown as text, not taken as part of the page, and
// control characters as their escapes.
std::string HtmlText(const std::string& text) { return HtmlEscaped(ShowControls(text)); }

// The content goes in unescaped because callers pass markup, such as centred paragraphs. Text that
// may hold markup characters has to go through HtmlText first.
std::string Cell(const std::string& content) { return "        <td>" + content + "</td>\n"; }

std::string GridCell(int32_t number) { return Cell("<center>" + std::to_string(number) + "</center>"); }

std::string Centred(const std::string& text) { return "<p align=\"center\">" + text + "</p>"; }

}  // namespace

HtmlTableWriter::HtmlTableWriter(const Tourney& tourney, const ResultTable& options, const TableLayout& layout,
                                 const Settings& settings)
    : tourney_(tourney), options_(options), layout_(layout), settings_(settings) {}

std::string HtmlTableWriter::Write() const {
  std::string page = Head() + Description();
  if (tourney_.Type == TourneyType::GAUNTLET) page += GauntletScore();
  page += Table();
  page += "</font>\n";
  if (!layout_.SprtLine().empty()) page += "<p>" + HtmlText(layout_.SprtLine()) + "</p>\n";
  // The course of the SPRT, when one runs, as two pictures drawn here.
  const SprtHistory& course = options_.SprtCourse();
  // An SPRT line can exist before the course has a point to draw, and the plots are then left out.
  if (!layout_.SprtLine().empty() && !course.Points().empty())
    page += "<p>\n" + SprtPlots::Llr(course) + SprtPlots::Elo(course) + "</p>\n";
  // Adds nothing while the bracket has no rounds, since Html then returns an empty string.
  if (tourney_.Type == TourneyType::KNOCKOUT) page += KnockoutTable::Html(tourney_);
  return page + Footer();
}

std::string HtmlTableWriter::Table() const {
  std::string table = "<table border=\"1\">\n";
  table += HeadingCells();
  // One object serves the whole table so that its lists are reused; PlayerRow loads it afresh for
  // each player.
  GridRow grid(tourney_, options_, layout_);
  for (const Player* player : layout_.Rows()) {
    if (!player) continue;
    // The gauntlet player has no row of its own, because GauntletScore gives that result above the
    // table in the full page.
    if (tourney_.Type == TourneyType::GAUNTLET && player->Number == tourney_.GauntletPlayer) continue;
    table += PlayerRow(*player, grid);
  }
  return table + "</table>\n";
}

std::string HtmlTableWriter::Head() const {
  const std::string name = HtmlText(tourney_.Name);
  return "<html>\n\n<head>\n"
         "<meta http-equiv=\"Content-Type\"\ncontent=\"text/html; charset=iso-8859-1\">\n"
         "<title>" +
         name +
         "</title>\n\n<body>\n"
         "<p><font size=\"6\">" +
         name + "</font></p>";
}

std::string HtmlTableWriter::Description() const {
  std::string text = "<p>Computer: " + HtmlText(settings_.Computer) + "<br>\n";
  text += "Hashtables: " + HtmlText(tourney_.Hashtables) + "<br>\n";
  text += "Tablebases: " + HtmlText(tourney_.Tablebases) + "<br>\n";
  // Splits the seconds into whole minutes and a rest: 150 gives 2 minutes and 30 seconds. With 120
  // the rest is zero and the seconds are left out.
  const double minutes = std::trunc(tourney_.Time / 60);
  text += "Time control: " + SecondsText(minutes) + " min ";
  if (tourney_.Time != minutes * 60) text += SecondsText(tourney_.Time - minutes * 60) + " sec ";
  if (tourney_.Inc != 0) text += "with " + SecondsText(tourney_.Inc) + " sec increment ";
  text += "for ";
  // Zero moves means that the time is for the whole game.
  text += tourney_.Mps != 0 ? std::to_string(tourney_.Mps) + " moves<br>" : "the whole game.<br>";
  text += std::string("Ponder: ") + (tourney_.Ponder ? "On" : "Off") + "</p>";
  return text;
}

std::string HtmlTableWriter::GauntletScore() const {
  // A number that matches no player leaves this null; the line is still written, with no name and
  // with zeros for the score.
  const Player* gauntlet = tourney_.FindByNumber(tourney_.GauntletPlayer);
  const int32_t points = gauntlet ? gauntlet->Points : 0;
  char text[160];
  // Points are held in quarters, so 30 of them print as 7 and, with a remainder of 2, ".5". The
  // text ends a paragraph that the return statement opens.
  std::snprintf(text, sizeof text, " playing %d %s against each other engine.\nScore: %d%s / %d (%d%%)</p>",
                tourney_.Rounds, tourney_.Rounds < 2 ? "game" : "games", points / 4, points % 4 >= 2 ? ".5" : "",
                gauntlet ? gauntlet->GamesPlayed : 0, gauntlet ? gauntlet->Percentage : 0);
  // The name is joined on outside the fixed buffer, so a long one cannot push the score out of it.
  return "<p>" + (gauntlet ? HtmlText(gauntlet->Name) : std::string()) + text;
}

std::string HtmlTableWriter::HeadingCells() const {
  using Column = TableLayout::Column;
  std::string cells;
  for (const TableLayout::Heading& heading : layout_.Headings()) {
    switch (heading.column) {
      case Column::Rank:
        cells += Cell("Rank");
        break;
      case Column::Number:
        cells += Cell("Number");
        break;
      case Column::Name:
        cells += Cell("Name");
        break;
      case Column::Grid:
        // The page numbers a gauntlet's rounds one by one.
        if (heading.gridNumber > 0) {
          cells += GridCell(heading.gridNumber);
        } else {
          // A heading without a number of its own stands for the whole grid and is spread over one
          // cell per round, in step with the cells PlayerRow adds up to grid.Columns().
          for (int32_t round = 1; round <= tourney_.Rounds; ++round) cells += GridCell(round);
        }
        break;
      case Column::Points:
        cells += Cell("Points");
        break;
      case Column::Buchholz:
        cells += Cell("Buch");
        break;
      case Column::SB:
        cells += Cell("S-B");
        break;
      case Column::Elo:
        cells += Cell("Elo");
        break;
      case Column::Interval:
        cells += Cell("95%");
        break;
      case Column::Los:
        cells += Cell("LOS");
        break;
      case Column::Ptnml:
        cells += Cell("Ptnml(0-2)");
        break;
    }
  }
  return cells;
}

std::string HtmlTableWriter::PlayerRow(const Player& player, GridRow& grid) const {
  const std::string mark = layout_.IsUncertain(player) ? "*" : "";
  std::string row = "    <tr>\n";
  if (options_.Rank) row += Cell(Centred(std::to_string(player.Rank) + "."));
  if (options_.Number) row += Cell(Centred(std::to_string(player.Number) + "."));
  row += Cell("<p align=\"left\">" + HtmlText(player.Name) + "</p>");
  // A knockout has no grid; Write puts its bracket below the table instead.
  if (options_.Grid && tourney_.Type != TourneyType::KNOCKOUT) {
    // Has to come before the cells are read, or the shared grid would still hold the previous
    // player's games.
    grid.Load(player);
    for (int32_t column = 1, columns = grid.Columns(); column <= columns; ++column) {
      row += Cell(grid.Cell(column));
    }
  }
  if (options_.TotalPoints) row += Cell(Centred(PointsText(player)));
  if (options_.Comparison) {
    // Buchholz is shown in a Swiss only, Sonneborn-Berger in each tourney type. Both carry the
    // star of an uncertain score, as the points do.
    if (tourney_.Type == TourneyType::SWISS) row += Cell(Centred(mark + ScoreText::Quarters(player.Buchholz)));
    row += Cell(Centred(mark + ScoreText::Quarters(player.SonnebornBerger)));
  }
  const TableLayout::StatCells& stats = layout_.Stats(player);
  // This one option brings two cells, the Elo and its 95% interval, to go with two separate
  // headings.
  if (options_.Elo) row += Cell(Centred(stats.elo)) + Cell(Centred(stats.interval));
  if (options_.LOS) row += Cell(Centred(stats.los));
  if (options_.Ptnml) row += Cell(Centred(stats.ptnml));
  if (options_.Bar) row += Cell(Centred(BarText(player)));
  return row + "    </tr>\n";
}

std::string HtmlTableWriter::PointsText(const Player& player) const {
  // With Games on, six games add " / 6"; a gauntlet then adds the percentage padded to three
  // places, so 75 comes out as "  75%".
  std::string text = (layout_.IsUncertain(player) ? "*" : "") + ScoreText::Points(player.Points);
  if (options_.Games) text += " / " + std::to_string(player.GamesPlayed);
  if (tourney_.Type == TourneyType::GAUNTLET) {
    char percentage[16];
    std::snprintf(percentage, sizeof percentage, " %3d%%", player.Percentage);
    text += percentage;
  }
  return text;
}

std::string HtmlTableWriter::BarText(const Player& player) const {
  // The directory is put straight before the file name, so PicsDir must end in a separator or be
  // empty. Both branches pass their three strings by position, in the order break, full, half.
  if (options_.BarGraphic) {
    const std::string dir = HtmlText(settings_.PicsDir);
    return ScoreText::Bar(player.Points, {"<img src=\"" + dir + "break.gif\">", "<img src=\"" + dir + "full.gif\">",
                                          "<img src=\"" + dir + "half.gif\">"});
  }
  return ScoreText::Bar(player.Points, {"<font color=\"#0000FF\">|</font>", "<font color=\"#FF0000\">#</font>",
                                        "<font color=\"#FF0000\">\\</font>"});
}

// Closes the body and html elements that Head opens, so nothing may be added to the page after it.
std::string HtmlTableWriter::Footer() {
  return std::string("<hr><p><font color=\"#000000\" size=\"2\">This tourney was arranged with </font>") +
         "<a href=\"" + kHomePage + "\">" + "<font size=\"2\">" + kProductName + " " + kVersion + "</font>" + "</a>" +
         "</p></body>\n</html>\n";
}

}  // namespace tables
