// The shell replaces itself with the program only where that runs the same
// commands: one simple command, not a list, a pipe or a compound command.
#include <gtest/gtest.h>

#include "platform/Process.h"

using namespace platform;

namespace {

TEST(ExecLine, OnlyASimpleCommandIsExecuted) {
  const struct {
    const char* line;
    bool executed;
  } cases[] = {
      {"/opt/quorvix-board /xponder /fcp='engine -x; y' /sgf=\"my games/g1.PGN\"", true},
      {"  \"/opt/my board\" /tc 5 > out.txt", true},
      {"board a; board b", false},
      {"board a && board b", false},
      {"board a | tee x", false},
      {"board a &", false},
      {"board `other`", false},
      {"board a\nboard b", false},
      {"X=1 board", false},
      {"if true; then board; fi", false},
      {"{ board; }", false},
      {"board 'unterminated", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const std::string line = Process::ExecLine(c.line);
    EXPECT_EQ(line, c.executed ? std::string("exec ") + c.line : std::string(c.line)) << c.line;
  }
}

}  // namespace
