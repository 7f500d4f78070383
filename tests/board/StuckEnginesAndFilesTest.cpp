// The board against engines that stop reading or bury their opponent in
// draw offers, descriptors that must not reach the engines, and game files
// that cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <filesystem>

#include "BoardRunner.h"
#include "board/ChildProcess.h"

namespace board {
namespace {

const std::string kStuckTestEngine = QUORVIX_TEST_ENGINE;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Fool's mate when nobody stops it: white f2f3, g2g4; black e7e5, d8h4.
TEST(StuckEngine, DrawFloodsAndDeafEnginesNeverBlockTheBoard) {
  const struct {
    const char* white;
    const char* black;
    const char* result;
    const char* reason;
  } cases[] = {
      // The game goes on; the opponent hears one offer a move, not 20000.
      {"drawflood 1 f2f3,g2g4", "cecp 1 e7e5,d8h4", "0-1", "Black mates"},
      {"cecp 1 f2f3,g2g4", "drawflood 1 e7e5,d8h4", "0-1", "Black mates"},
      // An engine that stops reading loses within its clock.
      {"drawflood 1 f2f3,g2g4", "deaf 1 e7e5,d8h4", "1-0", "Black loses on time"},
      {"deaf 1 f2f3,g2g4", "drawflood 1 e7e5,d8h4", "0-1", "White loses on time"},
  };
  for (const auto& c : cases) {
    BoardRunner board;
    board.SetShellPrefix("timeout -s KILL 60 ");  // a deadlocked board fails instead of hanging the tests
    const auto run = board.Play("/tc 0:02 /fcp='" + kStuckTestEngine + " " + c.white + "' /scp='" + kStuckTestEngine +
                                " " + c.black + "' /autoflag");
    const std::string what = std::string(c.white) + " vs " + c.black;
    ASSERT_EQ(run.exitStatus, 0) << what;
    EXPECT_NE(run.pgn.find(std::string("[Result \"") + c.result + "\"]"), std::string::npos) << what << run.pgn;
    EXPECT_NE(run.pgn.find(std::string("{") + c.reason + "}"), std::string::npos) << what << run.pgn;
    EXPECT_LE(Count(run.debug, ": draw\n"), 4u) << what;
    // The debug file keeps a few of the 20000 offers a move and counts the rest.
    EXPECT_LT(run.debug.size(), 64u * 1024) << what;
    EXPECT_NE(run.debug.find("offer draw\n-referee: the line above came "), std::string::npos) << what << run.debug;
  }
}

TEST(StuckEngine, WritesToAChildThatDoesNotReadAreQueuedNotWaitedFor) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sleep", {"30"}, ""));
  const std::string chunk(256 * 1024, 'x');
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(child.Write(chunk));
  EXPECT_GT(child.Queued(), 8 * chunk.size() - (1u << 20)) << "at most the pipe's capacity was taken";
  struct pollfd room {
    child.InputFd(), POLLOUT, 0
  };
  EXPECT_EQ(poll(&room, 1, 0), 0) << "the pipe is full";
  child.EndWithin(0);
  EXPECT_FALSE(child.Running());
}

TEST(EngineDescriptors, EnginesInheritOnlyTheStandardThree) {
  BoardRunner board;
  // Descriptor 7 stands for a file Quorvix had open when it started the board.
  board.SetShellPrefix("exec 7>>inherited.txt; ");
  const auto run = board.Play("/tc 0:02 /fcp='" + kStuckTestEngine + " fds 1 f2f3,g2g4' /scp='" + kStuckTestEngine +
                              " fds 1 e7e5,d8h4' /autoflag");
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.debug.find("<first : telluser inherited descriptors:\n"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("<second: telluser inherited descriptors:\n"), std::string::npos) << run.debug;
}

TEST(GameFile, AFileThatCannotBeWrittenNeverAppearsHalfAndFailsTheBoard) {
  BoardRunner board;
  // No file may grow at all: the game file cannot be written, as on a full disk.
  board.SetShellPrefix("ulimit -f 0; trap '' XFSZ; ");
  const auto run = board.Play("/tc 0:02 /fcp='" + kStuckTestEngine + " cecp 1 f2f3,g2g4' /scp='" + kStuckTestEngine +
                              " cecp 1 e7e5,d8h4' /autoflag");
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_FALSE(std::filesystem::exists(board.Directory() + "/games/game.pgn"));
  EXPECT_FALSE(std::filesystem::exists(board.Directory() + "/games/game.pgn.saving"));
}

}  // namespace
}  // namespace board
