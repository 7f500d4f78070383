// The Elo statistics, the SPRT and the table columns that show them, against
// values worked out by hand (each case's steps in its comment).
#include "TableFixture.h"

#include "settings/Settings.h"
#include "tables/EloStats.h"
#include "tables/PlayerStats.h"
#include "tables/Sprt.h"
#include "tables/SprtStatus.h"

#include <cmath>
#include <limits>

namespace {

using R = ResultTable;

constexpr double kInf = std::numeric_limits<double>::infinity();

void ExpectElo(double actual, double expected, const std::string& what) {
  if (std::isinf(expected)) {
    EXPECT_EQ(actual, expected) << what;
  } else {
    EXPECT_NEAR(actual, expected, 0.01) << what;
  }
}

// E(s) = -400 log10(1/s - 1); interval s +- 1.96 sqrt(v/n) turned into Elo.
TEST(EloStats, EloAndIntervalFromGames) {
  struct Case {
    int wins, draws, losses;
    double elo, lower, upper;
  };
  const Case cases[] = {
      // s = 7/10, v = (6*.09 + 2*.04 + 2*.49)/10 = .16, margin = 1.96*sqrt(.016) = .2479
      {6, 2, 2, 147.19, -33.40, 504.03},
      // 50%: s = .5, v = .15, margin .2400: [.26, .74], symmetric
      {3, 4, 3, 0.0, -181.74, 181.74},
      // 100% in 5: no variance; exact bound .025^(1/5) = .4782 gives the lower end
      {5, 0, 0, kInf, -15.17, kInf},
      // one game won: .025 as the lower end
      {1, 0, 0, kInf, -636.43, kInf},
      // 0% in 4: the upper end is 1 - .025^(1/4) = .6024
      {0, 0, 4, -kInf, -kInf, 72.15},
      // all draws: no spread at all
      {0, 6, 0, 0.0, 0.0, 0.0},
      // s = 14.5/20 = .725, v = .136875
      {12, 5, 3, 168.40, 43.91, 358.18},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.wins) + "/" + std::to_string(c.draws) + "/" +
                             std::to_string(c.losses);
    const EloStats::EloInterval estimate =
        EloStats::Estimate(EloStats::FromGames(c.wins, c.draws, c.losses));
    ExpectElo(estimate.elo, c.elo, what + " elo");
    ExpectElo(estimate.lower, c.lower, what + " lower");
    ExpectElo(estimate.upper, c.upper, what + " upper");
  }
}

TEST(EloStats, EloAndIntervalFromPairs) {
  // Pairs scoring 0, 1/4, 1/2, 3/4, 1 per game.
  // [1 2 4 2 1]: s = .5, v = (2*.25 + 4*.0625)/10 = .075, margin .1697
  EloStats::Sample sample = EloStats::FromPairs({1, 2, 4, 2, 1});
  EXPECT_EQ(sample.count, 10);
  EXPECT_DOUBLE_EQ(sample.mean, 0.5);
  EXPECT_DOUBLE_EQ(sample.variance, 0.075);
  EloStats::EloInterval estimate = EloStats::Estimate(sample);
  ExpectElo(estimate.lower, -122.82, "symmetric lower");
  ExpectElo(estimate.upper, 122.82, "symmetric upper");
  // [0 1 3 4 2]: s = 6.75/10 = .675, v = .050625
  estimate = EloStats::Estimate(EloStats::FromPairs({0, 1, 3, 4, 2}));
  ExpectElo(estimate.elo, 126.97, "elo");
  ExpectElo(estimate.lower, 24.74, "lower");
  ExpectElo(estimate.upper, 256.97, "upper");
  // Every pair won twice: a clean sweep like a game sweep.
  estimate = EloStats::Estimate(EloStats::FromPairs({0, 0, 0, 0, 3}));
  ExpectElo(estimate.elo, kInf, "sweep");
  EXPECT_TRUE(std::isfinite(estimate.lower));
}

TEST(EloStats, ScaleAndLikelihoodOfSuperiority) {
  EXPECT_NEAR(EloStats::ScoreFromElo(EloStats::EloFromScore(0.64)), 0.64, 1e-12);
  EXPECT_NEAR(EloStats::EloFromScore(0.75), 190.85, 0.01);
  EXPECT_NEAR(EloStats::LikelihoodOfSuperiority(1.96, 1.0), 0.975, 1e-4);
  EXPECT_NEAR(EloStats::LikelihoodOfSuperiority(-1.0, 1.0), 0.1587, 1e-4);
  EXPECT_DOUBLE_EQ(EloStats::LikelihoodOfSuperiority(0.0, 0.3), 0.5);
  EXPECT_DOUBLE_EQ(EloStats::LikelihoodOfSuperiority(0.2, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(EloStats::LikelihoodOfSuperiority(-0.2, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(EloStats::LikelihoodOfSuperiority(0.0, 0.0), 0.5);
}

// Wald's bounds: ln(beta/(1-alpha)) and ln((1-beta)/alpha), the published
// -2.94/+2.94 for 5%/5% and -2.25/+2.89 for alpha 5%, beta 10%.
TEST(Sprt, WaldBounds) {
  Sprt::Hypotheses test{0.0, 5.0, 0.05, 0.05};
  EXPECT_NEAR(Sprt::LowerBound(test), -2.9444, 1e-4);
  EXPECT_NEAR(Sprt::UpperBound(test), 2.9444, 1e-4);
  test.beta = 0.10;
  EXPECT_NEAR(Sprt::LowerBound(test), -2.2513, 1e-4);
  EXPECT_NEAR(Sprt::UpperBound(test), 2.8904, 1e-4);
}

// Worked example, elo0 0, elo1 10: s0 = .5, s1 = 1/(1+10^(-10/400)) = .514387.
// 60 wins, 100 draws, 40 losses: m = 110/200 = .55,
// v = (60*.45^2 + 100*.05^2 + 40*.55^2)/200 = 24.5/200 = .1225,
// LLR = 200 * .014387 * (1.1 - 1.014387) / (2 * .1225) = 1.0055.
TEST(Sprt, LogLikelihoodRatioWorkedExamples) {
  const Sprt::Hypotheses test{0.0, 10.0, 0.05, 0.05};
  EXPECT_NEAR(Sprt::LogLikelihoodRatio(EloStats::FromGames(60, 100, 40), test), 1.0055, 1e-4);
  // The mirror image: m = .45, same v: 200 * .014387 * (.9 - 1.014387) / .245 = -1.3434.
  EXPECT_NEAR(Sprt::LogLikelihoodRatio(EloStats::FromGames(40, 100, 60), test), -1.3434, 1e-4);
  // Pentanomial [2 20 40 30 8]: m = .555, v = .053225,
  // LLR = 100 * .014387 * (1.11 - 1.014387) / (2 * .053225) = 1.2922.
  EXPECT_NEAR(Sprt::LogLikelihoodRatio(EloStats::FromPairs({2, 20, 40, 30, 8}), test), 1.2922,
              1e-4);
  // No spread yet (one game, or all alike): no ratio.
  EXPECT_EQ(Sprt::LogLikelihoodRatio(EloStats::FromGames(1, 0, 0), test), 0.0);
  EXPECT_EQ(Sprt::LogLikelihoodRatio(EloStats::FromPairs({0, 0, 0, 7, 0}), test), 0.0);
  EXPECT_EQ(Sprt::LogLikelihoodRatio(EloStats::FromGames(0, 0, 0), test), 0.0);

  EXPECT_EQ(Sprt::Decide(2.95, test), Sprt::Decision::AcceptH1);
  EXPECT_EQ(Sprt::Decide(-2.95, test), Sprt::Decision::AcceptH0);
  EXPECT_EQ(Sprt::Decide(2.9, test), Sprt::Decision::Continue);
}

TEST(Sprt, ValidHypotheses) {
  EXPECT_TRUE(Sprt::IsValid({0.0, 5.0, 0.05, 0.05}));
  EXPECT_TRUE(Sprt::IsValid({-3.0, 1.5, 0.2, 0.3}));
  for (const Sprt::Hypotheses& bad :
       {Sprt::Hypotheses{5.0, 5.0, 0.05, 0.05}, Sprt::Hypotheses{5.0, 0.0, 0.05, 0.05},
        Sprt::Hypotheses{0.0, 5.0, 0.0, 0.05}, Sprt::Hypotheses{0.0, 5.0, 0.05, 1.0},
        Sprt::Hypotheses{0.0, 5.0, 0.6, 0.5}}) {
    EXPECT_FALSE(Sprt::IsValid(bad)) << bad.elo0 << " " << bad.elo1 << " " << bad.alpha << " "
                                     << bad.beta;
  }
}

class PlayerStatsTest : public TableFixture {
protected:
  void TearDown() override {
    Settings& settings = Settings::Instance();
    settings.SprtTest = false;
    settings.SprtElo0 = 0.0;
    settings.SprtElo1 = 5.0;
  }
};

// A round robin with two games per meeting, colours reversed: pairs.
TEST_F(PlayerStatsTest, PairsOfAMatchAndTheLikelihoodOfSuperiority) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"A", "B"});
  // Pairs from A's side: (win, draw) = 3 half points, (win, win) = 4,
  // (loss, draw) = 1, (draw, draw) = 2; the last pair is half played.
  AddGame(1, 2, 1, GameResult::WHITE_WIN, true, 1);
  AddGame(2, 1, 1, GameResult::DRAW, true, 2);
  AddGame(1, 2, 1, GameResult::WHITE_WIN, true, 3);
  AddGame(2, 1, 1, GameResult::BLACK_WIN, true, 4);
  AddGame(1, 2, 1, GameResult::BLACK_WIN, true, 5);
  AddGame(2, 1, 1, GameResult::DRAW, true, 6);
  AddGame(1, 2, 1, GameResult::DRAW, true, 7);
  AddGame(2, 1, 1, GameResult::DRAW, true, 8);
  AddGame(1, 2, 1, GameResult::WHITE_WIN, true, 9);
  AddUnplayed(2, 1, 1, 10);

  const PlayerResults a = PlayerStats::ResultsOf(tourney_, 1);
  EXPECT_TRUE(a.paired);
  EXPECT_EQ(a.wins, 4);
  EXPECT_EQ(a.draws, 4);
  EXPECT_EQ(a.losses, 1);
  EXPECT_EQ(a.pairs, (EloStats::PairCounts{0, 1, 1, 1, 1}));
  const PlayerResults b = PlayerStats::ResultsOf(tourney_, 2);
  EXPECT_EQ(b.pairs, (EloStats::PairCounts{1, 1, 1, 1, 0}));

  // Two players share every pair, so the difference of their scores is
  // twice A's distance from 1/2: LOS = Phi((s - .5) / sqrt(v / n)),
  // s = 10/16 = .625, v = (.140625 + .015625 + .015625 + .140625)/4 = .078125,
  // z = .125 / .139754 = .8944, Phi = .8145.
  EXPECT_NEAR(PlayerStats::LikelihoodOfSuperiority(tourney_, 1, 2), 0.8145, 1e-4);
  EXPECT_NEAR(PlayerStats::LikelihoodOfSuperiority(tourney_, 2, 1), 1 - 0.8145, 1e-4);
}

TEST_F(PlayerStatsTest, SingleGamesAndBrokenPairsCountGames) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"A", "B", "C"});
  // A - B once (odd), A - C twice with the same colours: no pairs anywhere
  // for A; B - C reversed but B also meets A once.
  AddGame(1, 2, 1, GameResult::WHITE_WIN);
  AddGame(1, 3, 2, GameResult::DRAW);
  AddGame(1, 3, 3, GameResult::UNKNOWN);  // played, but no result to count
  AddGame(2, 3, 4, GameResult::BLACK_WIN);
  AddGame(3, 2, 5, GameResult::DRAW);
  const PlayerResults a = PlayerStats::ResultsOf(tourney_, 1);
  EXPECT_FALSE(a.paired);
  EXPECT_EQ(a.Games(), 2);
  EXPECT_EQ(a.Sample().count, 2);
  EXPECT_EQ(a.pairs, (EloStats::PairCounts{}));
  EXPECT_FALSE(PlayerStats::ResultsOf(tourney_, 2).paired);
  const PlayerResults cAgainstB = PlayerStats::ResultsAgainst(tourney_, 3, 2);
  EXPECT_TRUE(cAgainstB.paired);
  EXPECT_EQ(cAgainstB.pairs, (EloStats::PairCounts{0, 0, 0, 1, 0}));
}

TEST_F(PlayerStatsTest, TextTableColumnsAndSprtLine) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  tourney_.SubRounds = 4;
  AddPlayers({"Alpha", "Beta"});
  // Alpha: (win, draw), (win, loss) from its side.
  AddGame(1, 2, 1, GameResult::WHITE_WIN, true, 1);
  AddGame(2, 1, 1, GameResult::DRAW, true, 2);
  AddGame(1, 2, 1, GameResult::WHITE_WIN, true, 3);
  AddGame(2, 1, 1, GameResult::WHITE_WIN, true, 4);
  OnlyOptions({&R::Number, &R::Sort, &R::Elo, &R::LOS, &R::Ptnml});
  // Alpha: s = 5/8 = .625 from pairs .75 and .5, v = .015625, margin .1732:
  // [.4518, .7982] = [-33.6, +238.9]; LOS z = .125 / .088388 = 1.4142 -> 92.1%.
  EXPECT_EQ(Text(),
            "No  |Name |Elo  |95%            |LOS  |Ptnml(0-2)|\n"
            "----|-----|-----|---------------|-----|----------|\n"
            "  1.|Alpha|+88.7|[-33.6, +238.9]|92.1%| 0 0 1 1 0|\n"
            "  2.|Beta |-88.7|[-238.9, +33.6]|     | 0 1 1 0 0|\n");
  // LLR = 2 * .014387 * (1.25 - 1.014387) / (2 * .015625) = 0.22
  Settings::Instance().SprtTest = true;
  Settings::Instance().SprtElo0 = 0;
  Settings::Instance().SprtElo1 = 10;
  EXPECT_NE(Text().find("\nSPRT Alpha - Beta, elo0 0 elo1 10 alpha 0.05 beta 0.05: LLR 0.22 "
                        "(-2.94, 2.94), 2 pairs of games\n"),
            std::string::npos);
  const std::string page = Html();
  EXPECT_NE(page.find("<td>Elo</td>\n        <td>95%</td>\n        <td>LOS</td>\n"
                      "        <td>Ptnml(0-2)</td>"),
            std::string::npos);
  EXPECT_NE(page.find("<td><p align=\"center\">[-33.6, +238.9]</p></td>"), std::string::npos);
  EXPECT_NE(page.find("<p>SPRT Alpha - Beta, elo0 0 elo1 10"), std::string::npos);
  // Settings that make no test are said so, and nothing is decided.
  Settings::Instance().SprtElo0 = 10;
  SprtState state = SprtStatus::Evaluate(tourney_);
  EXPECT_FALSE(state.valid);
  EXPECT_EQ(state.decision, Sprt::Decision::Continue);
  EXPECT_NE(SprtStatus::Line(state).find(": not tested, elo0 must be below elo1"), std::string::npos);
  // A third player ends the match test.
  AddPlayers({"Gamma"});
  EXPECT_EQ(Text().find("SPRT"), std::string::npos);
}

TEST(SprtStatusLine, CountsOneGameOrPairInTheSingular) {
  SprtState state;
  state.active = state.valid = true;
  state.test = {0, 5, 0.05, 0.05};
  state.first = "A";
  state.second = "B";
  const struct {
    bool paired;
    int32_t count;
    const char* ending;
  } cases[] = {{true, 1, ", 1 pair of games"}, {true, 3, ", 3 pairs of games"},
               {false, 1, ", 1 game"}, {false, 0, ", 0 games"}};
  for (const auto& c : cases) {
    state.paired = c.paired;
    state.samples = state.games = c.count;
    const std::string line = SprtStatus::Line(state);
    EXPECT_TRUE(line.ends_with(c.ending)) << line;
  }
}

}  // namespace
