// Sessions with the real program: script files, nesting, user functions,
// built-in functions and events.
#include <gtest/gtest.h>

#include "PtySession.h"
#include "Session.h"

namespace {

// One run of the program: files are written first, input is fed as console lines, and contains and
// absent are looked for in the output after WithoutPrompts. args has a default so that a case can
// leave it out.
struct ScriptCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* input;
  std::vector<std::string> contains;
  std::vector<std::string> absent;
  std::vector<std::string> args = {};
};

// The lambdas at the instantiations turn ScriptCase::name into the test name, so it must be unique
// within its instantiation and hold only letters and digits, as GoogleTest demands.
class ScriptSessionTest : public ::testing::TestWithParam<ScriptCase> {};

// The output without the prompts and the empty lines around them: whether a
// prompt comes between two lines depends on how soon the console has read
// the next one, which a loaded machine changes.
std::string WithoutPrompts(const std::string& out) {
  // "> a\n> \nb\n" becomes "a\nb\n": both prompts go, and the newline left over by the second is
  // dropped since text already ends with one.
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '>' && i + 1 < out.size() && out[i + 1] == ' ' && (i == 0 || out[i - 1] == '\n')) {
      ++i;
      continue;
    }
    // Runs of newlines shrink to one, so an expected text must not contain an empty line. A
    // newline at the very start is kept, because text is still empty then.
    if (out[i] == '\n' && !text.empty() && text.back() == '\n') continue;
    text += out[i];
  }
  return text;
}

TEST_P(ScriptSessionTest, RunsScriptsAndFunctions) {
  const ScriptCase& c = GetParam();
  Session session;
  for (const auto& [name, content] : c.files) session.WriteFile(name, content);
  std::string out = session.Run(std::string("set ec off\n") + c.input + "\nquit\n", c.args);
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(WithoutPrompts(out), c.contains, c.absent);
}

// A start-up script named like a command, whose line "run" names the script
// itself: one pass, a refusal that names the file and the line, then quit.
TEST(ScriptInclusionSessionTest, StartupScriptNamedLikeACommandRunsOnce) {
  Session session;
  session.WriteFile("run.tcf", "printl 'one pass'\nrun\nquit\n");
  const std::string out = session.Run("", {"run.tcf"}, 20);
  ASSERT_FALSE(session.TimedOut()) << out.substr(0, 2000);
  EXPECT_EQ(CountOccurrences(out, "one pass\n"), 1u) << out.substr(0, 2000);
  // Lines count from 1: "run" is the second line of the file.
  EXPECT_TRUE(OutputContains(out, "Line 2 of " + session.Path("run.tcf") + " runs " + session.Path("run.tcf") +
                                      ", which is running already: line skipped.\n"))
      << out;
}

// The function line at the top makes the file a function instead of a script. The # lines are what
// "h twice" must show, and they must not appear when the function is called.
const std::pair<std::string, std::string> kTwice = {
    "twice.TCF", "function $r = twice ( $x )\n# Doubles its argument.\n# Use twice(n).\n$r = $x * 2 ;\n"};

// Texts that span several lines fix the order of the output: "in_a\nin_b\nLine 2 of /" demands
// that b runs at its place within a. The messages are split round the paths, because the directory
// is a fresh one for each session. With mbf 2 a script of four lines is cut and one of two lines
// is not, which covers both sides of the limit. In BlocksSpanScriptLines $i prints as 1 and 2,
// then 2 < 2 fails, hence no round3.
INSTANTIATE_TEST_SUITE_P(
    ScriptFiles, ScriptSessionTest,
    ::testing::Values(
        ScriptCase{"NamedScriptRunsAndRestIsIgnored",
                   {{"hello.TCF", "printl from_script\nprintl second_line\n"}},
                   "hello printl ignored_rest",
                   {"from_script\n", "\nsecond_line\n"},
                   {"ignored_rest"}},
        ScriptCase{"ScriptsNestInPlace",
                   {{"outer.TCF", "printl outer_1\ninner\nprintl outer_2\n"}, {"inner", "printl inner_1\n"}},
                   "outer\nprintl typed_after",
                   {"outer_1\ninner_1\n", "inner_1\nouter_2\n", "outer_2\n", "typed_after\n"},
                   {}},
        ScriptCase{"MaxBatchFileLinesCutsTheScript",
                   {{"long.TCF", "printl l1\nprintl l2\nprintl l3\nprintl l4\n"}},
                   "set mbf 2\nlong",
                   {"\nl1\n", "\nl2\n", "/long.TCF has 4 lines; only its first 2 are run (MaxBatchFileLines 2).\n"},
                   {"l3", "l4"}},
        ScriptCase{"ScriptOfExactlyMaxBatchFileLinesRunsWhole",
                   {{"two.TCF", "printl l1\nprintl l2\n"}},
                   "set mbf 2\ntwo",
                   {"\nl1\n", "\nl2\n"},
                   {"only its first"}},
        // Below 1 no script would run a line: refused, and scripts still run.
        ScriptCase{"MaxBatchFileLinesZeroIsRefused",
                   {{"hello.TCF", "printl from_script\n"}},
                   "set mbf 0\nhello\nget ge",
                   {"Parameter MaxBatchFileLines not set: a whole number from 1 to 2147483647 is expected, not "
                    "'0'.\nA script runs at most MaxBatchFileLines lines: below 1 every script, even the one named "
                    "on the command line, would do nothing.\n",
                    "\nfrom_script\n", "MaxBatchFileLines     2048\n"},
                   {}},
        ScriptCase{"MaxBatchFileLinesZeroInTheSettingsFileIsPassedOver",
                   {{"Quorvix.ini", "MaxBatchFileLines 0\n"}, {"start.TCF", "printl started_first\n"}},
                   "printl typed",
                   {"started_first\n"},
                   {},
                   {"/x", "start"}},
        // A script that runs itself, directly or through another, would never
        // end: the line is skipped with a message naming the file and the line.
        ScriptCase{"ScriptIncludingItselfThroughAnotherIsRefused",
                   {{"a.TCF", "printl in_a\nb\nprintl a_done\n"}, {"b.TCF", "printl in_b\na\nprintl b_done\n"}},
                   "a",
                   {"in_a\nin_b\nLine 2 of /", "/b.TCF runs /",
                    "/a.TCF, which is running already: line skipped.\nb_done\na_done\n"},
                   {"in_b\nin_a"}},
        ScriptCase{"ScriptNamingItselfOnItsFirstLineIsRefused",
                   {{"first.TCF", "first\nprintl second_line\n"}},
                   "first",
                   {"Line 1 of /", "/first.TCF, which is running already: line skipped.\nsecond_line\n"},
                   {}},
        ScriptCase{"ScriptRunTwiceInARowIsNoInclusion",
                   {{"c.TCF", "d\nd\n"}, {"d.TCF", "printl in_d\n"}},
                   "c",
                   {"in_d\nin_d\n"},
                   {"running already"}},
        ScriptCase{"CommandLineScriptRunsFirst",
                   {{"start.TCF", "printl started_first\n"}},
                   "printl typed",
                   {"started_first\n"},
                   {},
                   {"/x", "start"}},
        ScriptCase{"BlocksSpanScriptLines",
                   {{"loop.TCF", "$i = 0 ;\nwhile $i < 2\n$i += 1 ;\nprintl 'round' + $i\nendwhile\n"}},
                   "loop",
                   {"round1\n", "round2\n"},
                   {"round3"}},
        ScriptCase{"AliasNamesAScript",
                   {{"aliased.TCF", "printl via_alias\n"}},
                   "alias go aliased\ngo",
                   {"\nvia_alias\n"},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// twice(4) + 1 must give 10, not 9: the argument is the whole rest, (4) + 1 = 5, which is then
// doubled. In ScopeKeepsLocalsInside $outer adds nothing inside the function, so the line is
// "inside 9"; were the caller's variable visible, it would be "inside 91". The caller's $inner is
// still 5 afterwards. fact(5) = 5 * 4 * 3 * 2 * 1 = 120 needs a separate $n for each nested call.
// The lines typed after a broken or endless function show that the console goes on.
INSTANTIATE_TEST_SUITE_P(
    Functions, ScriptSessionTest,
    ::testing::Values(
        ScriptCase{"FunctionFileIsCalledNotRun",
                   {kTwice},
                   "twice(4)\ntwice(4) + 1\n$v = twice 3 ;\n$v",
                   {"\n8\n", "\n10\n", "$v = 6\n"},
                   {"Doubles"}},
        ScriptCase{"MissingArguments",
                   {kTwice},
                   "twice\ntwice()",
                   {"Not enough arguments for function twice\n", "Invalid end of function argument list.\n"},
                   {}},
        ScriptCase{
            "RecursionWithBlocks",
            {{"fact", "function $r = fact ( $n )\nif $n <= 1\n$r = 1 ;\nelse\n$r = $n * fact($n - 1) ;\nendif\n"}},
            "fact(5)",
            {"\n120\n"},
            {}},
        ScriptCase{"ScopeKeepsLocalsInside",
                   {{"setter", "function setter ( $a )\n$inner = $a ;\nprintl 'inside ' + $inner + $outer\n"}},
                   "$outer = 1 ;\n$inner = 5 ;\nsetter(9) ;\n$inner",
                   {"inside 9\n", "$inner = 5\n"},
                   {"inside 91"}},
        ScriptCase{"ParseErrorInBodyRestoresTheCaller",
                   {{"broken", "function $r = broken ( $x )\n$r = 1 ;\nwhile 1 < 2\nelse\nendwhile\n"}},
                   "$outer = 3 ;\nbroken(1)\n$outer",
                   {"$outer = 3\n"},
                   {}},
        ScriptCase{"EndlessRecursionEnds",
                   {{"forever", "function $r = forever ( $n )\n$r = forever($n + 1) ;\n"}},
                   "$r = forever(1)\nprintl still_alive",
                   {"Function forever calls nested more than 100 deep; stopped.\n", "\nstill_alive\n"},
                   {}},
        ScriptCase{"HelpShowsFunctionLines",
                   {kTwice},
                   "h twice",
                   {"# Doubles its argument.\n# Use twice(n).\n"},
                   {"Available help topics"}}),
    [](const auto& info) { return std::string(info.param.name); });

// str gives a string, so + 1 appends and yields "51", while num('12') * 2 is arithmetic and yields
// 24. numf('%.1f', 2.25) gives 2.2, the tie going to the even digit, and + 1 makes 3.2. The %n in
// the strf format must add nothing to the "x". In EmptyTourney the first text holds four answers
// in the order of the calls: -1, an empty string, 0 and an empty string; the fifth call is refused
// for its empty parentheses.
INSTANTIATE_TEST_SUITE_P(
    Builtins, ScriptSessionTest,
    ::testing::Values(
        ScriptCase{"StringsAndNumbers",
                   {},
                   "$n = len('abc')\neval $n + 1\n$t = str(5)\neval $t + 1\n$p = TourneyGetPonder\n"
                   "strf('<%5s>', 'ab')\nnumf('%.1f', 2.25) + 1\nstrf('%n%s', 'x')\n$m = num('12') ;\neval $m * 2",
                   {"$n = 3\n", "\n4\n", "$t = \"5\"\n", "\n\"51\"\n", "$p = OFF\n", "\"<   ab>\"\n", "\n3.2\n",
                    "\n\"x\"\n", "\n24\n"},
                   {}},
        ScriptCase{"EmptyTourney",
                   {},
                   "NextGame\nGameGetStatus(999)\nGameGetRound(999)\nPlayerGetName(1)\nTourneyGetRound()",
                   {"-1\n\"\"\n0\n\"\"\n", "Invalid end of function argument list.\n"},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

const char* kPlayers =
    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBeta\nProgramExe:\nwin\nEND_PLAYER\n\n";

// A round robin of two players played by the stand-in board, typed at a
// terminal. Event aliases print the event variables; the end-of-game handler
// is a script that reads the finished tourney through the built-ins and quits.
TEST(ScriptSessionEvents, EventsRunTheirAliasesWithTheirVariables) {
  PtySession session;
  session.WriteFile("players.txt", kPlayers);
  // The test's WaitForExit depends on the quit in the last line, so without the end-of-game event
  // it runs into its deadline. NextGame gets 'alp' in lower case and must still find Alpha's game.
  session.WriteFile("endcheck.TCF",
                    "printl 'end #' + $GameENumber + ' ' + $GameEResult + ' ' + $GameEStatus\n"
                    "NextGame('-res', 'w', '-pla', 'alp')\nGameGetStatus(1)\nGameGetResult(1)\n"
                    "PlayerGetPoints('alpha')\nPlayerGetOpponents(1)\nquit\n");
  const std::string board = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";
  // Goes before Start, which fixes the program's environment.
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.Start();
  // The aliases must be in place before spool and run raise their events. Two players and one
  // round make a single game, so $GameBNumber + 10 is 11, printed on the line after Black's name.
  session.TypeLines(
      "set ec off\nreadp \"players.txt\"\nadda\nset Type r\nset Rounds 1\ncreaterr\n"
      "set wp \"" +
      board +
      "\"\nset ri 100\n"
      "alias EventSpoolGame \"printl 'spooled ' + $SpoolGNumber\"\n"
      // Names are bare words, so they are printed alone; the value splits into two lines.
      "alias EventGameBegin \"printl $GameBBlack\\\\neval $GameBNumber + 10\"\n"
      "alias EventGameEnd endcheck\nspool\nrun");
  // No key is pressed while the game is played; the handler quits.
  ASSERT_TRUE(session.WaitForExit(60)) << session.Screen();
  const std::string screen = session.Screen();
  // The text with READY and WHITE_WIN holds the answers of NextGame, GameGetStatus, GameGetResult
  // and PlayerGetPoints in the order endcheck calls them. "end #1 " stops after the number, so the
  // result and status printed on that line are not checked.
  for (const char* text :
       {"\nspooled 1\n", "\nBeta\n11\n", "\nend #1 ", "\n1\n\"READY\"\n\"WHITE_WIN\"\n1\n", "+W02(1)\n"})
    EXPECT_TRUE(OutputContains(screen, text)) << "missing: " << text << "\n" << screen;
}

}  // namespace
