#include "tables/Sprt.h"

#include <cmath>

namespace Sprt {

double LowerBound(const Hypotheses& test) { return std::log(test.beta / (1.0 - test.alpha)); }

double UpperBound(const Hypotheses& test) { return std::log((1.0 - test.beta) / test.alpha); }

bool IsValid(const Hypotheses& test) {
  return test.alpha > 0.0 && test.alpha < 1.0 && test.beta > 0.0 && test.beta < 1.0 &&
         test.alpha + test.beta < 1.0 && test.elo0 < test.elo1 && std::isfinite(test.elo0) &&
         std::isfinite(test.elo1);
}

double LogLikelihoodRatio(const EloStats::Sample& sample, const Hypotheses& test) {
  if (sample.count < 2 || sample.variance <= 0.0) return 0.0;
  const double s0 = EloStats::ScoreFromElo(test.elo0);
  const double s1 = EloStats::ScoreFromElo(test.elo1);
  return sample.count * (s1 - s0) * (2.0 * sample.mean - s0 - s1) / (2.0 * sample.variance);
}

Decision Decide(double llr, const Hypotheses& test) {
  if (llr >= UpperBound(test)) return Decision::AcceptH1;
  if (llr <= LowerBound(test)) return Decision::AcceptH0;
  return Decision::Continue;
}

}  // namespace Sprt
