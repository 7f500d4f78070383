#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tables {

struct SprtState;

// The course of a match's SPRT for its plots: the LLR and the Elo estimate
// with its 95% interval after the games played so far. Bounded however long
// the match: when full, every other point is dropped and later points come
// at twice the distance in games, so the plot keeps its shape.
class SprtHistory {
 public:
  struct Point {
    int32_t games = 0;
    double llr = 0.0;
    double elo = 0.0;
    double eloLower = 0.0;  // may be infinite
    double eloUpper = 0.0;
  };

  static constexpr size_t kMaxPoints = 256;

  // Takes the state's point when it counts more games than the last one;
  // an SPRT that is not active or not valid adds nothing. A state with
  // fewer games (the tourney was changed or loaded) starts the course anew.
  void Add(const SprtState& state);
  void Clear();

  const std::vector<Point>& Points() const { return points_; }
  double Lower() const { return lower_; }
  double Upper() const { return upper_; }

 private:
  std::vector<Point> points_;
  int32_t stride_ = 1;
  double lower_ = 0.0;
  double upper_ = 0.0;
};

// The two plots as SVG elements drawn by the program (no scripts, no outside
// files): the LLR over the games with both bounds, and the Elo estimate with
// its 95% band. Empty when the course has no point.
namespace SprtPlots {

std::string Llr(const SprtHistory& history);
std::string Elo(const SprtHistory& history);

}  // namespace SprtPlots

}  // namespace tables
