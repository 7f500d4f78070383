#pragma once

#include <cstdint>
#include <vector>

namespace tourney {

// Maximum matchings of a graph whose nodes are 0 .. nodes-1, by Edmonds'
// blossom algorithm. The same graph, with its edges in the same order, always
// gives the same matching.
class BlossomMatching {
 public:
  struct Edge {
    int32_t a;
    int32_t b;
    int64_t weight;  // used by MaximumWeightPerfect only; keep it below 2^60
  };

  // The number of pairs of a largest matching.
  static int32_t MaximumCardinality(int32_t nodes, const std::vector<Edge>& edges);
  // The partner of every node in a perfect matching of the largest total
  // weight; empty when no perfect matching exists.
  static std::vector<int32_t> MaximumWeightPerfect(int32_t nodes, const std::vector<Edge>& edges);
};

}  // namespace tourney
