// Sessions with the real program: the Table and TextTable commands.
#include <gtest/gtest.h>

#include "Session.h"

namespace {

// TextFile expects the columns 1|2|3 for these three players, so adding or dropping one changes
// the expected table header.
const char* const kPlayers =
    "PLAYER_FILE\n"
    "PLAYER\nName:\nAnt\nProgramExe:\nx\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBee\nProgramExe:\nx\nEND_PLAYER\n\n"
    "PLAYER\nName:\nCat\nProgramExe:\nx\nEND_PLAYER\n\n";

// Three players, every round-robin game played with a simulated result.
const std::string kPlayedTourney =
    "set ec off\nset WinboardPath \"/bin/true\"\nreadplayers players.ini\nset Type r\n"
    "addplayer Ant\naddplayer Bee\naddplayer Cat\ncreaterrgames\nspool -a\nsimulatespooledgames\n";

// One run of the program and what must hold once it has ended. An empty list checks nothing.
struct TableCase {
  const char* name;
  // Has no newline at its end, because the test appends "\nquit\n". kPlayedTourney does end in
  // one, so a case adds its own commands straight after it.
  std::string input;
  std::vector<std::string> console;   // in standard output
  std::vector<std::string> notInLog;  // on the console but not in Quorvix.log
  std::vector<std::string> filesThere;
  // Names that a wrongly handled target would create, such as a file called stdout, or the default
  // table.htm when the page goes elsewhere.
  std::vector<std::string> filesAbsent;
};

// Holds no state: the test body makes a new Session for each case, so files written by one case
// are not reused by another.
class TableSessionTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableSessionTest, WritesTables) {
  const TableCase& c = GetParam();
  Session session;
  session.WriteFile("players.ini", kPlayers);
  const std::string out = session.Run(c.input + "\nquit\n");
  // Stops here on a timeout, since output cut short would make the text checks below fail for a
  // misleading reason.
  ASSERT_FALSE(session.TimedOut()) << out;
  const std::string log = session.ReadFile("Quorvix.log");
  for (const auto& text : c.console) {
    EXPECT_NE(out.find(text), std::string::npos) << "missing: " << text << "\n" << out;
  }
  // Both halves are needed: a text that was never printed would also be missing from the log, and
  // would pass the second check alone.
  for (const auto& text : c.notInLog) {
    EXPECT_NE(out.find(text), std::string::npos) << "missing: " << text << "\n" << out;
    EXPECT_EQ(log.find(text), std::string::npos) << "in the log: " << text << "\n" << log;
  }
  for (const auto& name : c.filesThere) EXPECT_TRUE(session.Exists(name)) << name;
  for (const auto& name : c.filesAbsent) EXPECT_FALSE(session.Exists(name)) << name;
}

// grep -c counts lines, and the newlines around the expected number keep 3 from matching inside
// 13. OptionsStayInForce gets 0 because the -xg given to texttable still holds for the later table
// command.
INSTANTIATE_TEST_SUITE_P(
    Commands, TableSessionTest,
    ::testing::Values(
        TableCase{"NoPlayers", "set ec off\ntable\ntexttable", {"No players in the tourney.\n"}, {}, {}, {"table.htm"}},
        TableCase{"TextToConsoleOnly",
                  kPlayedTourney + "texttable -xg",
                  {"Rank|No  |Name|Pts     |S-B  |\n"},
                  {"Rank|No  |Name|Pts     |S-B  |\n----|----|----|--------|-----|\n"},
                  {},
                  {"stdout", "table.htm"}},
        // The grid stays off for the page written afterwards.
        TableCase{"OptionsStayInForce",
                  kPlayedTourney + "texttable -xg\ntable\nsys grep -c /center table.htm",
                  {"\n0\n"},
                  {},
                  {"table.htm", "break.gif", "full.gif", "half.gif"},
                  {}},
        TableCase{"PageWithGridAndPictures",
                  kPlayedTourney + "table page.htm\nsys grep -c /center page.htm",
                  {"\n3\n"},
                  {},
                  {"page.htm", "break.gif", "full.gif", "half.gif"},
                  {"table.htm"}},
        TableCase{"TextFile",
                  kPlayedTourney + "texttable -xb standings.txt\nsys cat standings.txt",
                  {"Rank|No  |Name|1|2|3|Pts     |S-B  |\n"},
                  {},
                  {"standings.txt"},
                  {}},
        TableCase{"UncreatableFile",
                  kPlayedTourney + "table \"no/such/dir/t.htm\"",
                  {},
                  {"Can't open file no/such/dir/t.htm!\n"},
                  {},
                  {"table.htm"}},
        TableCase{"SetAndGet",
                  "set ec off\nset GridPoints on\nset Comparison 0\nget ta",
                  {"Parameter GridPoints set.\n", "    GridPoints          TRUE\n", "    Comparison          FALSE\n",
                   "    Path                table.htm\n"},
                  {},
                  {},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
