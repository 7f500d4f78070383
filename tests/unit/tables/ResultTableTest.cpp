/*
 * Covers the parts of ResultTable that are not about layout: option words, named variables, the
 * round count, the choice of output target and automatic sorting. The tests change the public
 * switches of the fixture's table_ and then read back the switches, the console text or the
 * written file. Several of them rely on the default values, which
 * ShowVariablesListsPathAndEveryOption spells out. AdjustRounds is tried on separate tourneys,
 * since its result depends on the type and the number of players.
 */
#include "TableFixture.h"
#include "platform/Output.h"
#include "settings/Settings.h"

#include <utility>
#include <vector>

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace tables;

namespace {

using R = ResultTable;

class ResultTableTest : public TableFixture {};

// An option word may be shortened and its case does not matter, so the order of matching decides
// between words with a common beginning. With tableCommand set, -barg reaches BarGraphic and -b
// reaches Bar; without it, -barg falls to Bar.
TEST_F(ResultTableTest, OptionWordsSwitchInTheirMatchingOrder) {
  struct Case {
    const char* argument;
    bool tableCommand;
    bool R::*option;
    bool expected;
  };
  const Case cases[] = {
      {"-b", true, &R::Bar, true},
      {"-barg", true, &R::BarGraphic, true},
      {"-barg", false, &R::Bar, true},  // TextTable knows no barg
      {"-g", true, &R::Grid, true},
      {"-grid", true, &R::Grid, true},
      {"-gridp", true, &R::GridPoints, true},
      {"-GRIDPOINTS", true, &R::GridPoints, true},
      {"-s", true, &R::Sort, true},
      {"-number", true, &R::Number, true},
      {"-co", true, &R::Comparison, true},
      {"-r", true, &R::Rank, true},
      {"-a", true, &R::AutoSort, true},
      {"-games", true, &R::Games, true},
      {"-elo", true, &R::Elo, true},
      {"-e", false, &R::Elo, true},
      {"-los", false, &R::LOS, true},
      {"-pt", true, &R::Ptnml, true},
  };
  for (const Case& c : cases) {
    // All switches start off, because most of them are on by default and a word that did nothing
    // would otherwise pass.
    for (bool R::*option : {&R::Bar, &R::BarGraphic, &R::Grid, &R::GridPoints, &R::Sort, &R::Number, &R::Comparison,
                            &R::Rank, &R::AutoSort, &R::Games, &R::Elo, &R::LOS, &R::Ptnml}) {
      table_.*option = false;
    }
    table_.ApplyOptionArgument(c.argument, c.tableCommand);
    EXPECT_EQ(table_.*c.option, c.expected) << c.argument;
    // Counting the switches finds a word that turns on a second option besides the expected one. A
    // new boolean option has to be added to both lists to be covered.
    int switchedOn = 0;
    for (bool R::*option : {&R::Bar, &R::BarGraphic, &R::Grid, &R::GridPoints, &R::Sort, &R::Number, &R::Comparison,
                            &R::Rank, &R::AutoSort, &R::Games, &R::Elo, &R::LOS, &R::Ptnml}) {
      switchedOn += table_.*option ? 1 : 0;
    }
    EXPECT_EQ(switchedOn, 1) << c.argument;
  }
}

// An x in front of the word, in either case, switches the option off. Turning Bar off leaves
// BarGraphic as it was.
TEST_F(ResultTableTest, OptionWordsSwitchOffAndIgnoreUnknownWords) {
  table_.ApplyOptionArgument("-xg", false);
  table_.ApplyOptionArgument("-Xbar", true);
  EXPECT_FALSE(table_.Grid);
  EXPECT_FALSE(table_.Bar);
  EXPECT_TRUE(table_.BarGraphic);

  // All three options checked below are on by default, so these calls show that none of the four
  // arguments switches them off. An x or a dash with no word after it names no option.
  table_.ApplyOptionArgument("-html", true);
  table_.ApplyOptionArgument("-total", true);
  table_.ApplyOptionArgument("-x", true);
  table_.ApplyOptionArgument("-", true);
  EXPECT_TRUE(table_.HTML);
  EXPECT_TRUE(table_.TotalPoints);
  EXPECT_TRUE(table_.Sort);
}

TEST_F(ResultTableTest, SetVariableTakesWholeNamesAndSwitchValues) {
  const std::pair<const char*, bool> values[] = {
      {"1", true},  {"TRUE", true}, {"on", true},   {"2.5", true},
      {"0", false}, {"yes", false}, {"off", false}, {"", false},
  };
  for (const auto& [value, on] : values) {
    // Starting from the opposite value means the assignment itself has to produce the expected
    // one. Any value other than the accepted ones counts as off, so even yes gives false.
    table_.GridPoints = !on;
    EXPECT_TRUE(table_.AssignVariable("gridpoints", value).Taken()) << value;
    EXPECT_EQ(table_.GridPoints, on) << value;
  }
  EXPECT_TRUE(table_.AssignVariable("SB", "0").Taken());
  EXPECT_FALSE(table_.SB);

  // Variables need their whole name, unlike option words: Gri is unknown and Grid stays on. Path
  // is listed by ShowVariables but cannot be assigned here.
  EXPECT_FALSE(table_.AssignVariable("Path", "x.htm").known);
  EXPECT_FALSE(table_.AssignVariable("Gri", "0").known);
  EXPECT_EQ(table_.Path, "table.htm");
  EXPECT_TRUE(table_.Grid);
}

TEST_F(ResultTableTest, ShowVariablesListsPathAndEveryOption) {
  // One option that is on by default is turned off, so the listing must show the current value and
  // not a fixed text.
  table_.Comparison = false;
  testing::internal::CaptureStdout();
  table_.ShowVariables();
  const std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown, "Quorvix Result table default values:\n" + std::string(75, '-') +
                       "\n"
                       "    Path                table.htm\n"
                       "    Games               TRUE\n"
                       "    HTML                TRUE\n"
                       "    GridPoints          FALSE\n"
                       "    Grid                TRUE\n"
                       "    Number              TRUE\n"
                       "    Sort                TRUE\n"
                       "    TotalPoints         TRUE\n"
                       "    Comparison          FALSE\n"
                       "    Buchholz            TRUE\n"
                       "    SB                  TRUE\n"
                       "    Rank                TRUE\n"
                       "    Bar                 TRUE\n"
                       "    BarGraphic          TRUE\n"
                       "    AutoSort            TRUE\n"
                       "    Elo                 FALSE\n"
                       "    LOS                 FALSE\n"
                       "    Ptnml               FALSE\n");
}

// Round robin takes its rounds from the player count without a message: 5 for five players and
// also 5 for six. Swiss keeps the number within limits and reports a change; nine players need 4
// rounds, as 2 to the power 3 is only 8. A gauntlet keeps the number it was given.
TEST_F(ResultTableTest, AdjustRoundsByTypeAndPlayerCount) {
  struct Case {
    TourneyType type;
    int players;
    int rounds;
    int expected;
    const char* message;
  };
  const Case cases[] = {
      {TourneyType::ROUND_ROBIN, 5, 10, 5, ""},
      {TourneyType::ROUND_ROBIN, 6, 1, 5, ""},
      {TourneyType::SWISS, 6, 10, 3, "Number of rounds adjusted to 3 (maximum).\n"},
      {TourneyType::SWISS, 9, 2, 4, "Number of rounds adjusted to 4 (minimum).\n"},
      {TourneyType::SWISS, 8, 3, 3, ""},
      {TourneyType::GAUNTLET, 6, 10, 10, ""},
  };
  const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  for (const Case& c : cases) {
    Tourney tourney("T", Output::Instance(), Settings::Instance());
    testing::internal::CaptureStdout();
    for (int i = 0; i < c.players; ++i) {
      Player player;
      player.Name = names[i];
      tourney.AddPlayerToTourney(player);
    }
    // What adding the players prints is thrown away, so the second capture holds only the message
    // of AdjustRounds. The first capture has to end here, since gtest allows one stdout capture at
    // a time.
    testing::internal::GetCapturedStdout();
    tourney.Type = c.type;
    tourney.Rounds = c.rounds;
    ResultTable table(tourney, Output::Instance(), Settings::Instance());
    testing::internal::CaptureStdout();
    table.AdjustRounds();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(tourney.Rounds, c.expected) << c.players << " players";
  }
}

TEST_F(ResultTableTest, UncreatableFileIsReportedAndOptionsStay) {
  AddPlayers({"A", "B"});
  table_.Grid = false;
  table_.HTML = false;
  // The parent directories do not exist and WriteTable does not create them, so opening the file
  // fails. The failure is returned and printed, and the options keep their values.
  const std::string path = Path("no/such/dir/t.txt");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(table_.WriteTable(path));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't open file " + path + "!\n");
  EXPECT_FALSE(table_.Grid);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ResultTableTest, StdoutGoesToTheConsole) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"A", "B"});
  OnlyOptions({});
  table_.HTML = false;
  testing::internal::CaptureStdout();
  // The name stdout stands for the console, so no file of that name may appear. With every column
  // option off, only the name column is left.
  EXPECT_TRUE(table_.WriteTable("stdout"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Name|\n----|\nA   |\nB   |\n");
  EXPECT_FALSE(std::filesystem::exists("stdout"));
}

// Without a name, WriteHtml uses the default Path, table.htm, below FilesPath. It switches HTML on
// for this and leaves it on afterwards.
TEST_F(ResultTableTest, EmptyNameWritesTheDefaultPageUnderFilesPath) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"A", "B"});
  tourney_.FilesPath = dir_.string() + "/";
  table_.HTML = false;
  EXPECT_TRUE(table_.WriteHtml());
  EXPECT_TRUE(table_.HTML);
  EXPECT_NE(ReadFile(Path("table.htm")).find("<html>"), std::string::npos);
}

// AutoSort overwrites Sort each time the table is written. While a game is open the rows stay in
// number order and Sort becomes false, although it was asked for; once the last game is READY,
// Sort becomes true and High comes first with two wins.
TEST_F(ResultTableTest, AutoSortFollowsCompletion) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"Low", "High"});
  AddGame(1, 2, 1, GameResult::BLACK_WIN);
  Game& open = AddUnplayed(2, 1, 1, 2);
  tourney_.SubRounds = 2;
  OnlyOptions({&R::AutoSort, &R::Sort});

  EXPECT_EQ(Text(), "Name|\n----|\nLow |\nHigh|\n");
  EXPECT_FALSE(table_.Sort);

  open.Status = GameStatus::READY;
  open.Result = GameResult::WHITE_WIN;
  EXPECT_EQ(Text(), "Name|\n----|\nHigh|\nLow |\n");
  EXPECT_TRUE(table_.Sort);
}

}  // namespace
