// The pairing search: colour rules, colour levels, colour swaps, floats,
// merging, the time limit and committing with colours.
#include "SwissFixture.h"
#include "platform/Output.h"
#include "settings/Settings.h"

#include "platform/Clock.h"
#include "tourney/ColourRules.h"

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

using Games = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(SwissFixture, FirstRoundPairsTopHalfAgainstBottomHalfWithAlternatingColours) {
  AddPlayers(4);
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  ASSERT_TRUE(pairer.Pair(16, 10));
  pairer.Commit();
  EXPECT_EQ(GamesOfRound(1), (Games{{3, 1}, {2, 4}}));
  EXPECT_FALSE(pairer.ColourAlternation());
}

// Colours of equal wishes alternate within a round only: whatever was paired
// before in the program, the same tourney gets the same colours.
TEST_F(SwissFixture, ColoursDependOnlyOnTheTourney) {
  Tourney other("Other", Output::Instance(), Settings::Instance());
  AddSimulatedPlayers(other, 2, 1);
  SwissPairer otherPairer(other, output);
  ASSERT_TRUE(otherPairer.CreateBrackets(0, BracketChain::Layout::Down));
  ASSERT_TRUE(otherPairer.Pair(16, 10));
  otherPairer.Commit();
  ASSERT_TRUE(otherPairer.ColourAlternation());

  AddPlayers(4);
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  ASSERT_TRUE(pairer.Pair(16, 10));
  pairer.Commit();
  EXPECT_EQ(GamesOfRound(1), (Games{{3, 1}, {2, 4}}));
}

TEST_F(SwissFixture, OddBracketFloatsItsFirstPlayerWhoIsPairedFirstBelow) {
  AddPlayers(6);
  Play(1, 2, GameResult::DRAW);
  SetPoints({8, 8, 8, 0, 0, 0});
  tourney.CurrentRound = 2;
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  ASSERT_TRUE(pairer.Pair(16, 10));
  pairer.Commit();
  // 2 wishes white (9) against no wish; 1 wishes black (8) and decides
  // against 4; 5 and 6 have equal wishes and take the alternation.
  EXPECT_EQ(GamesOfRound(2), (Games{{2, 3}, {4, 1}, {6, 5}}));
}

TEST_F(SwissFixture, TopPairThatMetIsPairedByMergingTheChain) {
  AddPlayers(6);
  SetPoints({8, 8, 0, 0, 0, 0});
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  ASSERT_EQ(ChainNumbers().size(), 2u);
  Play(1, 2, GameResult::DRAW, 0);  // met after the brackets were made
  ASSERT_TRUE(pairer.Pair(16, 10));
  EXPECT_EQ(ChainNumbers(), (std::vector<std::vector<int32_t>>{{1, 2, 3, 4, 5, 6}}));
  pairer.Commit();
  EXPECT_EQ(GamesOfRound(1), (Games{{4, 1}, {2, 5}, {6, 3}}));
}

struct ColourCase {
  int32_t pa;
  int32_t pb;
  int32_t level;
  int32_t subRounds;
  bool pairs;
};

class ColourRule : public SwissFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourRule, DecidesWhetherTwoWishesMayMeet) {
  const ColourCase& c = GetParam();
  AddPlayers(2);
  tourney.SubRounds = c.subRounds;
  pairer.ResetTime();
  Bracket bracket;
  bracket.Entries = {BracketEntry(1, c.pa), BracketEntry(2, c.pb)};
  bracket.Unpaired = 2;
  bracket.ColourLevel = c.level;
  EXPECT_EQ(pairer.Searcher().CanPair(bracket, 0, 1), c.pairs);
  EXPECT_EQ(bracket.Unpaired, c.pairs ? 0 : 2);
  EXPECT_EQ(bracket.Entries[0].Partner, c.pairs ? 2 : -1);
}

INSTANTIATE_TEST_SUITE_P(Wishes, ColourRule,
                         ::testing::Values(ColourCase{17, 17, 16, 1, false},  // absolute wishes are always kept
                                           ColourCase{9, 9, 16, 1, true},     // strong ones give way in big brackets
                                           ColourCase{9, 17, 16, 1, true}, ColourCase{9, 9, 8, 1, false},
                                           ColourCase{5, 5, 8, 1, true},  // mild ones give way in middle brackets
                                           ColourCase{5, 9, 8, 1, true},
                                           ColourCase{5, 5, 4, 1, false},  // small brackets keep every wish
                                           ColourCase{4, 5, 4, 1, true},
                                           ColourCase{2, 4, 4, 1, true},      // no wish fits anybody
                                           ColourCase{17, 17, 2, 1, true},    // level 2 ignores colours
                                           ColourCase{17, 17, 4, 2, true}));  // both colours are played anyway

TEST_F(SwissFixture, PlayersWhoMetAreNeverPaired) {
  AddPlayers(2);
  Play(1, 2, GameResult::WHITE_WIN);
  pairer.ResetTime();
  Bracket bracket;
  bracket.Entries = {BracketEntry(1, 2), BracketEntry(2, 2)};
  bracket.Unpaired = 2;
  EXPECT_FALSE(pairer.Searcher().CanPair(bracket, 0, 1));
  EXPECT_FALSE(pairer.Searcher().CanPair(bracket, 0, 0));
}

TEST_F(SwissFixture, BracketSizeChoosesTheColourLevel) {
  AddPlayers(18);
  pairer.Tuning.StrongSize = 16;
  pairer.Tuning.WeakSize = 10;
  pairer.ResetTime();
  for (auto [size, level] : std::vector<std::pair<int, int>>{{10, 4}, {12, 8}, {16, 8}, {18, 16}}) {
    Bracket bracket;
    for (int i = 1; i <= size; ++i) bracket.AddEntry(*tourney.FindByNumber(i));
    EXPECT_TRUE(pairer.Searcher().PairBracket(bracket));
    EXPECT_EQ(bracket.ColourLevel, level) << size;
  }
}

TEST_F(SwissFixture, ImproveColoursSwapsClashingPairs) {
  AddPlayers(4);
  auto pairedBracket = [&] {
    auto b = std::make_unique<Bracket>();
    // 1 and 2 both wish white, 3 and 4 both black.
    b->Entries = {BracketEntry(1, 5), BracketEntry(2, 5), BracketEntry(3, 4), BracketEntry(4, 4)};
    b->Entries[0].Partner = 2, b->Entries[1].Partner = 1;
    b->Entries[2].Partner = 4, b->Entries[3].Partner = 3;
    return b;
  };
  auto partners = [](const Bracket& b) {
    std::vector<int32_t> p;
    for (const auto& e : b.Entries) p.push_back(e.Partner);
    return p;
  };
  pairer.ResetTime();
  auto first = pairedBracket();
  EXPECT_TRUE(pairer.Searcher().ImproveColours(*first));
  EXPECT_EQ(partners(*first), (std::vector<int32_t>{4, 3, 2, 1}));
  EXPECT_FALSE(pairer.Searcher().ImproveColours(*first));

  Play(1, 4, GameResult::DRAW);
  Play(2, 3, GameResult::DRAW);
  pairer.ResetTime();
  auto second = pairedBracket();
  EXPECT_TRUE(pairer.Searcher().ImproveColours(*second));
  EXPECT_EQ(partners(*second), (std::vector<int32_t>{3, 4, 1, 2}));

  Play(1, 3, GameResult::DRAW);
  pairer.ResetTime();
  auto third = pairedBracket();
  EXPECT_FALSE(pairer.Searcher().ImproveColours(*third));
}

TEST_F(SwissFixture, FloaterSetsComeInLexicographicOrder) {
  AddPlayers(7);
  SetPoints({8, 8, 8, 8, 8, 0, 0});
  Play(1, 6, GameResult::DRAW, 0);  // 1 has met ...
  Play(1, 7, GameResult::DRAW, 0);  // ... everybody below: no candidate
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  Bracket& top = *pairer.Chain().First();
  ASSERT_EQ(top.Entries.size(), 5u);
  std::vector<std::vector<int32_t>> sets;
  while (pairer.Floaters().Select(top, 2)) {
    sets.push_back(top.Moved);
    EXPECT_EQ(top.Unpaired, 3);
    EXPECT_EQ(top.Next->Entries.size(), 4u);
    EXPECT_EQ(top.Next->Received.size(), 2u);
  }
  EXPECT_EQ(sets, (std::vector<std::vector<int32_t>>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
  EXPECT_TRUE(top.Moved.empty());
  EXPECT_EQ(top.Unpaired, 5);
  EXPECT_EQ(top.Next->Entries.size(), 2u);
  EXPECT_TRUE(top.Next->Received.empty());
}

// The floater sets of k players the filter lets the enumeration make.
std::vector<std::vector<int32_t>> FilteredSets(SwissPairer& pairer, Bracket& bracket, int32_t k,
                                               const FloaterSelection::Filter& filter) {
  std::vector<std::vector<int32_t>> sets;
  while (pairer.Floaters().Select(bracket, k, &filter)) sets.push_back(bracket.Moved);
  return sets;
}

TEST_F(SwissFixture, FloatersMustSuitTheWishesOfTheBracketBelow) {
  // Top: two players due white, two due black, one without a wish; below,
  // two due white and one due black. Small brackets keep every wish, so a
  // third white below is one too many, while the top fits either way.
  AddPlayers(8);
  SetPoints({8, 8, 8, 8, 8, 0, 0, 0});
  for (int32_t i : {0, 1, 5, 6}) tourney.Players[i]->ColourPreference = ColourWish::StrongBlack;
  for (int32_t i : {2, 3, 7}) tourney.Players[i]->ColourPreference = ColourWish::StrongWhite;
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  Bracket& top = *pairer.Chain().First();
  ASSERT_EQ(top.Entries.size(), 5u);
  ASSERT_TRUE(ColourRules::WishesWhite(top.Entries[0].ColourPreference));

  PairingCuts cuts(tourney, pairer.Meetings(), pairer.Tuning, pairer.Memo());
  cuts.Prepare(&top);
  const FloaterSelection::Filter filter{cuts.FloaterWishesFor(top, 1, SearchMode::Plain, 1), -1};
  ASSERT_TRUE(filter.wishes.Active());
  EXPECT_EQ(FilteredSets(pairer, top, 1, filter), (std::vector<std::vector<int32_t>>{{2}, {3}, {4}}));
  EXPECT_EQ(FilteredSets(pairer, top, 1, {}), (std::vector<std::vector<int32_t>>{{0}, {1}, {2}, {3}, {4}}));

  // Floated in, a white wish is one too many below; the search agrees.
  pairer.Floaters().Float(top, 0);
  EXPECT_FALSE(cuts.MayPairFrom(*top.Next, SearchMode::Plain, 1));
  pairer.Floaters().Unfloat(top);
  pairer.Floaters().Float(top, 2);
  EXPECT_TRUE(cuts.MayPairFrom(*top.Next, SearchMode::Plain, 1));
  pairer.Floaters().Unfloat(top);
  pairer.ResetTime();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(pairer.Pair(16, 10));
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(top.Entries[2].Absent);
}

TEST_F(SwissFixture, ReceivedPlayerDoesNotFloatOnWhereTheSearchWouldMissHim) {
  // The search pairs received players first and cannot pair a bracket
  // whose received player floated on while more than two players are left;
  // such floater sets are never made.
  AddPlayers(11);
  SetPoints({12, 12, 12, 8, 8, 8, 8, 8, 8, 0, 0});
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  Bracket& top = *pairer.Chain().First();
  ASSERT_EQ(pairer.Chain().Length(), 3u);
  pairer.Floaters().Float(top, 0);
  Bracket& middle = *top.Next;
  ASSERT_EQ(middle.Entries.size(), 7u);

  const FloaterSelection::Filter filter{{}, middle.Unpaired - 1};
  EXPECT_EQ(FilteredSets(pairer, middle, 1, filter), (std::vector<std::vector<int32_t>>{{0}, {1}, {2}, {3}, {4}, {5}}));
  const auto all = FilteredSets(pairer, middle, 1, {});
  ASSERT_EQ(all.size(), 7u);
  pairer.Floaters().Float(middle, 6);  // the received player floats on: unpairable
  EXPECT_FALSE(pairer.Searcher().PairBracket(middle));
  pairer.Tuning.useCuts = false;
  EXPECT_FALSE(pairer.Searcher().PairBracket(middle));
}

TEST_F(SwissFixture, HopelessBracketStopsAtTheTimeLimit) {
  // 21 absolute white wishes among 40 players cannot all get white.
  AddPlayers(40);
  for (int i = 0; i < 21; ++i) tourney.Players[i * 2 % 40 + (i >= 20)]->ColourPreference = 17;
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::OneBracket));

  // The cuts see at once that it cannot pair: no time-out.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(pairer.Pair(16, 10));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(pairer.Timer().TimedOut());

  // Without them the time limit ends the search.
  pairer.Tuning.useCuts = false;
  pairer.Timer().Limit = 0;
  const double start = Clock::SteadySeconds();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(pairer.Pair(16, 10));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n*********************\nTimeout!!!\n*********************\n\n");
  EXPECT_TRUE(pairer.Timer().TimedOut());
  EXPECT_LT(Clock::SteadySeconds() - start, 1.0);
}

// Each call of the floater enumeration looks at a few candidates only; the
// clock is still read every so many of them over the whole attempt.
TEST_F(SwissFixture, FloaterEnumerationStopsAtTheTimeLimitAcrossCalls) {
  AddPlayers(42);
  std::vector<int32_t> points(42, 8);
  points[40] = points[41] = 0;
  SetPoints(points);
  ASSERT_TRUE(pairer.CreateBrackets(0, BracketChain::Layout::Down));
  ASSERT_EQ(pairer.Chain().Length(), 2u);
  pairer.ResetTime();
  pairer.Timer().Limit = 0;
  Bracket& top = *pairer.Chain().First();
  int sets = 0;
  while (pairer.Floaters().Select(top, 2)) ++sets;
  EXPECT_TRUE(pairer.Timer().TimedOut());
  EXPECT_LT(sets, 40 * 39 / 2);
}

}  // namespace
