/*
 * Checks how ScoreText turns scores, counted in quarter points, into bars and decimal text.
 */
#include "tables/ScoreText.h"

#include <gtest/gtest.h>

using namespace tables;

namespace {

// Four quarters make one F and a remainder of two or three makes one h. So 22 gives five F, the
// separator and an h. The separator follows a fifth F even at the end.
TEST(ScoreText, BarBreaksAfterEveryFifthPoint) {
  const std::pair<int, const char*> cases[] = {
      {0, "|"}, {2, "|h"}, {3, "|h"}, {20, "|FFFFF|"}, {22, "|FFFFF|h"}, {26, "|FFFFF|Fh"}, {40, "|FFFFF|FFFFF|"},
  };
  for (const auto& [quarters, bar] : cases) {
    EXPECT_EQ(ScoreText::Bar(quarters, {"|", "F", "h"}), bar) << quarters;
  }
}

TEST(ScoreText, FractionsOfQuarterPoints) {
  struct Case {
    int quarters;
    const char* points;
    const char* quarter;
    const char* twoPlaces;
  };
  // Quarters keeps at least one decimal, QuartersTwoPlaces two: 10 becomes 2.5 and 2.50.
  const Case cases[] = {
      {0, "0.0", "0.0", "0.00"},
      {5, "1.0", "1.25", "1.25"},
      {10, "2.5", "2.5", "2.50"},
      {47, "11.0", "11.75", "11.75"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScoreText::Points(c.quarters), c.points);
    EXPECT_EQ(ScoreText::Quarters(c.quarters), c.quarter);
    EXPECT_EQ(ScoreText::QuartersTwoPlaces(c.quarters), c.twoPlaces);
  }
  EXPECT_EQ(ScoreText::Digits(0), 1);
  EXPECT_EQ(ScoreText::Digits(100), 3);
}

}  // namespace
