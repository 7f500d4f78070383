/*
 * Checks function calls in script expressions, both built-in functions and user functions kept in
 * files named after them. Eval sends a line through variable substitution and the evaluator; a
 * user function's body then comes back statement by statement through the executor hook, which the
 * fixture points at ExecuteForTest. Function files are written to the current directory, which is
 * a temporary one during each test. After failed calls the tests also check that the caller's
 * symbol table is current again.
 */
#include "script/BuiltinFunctions.h"
#include "script/Evaluator.h"
#include "script/FunctionCall.h"
#include "script/ScriptHooks.h"
#include "script/SymbolTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace script;

namespace fs = std::filesystem;

namespace {

// A minimal dispatcher for function bodies: assignments, and any other
// statement evaluated as an expression.
bool ExecuteForTest(const Statement& st) {
  // The count is tested first because Token(1) needs a second token. Any operator containing "="
  // counts as an assignment, so += and -= come here too; the true keeps Assign from echoing, and
  // only error messages reach the captured output.
  if (st.Count() >= 2 && st.Token(0)[0] == '$' && st.Token(1).find('=') != std::string::npos) return Assign(st, true);
  std::size_t position = 0;
  Variable ignored;
  return Evaluate(ignored, st, position, ExpressionKind::Undecided);
}

// Runs each test in a fresh directory holding the function files it writes.
class FunctionCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    directory_ = fs::temp_directory_path() / ("quorvix_fc_" + std::to_string(::getpid()));
    fs::create_directories(directory_);
    fs::current_path(directory_);
    SymbolTable::SetCurrent(&table);
    ScriptHooks::SetExecutor(ExecuteForTest);
  }
  void TearDown() override {
    ScriptHooks::SetExecutor(nullptr);
    SymbolTable::SetCurrent(nullptr);
    // The process leaves the directory before it is deleted; otherwise it would be left in a
    // working directory that no longer exists, or the removal could fail.
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }
  // The temporary stream is closed at the end of the statement, so the whole content is on disk
  // before a call reads the file.
  void WriteFile(const std::string& name, const std::string& content) { std::ofstream(name) << content; }

  // Evaluates a whole line; returns the result text or "FAIL", with the console output.
  std::string Eval(const std::string& line, std::string* output = nullptr) {
    Statement st(line);
    st.SubstituteVariables(true);
    std::size_t position = 0;
    Variable result;
    testing::internal::CaptureStdout();
    bool ok = Evaluate(result, st, position, ExpressionKind::Undecided);
    std::string printed = testing::internal::GetCapturedStdout();
    if (output != nullptr) *output = printed;
    return ok ? result.text : "FAIL";
  }

  SymbolTable table;
  fs::path previous_;
  fs::path directory_;
};

}  // namespace

TEST_F(FunctionCallTest, StringAndNumberBuiltins) {
  // With two or more arguments in parentheses, what follows applies to the result: STREQU('a',
  // 'a') + 1 is 2 + 1 = 3. strequ gives 2 for identical text, 1 when only the case differs and 0
  // otherwise; its third argument limits the comparison to that many characters. The find_
  // variants treat the second text as a set of characters, so find_fo('hello', 'ol') stops at the
  // first "l", index 2. A quoted position counts as 0, hence substr('hello', '1', 2) is "he".
  const std::pair<const char*, const char*> cases[] = {
      {"len('abc')", "3"},
      {"len('abc') + 1", "4"},  // a single argument takes the whole expression: len('abc' + 1)
      {"(len('abc')) + 1", "4"},
      {"len 'abc'", "3"},
      {"num('12')", "12"},
      {"str(5)", "\"5\""},
      {"(str(5)) + 1", "\"51\""},
      {"quote('a')", "\"\\'a\\'\""},
      {"dequote(str('x'))", "\"x\""},
      {"trim(' a b  ')", "\"a b\""},
      {"trim_left(' a ')", "\"a \""},
      {"trim_right(' a ')", "\" a\""},
      {"strequ('abc', 'ABC')", "1"},
      {"strequ('abc', 'abc')", "2"},
      {"strequ('abc', 'abd')", "0"},
      {"strequ('abcd', 'ABCE', 3)", "1"},
      {"STREQU('a', 'a') + 1", "3"},
      {"find('hello', 'l')", "2"},
      {"find('hello', 'l', 3)", "3"},
      {"find('hello', 'z')", "-1"},
      {"find('hello')", "-1"},
      {"find_fo('hello', 'ol')", "2"},
      {"find_fno('hello', 'he')", "2"},
      {"find_lo('hello', 'l')", "3"},
      {"find_lno('hello', 'o')", "3"},
      {"find_lo('hello', 'l', 2)", "2"},
      {"substr('hello', 1, 3)", "\"ell\""},
      {"substr('hello', 1, -1)", "\"ello\""},
      {"substr('hello', 9, 1)", "\"\""},
      {"substr('hello', '1', 2)", "\"he\""},
      {"strf('[%-5s]', 'ab')", "\"[ab   ]\""},
      {"strf('%s %% done', 'half')", "\"half % done\""},
      {"numf('%.2f', '3.14159')", "3.14"},
      {"numf('%08.3e', 2)", "2.000e+00"},
      {"TourneyGetRound", "\"TourneyGetRound\""},  // no tourney: a bare word
      {"nosuchfunction", "\"nosuchfunction\""},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(Eval(line), expected) << line;
}

TEST_F(FunctionCallTest, UnsafeFormatsAreNotPassedOn) {
  // Every rejected format gives the argument unformatted.
  const char* textFormats[] = {"%n", "%s%s", "%d", "%s %n", "%*s", "%1$s", "%ls", "abc%", "%99999s", "no conversion"};
  // A format is accepted only with exactly one conversion that fits the argument, as a
  // printf-style conversion without a matching argument is undefined. Length modifiers, "*" and
  // "1$" are refused as well, even "%lf", which printf itself takes for a double. The literal "%%"
  // does not count as a conversion.
  for (const char* format : textFormats) {
    std::string out;
    EXPECT_FALSE(FormatScriptText(format, "x", out)) << format;
    EXPECT_EQ(Eval(std::string("strf(\"") + format + "\", 'x')"), "\"x\"") << format;
  }
  const char* numberFormats[] = {"%s", "%f%f", "%n", "%d", "%lf", "%.*f", "%Lf"};
  for (const char* format : numberFormats) {
    std::string out;
    EXPECT_FALSE(FormatScriptNumber(format, 1.5, out)) << format;
    EXPECT_EQ(Eval(std::string("numf(\"") + format + "\", 1.5)"), "1.5") << format;
  }
  std::string out;
  // 2.25 is exact in binary, so one decimal is a tie and rounds to the even digit, 2.2. "+2.2" is
  // padded with six spaces to width 10, and "%%" adds the percent sign.
  EXPECT_TRUE(FormatScriptNumber("%+10.1f%%", 2.25, out));
  EXPECT_EQ(out, "      +2.2%");
  EXPECT_TRUE(FormatScriptText("%999s", "x", out));  // wide but within the 1024-character result
  EXPECT_EQ(out.size(), 999u);
}

TEST_F(FunctionCallTest, ArgumentListRules) {
  WriteFile("twice", "function $r = twice ( $x )\n# Doubles its argument.\n$r = $x * 2\n");
  WriteFile("pair.TCF", "function $r = pair ( $a , $b )\n$r = $a - $b\n");
  // The single-argument rule also explains the failure of twice('a') * 2: the argument becomes 'a'
  // * 2, and strings have no "*". An unknown word such as abc stands for itself only when no
  // operator follows it.
  const std::pair<const char*, const char*> cases[] = {
      {"twice(4)", "8"},
      {"twice(4) + 1", "10"},  // the argument is 4 + 1
      {"(twice(4)) + 1", "9"},
      {"twice 3 * 2", "12"},
      {"pair(5, 2) + 1", "4"},  // two arguments: the + 1 applies to
                                // the result
      {"pair 5, 2", "3"},
      {"pair(5, 2, 9)", "3"},  // extra arguments are ignored
      {"twice()", "FAIL"},
      {"twice", "FAIL"},
      {"abc + 1", "FAIL"},
      {"twice('a') * 2", "FAIL"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(Eval(line), expected) << line;

  std::string output;
  Eval("twice", &output);
  EXPECT_EQ(output, "Not enough arguments for function twice\n");
  Eval("twice()", &output);
  EXPECT_EQ(output, "Invalid end of function argument list.\n");
  Eval("abc + 1", &output);
  EXPECT_EQ(output, "Invalid end of function argument list.\n");
}

TEST_F(FunctionCallTest, HeaderErrors) {
  WriteFile("short", "function short (\n");
  WriteFile("shortresult", "function $r = x (\n");
  WriteFile("nolist", "function nolist $a $b\n");
  WriteFile("script", "printl hello\n");
  WriteFile("noresult", "function noresult ( )\n$y = 1\n");
  // A file that does not begin with a function header is no function, so "script" stays a bare
  // word and its printl never runs. A header without a result variable is valid: the call succeeds
  // with an empty text.
  const struct {
    const char* line;
    const char* result;
    const char* output;
  } cases[] = {
      {"short(1)", "FAIL", "Not enough arguments in function header.\n"},
      {"shortresult(1)", "FAIL", "Not enough arguments in function header.\n"},
      {"nolist(1)", "FAIL", "No function argument list specified.\n"},
      {"script", "\"script\"", ""},
      {"noresult", "", ""},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(Eval(c.line, &output), c.result) << c.line;
    EXPECT_EQ(output, c.output) << c.line;
  }
  EXPECT_EQ(&SymbolTable::Current(), &table);  // every failure restored the caller's table
}

TEST_F(FunctionCallTest, ScopeAndGlobals) {
  WriteFile("scope", "function $r = scope ( $p )\n$local = 1\n$GameENumber = $GameENumber + 1\n$r = $p + $outer\n");
  // The two variables differ in the last argument of SetNumber. $GameENumber, set with true, is
  // read and written through to the caller's table, 41 + 1 = 42; $outer, set with false, counts as
  // 0 in the body, so $r is 1 + 0.
  table.SetNumber("$GameENumber", 41, true);
  table.SetNumber("$outer", 100, false);
  EXPECT_EQ(Eval("scope(1)"), "1");  // $outer is not visible inside
  EXPECT_EQ(table.GetAsString("$GameENumber"), "42");
  EXPECT_EQ(table.GetAsString("$local"), "");
  EXPECT_EQ(table.GetAsString("$p"), "");
}

TEST_F(FunctionCallTest, EndlessRecursionStopsWithAMessage) {
  // The second self-call matters: if a failed statement did not end the body, every level would
  // call again and the message would repeat. Expecting it exactly once shows that the failure
  // passes straight up through all levels.
  WriteFile("forever", "function $r = forever ( $n )\n$r = forever($n + 1)\n$r = forever($n + 2)\n");
  std::string output;
  EXPECT_EQ(Eval("forever(1)", &output), "FAIL");
  EXPECT_EQ(output, "Function forever calls nested more than 100 deep; stopped.\n");
  EXPECT_EQ(&SymbolTable::Current(), &table);
  // The next call runs normally again.
  WriteFile("twice", "function $r = twice ( $x )\n$r = $x * 2\n");
  EXPECT_EQ(Eval("twice(2)"), "4");
}

TEST_F(FunctionCallTest, HelpLines) {
  WriteFile("helped", "function helped ( )\n# one\n#two\n# three\n$x = 1\n# not help\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(UserFunctionHelp("helped", lines));
  // Help is the run of "#" lines directly below the header; the first other line, "$x = 1", ends
  // it, so the later comment is left out.
  EXPECT_EQ(lines, (std::vector<std::string>{"# one", "#two", "# three"}));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(ShowFunctionHelp("helped"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "# one\n#two\n# three\n");
  WriteFile("plain", "# a script\n");
  // Comment lines alone are not enough: without a function header there is no help, just as for a
  // name that has no file.
  EXPECT_FALSE(UserFunctionHelp("plain", lines));
  EXPECT_FALSE(UserFunctionHelp("missing", lines));
}
