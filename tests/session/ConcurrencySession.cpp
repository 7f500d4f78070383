// Games played side by side (the Concurrency setting) with the fake board of
// tests/data/running, at a terminal whose input stays open.
#include <gtest/gtest.h>

#include <sstream>

#include "FakeBoardSession.h"

namespace {

// The boards' "start <file>" and "end <file>" lines, in order.
std::vector<std::string> BoardEvents(const Session& session) {
  std::istringstream lines(session.Exists("board-events.txt") ? session.ReadFile("board-events.txt") : "");
  std::vector<std::string> events;
  for (std::string line; std::getline(lines, line);) events.push_back(line);
  return events;
}

int MostBoardsAtOnce(const Session& session) {
  int running = 0;
  int most = 0;
  for (const std::string& event : BoardEvents(session)) {
    running += event.rfind("start ", 0) == 0 ? 1 : -1;
    most = std::max(most, running);
  }
  return most;
}

// Where "<kind> <path ending in file>" stands (a board in a directory of its
// own is given its game file by its full name).
size_t IndexOf(const std::vector<std::string>& events, const std::string& kind, const std::string& file) {
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string& event = events[i];
    if (event.rfind(kind + " ", 0) == 0 && event.size() >= file.size() &&
        event.compare(event.size() - file.size(), file.size(), file) == 0)
      return i;
  }
  return events.size();
}

class ConcurrencySession : public FakeBoardSession {
 protected:
  void ExpectEachGameOnceInThePgnFile(int games) {
    const std::string pgn = session_.ReadFile("default.pgn");
    for (int number = 1; number <= games; ++number)
      EXPECT_EQ(CountOccurrences(pgn, "[Number \"" + std::to_string(number) + "\"]"), 1u) << "game " << number << "\n"
                                                                                          << pgn;
  }
};

TEST_F(ConcurrencySession, ThreeGamesAtOnceEachCollectedOnceAndStopLosesNothing) {
  // Slow enough games that all three places are taken when Stop is typed.
  StartProgram({{"Alpha", "latedebug"}, {"Beta", "latedebug"}, {"Gamma", "latedebug"}}, "2");
  for (const char* line :
       {"set Type r", "set Rounds 2", "set SubRounds 2", "createrrgames", "set Concurrency 3", "spool -a", "run"})
    session_.Type(line);
  ASSERT_TRUE(session_.WaitFor("This is game 3 of 6.\n")) << session_.Plain();
  session_.Type("stop");
  ASSERT_TRUE(session_.WaitFor("Runner stopped.")) << session_.Plain();
  // The three games in flight are finished (in any order); no other is started.
  for (int game = 1; game <= 3; ++game) ASSERT_TRUE(session_.WaitFor("event end")) << session_.Plain();
  session_.Type("sleep 1500");
  session_.Type("printl 'after the pause'");
  ASSERT_TRUE(session_.WaitFor("after the pause")) << session_.Plain();
  EXPECT_EQ(CountOccurrences(session_.Plain(), "Starting game no."), 3u) << session_.Plain();
  EXPECT_EQ(MostBoardsAtOnce(session_), 3);

  session_.Type("run");
  ASSERT_TRUE(session_.WaitFor("This is game 6 of 6.")) << session_.Plain();
  for (int game = 4; game <= 6; ++game) ASSERT_TRUE(session_.WaitFor("event end", 30)) << session_.Plain();
  session_.Type("sleep 300");
  Quit();

  const std::string out = session_.Plain();
  for (int number = 1; number <= 6; ++number) {
    const std::string n = std::to_string(number);
    EXPECT_EQ(CountOccurrences(out, "Starting game no. " + n + "\n"), 1u) << n;
    EXPECT_EQ(CountOccurrences(out, "\nGame " + n + ": "), 1u) << n;
  }
  EXPECT_EQ(CountOccurrences(out, "event end\n"), 6u) << "one end-of-game event per game";
  EXPECT_EQ(CountOccurrences(out, "result not found"), 0u);
  ExpectEachGameOnceInThePgnFile(6);
  EXPECT_EQ(BoardEvents(session_).size(), 12u);
  EXPECT_GE(MostBoardsAtOnce(session_), 2);
  EXPECT_LE(MostBoardsAtOnce(session_), 3);
}

TEST_F(ConcurrencySession, SwissRoundTwoStartsOnlyWhenRoundOneIsDone) {
  // Slow and quick games in one round: the quick game's place stays empty
  // until the slow game has closed the round.
  StartProgram({{"Slow1", "latedebug"}, {"Quick1", "win"}, {"Slow2", "latedebug"}, {"Quick2", "win"}}, "0.7");
  for (const char* line : {"set Type s", "set Rounds 2", "set Concurrency 2", "set AutoRun on", "run"})
    session_.Type(line);
  ASSERT_TRUE(session_.WaitFor("Tourney finished.", 40)) << session_.Plain();
  session_.Type("sleep 300");
  Quit();

  const std::vector<std::string> events = BoardEvents(session_);
  ASSERT_EQ(events.size(), 8u) << session_.Plain();
  for (const char* roundOne : {"/g1.PGN", "/g2.PGN"})
    for (const char* roundTwo : {"/g3.PGN", "/g4.PGN"})
      EXPECT_LT(IndexOf(events, "end", roundOne), IndexOf(events, "start", roundTwo))
          << roundOne << " / " << roundTwo << "\n"
          << session_.ReadFile("board-events.txt");
  EXPECT_EQ(MostBoardsAtOnce(session_), 2);
  ExpectEachGameOnceInThePgnFile(4);
}

}  // namespace
