/*
 * Tests the queue that feeds the console its command lines. Enqueue adds lines at the end,
 * PushFront puts lines ahead, and GetLine hands out one at a time after splitting it and passing
 * it through the alias and script expanders. The lines of a script take the place of the line that
 * named it, so they come before what was already queued. The last test feeds the queue from a
 * second thread while GetLine is being called.
 */
#include "console/ConsoleInput.h"

#include <gtest/gtest.h>

#include <thread>

using namespace console;

namespace {

struct SplitCase {
  const char* line;
  const char* first;
  const char* rest;  // nullptr: no split
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAtTheFirstLineBreakOutsideQuotes) {
  std::string line = GetParam().line;
  std::string rest;
  // The call shortens line itself to the first part and puts the remainder in rest. The break is
  // the two characters backslash and n, not a real newline.
  bool split = ConsoleInput::SplitAtLineBreak(line, rest);
  EXPECT_EQ(line, GetParam().first);
  EXPECT_EQ(split, GetParam().rest != nullptr);
  if (split) {
    EXPECT_EQ(rest, GetParam().rest);
  }
}

// Only the first break is used, so "b\nc" stays whole for a later split. A quote behind a
// backslash does not close the string, which keeps the break after it inside the quotes.
INSTANTIATE_TEST_SUITE_P(Lines, SplitTest,
                         ::testing::Values(SplitCase{"a\\nb", "a", "b"}, SplitCase{"a\\nb\\nc", "a", "b\\nc"},
                                           SplitCase{"printl 'x\\ny'", "printl 'x\\ny'", nullptr},
                                           SplitCase{"printl \"x\\\"\\ny\"", "printl \"x\\\"\\ny\"", nullptr},
                                           SplitCase{"'a'\\nb", "'a'", "b"}, SplitCase{"plain", "plain", nullptr}));

TEST(ConsoleInputTest, QueuedLinesComeOutInOrderAndSplitLinesInPlace) {
  ConsoleInput input;
  input.Enqueue("one\\ntwo");
  input.Enqueue("three");
  input.Enqueue("");
  // The remainder "two" has to go back to the front of the queue; at the end it would come out
  // after "three".
  EXPECT_EQ(input.GetLine(), "one");
  EXPECT_EQ(input.GetLine(), "two");
  EXPECT_EQ(input.GetLine(), "three");
}

// The events of many games are kept as one entry, and still come out once
// for each time they were raised, in order, behind a line pushed ahead.
TEST(ConsoleInputTest, TheProgramsLinesAreKeptTogetherAndComeOutEachInItsPlace) {
  ConsoleInput input;
  for (int i = 0; i < 1000; ++i) {
    input.Enqueue("EventGameBegin");
    input.Enqueue("EventGameEnd");
  }
  input.Enqueue("EventRoundEnd");
  // The 2001 lines hold only three different texts, and all of them share one entry. Their order
  // must survive this, which the loop below checks line by line.
  EXPECT_EQ(input.QueuedEntries(), 1u);
  input.PushFront({"ahead"});
  EXPECT_EQ(input.GetLine(), "ahead");
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(input.GetLine(), "EventGameBegin") << i;
    ASSERT_EQ(input.GetLine(), "EventGameEnd") << i;
  }
  EXPECT_EQ(input.GetLine(), "EventRoundEnd");
  EXPECT_EQ(input.QueuedEntries(), 0u);
  // Past 256 distinct lines they are queued one by one.
  for (int i = 0; i < 300; ++i) input.Enqueue("line " + std::to_string(i));
  // The 300 texts all differ, so the run passes the limit of 256 and the order must hold across
  // the change from one way of storing to the other.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(input.GetLine(), "line " + std::to_string(i));
}

TEST(ConsoleInputTest, LiteralLinesAreNeitherSplitNorExpanded) {
  ConsoleInput input;
  // An expander changes the line in place and returns true if it did so.
  input.SetAliasExpander([](std::string& line) {
    if (line != "word") return false;
    line = "expanded";
    return true;
  });
  input.Enqueue("!word\\nmore");
  input.Enqueue("word");
  // The leading ! marks the line as literal, and it is still there when the line comes out.
  EXPECT_EQ(input.GetLine(), "!word\\nmore");
  EXPECT_EQ(input.GetLine(), "expanded");
}

TEST(ConsoleInputTest, ScriptLinesReplaceTheNamingLineAheadOfQueuedLines) {
  ConsoleInput input;
  // A script expander returns false for a line that names no script. Otherwise it fills in the
  // script's lines and its file, the name by which a script already running is recognised.
  input.SetScriptExpander([](const std::string& line, std::vector<std::string>& lines, std::string& file) {
    if (line.rfind("script", 0) != 0) return false;
    file = "/script";
    lines = {"s1", "s2"};
    return true;
  });
  input.Enqueue("script rest-ignored");
  input.Enqueue("after");
  EXPECT_EQ(input.GetLine(), "s1");
  EXPECT_EQ(input.GetLine(), "s2");
  EXPECT_EQ(input.GetLine(), "after");
}

// "loop" runs itself on its second line; "deep N" runs "deep N+1" on its
// first line, a chain without end. Both are cut, with a message, and the
// lines after the refused one still come.
TEST(ConsoleInputTest, ScriptsNeverRunInsideThemselvesAndNestBoundedly) {
  ConsoleInput input;
  input.SetScriptExpander([](const std::string& line, std::vector<std::string>& lines, std::string& file) {
    if (line == "loop") {
      file = "/loop";
      lines = {"in loop", "loop", "loop done"};
      return true;
    }
    if (line.rfind("deep ", 0) != 0) return false;
    const int depth = std::stoi(line.substr(5));
    file = "/deep" + std::to_string(depth);
    lines = {"deep " + std::to_string(depth + 1), "back " + std::to_string(depth)};
    return true;
  });
  testing::internal::CaptureStdout();
  input.Enqueue("loop");
  input.Enqueue("deep 0");
  input.Enqueue("after");
  std::vector<std::string> got;
  // The loop ends at "after", the last line queued. The limit of 200 is well above the 69 lines
  // expected and stops the test if the chain were not cut.
  for (int i = 0; i < 200 && (got.empty() || got.back() != "after"); ++i) got.push_back(input.GetLine());
  const std::string printed = testing::internal::GetCapturedStdout();
  // A refused line comes out as an empty one: the first "" is the second line of "loop", the last
  // one is the call of "deep 64".
  std::vector<std::string> expected = {"in loop", "", "loop done", ""};
  // The scripts "deep 0" to "deep 63" are open when the chain is cut, and each still owes its
  // second line. The innermost finishes first, so the lines run from "back 63" down to "back 0".
  for (int depth = ConsoleInput::kMaxScriptNesting - 1; depth >= 0; --depth)
    expected.push_back("back " + std::to_string(depth));
  expected.push_back("after");
  EXPECT_EQ(got, expected);
  EXPECT_NE(printed.find("Line 2 of /loop runs /loop, which is running already: line skipped.\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("Line 1 of /deep63 runs /deep64, more than 64 scripts deep: line skipped.\n"),
            std::string::npos)
      << printed;
}

TEST(ConsoleInputTest, WakeUpFromAnotherThreadIsNeverLost) {
  ConsoleInput input;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 200; ++i) {
    // The thread uses i and input by reference. The join at the end of each turn keeps both valid
    // and i unchanged while it runs.
    std::thread producer([&] {
      input.Enqueue("line" + std::to_string(i));
      input.Wake();
    });
    // GetLine may start before or after the producer's Enqueue and Wake. Repeating this 200 times
    // gives both orders a chance to occur; a lost wake-up would show as a test that hangs.
    EXPECT_EQ(input.GetLine(), "line" + std::to_string(i));
    producer.join();
  }
  testing::internal::GetCapturedStdout();
}

}  // namespace
