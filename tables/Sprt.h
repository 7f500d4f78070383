#pragma once

#include <cstdint>
#include <span>

#include "tables/EloStats.h"

namespace tables {

// The sequential probability ratio test of a match: H0 says the first player
// is elo0 stronger than the second, H1 says elo1. After every game (or pair of
// games) the log-likelihood ratio of the results so far is compared with the
// two bounds; crossing the upper accepts H1, crossing the lower accepts H0.
// Pure functions; no tourney involved.
namespace Sprt {

struct Hypotheses {
  double elo0 = 0.0;
  double elo1 = 5.0;
  double alpha = 0.05;  // chance of accepting H1 when H0 holds
  double beta = 0.05;   // chance of accepting H0 when H1 holds
};

enum class Decision { Continue, AcceptH0, AcceptH1 };

// The bounds of the ratio: ln(beta / (1 - alpha)) and ln((1 - beta) / alpha).
double LowerBound(const Hypotheses& test);
double UpperBound(const Hypotheses& test);

// Whether alpha and beta lie strictly between 0 and 1 with alpha + beta < 1
// and elo0 < elo1; a test without this would never decide sensibly.
bool IsValid(const Hypotheses& test);

// The count added to every result class before the distributions are fitted,
// so that a class nobody has scored yet (no draws, no lost pair) is not taken
// as impossible.
inline constexpr double kPriorCount = 1e-3;

// The generalized log-likelihood ratio of results that take the values
// `scores` (the score per game of a class, from 0 to 1) `counts` times. Each
// hypothesis, with its expected score s = 1 / (1 + 10^(-elo/400)), gets the
// distribution over the classes that gives the results the highest
// likelihood among those whose mean is s:
//   p_j = f_j / (1 + lambda (x_j - s))
// with f_j the observed frequencies and lambda the root that makes the mean s.
// The ratio is sum n_j ln(p1_j / p0_j). Without results it is 0.
double LogLikelihoodRatio(std::span<const double> scores, std::span<const double> counts, const Hypotheses& test);

// Single games: a loss, a draw or a win (the trinomial form).
double GamesLogLikelihoodRatio(int32_t wins, int32_t draws, int32_t losses, const Hypotheses& test);
// Pairs of games with colours reversed, by their score in half points (the
// pentanomial form).
double PairsLogLikelihoodRatio(const EloStats::PairCounts& pairs, const Hypotheses& test);

Decision Decide(double llr, const Hypotheses& test);

}  // namespace Sprt

}  // namespace tables
