// Boards kept for the next game of their place: cat stands in for a board,
// since it reads lines from its input and ends when its input does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "running/KeptBoards.h"

using namespace platform;
using namespace running;

namespace {

std::unique_ptr<ChildProcess> WaitingBoard() {
  auto board = std::make_unique<ChildProcess>();
  EXPECT_TRUE(board->Start("/bin/cat", "", true));
  return board;
}

TEST(KeptBoards, OnlyALineThatKeepsAnEngineMakesABoardPlayOn) {
  const struct {
    std::vector<std::string> words;
    bool playsOn;
  } cases[] = {
      {{"/opt/quorvix-board", "/tc", "5", "/reuse"}, true},
      {{"/opt/quorvix-board", "-REUSE2"}, true},
      {{"/opt/quorvix-board", "/xreuse", "/sgf=reuse"}, false},
      {{"/opt/reuse"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptBoards::KeepsEngine(c.words), c.playsOn) << c.words.back();
}

TEST(KeptBoards, ABoardIsHandedBackOnlyToItsPlaceProgramAndDirectory) {
  KeptBoards kept;
  kept.Keep(0, "/t/", "/bin/cat", WaitingBoard());
  kept.Keep(1, "/t/slot2/", "/bin/cat", WaitingBoard());
  EXPECT_EQ(kept.Take(1, "/t/slot2/", "/other/board"), nullptr);  // another program: ended
  EXPECT_EQ(kept.Take(1, "/t/slot2/", "/bin/cat"), nullptr);      // nothing kept there any more
  std::unique_ptr<ChildProcess> board = kept.Take(0, "/t/", "/bin/cat");
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->SendLine("/tc 5 /reuse"));
  EXPECT_TRUE(kept.Empty());

  // A kept board told to end goes, and one that ended is not handed out.
  kept.Keep(0, "/t/", "/bin/cat", std::move(board));
  kept.EndAll();
  EXPECT_TRUE(kept.Empty());
  auto gone = WaitingBoard();
  gone->CloseInput();
  while (!gone->HasEnded()) {
  }
  kept.Keep(0, "/t/", "/bin/cat", std::move(gone));
  EXPECT_EQ(kept.Take(0, "/t/", "/bin/cat"), nullptr);
  EXPECT_FALSE(WaitingBoard()->SendLine(std::string(64 << 20, 'x'))) << "a line the channel does not take at once";
}

}  // namespace
