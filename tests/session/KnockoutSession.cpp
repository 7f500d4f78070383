// A knockout played to its end with the real board and the test engine: the
// byes, a tie-break pair, each round created by the Runner and the winner.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "PtySession.h"
#include "Session.h"

namespace {

// Every start of an engine takes the next letter of its plan (the last one
// once the plan is used up): r resigns at its third move, c plays on. With
// one game at a time each result is known beforehand.
std::string PlannedEngine(const std::string& dir) {
  return "#!/bin/sh\n"
         "n=$(cat '" +
         dir +
         "'/\"$1\".count 2>/dev/null || echo 0)\n"
         "echo $((n + 1)) > '" +
         dir +
         "'/\"$1\".count\n"
         "mode=$(printf '%s' \"$2\" | cut -c$((n + 1)))\n"
         "[ -n \"$mode\" ] || mode=$(printf '%s' \"$2\" | tail -c 1)\n"
         "case $mode in r) mode=resign ;; *) mode=cecp ;; esac\n"
         "exec '" +
         QUORVIX_TEST_ENGINE + "' $mode\n";
}

std::string Player(const std::string& name, const std::string& program, const std::string& plan) {
  return "PLAYER\nName:\n" + name + "\nProgramExe:\n" + program + "\nInitString:\n" + name + " " + plan +
         "\nDir:\n\nEND_PLAYER\n\n";
}

TEST(KnockoutSession, FivePlayersPlayTheBracketToItsWinner) {
  PtySession session;
  session.InstallBoard();
  session.WriteFile("engine.sh", PlannedEngine(session.Dir()));
  chmod(session.Path("engine.sh").c_str(), 0755);
  const std::string engine = session.Path("engine.sh");
  // Seeds in the order added. Delta and Echo both resign in their first
  // pair (each loses with white: level), then Delta plays on and wins the
  // tie-break pair; Gamma plays on against Beta and resigns in the final.
  session.WriteFile("engines.plr", "PLAYER_FILE\n" + Player("Alpha", engine, "c") + Player("Beta", engine, "r") +
                                       Player("Gamma", engine, "ccr") + Player("Delta", engine, "rrccr") +
                                       Player("Echo", engine, "r") + "\n");
  session.WriteFile("play.tcf", "set ec off\nset WinboardPath \"" + session.Path("quorvix-board") +
                                    "\"\nset GameStartWait 0\nset GameEndWait 0\nset Concurrency 1\n"
                                    "readplayers engines.plr\nset Type k\nset SubRounds 2\n"
                                    "set time 60\nset inc 0\naddallplayers\nset AutoRun on\nrun\n");
  session.Start();
  session.Type("play.tcf");
  ASSERT_TRUE(session.WaitFor("Tourney finished.", 180)) << session.Plain();
  // Saved and loaded again, the tourney shows the same bracket.
  session.Type("texttable bracket.txt");
  session.Type("save k.ini");
  session.Type("load k.ini");
  session.Type("texttable again.txt");
  session.Type("quit");
  ASSERT_TRUE(session.WaitForExit(30)) << session.Plain();

  const std::string out = session.Plain();
  EXPECT_NE(out.find("Round 1: Delta - Echo is level; a tie-break pair is added."), std::string::npos) << out;
  EXPECT_NE(out.find("Creating knockout round 3 of 3..."), std::string::npos) << out;
  const std::string table = session.ReadFile("bracket.txt");
  EXPECT_NE(table.find("Round 1\n"
                       "  Alpha - BYE    Alpha goes through (bye)\n"
                       "  Delta - Echo   3.0 - 1.0 (2 tie-break games)  Delta goes through\n"
                       "  Beta  - BYE    Beta goes through (bye)\n"
                       "  Gamma - BYE    Gamma goes through (bye)\n"
                       "Round 2\n"
                       "  Alpha - Delta  2.0 - 0.0  Alpha goes through\n"
                       "  Beta  - Gamma  0.0 - 2.0  Gamma goes through\n"
                       "Round 3 (final)\n"
                       "  Alpha - Gamma  2.0 - 0.0  Alpha wins the knockout\n"),
            std::string::npos)
      << table;
  // Byes are never played: 2 + 2 games in round 1, 4 in round 2, 2 in the final.
  const std::string pgn = session.ReadFile("default.pgn");
  EXPECT_EQ(CountOccurrences(pgn, "[Event "), 10u) << pgn;
  EXPECT_EQ(session.ReadFile("again.txt"), table);
}

}  // namespace
