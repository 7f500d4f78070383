#pragma once

#include "tables/EloStats.h"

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

// The log-likelihood ratio of the sample under the logistic Elo model, in the
// normal approximation engine testers use (no draw model):
//   s0 = 1 / (1 + 10^(-elo0/400)),  s1 = 1 / (1 + 10^(-elo1/400))
//   LLR = n (s1 - s0) (2 m - s0 - s1) / (2 v)
// where n, m and v are the sample's count, mean and variance (per game, or
// per pair of games for the pentanomial form). A sample without variance
// (fewer than two samples, or all alike) carries no usable ratio yet: 0.
double LogLikelihoodRatio(const EloStats::Sample& sample, const Hypotheses& test);

Decision Decide(double llr, const Hypotheses& test);

}  // namespace Sprt
