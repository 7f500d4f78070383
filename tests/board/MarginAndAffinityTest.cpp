// The grace past zero on the clock (/timeMargin) and the engines' CPUs
// (/affinity), with the built board and the test engine.
#include <gtest/gtest.h>
#include <sched.h>

#include <string>
#include <vector>

#include "BoardRunner.h"
#include "board/CommandLine.h"

namespace {

const std::string kMarginEngine = QUORVIX_TEST_ENGINE;

TEST(BoardCommandLine, ReadsTimeMarginAndAffinity) {
  const board::BoardOptions o = board::CommandLine::Parse({"/timeMargin", "250", "/affinity=3,1"});
  EXPECT_EQ(o.timeMarginMs, 250);
  EXPECT_EQ(o.first.cpus, (std::vector<int>{3, 1}));
  EXPECT_EQ(o.second.cpus, (std::vector<int>{3, 1}));
  EXPECT_TRUE(o.ignored.empty());
  EXPECT_EQ(board::CommandLine::Parse({}).timeMarginMs, 50);
  // What is not a list of CPU numbers is noted and changes nothing.
  for (const char* bad : {"/affinity=", "/affinity=1,", "/affinity=-1", "/affinity=a", "/affinity=1024",
                          "/timeMargin=-5", "/timeMargin=0.5"}) {
    const board::BoardOptions refused = board::CommandLine::Parse({bad});
    EXPECT_TRUE(refused.first.cpus.empty()) << bad;
    EXPECT_EQ(refused.timeMarginMs, 50) << bad;
    EXPECT_EQ(refused.ignored.size(), 1u) << bad;
  }
}

struct MarginCase {
  const char* name;
  const char* margin;  // the option, or none for the default
  const char* result;
  const char* reason;
};

class TimeMargin : public ::testing::TestWithParam<MarginCase> {};

// White's third move comes 1.5 s into a move of 0.2 s: 1.3 s past zero.
// The margins are far enough either side of that for a loaded machine.
TEST_P(TimeMargin, LateMoveCountsOnlyWithinTheMargin) {
  const MarginCase& c = GetParam();
  BoardRunner board;
  const auto run = board.Play("/st 0.2 /fcp='" + kMarginEngine + " late' /scp='" + kMarginEngine + " cecp 2' " +
                              c.margin + " /adjMaxMoves 4 /autoflag");
  EXPECT_EQ(run.exitStatus, 0);
  const std::string pgn = BoardRunner::OneLine(run.pgn);
  EXPECT_NE(pgn.find("[Result \"" + std::string(c.result) + "\"]"), std::string::npos) << pgn << run.debug;
  EXPECT_NE(pgn.find(c.reason), std::string::npos) << pgn;
}

INSTANTIATE_TEST_SUITE_P(
    Board, TimeMargin,
    ::testing::Values(MarginCase{"WithinAWideMargin", "/timeMargin 8000", "1/2-1/2", "adjudication"},
                      MarginCase{"PastANarrowMargin", "/timeMargin 300", "0-1", "White loses on time"},
                      MarginCase{"PastTheDefault", "", "0-1", "White loses on time"}),
    [](const auto& info) { return info.param.name; });

TEST(TimeMargin, LossOnTimeNamesTheMarginInTheDebugFile) {
  BoardRunner board;
  const auto run = board.Play("/st 0.2 /fcp='" + kMarginEngine + " late' /scp='" + kMarginEngine +
                              " cecp 2' /timeMargin 300 " + "/adjMaxMoves 4 /autoflag");
  EXPECT_NE(run.debug.find("ms left (and 300 ms of grace)"), std::string::npos) << run.debug;
}

std::vector<int> UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

// Both engines run on the CPU given, and the debug file says so; the
// engine itself reads it from /proc/self/status.
TEST(Affinity, BoardPinsItsEngines) {
  const std::vector<int> usable = UsableCpus();
  ASSERT_FALSE(usable.empty());
  const std::string cpu = std::to_string(usable.back());
  BoardRunner board;
  const auto run = board.Play("/tc 0:05 /fcp='" + kMarginEngine + " cpus' /scp='" + kMarginEngine +
                              " cpus 2' /affinity=" + cpu + " /adjMaxMoves 2 /autoflag");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.debug.find("-first : pinned to CPUs " + cpu + "\n"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("-second: pinned to CPUs " + cpu + "\n"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("<first : telluser cpus " + cpu + "\n"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("<second: telluser cpus " + cpu + "\n"), std::string::npos) << run.debug;
}

// A CPU the system does not have: the engines play unpinned, and the debug
// file says why.
TEST(Affinity, RefusedCpusLeaveTheEnginesUnpinned) {
  const std::vector<int> usable = UsableCpus();
  ASSERT_FALSE(usable.empty());
  if (usable.back() >= 1023) GTEST_SKIP() << "CPU 1023 is one of ours";
  BoardRunner board;
  const auto run = board.Play("/tc 0:05 /fcp='" + kMarginEngine + " cpus' /scp='" + kMarginEngine +
                              " cecp 2' /affinity=1023 /adjMaxMoves 2 /autoflag");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.debug.find("-first : could not be pinned to CPUs 1023 ("), std::string::npos) << run.debug;
  EXPECT_NE(run.pgn.find("[Result \"1/2-1/2\"]"), std::string::npos) << run.pgn;
}

}  // namespace
