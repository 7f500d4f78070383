/*
 * Pins down the small text helpers: word search, trimming, comparison without case, escaping,
 * quoting and number conversion. The tests are independent and share no state, and most of them
 * run through a list of inputs with the expected results. Empty text, unclosed quotes and
 * shortened words get the most attention, because there the results are hard to guess from the
 * function names.
 */
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace text;

// The result is the index where the second word starts, after all the blanks between: 4 for two
// blanks after cd. Without a second word it is npos, but empty text gives 0, so a caller can't
// test for npos alone.
TEST(TextUtils, NextWord) {
  EXPECT_EQ(NextWord("cd  games"), 4u);
  EXPECT_EQ(NextWord("single"), std::string::npos);
  EXPECT_EQ(NextWord("trailing   "), std::string::npos);
  EXPECT_EQ(NextWord(""), 0u);
  EXPECT_EQ(NextWord("a\tb c"), 4u);  // only the space character separates
}

TEST(TextUtils, TrimVariants) {
  EXPECT_EQ(TrimCopy(" \t\r\nx \t\r\n"), "x");
  EXPECT_EQ(TrimLeftCopy("  x  "), "x  ");
  EXPECT_EQ(TrimRightCopy("  x  "), "  x");
  EXPECT_EQ(TrimCopy(" \t "), "");
}

TEST(TextUtils, CaseComparisons) {
  EXPECT_TRUE(EqualNoCase("ShowGames", "showgames"));
  EXPECT_FALSE(EqualNoCase("Show", "ShowGames"));

  struct Case {
    const char* word;
    const char* key;
    std::size_t n;
    bool equal;
  };
  // At most n characters are compared, and a word that ends earlier matches only if the key ends
  // there too. So remp equals remp with n = 7, rempx does not, and tabular equals tab with n = 3.
  const Case cases[] = {
      {"Table", "tab", 3, true},   {"TAB", "tab", 3, true},
      {"ta", "tab", 3, false},     {"tabular", "tab", 3, true},
      {"sp", "spool", 5, false},   {"Spoolall", "spool", 5, true},
      {"remp", "remp", 7, true},   {"RemovePlayer", "remp", 7, false},
      {"rempx", "remp", 7, false}, {"", "", 3, true},
  };
  for (const Case& c : cases) EXPECT_EQ(EqualNoCaseN(c.word, c.key, c.n), c.equal) << c.word << " / " << c.key;

  // The length of the shorter text decides, whichever side it is on, but an empty text does not
  // match sg. The optional third argument limits the comparison further: with 2, the differing X
  // and Y are not reached.
  EXPECT_TRUE(EqualNoCaseShorter("sg", "SGX"));
  EXPECT_TRUE(EqualNoCaseShorter("SGX", "sg"));
  EXPECT_FALSE(EqualNoCaseShorter("sa", "sg"));
  EXPECT_FALSE(EqualNoCaseShorter("", "sg"));
  EXPECT_TRUE(EqualNoCaseShorter("abX", "abY", 2));
}

TEST(TextUtils, EscapeRoundTrip) {
  const std::string texts[] = {"plain",         "a\\b",        "say \"hi\"",  "it's", "tab\there",
                               "line\nbreak\r", "\\\\\"'\t\n", "C:\\games\\", ""};
  for (const std::string& text : texts) {
    std::string escaped = EscapeCopy(text);
    EXPECT_EQ(UnescapeCopy(escaped), text);
  }
  EXPECT_EQ(EscapeCopy("a\"b\\c\n"), "a\\\"b\\\\c\\n");
  EXPECT_EQ(UnescapeCopy("a\\xb\\"), "a\\xb\\");  // unknown escapes and a final backslash stay
}

// A terminal must never get a control character from outside text.
TEST(TextUtils, ShowControls) {
  // Line break, return and tab get their short escapes, other control characters \x and two hex
  // digits. The bytes C2 9B encode a control character in UTF-8, so both are shown, while C3 A9 is
  // a letter and stays. The explicit length 8 keeps the zero byte in the string, and the split
  // literal stops the 2 from being read as part of the hex escape.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"plain \\ text \"quoted\" \xC3\xA9", "plain \\ text \"quoted\" \xC3\xA9"},
      {"\x1B]0;HACKED\x07\x1B[2J", "\\x1B]0;HACKED\\x07\\x1B[2J"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0del\x7F", 8), "nul\\x00del\\x7F"},
      {"csi \xC2\x9B"
       "2J",
       "csi \\xC2\\x9B2J"},
      {"cut \xC2", "cut \xC2"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ShowControls(text), shown);
}

// Dequote removes the quotes only if the same sign stands at both ends, and resolves escapes only
// in text that was quoted. A single quote sign is not a pair and stays.
TEST(TextUtils, QuoteAndDequote) {
  EXPECT_EQ(Quote("a\"b", true), "\"a\\\"b\"");
  EXPECT_EQ(Quote("a\"b", false), "\"a\"b\"");
  EXPECT_EQ(Dequote("\"a\\tb\"", true), "a\tb");
  EXPECT_EQ(Dequote("a\\tb", true), "a\\tb");
  EXPECT_EQ(Dequote("\"a\\tb\"", false), "a\\tb");
  EXPECT_EQ(Dequote("'x'", true), "x");
  EXPECT_EQ(Dequote("\"abc'", true), "\"abc'");
  EXPECT_EQ(Dequote("\"", true), "\"");
  EXPECT_EQ(Dequote("\"\"", true), "");
}

// A non-zero number at the start is enough, so 12abc counts. Zero is judged by its spelling: 0.00,
// a lone point and even empty text count, but signed zeros and a second point do not.
TEST(TextUtils, IsNumber) {
  const char* numbers[] = {"12", "1e3", "12abc", "0", "0.00", ".", "", " 5", "-3", "000"};
  const char* others[] = {"abc", "-0", "0x", "\"5\"", "00.0.", "'1'", "+0"};
  for (const char* text : numbers) EXPECT_TRUE(IsNumber(text)) << text;
  for (const char* text : others) EXPECT_FALSE(IsNumber(text)) << text;
}

TEST(TextUtils, NumberConversionsAndFormat) {
  EXPECT_EQ(FormatNumber(1.0 / 3), "0.333333");
  EXPECT_EQ(FormatNumber(10000000), "1e+07");
  EXPECT_EQ(FormatNumber(2.5), "2.5");
  // Conversion stops at the first character that does not fit, and text that starts with no number
  // gives 0. Values too large for an int end at its maximum.
  EXPECT_EQ(TextToInt("12abc"), 12);
  EXPECT_EQ(TextToInt("abc"), 0);
  EXPECT_EQ(TextToInt("99999999999999"), 2147483647);
  EXPECT_DOUBLE_EQ(TextToDouble("\"5\""), 0.0);
}

TEST(TextUtils, IsInsideQuotes) {
  const std::string text = "a 'b c' d";
  EXPECT_TRUE(IsInsideQuotes(text, text.find('b')));
  EXPECT_FALSE(IsInsideQuotes(text, text.find('d')));
  // The escaped quote does not close the quoted part, so b is still inside.
  const std::string escaped = "x \"a\\\" b\" y";  // x "a\" b" y
  EXPECT_TRUE(IsInsideQuotes(escaped, escaped.find('b')));
  EXPECT_FALSE(IsInsideQuotes(escaped, escaped.find('y')));
  EXPECT_TRUE(IsInsideQuotes("\"it's", 4));  // an apostrophe inside double quotes opens nothing
}

TEST(TextUtils, FindQuoted) {
  std::size_t position = 0, length = 0;
  // Position and length include both quote signs: the part starts at 4 and has 6 characters. The
  // double quote inside it opens nothing.
  ASSERT_TRUE(FindQuoted("say 'a \"b' c", position, length));
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(length, 6u);
  EXPECT_FALSE(FindQuoted("no quotes", position, length));
  EXPECT_FALSE(FindQuoted("open \"never closed", position, length));
}
