/*
 * Checks how a line is cut into words, with quoted blanks kept inside a word. Each test calls
 * Split first and then reads the result by index.
 */
#include "text/TextUtils.h"
#include "text/WordSplitter.h"

#include <gtest/gtest.h>

using namespace text;

TEST(WordSplitter, SplitsAtSeparatorsAndKeepsQuotedBlanks) {
  WordSplitter splitter = WordSplitter::Standard();
  splitter.Split("  alpha\tbeta \"gamma delta\" x'y z'w  ");
  ASSERT_EQ(splitter.Count(), 4u);
  EXPECT_EQ(splitter.Word(0), "alpha");
  EXPECT_EQ(splitter.Word(2), "\"gamma delta\"");
  EXPECT_EQ(splitter.Word(2, true), "gamma delta");
  EXPECT_EQ(splitter.Word(3), "x'y z'w");
  // The quotes inside this word protect its blank, but they do not enclose the whole word, so
  // dequoting leaves them. An index past the end gives empty text.
  EXPECT_EQ(splitter.Word(3, true), "x'y z'w");
  EXPECT_EQ(splitter.Word(9), "");
}

TEST(WordSplitter, RestRebuildsAValueWithBlanks) {
  WordSplitter splitter = WordSplitter::Standard();
  splitter.Split("WhiteOptions /tc 5 /inc  2");
  EXPECT_EQ(splitter.Word(0), "WhiteOptions");
  // Rest returns what follows the given word with its blanks unchanged, here the two before the 2.
  EXPECT_EQ(splitter.Word(1) + splitter.Rest(1), "/tc 5 /inc  2");
  EXPECT_EQ(splitter.Rest(4), "");
  EXPECT_EQ(splitter.Rest(10), "");
}

TEST(WordSplitter, QuotedValueWithEscapesIsOneWord) {
  // The final backslash must be escaped by Quote, or it would escape the closing quote.
  const std::string value = "say \"hi there\" C:\\dir\\";
  WordSplitter splitter = WordSplitter::Standard();
  splitter.Split("Name " + Quote(value, true) + " next");
  ASSERT_EQ(splitter.Count(), 3u);
  EXPECT_EQ(Dequote(splitter.Word(1), true), value);
  EXPECT_EQ(splitter.Word(2), "next");
}

TEST(WordSplitter, UnclosedQuoteRunsToTheEnd) {
  WordSplitter splitter = WordSplitter::Standard();
  splitter.Split("a \"b c");
  ASSERT_EQ(splitter.Count(), 2u);
  EXPECT_EQ(splitter.Word(1), "\"b c");
}
