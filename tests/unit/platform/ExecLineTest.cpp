// The shell replaces itself with the program only where that runs the same
// commands: one simple command, not a list, a pipe or a compound command.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

// A plain command is started without a shell only where the shell would
// run the very same words: each accepted line is checked against sh itself.
TEST(PlainWords, OnlyLinesTheShellWouldRunAsTheyAre) {
  const struct {
    const char* line;
    std::vector<std::string> words;  // empty: left to the shell
  } cases[] = {
      {"/opt/board /xponder /tc 0:10 /sgf=/t/g1.PGN", {"/opt/board", "/xponder", "/tc", "0:10", "/sgf=/t/g1.PGN"}},
      {"  ./board\t/fcp='engine -x; $y' /fd=\"my dir\" ''", {"./board", "/fcp=engine -x; $y", "/fd=my dir", ""}},
      {"/b /o=a,b+c@d%e", {"/b", "/o=a,b+c@d%e"}},
      {"board /tc 5", {}},           // found through PATH, maybe a builtin
      {"X=1 /opt/board", {}},        // an assignment
      {"/opt/board > out.txt", {}},  // a redirection
      {"/opt/board a; /opt/board b", {}},
      {"/opt/board $HOME", {}},
      {"/opt/board \"$HOME\"", {}},
      {"/opt/board \"a\\\"b\"", {}},
      {"/opt/board ~/x", {}},
      {"/opt/board *.pgn", {}},
      {"/opt/board a\\ b", {}},
      {"/opt/board 'unterminated", {}},
      {"/opt/board #comment", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::optional<std::vector<std::string>> words = Process::PlainWords(c.line);
    if (c.words.empty()) {
      EXPECT_FALSE(words.has_value()) << c.line;
      continue;
    }
    ASSERT_TRUE(words.has_value()) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
    // What sh makes of the same words.
    const std::string line = c.line;
    const std::string tail = line.substr(line.find(c.words[0]) + c.words[0].size());
    std::string expected;
    for (size_t i = 1; i < c.words.size(); ++i) expected += "<" + c.words[i] + ">";
    FILE* shell = popen(("/usr/bin/printf '<%s>' " + tail + "; echo").c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char buffer[512] = {};
    const std::string printed = fgets(buffer, sizeof buffer, shell) ? buffer : "";
    pclose(shell);
    EXPECT_EQ(printed, expected + "\n") << c.line;
  }
}

}  // namespace
