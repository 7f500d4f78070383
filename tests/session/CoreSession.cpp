// Sessions with the real program: start-up, the dispatcher, blocks, logs.
#include <gtest/gtest.h>

#include "Session.h"

namespace {

// Runs the program once or more per test through a Session, feeds it command lines as input and
// checks what it printed, what it logged and how it ended. Most checks are table rows: two groups
// of rows share one parameterised test body, which puts a setting before the row's commands and
// quit after them. The remaining tests call Run themselves because they look at the exit status,
// script arguments, extra logs or a second start. Files are read only after Run has returned.
struct CoreCase {
  const char* name;
  const char* input;
  std::vector<std::string> contains;
  std::vector<std::string> absent;
  // The default lets a row leave this field out; the log loop then has nothing to check.
  std::vector<std::string> inLog = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CoreCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const CoreCase& c, std::ostream* os) { *os << c.name; }

class CoreSessionTest : public ::testing::TestWithParam<CoreCase> {};

TEST_P(CoreSessionTest, PrintsWhatTheCommandsSay) {
  const CoreCase& c = GetParam();
  Session session;
  // The line break before quit ends the row's last command, so rows are written without a trailing
  // one.
  std::string out = session.Run(std::string("set ec off\n") + c.input + "\nquit\n");
  // An assertion rather than an expectation: partial output of a hung run would only add
  // misleading failures below.
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, c.contains, c.absent);
  std::string log = session.ReadFile("Quorvix.log");
  for (const auto& text : c.inLog)
    EXPECT_NE(log.find(text), std::string::npos) << "not logged: " << text << "\n" << log;
}

// The lambda makes the row name part of the test name, so names must be unique within the group
// and use only letters and digits. In the inputs "\n" ends a command line, while "\\n" reaches the
// program as a backslash and an n: unquoted it separates two commands, inside quotes it prints as
// a line break.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, CoreSessionTest,
    ::testing::Values(CoreCase{"QuotedArgument", "printl 'a b'", {"a b\n"}, {"takes"}},
                      CoreCase{"ArgumentCount", "printl a b", {"printl takes 1 arguments instead of given 2.\n"}, {}},
                      CoreCase{"CommaEndsArguments", "printl first , second", {"first\n"}, {"second", "takes"}},
                      CoreCase{"BareArithmetic", "1 + 2", {"3\n"}, {}},
                      CoreCase{"AssignAndShow", "$x = 5\n$y = 7 ;\n$y", {"$x = 5\n", "$y = 7\n"}, {}},
                      CoreCase{"QuietShow", "$x = 5 ;\n$x ;", {}, {"$x = 5"}},
                      CoreCase{"UnknownOperator", "$x <= 5", {"Unknown operator <=.\n"}, {}},
                      CoreCase{"InvalidEval", "eval ( 1 +", {"Invalid expression.\n"}, {}},
                      CoreCase{"GetWithoutArgument", "get", {"get takes 1 arguments instead of given 0.\n"}, {}},
                      CoreCase{"CommentLine", "# printl hidden", {}, {"hidden"}},
                      CoreCase{"StrayEndIf", "endif\nprintl after", {"after\n"}, {"Syntax"}},
                      CoreCase{"ComEchoes", "com hello   world", {"hello   world\n"}, {}},
                      CoreCase{"ShellCommand", "sys echo from-the-shell", {"from-the-shell\n"}, {}},
                      CoreCase{"SplitAtBackslashN", "printl one\\nprintl two", {"one\n", "two\n"}, {"\\n"}},
                      CoreCase{"OptionWords",
                               "TextTable -xg -xb\nprintl -abc\nprintl 5 -x",
                               {"No players in the tourney.\n", "-abc\n", "5\n"},
                               {"Undefined", "takes"}},
                      CoreCase{"NoSplitInsideQuotes", "printl 'one\\ntwo'", {"one\ntwo\n"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// WhileCounts prints after adding, so $i gives pass1 to pass3, and the test 3 < 3 then ends the
// loop before pass4. NestedWhile sets $j back to 0 in each outer pass, which is why c21 follows
// o1. The last two rows expect their syntax error in the log and not in the output.
INSTANTIATE_TEST_SUITE_P(
    Blocks, CoreSessionTest,
    ::testing::Values(
        CoreCase{"WhileCounts",
                 "$i = 0 ;\nwhile $i < 3\n$i += 1 ;\nprintl 'pass' + $i\nendwhile",
                 {"pass1\n", "pass2\n", "pass3\n"},
                 {"pass4"}},
        CoreCase{"FalseWhileRunsNothing", "while 1 > 2\nprintl never\nendwhile", {}, {"never\n"}},
        CoreCase{"StackShowsOpenBlocks",
                 "while 1 > 2\nif 1 < 2\nelse\nstack\nendall",
                 {"Block stack:\n    While Else \n"},
                 {}},
        CoreCase{"IfElse", "if 1 > 2\nprintl yes\nelse\nprintl no\nendif", {"no\n"}, {"yes\n"}},
        CoreCase{"NestedIfKeepsGoing",
                 "if 1 < 2\nif 2 < 3\nprintl inner\nendif\nprintl afterinner\nelse\nprintl outerelse\nendif",
                 {"inner\n", "afterinner\n"},
                 {"outerelse"}},
        CoreCase{"NestedWhile",
                 "$i = 0 ;\nwhile $i < 2\n$i += 1 ;\n$j = 0 ;\nwhile $j < 2\n$j += 1 ;\nprintl 'c' + $i + $j\n"
                 "endwhile\nprintl 'o' + $i\nendwhile",
                 {"c11\n", "c12\n", "o1\n", "c21\n", "c22\n", "o2\n"},
                 {"c13", "o3"}},
        CoreCase{"EndAllClosesEverything", "if 1 < 2\nwhile 1 > 2\nif 1 < 2\nendall\nprintl done", {"done\n"}, {}},
        CoreCase{"FailureStopsBlock",
                 "$i = 0 ;\nwhile $i < 3\n$i += 1 ;\neval ( 1 +\nprintl 'third' + $i\nendwhile",
                 {"Invalid expression.\n"},
                 {"third"}},
        CoreCase{"ElseInWhile",
                 "while 1 > 2\nelse\nprintl toplevel",
                 {"toplevel\n"},
                 {"Syntax"},
                 {"Syntax error: Else without matching If.\n"}},
        CoreCase{"EndWhileInIf",
                 "if 1 < 2\nendwhile",
                 {},
                 {"Syntax"},
                 {"Syntax error: EndWhile without matching While.\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreSession, StartsWithBannerAndEndsWithStatusOne) {
  Session session;
  std::string out = session.Run("quit\n");
  // Searching backwards from position 0 can match only at the very start, so nothing may be
  // printed before the banner.
  EXPECT_EQ(out.rfind("\n ______________________________________\n|                                      |\n"
                      "|   Quorvix                            |\n|   =======                            |\n",
                      0),
            0u)
      << out;
  // An ordinary quit is expected to give 1, not 0.
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_TRUE(session.Exists("Quorvix.ini"));
  EXPECT_NE(session.ReadFile("Quorvix.log").find("|   Quorvix"), std::string::npos);
}

TEST(CoreSession, QuitWordsAndFirstScriptArgument) {
  for (const char* word : {"Q", "quit", "quux"}) {
    // A new Session for each word keeps the runs apart.
    Session session;
    session.Run(std::string(word) + "\n", {}, 20);
    EXPECT_FALSE(session.TimedOut()) << word;
  }
  Session session;
  session.WriteFile("first.tcf", "printl from-first\nquit\n");
  session.WriteFile("second.tcf", "printl from-second\nquit\n");
  // The input is empty, so the commands come from first.tcf, whose own quit ends the run. The
  // option ahead of it must not be taken for the script.
  std::string out = session.Run("", {"/opt", "first.tcf", "second.tcf"});
  EXPECT_NE(out.find("from-first"), std::string::npos) << out;
  EXPECT_EQ(out.find("from-second"), std::string::npos) << out;
}

TEST(CoreSession, LogsAreTranscriptsAndCanBeAddedAndRemoved) {
  Session session;
  // The order matters: into-both is printed while extra.log is attached, main-only after it has
  // been removed.
  std::string out = session.Run(
      "set ec off\nAddLog \"extra.log\"\nprintl into-both\nRemoveLog \"extra.log\"\nprintl main-only\n"
      "RemoveLog \"\"\nsys echo shell-only\nquit\n");
  std::string extra = session.ReadFile("extra.log");
  std::string main = session.ReadFile("Quorvix.log");
  EXPECT_NE(extra.find("into-both"), std::string::npos);
  EXPECT_EQ(extra.find("main-only"), std::string::npos);
  EXPECT_NE(main.find("main-only"), std::string::npos);
  EXPECT_NE(out.find("Could not find file ''.\n"), std::string::npos);
  EXPECT_NE(out.find("shell-only"), std::string::npos);
  // The line breaks on both sides limit the match to a line holding just the shell's output; the
  // typed command, which contains the same words, would not count.
  EXPECT_EQ(main.find("\nshell-only\n"), std::string::npos);
}

TEST(CoreSession, SecondStartTruncatesTheLog) {
  // Both runs must share this Session, so that the second start finds the log the first one left.
  Session session;
  session.Run("printl first-run\nquit\n");
  session.Run("quit\n");
  EXPECT_EQ(session.ReadFile("Quorvix.log").find("first-run"), std::string::npos);
}

TEST(CoreSession, LongAndBinaryLinesDoNotCrash) {
  Session session;
  std::string junk(3000, 'x');
  // The first line break ends the 3000-character line and the last one puts quit on a line of its
  // own. The open quote and brackets must not swallow the lines after them.
  junk += "\n\x01\x02\xff\"unterminated\n( ( (\n)\n";
  session.Run(junk + "quit\n");
  EXPECT_FALSE(session.TimedOut());
  // The same status as after an ordinary quit shows that the program reached its normal end.
  EXPECT_EQ(session.ExitStatus(), 1);
}

}  // namespace
