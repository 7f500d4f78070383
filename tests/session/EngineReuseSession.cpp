// Players that keep their engines between games, played through the Runner
// and the real board at a terminal whose input stays open: each place keeps
// its board and the engines asked for again, and every game still gets its
// real result, also when a board stops after one game.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PtySession.h"

namespace {

struct ReuseCase {
  const char* name;
  int concurrency;
  int games;
  // Where the board is started from: the board itself, or a wrapper that
  // gives it no input, so that it ends after every game.
  bool boardEndsAfterEachGame;
  int mostEngineStarts;
};

class EngineReuseSession : public ::testing::TestWithParam<ReuseCase> {};

// Every engine start goes through this script, which notes the engine's
// process id (the script becomes the engine) and its arguments.
std::string CountingEngine(const std::string& dir) {
  return "#!/bin/sh\necho \"$$ $*\" >> '" + dir + "/starts.txt'\nexec '" + QUORVIX_TEST_ENGINE + "' \"$@\"\n";
}

// Whether the process still runs (a zombie has ended).
bool Runs(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

std::string Player(const std::string& name, const std::string& program, const std::string& init,
                   const std::string& white = "", const std::string& black = "") {
  return "PLAYER\nName:\n" + name + "\nWhiteOptions:\n" + white + "\nBlackOptions:\n" + black + "\nProgramExe:\n" +
         program + "\nInitString:\n" + init + "\nDir:\n\nKeepEngine:\non\nEND_PLAYER\n\n";
}

int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST_P(EngineReuseSession, EveryGameIsPlayedWithFewEngineStarts) {
  const ReuseCase& c = GetParam();
  PtySession session;
  session.InstallBoard();
  session.WriteFile("engine.sh", CountingEngine(session.Dir()));
  session.WriteFile("oneshot.sh", "#!/bin/sh\nexec '" + session.Path("quorvix-board") + "' \"$@\" < /dev/null\n");
  for (const char* script : {"engine.sh", "oneshot.sh"}) chmod(session.Path(script).c_str(), 0755);
  session.WriteFile("engines.plr", "PLAYER_FILE\n" + Player("Alpha", session.Path("engine.sh"), "cecp 9201") +
                                       Player("Beta", session.Path("engine.sh"), "uci 9202", "/fUCI", "/sUCI") + "\n");
  const std::string board = c.boardEndsAfterEachGame ? session.Path("oneshot.sh") : session.Path("quorvix-board");
  session.WriteFile("play.tcf", "set ec off\nset WinboardPath \"" + board +
                                    "\"\nset GameStartWait 0\nset GameEndWait 0\nset Concurrency " +
                                    std::to_string(c.concurrency) +
                                    "\nreadplayers engines.plr\nset Type r\nset SubRounds " + std::to_string(c.games) +
                                    "\nset time 10\nset inc 0\nset wopt \"/adjMaxMoves 3\"\naddallplayers\n"
                                    "createrrgames\nspool -a\nrun\n"
                                    "$next = NextGame('-sta', 'spo') ;\nwhile $next > 0\nsleep 100\n"
                                    "$next = NextGame('-sta', 'spo') ;\nendwhile\nprintl 'all played'\n");
  session.Start();
  session.Type("play.tcf");
  ASSERT_TRUE(session.WaitFor("all played", 120)) << session.Plain();
  session.Type("quit");
  ASSERT_TRUE(session.WaitForExit(30)) << session.Plain();

  const std::string out = session.Plain();
  EXPECT_EQ(out.find("result not found"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error running game"), std::string::npos) << out;
  const std::string pgn = session.ReadFile("default.pgn");
  EXPECT_EQ(static_cast<int>(CountOccurrences(pgn, "{Draw by adjudication: 3 moves played}")), c.games) << pgn;
  const std::string starts = session.ReadFile("starts.txt");
  EXPECT_LE(Lines(starts), c.mostEngineStarts) << starts;
  EXPECT_GE(Lines(starts), 2) << starts;
  // Neither a kept board nor a kept engine outlives the program.
  std::istringstream started(starts);
  for (std::string pid, rest; started >> pid && std::getline(started, rest);)
    EXPECT_FALSE(Runs(pid)) << "engine" << rest << " (process " << pid << ")";
}

INSTANTIATE_TEST_SUITE_P(Places, EngineReuseSession,
                         ::testing::Values(ReuseCase{"OnePlace", 1, 4, false, 2},
                                           ReuseCase{"TwoPlaces", 2, 6, false, 4},
                                           ReuseCase{"BoardEndingAfterEachGame", 1, 4, true, 8}),
                         [](const ::testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

}  // namespace
