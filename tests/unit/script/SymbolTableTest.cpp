/*
 * Checks the script variables: one name holding a number or a string, reading either back as text,
 * and the copying of globals when scopes change. The fixture's table is current while a test runs,
 * so the scope test enters its inner table from there and comes back to it.
 */
#include "script/SymbolTable.h"

#include <gtest/gtest.h>

using namespace script;

namespace {

// Makes a fresh table current for one test.
class SymbolTableTest : public ::testing::Test {
 protected:
  void SetUp() override { SymbolTable::SetCurrent(&table); }
  // Runs before the table member is destroyed, so the current pointer does not outlive it.
  void TearDown() override { SymbolTable::SetCurrent(nullptr); }
  SymbolTable table;
};

}  // namespace

TEST_F(SymbolTableTest, NamesAreCaseSensitive) {
  table.SetNumber("$X", 1, false);
  table.SetNumber("$x", 2, false);
  EXPECT_EQ(table.GetAsString("$X"), "1");
  EXPECT_EQ(table.GetAsString("$x"), "2");
  EXPECT_EQ(table.Size(), 2u);
}

TEST_F(SymbolTableTest, KindsAndConversions) {
  table.SetNumber("$v", 5, false);
  // A name holds one kind at a time: the string replaces the number, and GetNumber then fails.
  table.SetString("$v", "\"text\"", false);
  double number = 0;
  std::string text;
  EXPECT_FALSE(table.GetNumber("$v", number));
  EXPECT_FALSE(table.IsNumberVariable("$v"));
  ASSERT_TRUE(table.GetString("$v", text));
  EXPECT_EQ(text, "\"text\"");
  // An unset name counts as a number variable, yet reads as empty text and fails in GetString.
  EXPECT_TRUE(table.IsNumberVariable("$missing"));
  EXPECT_EQ(table.GetAsString("$missing"), "");
  EXPECT_FALSE(table.GetString("$missing", text));

  // Text form keeps six significant digits and changes to an exponent for large values.
  const std::pair<double, const char*> formats[] = {{2.5, "2.5"}, {1.0 / 3, "0.333333"}, {1e7, "1e+07"}};
  for (const auto& [value, expected] : formats) {
    table.SetNumber("$f", value, false);
    EXPECT_EQ(table.GetAsString("$f"), expected);
  }
}

TEST_F(SymbolTableTest, ScopesCopyGlobalsInAndOut) {
  table.SetNumber("$GameENumber", 3, true);
  table.SetString("$local", "\"caller\"", false);
  {
    SymbolTable scope;
    // Entering copies only the globals into the new table, so $local cannot be seen there.
    SymbolTable::EnterScope(scope);
    EXPECT_EQ(&SymbolTable::Current(), &scope);
    EXPECT_EQ(scope.GetAsString("$GameENumber"), "3");
    EXPECT_EQ(scope.GetAsString("$local"), "");
    scope.SetNumber("$GameENumber", 4, false);  // stays global
    scope.SetString("$new", "x", true);
    scope.SetString("$inner", "y", false);
    // Leaving copies the globals back: $GameENumber returns as 4 and $new appears, while $inner
    // stays behind.
    SymbolTable::LeaveScope(table);
    EXPECT_EQ(&SymbolTable::Current(), &table);
    // A late writer that still holds the left table reaches the current one.
    scope.SetNumber("$late", 7, true);
  }
  EXPECT_EQ(table.GetAsString("$GameENumber"), "4");
  EXPECT_EQ(table.GetAsString("$new"), "x");
  EXPECT_EQ(table.GetAsString("$inner"), "");
  EXPECT_EQ(table.GetAsString("$late"), "7");
  EXPECT_EQ(table.GetAsString("$local"), "\"caller\"");
}
