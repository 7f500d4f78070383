// The operator at a terminal: the program runs on a pseudo-terminal whose
// input stays open, lines are typed as a person types them, and the Runner
// must play its games while nobody touches a key.
#include <gtest/gtest.h>

#include "PtySession.h"

namespace {

const std::string kBoard = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";

const char* const kPlayers =
    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBeta\nProgramExe:\ndraw\nEND_PLAYER\n\n";

const std::vector<std::string> kTourney = {
    "set ec off", "set WinboardPath \"" + kBoard + "\"", "set RunnerInterval 100", "readplayers players.ini",
    "set Type r", "set Rounds 2", "set SubRounds 2", "addplayer Alpha", "addplayer Beta", "createrrgames"};

TEST(TerminalSession, GamesPlayWhileNoKeyIsPressed) {
  PtySession session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.WriteFile("players.ini", kPlayers);
  session.Start();
  ASSERT_TRUE(session.WaitFor("> ")) << session.Plain();
  for (const auto& line : kTourney) session.Type(line);
  session.Type("spool -a");
  session.Type("run");
  ASSERT_TRUE(session.WaitFor("Runner started.")) << session.Plain();
  // From here on no key is pressed until both games have been played.
  ASSERT_TRUE(session.WaitFor("Game 1: Alpha - Beta : 1 - 0", 20)) << session.Plain();
  EXPECT_TRUE(session.WaitFor("Game 2: Beta - Alpha : 1/2 - 1/2", 20)) << session.Plain();
  session.Type("quit");
  EXPECT_TRUE(session.WaitForExit()) << session.Plain();
}

}  // namespace
