/*
 * Tests the console's set and get commands together with the Settings object behind them.
 * SetCommand offers a name and value to the installed Settings first, then to the tourney and then
 * to the result table, until one of them takes it or refuses it with a message. The fixture stands
 * in for the last two owners with hooks that record each call, and captures standard output so
 * that the replies can be compared word for word. Tests that need untouched defaults install a
 * Settings of their own and put the fixture's back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/SettingsCommands.h"
#include "platform/Output.h"
#include "settings/Settings.h"

using namespace platform;
using namespace settings;
using namespace console;

namespace {

// Installs a fresh Settings and records what reaches the two other owners.
class SetGetTest : public ::testing::Test {
 protected:
  // The commands take no settings argument and work on the installed object, so it has to be in
  // place before a test calls them.
  void SetUp() override {
    Settings::Install(&settings_);
    Hook(settings_);
  }
  // Runs before the members are destroyed, so the installed pointer does not outlive settings_.
  void TearDown() override { Settings::Install(nullptr); }

  void Hook(Settings& settings) {
    settings.SetTourneyHooks(
        [this](const std::string& name, const std::string& value) {
          calls_.push_back("tourney:" + name + "=" + value);
          return name == "Rounds" ? AssignResult::Stored() : AssignResult::Unknown();
        },
        [] { std::printf("<tourney variables>\n"); });
    settings.SetTableHooks(
        [this](const std::string& name, const std::string& value) {
          calls_.push_back("table:" + name + "=" + value);
          return name == "Grid" ? AssignResult::Stored() : AssignResult::Unknown();
        },
        [] { std::printf("<table variables>\n"); });
  }

  std::string Run(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    // Text from printf may still wait in the buffer of stdout; the flush brings it into the
    // capture before that is read.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  Output output_;
  Settings settings_;
  std::vector<std::string> calls_;
};

}  // namespace

TEST_F(SetGetTest, SettingsKeysAndValueConversions) {
  struct Case {
    std::string name, value;
    // Whether Assign is expected to take the value. SetCommand is not involved in this table, so
    // no messages are compared.
    bool accepted;
    // Looks at the object after the call. For a refused value it checks that the default is still
    // there.
    std::function<bool(const Settings&)> check;
  };
  // The older settings convert leniently. A switch is on for "true", "On" or a number other than
  // zero, while "yes" is accepted and leaves it off. Whole numbers are read up to the first
  // character that does not fit, so "  -42abc" gives -42 and "abc" gives 0. Paths keep their
  // spaces and inner quotes. SaveDebugFiles is matched by the start of its name or of sdf, and its
  // values can be shortened, as "N" and "au" show.
  const std::vector<Case> cases{
      {"ec", "0", true, [](const Settings& s) { return !s.EchoCommands; }},
      {"AUTOSAVE", "true", true, [](const Settings& s) { return s.AutoSave; }},
      {"AutoSave", "yes", true, [](const Settings& s) { return !s.AutoSave; }},
      {"ar", "On", true, [](const Settings& s) { return s.AutoRun; }},
      {"ar", "2", true, [](const Settings& s) { return s.AutoRun; }},
      {"ri", "  -42abc", true, [](const Settings& s) { return s.RunnerInterval == -42; }},
      {"sprt", "on", true, [](const Settings& s) { return s.SprtTest; }},
      {"SprtElo1", " 2.5 ", true, [](const Settings& s) { return s.SprtElo1 == 2.5; }},
      {"salpha", "0.025", true, [](const Settings& s) { return s.SprtAlpha == 0.025; }},
      {"sbeta", "junk", false, [](const Settings& s) { return s.SprtBeta == 0.05; }},
      {"lfs", "abc", true, [](const Settings& s) { return s.LogFileSize == 0; }},
      {"wp", "C:\\Program Files\\wb \"x\"", true,
       [](const Settings& s) { return s.WinboardPath == "C:\\Program Files\\wb \"x\""; }},
      {"SaveDebugFiles", "always", true,
       [](const Settings& s) { return s.SaveDebugFiles == Settings::DebugFiles::ALWAYS; }},
      {"sdfWhatever", "N", true, [](const Settings& s) { return s.SaveDebugFiles == Settings::DebugFiles::NEVER; }},
      {"SaveDebugFilesX", "au", true, [](const Settings& s) { return s.SaveDebugFiles == Settings::DebugFiles::AUTO; }},
      {"dcompari", "0", true, [](const Settings& s) { return !s.TableDefaultComparison; }},
      {"dtype", "2", true, [](const Settings& s) { return s.TourneyDefaultType == 2; }},
      {"Launcher", "SLURM", true, [](const Settings& s) { return s.Launcher == "slurm"; }},
      {"Launcher", "ssh", false, [](const Settings& s) { return s.Launcher == "local"; }},
      {"SlurmArgs", "--partition=engines --cpus-per-task=2", true,
       [](const Settings& s) { return s.SlurmArgs == "--partition=engines --cpus-per-task=2"; }},
      // Whole keys only, apart from SaveDebugFiles.
      {"Computers", "x", false, [](const Settings& s) { return s.Computer == "A PC computer."; }},
      {"SaveDebugFiles", "1", false, [](const Settings& s) { return s.SaveDebugFiles == Settings::DebugFiles::AUTO; }},
  };
  for (const Case& c : cases) {
    // A new object for each row keeps one row's value from hiding the result of the next and gives
    // refused rows their defaults to check.
    Settings fresh;
    Settings::Install(&fresh);
    EXPECT_EQ(fresh.Assign(c.name, c.value).Taken(), c.accepted) << c.name << " " << c.value;
    EXPECT_TRUE(c.check(fresh)) << c.name << " " << c.value;
  }
  // The last fresh object is gone by now, so the fixture's own is installed again.
  Settings::Install(&settings_);
}

TEST_F(SetGetTest, SetCascadesAndReports) {
  EXPECT_EQ(Run([] { SetCommand("ec", "0"); }), "Parameter ec set.\n");
  // Settings took "ec" itself, so neither of the other owners was asked.
  EXPECT_TRUE(calls_.empty());

  EXPECT_EQ(Run([] { SetCommand("Rounds", "my value"); }), "Parameter Rounds set.\n");
  // The tourney stored the value, so the search ended before the table. The value arrives whole,
  // with its space.
  EXPECT_EQ(calls_, std::vector<std::string>{"tourney:Rounds=my value"});

  calls_.clear();
  EXPECT_EQ(Run([] { SetCommand("Grid", "on"); }), "Parameter Grid set.\n");
  // The tourney is asked first and does not know "Grid", so the same name and value go on to the
  // table.
  EXPECT_EQ(calls_, (std::vector<std::string>{"tourney:Grid=on", "table:Grid=on"}));

  calls_.clear();
  // The value 1 is not one that SaveDebugFiles takes, and Settings gives no message of its own for
  // it. The pair therefore goes on to both other owners, and the general reply comes only after
  // they too have declined, which the two recorded calls confirm.
  EXPECT_EQ(Run([] { SetCommand("SaveDebugFiles", "1"); }), "I just don't know what you mean by 'SaveDebugFiles'.\n");
  EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(SetGetTest, GetChoices) {
  // The listings are captured first and serve as expected text below. This test thus covers which
  // listings a choice prints and in what order; their contents are checked in the Listings test.
  const std::string general = Run([this] { settings_.ShowGeneral(output_); });
  const std::string tourneyDefaults = Run([this] { settings_.ShowTourneyDefaults(output_); });
  const std::string tableDefaults = Run([this] { settings_.ShowTableDefaults(output_); });
  const std::string games = Run([this] { settings_.ShowGameSettings(output_); });

  // Each listing ends with its own newline, so the extra one between two of them makes an empty
  // line. No such line follows the last listing, the game settings.
  EXPECT_EQ(Run([] { GetCommand("ALL"); }), general + "\n" + tourneyDefaults + "\n" + tableDefaults +
                                                "\n<tourney variables>\n\n<table variables>\n\n" + games);
  EXPECT_EQ(Run([] { GetCommand("games"); }), games);
  EXPECT_NE(games.find("\n    MoveTime                 0\n"), std::string::npos) << games;
  // Three letters are enough to pick a listing, and case does not matter. Both "res" and "Tab"
  // lead to the result table's variables, while "dt" and "dr" show the defaults for new ones.
  EXPECT_EQ(Run([] { GetCommand("tou"); }), "<tourney variables>\n");
  EXPECT_EQ(Run([] { GetCommand("gen"); }), general);
  EXPECT_EQ(Run([] { GetCommand("res"); }), "<table variables>\n");
  EXPECT_EQ(Run([] { GetCommand("Tab"); }), "<table variables>\n");
  EXPECT_EQ(Run([] { GetCommand("dt"); }), tourneyDefaults);
  EXPECT_EQ(Run([] { GetCommand("dr"); }), tableDefaults);
  // An empty choice is answered like an unknown one, with the name in quotes and then the help
  // text.
  EXPECT_EQ(Run([] { GetCommand(""); }),
            "I just don't know what you mean by ''.\n"
            "Possible choises are:\n"
            "    all       Shows all variables (won't fit in one screen)\n"
            "    general   Shows general variables\n"
            "    tourney   Shows Tourney-related variables\n"
            "    res / tab Shows Result table related variables\n"
            "    dt        Shows default settings for tourney variables\n"
            "    dr        Shows default settings for result table variables\n"
            "    games     Shows openings, adjudication and search limits of games\n");
}

TEST_F(SetGetTest, Listings) {
  const std::string dashes(75, '-');
  // Two values are changed from their defaults to show that the listing reads the object and not a
  // fixed text.
  settings_.WinboardPath = "/wb";
  settings_.SaveDebugFiles = Settings::DebugFiles::NEVER;
  // The whole text is compared, so the order of the rows, the padding and the spaces behind an
  // empty value all count. A new general setting, or a changed default, needs its row changed here
  // as well. Switches are shown as TRUE or FALSE.
  EXPECT_EQ(Run([this] { settings_.ShowGeneral(output_); }), "Quorvix General settings:\n" + dashes +
                                                                 "\n"
                                                                 "    WinboardPath          /wb\n"
                                                                 "    Computer              A PC computer.\n"
                                                                 "    SaveFile              tourney.ini\n"
                                                                 "    Extension             TCF\n"
                                                                 "    PicsDir               \n"
                                                                 "    BatchDir              \n"
                                                                 "    LogFileSize           2097152\n"
                                                                 "    RunnerInterval        2000\n"
                                                                 "    SwissPairTimeout      5\n"
                                                                 "    SwissMaxWeakSize      10\n"
                                                                 "    SwissMaxStrongSize     16\n"
                                                                 "    SaveDebugFiles        NEVER\n"
                                                                 "    ScheduleInterval      2000\n"
                                                                 "    MaxBatchFileLines     2048\n"
                                                                 "    EchoCommands          TRUE\n"
                                                                 "    AutoRun               FALSE\n"
                                                                 "    AutoSave              FALSE\n"
                                                                 "    SwissSystem           brackets\n"
                                                                 "    GameStartWait         10000\n"
                                                                 "    GameEndWait           5000\n"
                                                                 "    Concurrency           1\n"
                                                                 "    Affinity              FALSE\n"
                                                                 "    SprtTest              FALSE\n"
                                                                 "    SprtElo0              0\n"
                                                                 "    SprtElo1              5\n"
                                                                 "    SprtAlpha             0.05\n"
                                                                 "    SprtBeta              0.05\n"
                                                                 "    Launcher              local\n"
                                                                 "    SlurmArgs             \n"
                                                                 "    HttpPort              0\n"
                                                                 "    HttpAddress           127.0.0.1\n");
  const std::string tourney = Run([this] { settings_.ShowTourneyDefaults(output_); });
  // Two neighbouring rows are searched for as one piece, which fixes their order and padding
  // without tying the test to the rest of the listing.
  EXPECT_NE(tourney.find("    TimeDefaultTime                300\n"
                         "    TourneyDefaultPonder           FALSE\n"),
            std::string::npos)
      << tourney;
  const std::string table = Run([this] { settings_.ShowTableDefaults(output_); });
  // The title has 36 characters, so its newline is at index 36. Searching from 40 passes over it
  // and finds the one behind the 75 dashes, at index 112; the piece compared is the title and the
  // dashes.
  EXPECT_EQ(table.substr(0, table.find('\n', 40) + 1), "Quorvix Result table default values:\n" + dashes + "\n");
  EXPECT_NE(table.find("    TableDefaultTotalPoints     TRUE\n"), std::string::npos) << table;
}

// The settings added to the older ones take only values of their range; any
// other value is refused with what is expected, and nothing changes.
TEST_F(SetGetTest, RangedSettingsRefuseWhatIsOutside) {
  struct Case {
    // The field said holds the complete reply, so any additional output also fails the row.
    std::string name, value, said;
    std::function<bool(const Settings&)> check;
  };
  // A success repeats the name as typed, a refusal gives the full one: "cc" with 65 is answered
  // with Concurrency. Whole-number ranges include their ends, so 64 is taken and 65 is not, and
  // unlike the older settings they refuse leftovers such as "8x" or "12.5". SprtAlpha and SprtBeta
  // exclude their ends, so 0 is refused. The value 99999999999 does not fit in 32 bits and must be
  // refused, not wrapped. The row with "nan" matters because nan compares false with both limits,
  // so a plain test for too small or too large would miss it.
  const std::vector<Case> cases{
      {"cc", "64", "Parameter cc set.\n", [](const Settings& s) { return s.Concurrency == 64; }},
      {"Concurrency", "0", "Parameter Concurrency not set: a whole number from 1 to 64 is expected, not '0'.\n",
       [](const Settings& s) { return s.Concurrency == 1; }},
      {"cc", "65", "Parameter Concurrency not set: a whole number from 1 to 64 is expected, not '65'.\n",
       [](const Settings& s) { return s.Concurrency == 1; }},
      {"GameStartWait", "abc",
       "Parameter GameStartWait not set: a whole number from 0 to 600000 is expected, not 'abc'.\n",
       [](const Settings& s) { return s.GameStartWait == 10000; }},
      {"gew", "-1", "Parameter GameEndWait not set: a whole number from 0 to 600000 is expected, not '-1'.\n",
       [](const Settings& s) { return s.GameEndWait == 5000; }},
      {"gew", "0", "Parameter gew set.\n", [](const Settings& s) { return s.GameEndWait == 0; }},
      {"SearchNodes", "99999999999",
       "Parameter SearchNodes not set: a whole number from 0 to 2147483647 is expected, not '99999999999'.\n",
       [](const Settings& s) { return s.SearchNodes == 0; }},
      {"sdepth", "12.5", "Parameter SearchDepth not set: a whole number from 0 to 1000 is expected, not '12.5'.\n",
       [](const Settings& s) { return s.SearchDepth == 0; }},
      {"SprtAlpha", "7", "Parameter SprtAlpha not set: a number above 0 and below 0.5 is expected, not '7'.\n",
       [](const Settings& s) { return s.SprtAlpha == 0.05; }},
      {"sbeta", "0", "Parameter SprtBeta not set: a number above 0 and below 0.5 is expected, not '0'.\n",
       [](const Settings& s) { return s.SprtBeta == 0.05; }},
      {"SprtElo0", "-3.5", "Parameter SprtElo0 set.\n", [](const Settings& s) { return s.SprtElo0 == -3.5; }},
      {"SprtElo1", "nan", "Parameter SprtElo1 not set: a number from -2000 to 2000 is expected, not 'nan'.\n",
       [](const Settings& s) { return s.SprtElo1 == 5; }},
      {"MoveTime", "0.25", "Parameter MoveTime set.\n", [](const Settings& s) { return s.MoveTime == 0.25; }},
      {"mt", "1e9", "Parameter MoveTime not set: a number from 0 to 86400 is expected, not '1e9'.\n",
       [](const Settings& s) { return s.MoveTime == 0; }},
      {"AdjudicateWinScore", "-1",
       "Parameter AdjudicateWinScore not set: a whole number from 0 to 100000 is expected, not '-1'.\n",
       [](const Settings& s) { return s.AdjudicateWinScore == 1000; }},
      {"OpeningPlies", "8x", "Parameter OpeningPlies not set: a whole number from 0 to 1000 is expected, not '8x'.\n",
       [](const Settings& s) { return s.OpeningPlies == 0; }},
      {"SwissSystem", "dutch",
       "Parameter SwissSystem not set: brackets, matching or bracketsonly is expected, not 'dutch'.\n",
       [](const Settings& s) { return s.SwissSystem == "brackets"; }},
  };
  for (const Case& c : cases) {
    Settings fresh;
    Settings::Install(&fresh);
    // Without hooks on this object the check for empty calls_ below would prove nothing, since no
    // call could be recorded.
    Hook(fresh);
    // The record is shared by all rows, so it is emptied to make the check below speak of this row
    // alone.
    calls_.clear();
    // Going through SetCommand and not Assign brings in the reply and the passing on to other
    // owners. A refusal for range ends the search, in contrast to SaveDebugFiles with 1, which is
    // passed on.
    EXPECT_EQ(Run([&] { SetCommand(c.name, c.value); }), c.said) << c.name << " " << c.value;
    EXPECT_TRUE(c.check(fresh)) << c.name << " " << c.value;
    // A refused value is not offered to the tourney or the table as well.
    EXPECT_TRUE(calls_.empty()) << c.name << " " << c.value;
  }
  // As above, the pointer must not stay on an object that ended with the loop; TearDown then
  // clears it.
  Settings::Install(&settings_);
}
