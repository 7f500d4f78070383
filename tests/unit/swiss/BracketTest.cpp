// Bracket creation: score windows, pushing down players who met their whole
// bracket, merging an unpairable last bracket, and the display.
#include "SwissFixture.h"

using namespace tourney;

namespace {

using Chain = std::vector<std::vector<int32_t>>;

// One layout to check. points[i] belongs to player i + 1 and is counted in quarters, so 4 is one
// full point and a size of 2 is a window of half a point. expected lists the player numbers of
// each bracket in chain order.
struct WindowCase {
  const char* name;
  std::vector<int32_t> points;
  int32_t size;
  BracketChain::Layout mode;
  Chain expected;
};

class BracketWindows : public SwissFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(BracketWindows, GroupsPlayersByScore) {
  const WindowCase& c = GetParam();
  AddPlayers(static_cast<int>(c.points.size()));
  SetPoints(c.points);
  ASSERT_TRUE(pairer.CreateBrackets(c.size, c.mode));
  EXPECT_EQ(ChainNumbers(), c.expected);
  // Find takes bracket numbers that start at 1 and follow the chain, so Find(i + 1) must be the
  // bracket reached by i steps along Next.
  for (size_t i = 0; i < c.expected.size(); ++i)
    EXPECT_EQ(pairer.Chain().Find(static_cast<int32_t>(i + 1)), [&] {
      const Bracket* b = pairer.Chain().First();
      for (size_t j = 0; j < i; ++j) b = b->Next;
      return b;
    }());
}

// Down starts at the highest score. In HalfPointWindow that is 8, so the first window is 6..8 with
// players 2, 3, 4 and 6, and the next is 3..5 with 1 and 5. A size of 0 or less groups equal
// scores only, and OneBracket ignores the scores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BracketWindows,
    ::testing::Values(
        WindowCase{"AllOnZero", {0, 0, 0, 0}, 0, BracketChain::Layout::Down, {{1, 2, 3, 4}}},
        WindowCase{"ScoreGroups", {8, 8, 6, 6, 4, 4}, 0, BracketChain::Layout::Down, {{1, 2}, {3, 4}, {5, 6}}},
        WindowCase{"HalfPointWindow", {4, 8, 6, 8, 4, 6}, 2, BracketChain::Layout::Down, {{2, 3, 4, 6}, {1, 5}}},
        // Windows 2..6 and -3..1: the players on 0 points form the last bracket.
        WindowCase{"WideWindowReachesZero", {6, 2, 0, 4, 0, 6}, 4, BracketChain::Layout::Down, {{1, 2, 4, 6}, {3, 5}}},
        // Up from the lowest score of the tourney: 0..2, then 3..5, then 6..8.
        WindowCase{"Up", {8, 0, 4, 2, 8, 4}, 2, BracketChain::Layout::Up, {{2, 4}, {3, 6}, {1, 5}}},
        // Windows that would never move on, or overflow, still end.
        WindowCase{"NegativeSize", {4, 0, 4, 0}, -3, BracketChain::Layout::Down, {{1, 3}, {2, 4}}},
        WindowCase{"NegativeSizeUp", {4, 0, 4, 0}, -3, BracketChain::Layout::Up, {{2, 4}, {1, 3}}},
        WindowCase{"HugeSize", {4, 0, 4, 0}, 2147483647, BracketChain::Layout::Down, {{1, 2, 3, 4}}},
        WindowCase{"OneBracket", {8, 0, 4, 2}, 0, BracketChain::Layout::OneBracket, {{1, 2, 3, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwissFixture, CreatedMessageCountsTheBrackets) {
  AddPlayers(6);
  SetPoints({8, 8, 6, 6, 4, 4});
  testing::internal::CaptureStdout();
  pairer.CreateBrackets(0, BracketChain::Layout::Down);
  // This second call prints nothing, so the captured text holds the message of the first call
  // alone.
  pairer.CreateBrackets(0, BracketChain::Layout::OneBracket);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3 brackets created.\n");
}

TEST_F(SwissFixture, PlayersPairedAlreadyAreInNoBracket) {
  AddPlayers(6);
  tourney.AddGame(2, 5, 1, 1);  // paired by hand, not played yet
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  // The other four have equal scores and share one bracket; 2 and 5 are left out because their
  // game exists, finished or not.
  EXPECT_EQ(ChainNumbers(), (Chain{{1, 3, 4, 6}}));
}

TEST_F(SwissFixture, NoCandidatesFails) {
  AddPlayers(2);
  tourney.AddGame(1, 2, 1, 1);
  EXPECT_FALSE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  // With nobody left to pair, Down reports failure, but OneBracket succeeds and leaves a single
  // empty bracket.
  EXPECT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::OneBracket));
  EXPECT_EQ(ChainNumbers(), (Chain{{}}));
}

TEST_F(SwissFixture, PlayerWhoMetHisWholeBracketMovesDown) {
  AddPlayers(8);
  // Player 1 has met 2, 3 and 4; together with 4 they lead with one point.
  Play(1, 2, GameResult::DRAW);
  Play(3, 1, GameResult::DRAW);
  Play(1, 4, GameResult::DRAW);
  // The games above belong to round 1. In round 4 nobody has a game yet, so all eight players are
  // candidates.
  tourney.CurrentRound = 4;
  // Sets the scores directly, in place of what the draws would give.
  SetPoints({4, 4, 4, 4, 0, 0, 0, 0});
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  // Player 1 is appended behind the players of the lower bracket, not sorted in by number.
  EXPECT_EQ(ChainNumbers(), (Chain{{2, 3, 4}, {5, 6, 7, 8, 1}}));
}

// 5 and 6 have met and form the last bracket, with none below to move down to, so their bracket is
// merged upwards.
TEST_F(SwissFixture, UnpairableLastBracketJoinsTheOneBefore) {
  AddPlayers(6);
  Play(5, 6, GameResult::DRAW);
  tourney.CurrentRound = 2;
  SetPoints({8, 8, 8, 8, 2, 2});
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  EXPECT_EQ(ChainNumbers(), (Chain{{1, 2, 3, 4, 5, 6}}));
}

TEST_F(SwissFixture, DisplayShowsScorePartnersAndFloats) {
  AddPlayers(4);
  SetPoints({14, 14, 4, 4});
  tourney.Players[0]->Name = "Alpha";
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  Bracket& top = *pairer.Chain().First();
  // Moves entry 0, Alpha, to the end of the next bracket. Its old row stays and is shown as
  // ABSENT.
  pairer.Floaters().Float(top, 0);
  // Entries 0 and 2 of the lower bracket are P3 and the floated Alpha. Success leaves them as
  // partners, which Show prints on both rows, while P4 has none.
  ASSERT_TRUE(pairer.Searcher().CanPair(*top.Next, 0, 2));
  // Capturing starts only now, so the message from creating the brackets is not part of the
  // comparison.
  testing::internal::CaptureStdout();
  pairer.Chain().Show();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nBracket  1 (3.5)\n"
            "     1. Alpha                ABSENT\n"
            "     2. P2             \n"
            "\nBracket  2 (1.0)\n"
            "     3. P3              -  1. Alpha\n"
            "     4. P4             \n"
            "     1. Alpha           -  3. P3\n");
}

}  // namespace
