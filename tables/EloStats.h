#pragma once

#include <array>
#include <cstdint>

namespace tables {

// Elo statistics of game results: the score of a player as the mean of a
// sample (one value per game, or per pair of games with colours reversed),
// the Elo difference it stands for, its 95% interval and the likelihood of
// superiority. Pure functions; no tourney involved.
namespace EloStats {

// The scores of a set of games or pairs: their number, mean and variance (the
// variance of one sample, not of the mean).
struct Sample {
  int32_t count = 0;
  int32_t games = 0;  // the games behind the samples: count, or twice count for pairs
  double mean = 0.0;
  double variance = 0.0;
};

// Wins, draws and losses, each game one sample of 1, 1/2 or 0.
Sample FromGames(int32_t wins, int32_t draws, int32_t losses);

// Pairs of games (the pentanomial form): counts[k] pairs scored k half
// points, k = 0 (two losses) .. 4 (two wins); each pair is one sample of its
// score per game (0, 1/4, 1/2, 3/4, 1).
using PairCounts = std::array<int32_t, 5>;
Sample FromPairs(const PairCounts& counts);

// The logistic Elo scale: E = -400 log10(1/s - 1). A score of 0 or 1 gives an
// infinite difference (-inf or +inf).
double EloFromScore(double score);
double ScoreFromElo(double elo);

// An Elo difference and its 95% interval; the ends may be infinite.
struct EloInterval {
  double elo = 0.0;
  double lower = 0.0;
  double upper = 0.0;
};

// The Elo of the sample's mean with a 95% interval, from the normal
// approximation of the mean: mean +- 1.96 sqrt(variance / count), cut to
// [0, 1] and turned into Elo. A sample of nothing but wins (or losses) has no
// variance; its finite end then comes from the exact binomial bound: with n
// games all won, the score is above 0.025^(1/n) with 97.5% certainty. The
// bound counts games, not pairs: a sweep of five pairs is ten games won, and
// counted as five samples its bound would fall below even.
// The sample must not be empty.
EloInterval Estimate(const Sample& sample);

// Likelihood that the true difference is above zero, for an observed
// difference with that variance: Phi(difference / sqrt(variance)). With no
// variance the answer is 1, 0 or 1/2 by the sign of the difference.
double LikelihoodOfSuperiority(double difference, double variance);

}  // namespace EloStats

}  // namespace tables
