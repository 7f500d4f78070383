// The Progress command at a terminal while the Runner plays, and the start
// banner's "game N of M".
#include <gtest/gtest.h>

#include "PtySession.h"

namespace {

// Types a match of two games at the prompt and asks for progress three times: before anything is
// spooled, during game 1 and during game 2. The program keeps running throughout, so each wait for
// a text also holds the test back until the program has reached the state that the next command
// asks about. The fake board's delay makes the games last long enough to be caught in play.
const std::string kBoard = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";

// Both players' programs make the fake board play three plies and then wait.
const char* const kPlayers =
    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nmoves\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBeta\nProgramExe:\nmoves\nEND_PLAYER\n\n";

TEST(ProgressSession, ShowsTheGameBeingPlayedTheCountsAndTheTimeLeft) {
  PtySession session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.SetEnv("FAKE_BOARD_DELAY", "2");
  session.WriteFile("players.ini", kPlayers);
  session.Start();
  ASSERT_TRUE(session.WaitFor("> ")) << session.Plain();
  // The first progress stands between createrrgames and "spool -a", so both games exist but count
  // as NOTHING DONE and the Runner is still off.
  const std::vector<std::string> lines = {"set ec off",
                                          "set WinboardPath \"" + kBoard + "\"",
                                          "set GameStartWait 0",
                                          "set GameEndWait 0",
                                          "set SprtTest on",
                                          "readplayers players.ini",
                                          "addallplayers",
                                          "set Type r",
                                          "set Rounds 2",
                                          "set SubRounds 2",
                                          "createrrgames",
                                          "progress",
                                          "spool -a",
                                          "run"};
  for (const std::string& line : lines) session.Type(line);
  ASSERT_TRUE(session.WaitFor("Runner: off   start time: none   stop time: none\n")) << session.Plain();
  ASSERT_TRUE(session.WaitFor("No game is being played.\nGames: 0 READY, 0 SPOOLED, 2 NOTHING DONE, 2 in all\n"))
      << session.Plain();
  // The bounds follow from alpha and beta: ln(0.95 / 0.05) is about 2.94, and the lower bound is
  // its negative. With no pair finished the LLR is 0.
  ASSERT_TRUE(
      session.WaitFor("SPRT Alpha - Beta, elo0 0 elo1 5 alpha 0.05 beta 0.05: LLR 0.00 (-2.94, 2.94), "
                      "0 pairs of games\n"))
      << session.Plain();
  ASSERT_TRUE(session.WaitFor("Starting game no. 1\n")) << session.Plain();
  ASSERT_TRUE(session.WaitFor("This is game 1 of 2.\n")) << session.Plain();
  // Gives the board time to make its three plies before progress is carried out; asked too early,
  // it could show fewer.
  session.Type("sleep 500");
  session.Type("progress");
  ASSERT_TRUE(session.WaitFor("Runner: on")) << session.Plain();
  ASSERT_TRUE(session.WaitFor("Playing game 1: Alpha - Beta, 0:0")) << session.Plain();
  // The game in play still counts as SPOOLED, hence 2 and not 1, and no finished game exists yet
  // to base an estimate on.
  ASSERT_TRUE(
      session.WaitFor(", 3 plies\nGames: 0 READY, 2 SPOOLED, 0 NOTHING DONE, 2 in all\n"
                      "Time left: not known until a game has been played.\n"))
      << session.Plain();

  ASSERT_TRUE(session.WaitFor("This is game 2 of 2.\n", 20)) << session.Plain();
  session.Type("progress");
  ASSERT_TRUE(session.WaitFor("Playing game 2: Beta - Alpha")) << session.Plain();
  // Game 1 has moved to READY and took about two seconds, the basis of "0:02 a game". The last
  // digit of the time left is not matched, as it depends on how far game 2 has got.
  ASSERT_TRUE(session.WaitFor("Games: 1 READY, 1 SPOOLED, 0 NOTHING DONE, 2 in all\nTime left: about 0:0"))
      << session.Plain();
  ASSERT_TRUE(session.WaitFor("(1 game left, 0:02 a game so far)\n")) << session.Plain();
  session.Type("quit");
  EXPECT_TRUE(session.WaitForExit()) << session.Plain();
}

}  // namespace
