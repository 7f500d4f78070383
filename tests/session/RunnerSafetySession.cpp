// What keeps games from being lost, duplicated or booked into the wrong
// tourney while the Runner plays them: Load and Reset wait for the games in
// play, a hung board is ended, a full disk stops the Runner, and Quit waits
// for the games or ends their boards. The fake board of tests/data/running
// plays the games, at a terminal whose input stays open.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "FakeBoardSession.h"

namespace {

bool ProcessGone(long pid, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The board's process as the Runner notes it beside the board, once it is there.
long BoardPid(const std::string& recordFile, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    long pid = 0;
    if (std::ifstream(recordFile) >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

class RunnerSafetySession : public FakeBoardSession {
 protected:
  // Every game of a round robin spooled.
  void StartProgram(const FakeBoardPlayers& players, const std::string& delay) {
    FakeBoardSession::StartProgram(players, delay, {"set Type r", "createrrgames", "spool -a"});
  }
};

TEST_F(RunnerSafetySession, LoadResetAndImportTrfWaitUntilTheGameInPlayIsCollected) {
  StartProgram({{"Alpha", "latedebug"}, {"Beta", "latedebug"}}, "4");
  session_.Type("save \"other.ini\"");
  session_.Type("run");
  ASSERT_TRUE(session_.WaitFor("Starting game no. 1\n")) << session_.Plain();
  session_.Type("stop");
  ASSERT_TRUE(session_.WaitFor("Runner stopped.")) << session_.Plain();
  session_.Type("load \"other.ini\"");
  ASSERT_TRUE(session_.WaitFor("Load refused: 1 game is still being played. Stop lets it finish; then Load.\n"))
      << session_.Plain();
  session_.Type("reset");
  ASSERT_TRUE(session_.WaitFor("Reset refused: 1 game is still being played. Stop lets it finish; then Reset.\n"))
      << session_.Plain();
  session_.Type("importtrf \"other.trf\"");
  ASSERT_TRUE(
      session_.WaitFor("ImportTrf refused: 1 game is still being played. Stop lets it finish; then ImportTrf.\n"))
      << session_.Plain();
  // The game is booked into its own tourney, under its own players.
  ASSERT_TRUE(session_.WaitFor("Game 1: Alpha - Beta : 1 - 0")) << session_.Plain();
  ASSERT_TRUE(session_.WaitFor("event end")) << session_.Plain();
  session_.Type("reset");
  ASSERT_TRUE(session_.WaitFor("Tourney reseted.")) << session_.Plain();
  Quit();
  EXPECT_EQ(CountOccurrences(session_.ReadFile("default.pgn"), "[Number \"1\"]"), 1u);
}

TEST_F(RunnerSafetySession, AHungBoardIsEndedOnceItOutlivesTheGamesTime) {
  // The board of game 1 would hang for a minute; the game's clocks allow a
  // fraction of a second (and the margin, shortened by the time scale).
  StartProgram({{"Alpha", "hang"}, {"Beta", "win"}}, "60");
  session_.Type("set time 0.05");
  session_.Type("respool");
  session_.Type("run");
  ASSERT_TRUE(session_.WaitFor("longer than the game's time allows; it is ended.\n", 20)) << session_.Plain();
  ASSERT_TRUE(session_.WaitFor("Game 1: the board ended without an end-of-game line.\n")) << session_.Plain();
  ASSERT_TRUE(session_.WaitFor("Game 1: Alpha - Beta result not found")) << session_.Plain();
  Quit();
}

TEST_F(RunnerSafetySession, NoRoomStopsTheRunnerOnceAndLeavesTheGameSpooled) {
  // Every directory looks full; the boards die without their end-of-game line.
  session_.SetEnv("QUORVIX_LEAST_FREE_BYTES", "9000000000000000000");
  StartProgram({{"Alpha", "dies"}, {"Beta", "dies"}, {"Gamma", "dies"}}, "1");
  session_.Type("run");
  ASSERT_TRUE(session_.WaitFor("\nRunner stopped: can't write in '")) << session_.Plain();
  ASSERT_TRUE(session_.WaitFor("' (No space left on device).\nGame ")) << session_.Plain();
  ASSERT_TRUE(session_.WaitFor(" stays spooled; Run plays it once there is room again.\n")) << session_.Plain();
  session_.Type("showgames -all");
  session_.Type("printl 'listed'");
  ASSERT_TRUE(session_.WaitFor("listed")) << session_.Plain();
  Quit();
  const std::string out = session_.Plain();
  EXPECT_EQ(CountOccurrences(out, "Starting game no."), 1u) << out;
  EXPECT_EQ(CountOccurrences(out, "result not found"), 0u) << out;
  // Every game of the list is still spooled, the one the board failed too.
  const std::string screen = session_.Screen();
  const std::string list = screen.substr(screen.rfind("showgames -all"));
  EXPECT_EQ(CountOccurrences(list, "SPOOLED"), 3u) << list;
  EXPECT_EQ(CountOccurrences(list, "READY"), 0u) << list;
}

TEST_F(RunnerSafetySession, QuitStopEndsTheBoardAndTheGameStaysSpooled) {
  StartProgram({{"Alpha", "latedebug"}, {"Beta", "latedebug"}}, "30");
  session_.Type("run");
  ASSERT_TRUE(session_.WaitFor("Starting game no. 1\n")) << session_.Plain();
  const long boardPid = BoardPid(session_.Path("QuorvixBoard.pid"), 10);
  ASSERT_GT(boardPid, 0);
  session_.Type("quit");
  ASSERT_TRUE(
      session_.WaitFor("1 game is being played; their boards are ended and the games stay spooled (Quit wait\n"
                       "waits for them).\n"))
      << session_.Plain();
  ASSERT_TRUE(session_.WaitForExit(10)) << session_.Plain();
  EXPECT_TRUE(OutputContains(session_.Plain(), "Game 1: its board is ended; the game stays spooled.\n"))
      << session_.Plain();
  EXPECT_TRUE(ProcessGone(boardPid, 10));
  EXPECT_FALSE(session_.Exists("QuorvixBoard.pid"));
  EXPECT_FALSE(session_.Exists("default.pgn"));
}

// Ctrl-C quits as Quit does: it says that a game is being played, ends its
// board and leaves the game spooled, instead of leaving the board unsaid.
TEST_F(RunnerSafetySession, CtrlCSaysTheGameInPlayAndEndsItsBoardAsQuitDoes) {
  StartProgram({{"Alpha", "latedebug"}, {"Beta", "latedebug"}}, "30");
  session_.Type("run");
  ASSERT_TRUE(session_.WaitFor("Starting game no. 1\n")) << session_.Plain();
  const long boardPid = BoardPid(session_.Path("QuorvixBoard.pid"), 10);
  ASSERT_GT(boardPid, 0);
  session_.Keys("\x03");
  ASSERT_TRUE(
      session_.WaitFor("1 game is being played; their boards are ended and the games stay spooled (Quit wait\n"
                       "waits for them).\n"))
      << session_.Plain();
  ASSERT_TRUE(session_.WaitForExit(10)) << session_.Plain();
  EXPECT_TRUE(OutputContains(session_.Plain(), "Game 1: its board is ended; the game stays spooled.\n"))
      << session_.Plain();
  EXPECT_TRUE(ProcessGone(boardPid, 10));
  EXPECT_FALSE(session_.Exists("default.pgn"));
}

TEST_F(RunnerSafetySession, QuitWaitCollectsTheGameInPlayAndStartsNoOther) {
  StartProgram({{"Alpha", "latedebug"}, {"Beta", "latedebug"}}, "1");
  session_.Type("run");
  ASSERT_TRUE(session_.WaitFor("Starting game no. 1\n")) << session_.Plain();
  session_.Type("quit wait");
  ASSERT_TRUE(session_.WaitFor("1 game is being played; quitting once finished and collected.\n")) << session_.Plain();
  ASSERT_TRUE(session_.WaitForExit(20)) << session_.Plain();
  const std::string out = session_.Plain();
  EXPECT_TRUE(OutputContains(out, "Game 1: Alpha - Beta : 1 - 0")) << out;
  EXPECT_EQ(CountOccurrences(out, "Starting game no. 2"), 0u) << out;
  EXPECT_EQ(CountOccurrences(session_.ReadFile("default.pgn"), "[Number \"1\"]"), 1u);
}

}  // namespace
