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

using namespace settings;
using namespace tourney;
using namespace tables;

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
    const std::string what = std::to_string(c.wins) + "/" + std::to_string(c.draws) + "/" + std::to_string(c.losses);
    const EloStats::EloInterval estimate = EloStats::Estimate(EloStats::FromGames(c.wins, c.draws, c.losses));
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
}

// A clean sweep's exact bound counts games, whether they were counted as
// games or as pairs: 10-0 is above .025^(1/10) = .6915, +140.2 Elo (as five
// samples it was .025^(1/5) = .4782, -15.2: a sweep shown as maybe weaker).
TEST(EloStats, SweepBoundCountsGamesAlsoForPairs) {
  struct Case {
    const char* what;
    EloStats::Sample sample;
    double elo, lower, upper;
  };
  const Case cases[] = {
      {"10-0 as games", EloStats::FromGames(10, 0, 0), kInf, 140.22, kInf},
      {"10-0 as pairs", EloStats::FromPairs({0, 0, 0, 0, 5}), kInf, 140.22, kInf},
      {"0-6 as games", EloStats::FromGames(0, 0, 6), -kInf, -kInf, -28.37},
      {"0-6 as pairs", EloStats::FromPairs({3, 0, 0, 0, 0}), -kInf, -kInf, -28.37},
  };
  for (const Case& c : cases) {
    const EloStats::EloInterval estimate = EloStats::Estimate(c.sample);
    ExpectElo(estimate.elo, c.elo, std::string(c.what) + " elo");
    ExpectElo(estimate.lower, c.lower, std::string(c.what) + " lower");
    ExpectElo(estimate.upper, c.upper, std::string(c.what) + " upper");
  }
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
// 60 wins, 100 draws, 40 losses, frequencies f = (.2, .5, .3) for 0, 1/2, 1
// (the 1e-3 added to each class moves the figures in the fourth place only).
// H0 keeps the frequencies' shape with mean .5: p = f / (1 + l (x - .5)),
//   -.1 / (1 - .5 l) + .15 / (1 + .5 l) = 0  gives  l = .4, p0 = (.25, .5, .25).
// H1 likewise with mean .514387: the quadratic in l gives l = .2866,
//   p1 = (.2346, .5021, .2634).
// LLR = 40 ln(.2346/.25) + 100 ln(.5021/.5) + 60 ln(.2634/.25) = .9881.
TEST(Sprt, LogLikelihoodRatioWorkedExamples) {
  const Sprt::Hypotheses test{0.0, 10.0, 0.05, 0.05};
  EXPECT_NEAR(Sprt::GamesLogLikelihoodRatio(60, 100, 40, test), 0.9881, 1e-4);
  // The mirror image fits H1 worse than the first fits H0.
  EXPECT_NEAR(Sprt::GamesLogLikelihoodRatio(40, 100, 60, test), -1.3127, 1e-4);
  // Pentanomial [2 20 40 30 8], fitted the same way over 0, 1/4, .. 1.
  EXPECT_NEAR(Sprt::PairsLogLikelihoodRatio({2, 20, 40, 30, 8}, test), 1.2607, 1e-4);
  // Wins and losses only: the fitted draws stay near 0, so p = (1 - s, 0, s) and
  // LLR = 6 ln(s1/s0) + 4 ln((1 - s1)/(1 - s0)) = .1846 for 0..50 (s1 = .571463).
  EXPECT_NEAR(Sprt::GamesLogLikelihoodRatio(6, 0, 4, {0.0, 50.0, 0.05, 0.05}), 0.1846, 1e-4);
  // One game won: ln(s1/s0) = ln(1.028774) = .0284.
  EXPECT_NEAR(Sprt::GamesLogLikelihoodRatio(1, 0, 0, test), 0.0284, 1e-4);
  EXPECT_EQ(Sprt::GamesLogLikelihoodRatio(0, 0, 0, test), 0.0);
  EXPECT_EQ(Sprt::PairsLogLikelihoodRatio({0, 0, 0, 0, 0}, test), 0.0);

  EXPECT_EQ(Sprt::Decide(2.95, test), Sprt::Decision::AcceptH1);
  EXPECT_EQ(Sprt::Decide(-2.95, test), Sprt::Decision::AcceptH0);
  EXPECT_EQ(Sprt::Decide(2.9, test), Sprt::Decision::Continue);
}

// A handful of lopsided results is no proof at wide bounds: each of these
// samples has a tiny variance, and a ratio taken from the normal
// approximation, n (s1 - s0)(2m - s0 - s1) / 2v, ran past the bound 2.94 with
// them (5 pairs [0 0 0 1 4]: m = .95, v = .01, about 34).
TEST(Sprt, FewLopsidedResultsDecideNothingAtWideBounds) {
  const Sprt::Hypotheses wide{0.0, 50.0, 0.05, 0.05};
  struct Case {
    int wins, draws, losses;
    double llr;
  };
  for (const Case& c : {Case{4, 1, 0, 0.6680}, Case{5, 1, 0, 0.8016}, Case{3, 2, 0, 0.6678}, Case{10, 0, 0, 1.3360}}) {
    const double llr = Sprt::GamesLogLikelihoodRatio(c.wins, c.draws, c.losses, wide);
    EXPECT_NEAR(llr, c.llr, 1e-4) << c.wins << "/" << c.draws << "/" << c.losses;
    EXPECT_EQ(Sprt::Decide(llr, wide), Sprt::Decision::Continue);
  }
  const double pairs = Sprt::PairsLogLikelihoodRatio({0, 0, 0, 1, 4}, wide);
  EXPECT_NEAR(pairs, 0.6683, 1e-4);
  EXPECT_EQ(Sprt::Decide(pairs, wide), Sprt::Decision::Continue);
}

TEST(Sprt, ValidHypotheses) {
  EXPECT_TRUE(Sprt::IsValid({0.0, 5.0, 0.05, 0.05}));
  EXPECT_TRUE(Sprt::IsValid({-3.0, 1.5, 0.2, 0.3}));
  for (const Sprt::Hypotheses& bad : {Sprt::Hypotheses{5.0, 5.0, 0.05, 0.05}, Sprt::Hypotheses{5.0, 0.0, 0.05, 0.05},
                                      Sprt::Hypotheses{0.0, 5.0, 0.0, 0.05}, Sprt::Hypotheses{0.0, 5.0, 0.05, 1.0},
                                      Sprt::Hypotheses{0.0, 5.0, 0.6, 0.5}}) {
    EXPECT_FALSE(Sprt::IsValid(bad)) << bad.elo0 << " " << bad.elo1 << " " << bad.alpha << " " << bad.beta;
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
  // Pairs [0 0 1 1 0] fitted to the means .5 and .514387 over five classes: LLR 0.06.
  Settings::Instance().SprtTest = true;
  Settings::Instance().SprtElo0 = 0;
  Settings::Instance().SprtElo1 = 10;
  EXPECT_NE(Text().find("\nSPRT Alpha - Beta, elo0 0 elo1 10 alpha 0.05 beta 0.05: LLR 0.06 "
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
  SprtState state = SprtStatus::Evaluate(tourney_, Settings::Instance());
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
  } cases[] = {
      {true, 1, ", 1 pair of games"}, {true, 3, ", 3 pairs of games"}, {false, 1, ", 1 game"}, {false, 0, ", 0 games"}};
  for (const auto& c : cases) {
    state.paired = c.paired;
    state.samples = state.games = c.count;
    const std::string line = SprtStatus::Line(state);
    EXPECT_TRUE(line.ends_with(c.ending)) << line;
  }
}

}  // namespace
