/*
 * Checks expressions, conditions and assignments of the script language by result text, success,
 * console output and the token where evaluation stopped. A Statement splits the line into tokens,
 * and the evaluator moves a position through them, which the caller starts at 0. The fixture's
 * symbol table is the current one during each test, so assignments made by one step are seen by
 * the next.
 */
#include "script/Evaluator.h"
#include "script/SymbolTable.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

struct EvalCase {
  const char* expression;
  bool ok;
  const char* text;        // the result text when ok
  std::size_t stop = 999;  // where evaluation stopped (999: the end)
};

class EvaluatorTest : public ::testing::Test {
 protected:
  // SetCurrent is given the address of the fixture's table, so TearDown clears it before the table
  // is destroyed.
  void SetUp() override { SymbolTable::SetCurrent(&table); }
  void TearDown() override { SymbolTable::SetCurrent(nullptr); }

  // Runs a statement through variable substitution and Assign, capturing the console.
  std::string RunAssign(const std::string& line, bool& ok) {
    Statement st(line);
    st.SubstituteVariables(false);
    // The line needs at least one token. A closing ";" silences the echo but not the assignment:
    // after "$n = 6 ;" the step "$n += 2" prints 8.
    bool quiet = st.Token(st.Count() - 1) == ";";
    testing::internal::CaptureStdout();
    ok = Assign(st, quiet);
    return testing::internal::GetCapturedStdout();
  }

  SymbolTable table;
};

}  // namespace

TEST_F(EvaluatorTest, Expressions) {
  // The first operand decides the kind: "a" + 1 joins to "a1", while in 1 + "a" the text counts as
  // 0 and gives 1. Dividing by zero keeps the left operand, so 7 / 0 is 7. Tokens that cannot
  // continue the expression are left to the caller and are no failure: "1 + 2 , 5" gives 3 and
  // stops at token 3, the comma.
  const EvalCase cases[] = {
      {"2 + 3 * 4", true, "14"},
      {"8 - 3 - 2", true, "3"},
      {"8 / 4 / 2", true, "1"},
      {"- 3 * 2", true, "-6"},
      {"2 - - 3", true, "5"},
      {"(2 + 3) * 4", true, "20"},
      {"7 / 0", true, "7"},
      {"1 / 3", true, "0.333333"},
      {"10000000 * 1", true, "1e+07"},
      {"\"a\" + 1", true, "\"a1\""},
      {"1 + \"a\"", true, "1"},
      {"- 'x'", true, "\"-x\""},
      {"'a\\tb' + \"c\"", true, "\"a\\tbc\""},
      {"\"\" + 1", true, "\"1\""},
      {"12abc", true, "12abc"},
      {"3 4", true, "3", 1},
      {"1 + 2 , 5", true, "3", 3},
      {"1 ) 2", true, "1", 1},
      {"abc", true, "\"abc\""},
      {"(1 + 2", false, ""},
      {"1 +", false, ""},
      {"", false, ""},
      {"()", false, ""},
  };
  for (const EvalCase& c : cases) {
    Statement st(c.expression);
    std::size_t position = 0;
    Variable result;
    bool ok = Evaluate(result, st, position, ExpressionKind::Undecided);
    EXPECT_EQ(ok, c.ok) << c.expression;
    // Result and position are compared only after a success that was expected; a wrong success
    // flag has already been reported above.
    if (!ok || !c.ok) continue;
    EXPECT_EQ(result.text, c.text) << c.expression;
    EXPECT_EQ(position, c.stop == 999 ? st.Count() : c.stop) << c.expression;
  }
}

// Each bare word reads the words after it as its arguments and hands them back
// to the evaluator; a long line of words must still evaluate (once each).
TEST_F(EvaluatorTest, LongLineOfBareWords) {
  // If every word evaluated the rest of the line twice, the work would double per word, about
  // 2^120 steps here. Position 1 at the end shows that the other 119 words were handed back.
  std::string line;
  for (int i = 0; i < 120; ++i) line += "w" + std::to_string(i) + " ";
  Statement st(line);
  std::size_t position = 0;
  Variable result;
  ASSERT_TRUE(Evaluate(result, st, position, ExpressionKind::Undecided));
  EXPECT_EQ(result.text, "\"w0\"");
  EXPECT_EQ(position, 1u);
}

TEST_F(EvaluatorTest, StringOperatorMessage) {
  Statement st("\"a\" * 2");
  std::size_t position = 0;
  Variable result;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Evaluate(result, st, position, ExpressionKind::Undecided));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Undefined string operator '*'.\n");
}

TEST_F(EvaluatorTest, ResultKindFollowsTheText) {
  Statement st("5 + 2");
  std::size_t position = 0;
  Variable result;
  // The requested kind overrides the operands: as String, 5 + 2 joins to "52"; as Number, the
  // quoted "7" counts as 0 and the sum is 2.
  ASSERT_TRUE(Evaluate(result, st, position, ExpressionKind::String));
  EXPECT_EQ(result.text, "\"52\"");
  EXPECT_FALSE(result.isNumber);
  position = 0;
  Statement number("\"7\" + 2");
  ASSERT_TRUE(Evaluate(result, number, position, ExpressionKind::Number));
  EXPECT_EQ(result.text, "2");
  EXPECT_TRUE(result.isNumber);
  EXPECT_DOUBLE_EQ(result.number, 2);
}

TEST_F(EvaluatorTest, Conditions) {
  struct Case {
    const char* condition;
    bool ok;
    bool truth;
    const char* output;
  };
  const Case cases[] = {
      {"1 < 2 && 2 < 3", true, true, ""},
      {"1 < 2 && 3 < 2", true, false, ""},
      {"1 > 2 || 2 >= 2", true, true, ""},
      {"\"abc\" == \"abc\"", true, true, ""},
      {"\"abc\" == 'abc'", true, false, ""},
      {"\"abc\" != 'abc'", true, true, ""},
      {"2 + 3 == 5", true, true, ""},
      {"(1 + 1) * 2 > 3", true, false, ""},  // the "*" ends the condition after ( 1 + 1 )
      {"(1 < 2) && (2 <= 1 || 1 == 1)", true, true, ""},
      {"5", true, false, ""},
      {"1 && 2", false, false, "Type mismatch.\n"},
      {"5 == \"5\"", false, false, "Type mismatch.\n"},
      {"\"a\" < \"b\"", false, false, "Type mismatch.\n"},
      {"< 3", false, false, ""},
      {"", false, false, ""},
  };
  for (const Case& c : cases) {
    Statement st(c.condition);
    std::size_t position = 0;
    // Starting from the opposite value proves that EvaluateCondition really wrote the answer.
    bool truth = !c.truth;
    testing::internal::CaptureStdout();
    bool ok = EvaluateCondition(truth, st, position);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.condition;
    EXPECT_EQ(ok, c.ok) << c.condition;
    if (ok && c.ok) {
      EXPECT_EQ(truth, c.truth) << c.condition;
    }
  }
}

TEST_F(EvaluatorTest, Assignments) {
  struct Step {
    const char* line;
    bool ok;
    const char* output;
  };
  // The steps build on each other, so their order matters. The right side is evaluated before the
  // operator applies: "$n *= 2 + 1" turns 8 into 8 * 3 = 24. An unset variable counts as 0, which
  // makes $fresh -3.
  const Step steps[] = {
      {"$n = 5", true, "$n = 5\n"},
      {"$n = 6 ;", true, ""},
      {"$n += 2", true, "$n = 8\n"},
      {"$n /= 0", true, "$n = 8\n"},
      {"$n *= 2 + 1", true, "$n = 24\n"},
      {"$fresh -= 3", true, "$fresh = -3\n"},
      {"$s = \"ab\"", true, "$s = \"ab\"\n"},
      {"$s += \"cd\"", true, "$s = \"abcd\"\n"},
      {"$s += 5", true, "$s = \"abcd5\"\n"},
      {"$s -= \"c\"", false, "Undefined assignment operator '-=' for strings.\n"},
      {"$n = 1 +", false, ""},
      {"$m = $missing + 1", true, "$m = 1\n"},
      {"$t = $s + \"!\"", true, "$t = \"abcd5!\"\n"},
  };
  for (const Step& step : steps) {
    bool ok = false;
    EXPECT_EQ(RunAssign(step.line, ok), step.output) << step.line;
    EXPECT_EQ(ok, step.ok) << step.line;
  }
  EXPECT_EQ(table.GetAsString("$n"), "24");  // the failed assignment changed nothing
  EXPECT_EQ(table.GetAsString("$s"), "\"abcd5\"");
}
