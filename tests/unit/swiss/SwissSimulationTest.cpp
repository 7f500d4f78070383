// Whole tourneys with random results, every round paired by the automatic
// round driver: nobody meets twice, everybody plays every round, and neither
// the remembered failures of the search nor its cuts change what it pairs.
#include "SwissFixture.h"

#include "tourney/SwissRound.h"

#include <random>
#include <tuple>

namespace {

using GameList = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

class SwissSimulation : public SwissFixture {
protected:
  int64_t cutCount = 0;
  // Plays the tourney and returns (round, white, black) of every game.
  GameList PlayTourney(int players, int rounds, unsigned seed, bool rememberFailures,
                       bool useCuts = true) {
    Tourney t("Simulated");
    AddSimulatedPlayers(t, players, rounds);
    SwissPairer p(t);
    p.RememberFailures = rememberFailures;
    p.UseCuts = useCuts;
    p.StepsBeforeChainCuts = 0;  // every cut from the first step
    SwissPairer::SetColourAlternation(false);
    std::mt19937 random(seed);
    std::set<std::pair<int32_t, int32_t>> met;
    for (int round = 1; round <= rounds; ++round) {
      t.CurrentRound = round;
      SwissRound(t, p).PairRound(60, true, false, false, 0, 16, 10);
      std::vector<int> games(players + 1, 0);
      for (auto& game : t.Games) {
        if (game->Round != round) continue;
        ++games[game->WhiteNumber];
        ++games[game->BlackNumber];
        auto key = std::minmax(game->WhiteNumber, game->BlackNumber);
        EXPECT_TRUE(met.insert(key).second) << "met twice: " << key.first << "-" << key.second;
        game->Status = GameStatus::READY;
        const int r = static_cast<int>(random() % 10);
        game->Result = r < 4 ? GameResult::WHITE_WIN : r < 7 ? GameResult::DRAW : GameResult::BLACK_WIN;
      }
      for (int n = 1; n <= players; ++n) EXPECT_EQ(games[n], 1) << "player " << n << " round " << round;
      t.RecalculateScores();
    }
    EXPECT_EQ(p.TimeoutCount(), 0);
    cutCount += p.CutCount();
    GameList list;
    for (auto& game : t.Games) list.emplace_back(game->Round, game->WhiteNumber, game->BlackNumber);
    return list;
  }
};

TEST_F(SwissSimulation, RememberingFailuresPairsExactlyTheSame) {
  testing::internal::CaptureStdout();
  // Fields where the search backtracks over floats and merges in some rounds.
  for (unsigned seed : {1u, 2u, 3u, 10u}) {
    const GameList remembered = PlayTourney(32, 8, seed, true);
    const GameList forgotten = PlayTourney(32, 8, seed, false);
    EXPECT_EQ(remembered, forgotten) << "seed " << seed;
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

}  // namespace
