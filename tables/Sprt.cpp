#include "tables/Sprt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tables {

namespace Sprt {

namespace {

// The most result classes a sample has (pairs of games: five).
constexpr size_t kMaxClasses = 8;

// The mean under p_j = f_j / (1 + lambda c_j), less s: sum f_j c_j / (1 + lambda c_j),
// with c_j = x_j - s. It falls as lambda grows, from +inf at the lower end of
// the range where all p_j stay positive to -inf at its upper end, so it has
// exactly one root.
double MeanGap(std::span<const double> frequencies, std::span<const double> offsets, double lambda, double& slope) {
  double gap = 0.0;
  slope = 0.0;
  for (size_t j = 0; j < offsets.size(); ++j) {
    const double c = offsets[j];
    const double term = frequencies[j] * c / (1.0 + lambda * c);
    gap += term;
    slope -= term * c / (1.0 + lambda * c);
  }
  return gap;
}

// The root lambda of MeanGap by Newton's method, kept inside a shrinking
// bracket; a step that would leave the bracket halves it instead.
double Multiplier(std::span<const double> frequencies, std::span<const double> offsets) {
  double low = -INFINITY;
  double high = INFINITY;
  for (double c : offsets) {
    if (c > 0.0) low = std::max(low, -1.0 / c);
    if (c < 0.0) high = std::min(high, -1.0 / c);
  }
  // Scores all on one side of s: no distribution over them has mean s.
  if (!std::isfinite(low) || !std::isfinite(high)) return 0.0;
  double lambda = 0.0;
  for (int step = 0; step < 200; ++step) {
    double slope = 0.0;
    const double gap = MeanGap(frequencies, offsets, lambda, slope);
    if (gap == 0.0) return lambda;
    if (gap > 0.0) {
      low = lambda;
    } else {
      high = lambda;
    }
    double next = slope < 0.0 ? lambda - gap / slope : NAN;
    if (!(next > low && next < high)) next = 0.5 * (low + high);
    if (std::abs(next - lambda) <= 1e-14 * (1.0 + std::abs(lambda))) return next;
    lambda = next;
  }
  return lambda;
}

// ln p_j - ln f_j = -ln(1 + lambda c_j) for the hypothesis of expected score s.
void LogRatios(std::span<const double> scores, std::span<const double> frequencies, double score,
               std::span<double> logs) {
  std::array<double, kMaxClasses> offsets{};
  for (size_t j = 0; j < scores.size(); ++j) offsets[j] = scores[j] - score;
  const std::span<const double> used(offsets.data(), scores.size());
  const double lambda = Multiplier(frequencies, used);
  for (size_t j = 0; j < scores.size(); ++j) logs[j] = -std::log1p(lambda * used[j]);
}

}  // namespace

double LowerBound(const Hypotheses& test) { return std::log(test.beta / (1.0 - test.alpha)); }

double UpperBound(const Hypotheses& test) { return std::log((1.0 - test.beta) / test.alpha); }

bool IsValid(const Hypotheses& test) {
  return test.alpha > 0.0 && test.alpha < 1.0 && test.beta > 0.0 && test.beta < 1.0 && test.alpha + test.beta < 1.0 &&
         test.elo0 < test.elo1 && std::isfinite(test.elo0) && std::isfinite(test.elo1);
}

double LogLikelihoodRatio(std::span<const double> scores, std::span<const double> counts, const Hypotheses& test) {
  const size_t classes = scores.size();
  if (classes != counts.size() || classes > kMaxClasses) return 0.0;
  double total = 0.0;
  for (double n : counts) total += n;
  if (total <= 0.0) return 0.0;
  std::array<double, kMaxClasses> frequencies{};
  const double all = total + kPriorCount * classes;
  for (size_t j = 0; j < classes; ++j) frequencies[j] = (counts[j] + kPriorCount) / all;
  const std::span<const double> observed(frequencies.data(), classes);
  std::array<double, kMaxClasses> h0{};
  std::array<double, kMaxClasses> h1{};
  LogRatios(scores, observed, EloStats::ScoreFromElo(test.elo0), h0);
  LogRatios(scores, observed, EloStats::ScoreFromElo(test.elo1), h1);
  double llr = 0.0;
  for (size_t j = 0; j < classes; ++j) llr += (counts[j] + kPriorCount) * (h1[j] - h0[j]);
  return llr;
}

double GamesLogLikelihoodRatio(int32_t wins, int32_t draws, int32_t losses, const Hypotheses& test) {
  static constexpr std::array<double, 3> kScores{0.0, 0.5, 1.0};
  const std::array<double, 3> counts{double(losses), double(draws), double(wins)};
  return LogLikelihoodRatio(kScores, counts, test);
}

double PairsLogLikelihoodRatio(const EloStats::PairCounts& pairs, const Hypotheses& test) {
  static constexpr std::array<double, 5> kScores{0.0, 0.25, 0.5, 0.75, 1.0};
  std::array<double, 5> counts{};
  for (size_t k = 0; k < pairs.size(); ++k) counts[k] = pairs[k];
  return LogLikelihoodRatio(kScores, counts, test);
}

Decision Decide(double llr, const Hypotheses& test) {
  if (llr >= UpperBound(test)) return Decision::AcceptH1;
  if (llr <= LowerBound(test)) return Decision::AcceptH0;
  return Decision::Continue;
}

}  // namespace Sprt

}  // namespace tables
