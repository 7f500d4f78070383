// Sessions with the real program playing games through the fake board of
// tests/data/running, with the Runner's fixed waits scaled down. The lines
// are typed at a terminal that stays open; while games are played no key is
// pressed, the session waits for what the Runner prints.
#include <gtest/gtest.h>

#include "PtySession.h"

namespace {

const std::string kBoard = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";

const char* const kPlayers =
    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBeta\nProgramExe:\ndraw\nEND_PLAYER\n\n";

// Two players in a round robin (two rounds: one game each way).
const std::string kTourney = "set ec off\nset WinboardPath \"" + kBoard +
                             "\"\nset RunnerInterval 100\nreadplayers players.ini\n"
                             "set Type r\nset Rounds 2\nset SubRounds 2\n"
                             "addplayer Alpha\naddplayer Beta\ncreaterrgames";

// A step of a session: lines to type, then a text to wait for on the screen.
struct Step {
  std::string type;
  std::string awaited;
};

struct RunnerCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> contains;
  std::vector<std::string> absent;
  std::vector<std::string> pgnContains;
};

class RunnerSessionTest : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(RunnerSessionTest, PlaysAndReports) {
  const RunnerCase& c = GetParam();
  PtySession session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.WriteFile("players.ini", kPlayers);
  session.Start();
  session.TypeLines(kTourney);
  for (const Step& step : c.steps) {
    session.TypeLines(step.type);
    if (!step.awaited.empty()) {
      ASSERT_TRUE(session.WaitForScreen(step.awaited)) << session.Screen();
    }
  }
  session.Type("quit");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  ExpectTexts(session.Screen(), c.contains, c.absent);
  const std::string pgn = session.Exists("default.pgn") ? session.ReadFile("default.pgn") : "";
  for (const auto& text : c.pgnContains)
    EXPECT_NE(pgn.find(text), std::string::npos) << "missing in the PGN file: " << text << "\n" << pgn;
}

INSTANTIATE_TEST_SUITE_P(
    Games, RunnerSessionTest,
    ::testing::Values(
        RunnerCase{
            "SpoolAllAndRun",
            {{"spool -a\nrun", "Game 2: Beta - Alpha : 1/2 - 1/2\n"}, {"showgames", "2.Beta  -   1.Alpha   -READY"}},
            {"Game 1 spooled.\n", "Game 2 spooled.\n", "Runner started.", "Starting game no. 1\nWhite: Alpha",
             "Game 1: Alpha - Beta : 1 - 0\n", "Game 2: Beta - Alpha : 1/2 - 1/2\n"},
            {"result not found"},
            {"[Round \"1.1\"]\n[Number \"1\"]\n[White \"Alpha\"]\n[Black \"Beta\"]",
             "[Number \"2\"]\n[White \"Beta\"]"}},
        RunnerCase{"ScheduledStartAndStopCommands",
                   {{"spool 1\nrun 31.02.2004 12:00\nstop c\nrun a b c", "Game 1: Alpha - Beta : 1 - 0\n"}},
                   {"Start time set to Tue Mar  2 12:00:00 2004\n", "Runner stop time cleared.\n",
                    "Too many arguments, max 2 expexted.\n", "Runner started.", "Game 1: Alpha - Beta : 1 - 0\n"},
                   {},
                   {"[Number \"1\"]"}},
        RunnerCase{"AutoRunPlaysTheRoundRobin",
                   {{"set AutoRun on\nrun", "Game 2: Beta - Alpha : 1/2 - 1/2\n"},
                    {"get a", "All games are either ready or spooled!\n"}},
                   {"Game 1 spooled.\n", "Game 2 spooled.\n", "Game 2: Beta - Alpha : 1/2 - 1/2\n",
                    "All games are either ready or spooled!\n"},
                   {},
                   {"[Number \"2\"]"}},
        RunnerCase{"SimulateUnspoolAndView",
                   {{"spool 1\nunspool\nspool 2\nsimulatespooledgames\nset WinboardPath echo\nview",
                     "/ncp /td 0 default.pgn\n"}},
                   {"Game 1 Alpha - Beta unspooled.\n",
                    "Game    2.  2 Beta         -  1 Alpha        result: ", "/ncp /td 0 default.pgn\n"},
                   {"Runner started."},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
