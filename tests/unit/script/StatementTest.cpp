/*
 * Checks how a script line is split into tokens, trimmed, cut to a maximum length and given the
 * values of its variables. The lexer cases share one table and compare whole token lists.
 * Substitution reads the current SymbolTable, not an argument, so that test makes its own table
 * current first.
 */
#include "script/Statement.h"
#include "script/SymbolTable.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

struct LexCase {
  const char* line;
  // When set, the quotes around a token are dropped, and a token of nothing but quotes disappears:
  // say "" x gives say and x.
  bool stripQuotes;
  std::vector<std::string> tokens;
};

}  // namespace

TEST(Statement, Lexer) {
  // Two-character operators win over single ones, so a<=b gives a, <=, b. A lone & or | does not
  // split a word, and ! splits only as part of !=. A quote of one kind shields the other kind, and
  // an unclosed quote runs to the end of the line.
  const LexCase cases[] = {
      {"", false, {}},
      {"\nprintl x", false, {}},
      {"a && b", false, {"a", "&&", "b"}},
      {"a&b|c !x", false, {"a&b|c", "!x"}},
      {"x!=y", false, {"x", "!=", "y"}},
      {"$a+=1", false, {"$a", "+=", "1"}},
      {"5-3", false, {"5", "-", "3"}},
      {"-3", false, {"-", "3"}},
      {"a<=b>c==d=e", false, {"a", "<=", "b", ">", "c", "==", "d", "=", "e"}},
      {"f(a,b);", false, {"f", "(", "a", ",", "b", ")", ";"}},
      {"x*=2/3", false, {"x", "*=", "2", "/", "3"}},
      {"say \"\" x", false, {"say", "\"\"", "x"}},
      {"say \"\" x", true, {"say", "x"}},
      {"p \"a b\"", true, {"p", "a b"}},
      {"'a \"b\" c'", false, {"'a \"b\" c'"}},
      {"\"it's here\"", false, {"\"it's here\""}},
      {"\\\"x", false, {"\\\"x"}},
      {"x\\(y", false, {"x\\", "(", "y"}},
      {"word\"quoted\"", false, {"word", "\"quoted\""}},
      {"\"a \\\" b\" c", false, {"\"a \\\" b\"", "c"}},
      {"\"open to end", false, {"\"open to end"}},
      {"a\r\tb  ", false, {"a", "b"}},
      // A signed exponent is part of its number; elsewhere a sign stands alone.
      {"5e-1", false, {"5e-1"}},
      {"2E+1*3", false, {"2E+1", "*", "3"}},
      {".5e-2-1.5e+1", false, {".5e-2", "-", "1.5e+1"}},
      {"x5e-1", false, {"x5e", "-", "1"}},
      {"5e-x", false, {"5e", "-", "x"}},
      {"1.2.3e-1", false, {"1.2.3e", "-", "1"}},
  };
  for (const LexCase& c : cases) {
    Statement statement(c.line, c.stripQuotes);
    EXPECT_EQ(statement.Tokens(), c.tokens) << "line: " << c.line;
  }
}

TEST(Statement, TextIsTrimmedAndCut) {
  EXPECT_EQ(Statement("printl x \t\n").Text(), "printl x");
  EXPECT_EQ(Statement(" ").Text(), " ");  // the first character is never removed
  std::string longLine = "printl " + std::string(600, 'x');
  Statement statement(longLine);
  EXPECT_EQ(statement.Text().size(), Statement::kMaxText);
  // "printl " takes 7 of the characters kept, so the cut falls inside the second token.
  EXPECT_EQ(statement.Token(1).size(), Statement::kMaxText - 7);
  // An index past the last token gives an empty string.
  EXPECT_EQ(statement.Token(5), "");
  EXPECT_FALSE(statement.Tokenize(nullptr));
  // The refused null line has left the earlier two tokens in place.
  EXPECT_EQ(statement.Count(), 2u);
}

TEST(Statement, SubstituteVariables) {
  SymbolTable table;
  SymbolTable::SetCurrent(&table);
  table.SetString("$s", "\"abc\"", false);
  table.SetNumber("$n", 2.5, false);
  Statement statement("$s = $s $n $missing x$n '$n' $s");
  // With false the first token stays a name, as the target of an assignment must. Only a whole
  // token that is a variable is replaced: x$n and '$n' stay, and $missing becomes an empty token
  // that keeps its place.
  statement.SubstituteVariables(false);
  EXPECT_EQ(statement.Tokens(), (std::vector<std::string>{"$s", "=", "\"abc\"", "2.5", "", "x$n", "'$n'", "\"abc\""}));
  Statement first("$n + 1");
  first.SubstituteVariables(true);
  EXPECT_EQ(first.Token(0), "2.5");
  SymbolTable::SetCurrent(nullptr);
}
