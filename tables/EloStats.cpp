/*
 * Reduces counts of results to a mean and a variance, and turns these into Elo figures. FromGames
 * and FromPairs share FromCounts and differ in the score values and in how many games a sample
 * stands for. Estimate works on the score scale and converts to Elo only at the end.
 */
#include "tables/EloStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tables {

namespace EloStats {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The two-sided 95% quantile of the normal distribution.
constexpr double kZ95 = 1.959963984540054;
// The one-sided tail that the exact bound of a clean sweep leaves out.
constexpr double kTail = 0.025;

template <size_t N>
Sample FromCounts(const std::array<int32_t, N>& counts, const std::array<double, N>& values) {
  // With no counts the early return below hands this back zeroed, which avoids dividing by zero.
  Sample sample;
  double total = 0.0;
  for (size_t i = 0; i < N; ++i) {
    sample.count += counts[i];
    total += counts[i] * values[i];
  }
  if (sample.count == 0) return sample;
  sample.mean = total / sample.count;
  double squares = 0.0;
  for (size_t i = 0; i < N; ++i) {
    const double deviation = values[i] - sample.mean;
    squares += counts[i] * deviation * deviation;
  }
  // Divides by the count, not by count - 1. One win and one loss give a mean of 0.5, squares of
  // 0.5 and a variance of 0.25.
  sample.variance = squares / sample.count;
  return sample;
}

}  // namespace

Sample FromGames(int32_t wins, int32_t draws, int32_t losses) {
  // The counts must stand in the order of the values, so losses come first.
  Sample sample = FromCounts<3>({losses, draws, wins}, {0.0, 0.5, 1.0});
  sample.games = sample.count;
  return sample;
}

Sample FromPairs(const PairCounts& counts) {
  Sample sample = FromCounts<5>(counts, {0.0, 0.25, 0.5, 0.75, 1.0});
  sample.games = 2 * sample.count;
  return sample;
}

double EloFromScore(double score) {
  if (score <= 0.0) return -kInfinity;
  if (score >= 1.0) return kInfinity;
  return -400.0 * std::log10(1.0 / score - 1.0);
}

double ScoreFromElo(double elo) { return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0)); }

EloInterval Estimate(const Sample& sample) {
  EloInterval interval;
  const double n = std::max(sample.count, 1);
  const double games = std::max(sample.games, 1);
  double low = 0.0;
  double high = 1.0;
  if (sample.mean >= 1.0) {
    // Ten games won give 0.025^(1/10), about 0.69 or +140 Elo; high stays 1 and becomes +infinity.
    low = std::pow(kTail, 1.0 / games);
  } else if (sample.mean <= 0.0) {
    high = 1.0 - std::pow(kTail, 1.0 / games);
  } else {
    const double margin = kZ95 * std::sqrt(std::max(sample.variance, 0.0) / n);
    low = std::max(sample.mean - margin, 0.0);
    high = std::min(sample.mean + margin, 1.0);
  }
  interval.elo = EloFromScore(sample.mean);
  interval.lower = EloFromScore(low);
  interval.upper = EloFromScore(high);
  return interval;
}

double LikelihoodOfSuperiority(double difference, double variance) {
  if (variance <= 0.0) return difference > 0.0 ? 1.0 : difference < 0.0 ? 0.0 : 0.5;
  // Phi(x) equals erfc(-x / sqrt(2)) / 2, so the 2 under the root belongs to the formula and not
  // to the variance.
  return 0.5 * std::erfc(-difference / std::sqrt(2.0 * variance));
}

}  // namespace EloStats

}  // namespace tables
