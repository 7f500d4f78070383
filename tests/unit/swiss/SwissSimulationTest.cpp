// Whole tourneys with random results, every round paired by the automatic
// round driver: nobody meets twice, everybody plays every round, and neither
// the remembered failures of the search nor its cuts change what it pairs.
#include "SwissFixture.h"
#include "platform/Output.h"
#include "settings/Settings.h"

#include "tourney/SwissRound.h"

#include <random>
#include <tuple>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

using GameList = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

class SwissSimulation : public SwissFixture {
 protected:
  int64_t cutCount = 0;
  size_t memoBytes = SwissPairer(tourney, output).Memo().Limit;
  size_t peakMemoBytes = 0;
  // Plays the tourney and returns (round, white, black) of every game.
  GameList PlayTourney(int players, int rounds, unsigned seed, bool rememberFailures, bool useCuts = true) {
    Tourney t("Simulated", Output::Instance(), Settings::Instance());
    AddSimulatedPlayers(t, players, rounds);
    SwissPairer p(t, output);
    p.Tuning.rememberFailures = rememberFailures;
    p.Tuning.useCuts = useCuts;
    p.Tuning.StepsBeforeChainCuts = 0;  // every cut from the first step
    p.Memo().Limit = memoBytes;
    std::mt19937 random(seed);
    std::set<std::pair<int32_t, int32_t>> met;
    for (int round = 1; round <= rounds; ++round) {
      t.CurrentRound = round;
      SwissRound(t, p, output).PairRound(60, true, false, false, 0, 16, 10);
      std::vector<int> games(players + 1, 0);
      for (auto& game : t.Games) {
        if (game->Round != round) continue;
        ++games[game->WhiteNumber];
        ++games[game->BlackNumber];
        auto key = std::minmax(game->WhiteNumber, game->BlackNumber);
        EXPECT_TRUE(met.insert(key).second) << "met twice: " << key.first << "-" << key.second;
        FinishAtRandom(*game, random);
      }
      for (int n = 1; n <= players; ++n) EXPECT_EQ(games[n], 1) << "player " << n << " round " << round;
      t.RecalculateScores();
    }
    EXPECT_EQ(p.TimeoutCount(), 0);
    cutCount += p.CutCount();
    peakMemoBytes = std::max(peakMemoBytes, p.Memo().Peak());
    GameList list;
    for (auto& game : t.Games) list.emplace_back(game->Round, game->WhiteNumber, game->BlackNumber);
    return list;
  }
};

// Small fields late in the tourney: the bracket rules often leave no way
// through although a pairing exists; the matching pairs those rounds.
TEST_F(SwissSimulation, EveryRoundOfSmallFieldsGetsPaired) {
  testing::internal::CaptureStdout();
  for (unsigned seed = 1; seed <= 6; ++seed) {
    PlayTourney(16, 8, seed, true);
    PlayTourney(12, 6, seed, true);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("allow no pairing of round 8; more time would not change that.\n"
                     "Pairing round 8 with SwissSystem matching instead.\n"),
            std::string::npos);
  EXPECT_EQ(out.find("ran out of time"), std::string::npos);
}

TEST_F(SwissSimulation, RememberingFailuresPairsExactlyTheSame) {
  testing::internal::CaptureStdout();
  // Fields where the search backtracks over floats and merges in some rounds.
  for (unsigned seed : {1u, 2u, 3u, 10u}) {
    memoBytes = SwissPairer(tourney, output).Memo().Limit;
    peakMemoBytes = 0;
    const GameList remembered = PlayTourney(32, 8, seed, true);
    const GameList forgotten = PlayTourney(32, 8, seed, false);
    EXPECT_EQ(remembered, forgotten) << "seed " << seed;
    // Tables too small for the search are emptied and filled again.
    EXPECT_GT(peakMemoBytes, 300u) << "seed " << seed << ": the tables would not fill up";
    memoBytes = 300;
    peakMemoBytes = 0;
    EXPECT_EQ(PlayTourney(32, 8, seed, true), remembered) << "seed " << seed;
    EXPECT_LE(peakMemoBytes, memoBytes);
  }
  testing::internal::GetCapturedStdout();
}

// Every state of these tourneys is paired twice, with and without the cuts;
// the searches that reach the merge and the extra floats are among them.
TEST_F(SwissSimulation, CutsPairExactlyTheSame) {
  testing::internal::CaptureStdout();
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 10u}) {
    const GameList cut = PlayTourney(32, 8, seed, true, true);
    const GameList uncut = PlayTourney(32, 8, seed, true, false);
    EXPECT_EQ(cut, uncut) << "seed " << seed;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_GT(cutCount, 0) << "no call was cut: the comparison proves nothing";
}

// The pairs of the chain as the last Pair left them.
std::set<std::pair<int32_t, int32_t>> ChainPairs(const SwissPairer& pairer) {
  std::set<std::pair<int32_t, int32_t>> pairs;
  for (const Bracket* b = pairer.Chain().First(); b; b = b->Next)
    for (const BracketEntry& e : b->Entries)
      if (e.IsPresent() && e.Partner > 0) pairs.insert(std::minmax(e.PlayerNumber, e.Partner));
  return pairs;
}

// Larger fields, where the search without cuts backtracks for up to seconds:
// every round's state is paired both ways on the first bracket layout.
// Where the uncut search finishes in its time, the pairs are the same; the
// cut search always finishes.
TEST_F(SwissSimulation, CutsPairSavedStatesExactlyTheSame) {
  testing::internal::CaptureStdout();
  int compared = 0;
  for (unsigned seed : {1u, 4u}) {
    Tourney t("Saved states", Output::Instance(), Settings::Instance());
    AddSimulatedPlayers(t, 64, 9);
    SwissPairer p(t, output);
    p.Tuning.StepsBeforeChainCuts = 0;
    std::mt19937 random(seed);
    for (int round = 1; round <= 9; ++round) {
      t.CurrentRound = round;
      p.Tuning.useCuts = false;
      p.Timer().Limit = 2;
      ASSERT_TRUE(p.CreateBrackets(0, BracketChain::Layout::Down));
      const bool uncutPaired = p.Pair(16, 10);
      const auto uncut = ChainPairs(p);
      p.Tuning.useCuts = true;
      p.Timer().Limit = 60;
      ASSERT_TRUE(p.CreateBrackets(0, BracketChain::Layout::Down));
      ASSERT_TRUE(p.Pair(16, 10)) << "seed " << seed << " round " << round;
      if (uncutPaired) {
        EXPECT_EQ(ChainPairs(p), uncut) << "seed " << seed << " round " << round;
        ++compared;
      }
      p.Commit();
      for (auto& game : t.Games) {
        if (game->Round != round) continue;
        FinishAtRandom(*game, random);
      }
      t.RecalculateScores();
    }
    EXPECT_GT(p.CutCount(), 0);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_GE(compared, 12) << "too few states finished without the cuts to compare";
}

}  // namespace
