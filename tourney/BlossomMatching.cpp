// Compiled as C++17: the graph library's headers use allocator members that
// C++20 removed (see CMakeLists.txt). Keep this file free of C++20.
#include "tourney/BlossomMatching.h"

#include <lemon/matching.h>
#include <lemon/smart_graph.h>

namespace tourney {

namespace {

using Graph = lemon::SmartGraph;

// Fills an empty graph and records the node for each number in nodes. A weight map, when given,
// must already belong to this graph.
void Build(Graph& graph, std::vector<Graph::Node>& nodes, int32_t count,
           const std::vector<BlossomMatching::Edge>& edges, Graph::EdgeMap<int64_t>* weights) {
  graph.reserveNode(count);
  graph.reserveEdge(static_cast<int>(edges.size()));
  nodes.reserve(static_cast<size_t>(count));
  // The graph numbers its nodes from 0 in the order they are added, so a node's id equals its
  // index; Mates relies on this.
  for (int32_t i = 0; i < count; ++i) nodes.push_back(graph.addNode());
  for (const BlossomMatching::Edge& e : edges) {
    // Loops and ends outside the range are dropped silently: with count 4, an edge 1-4 is skipped.
    if (e.a == e.b || e.a < 0 || e.b < 0 || e.a >= count || e.b >= count) continue;
    const Graph::Edge edge = graph.addEdge(nodes[e.a], nodes[e.b]);
    if (weights) (*weights)[edge] = e.weight;
  }
}

template <typename Matching>
std::vector<int32_t> Mates(const Graph& graph, const std::vector<Graph::Node>& nodes, const Matching& matching) {
  // A node without a partner keeps -1.
  std::vector<int32_t> mate(nodes.size(), -1);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Graph::Node partner = matching.mate(nodes[i]);
    if (partner != lemon::INVALID) mate[i] = graph.id(partner);
  }
  return mate;
}

}  // namespace

int32_t BlossomMatching::MaximumCardinality(int32_t nodes, const std::vector<Edge>& edges) {
  Graph graph;
  std::vector<Graph::Node> list;
  Build(graph, list, nodes, edges, nullptr);
  lemon::MaxMatching<Graph> matching(graph);
  matching.run();
  return matching.matchingSize();
}

std::vector<int32_t> BlossomMatching::MaximumWeightPerfect(int32_t nodes, const std::vector<Edge>& edges) {
  Graph graph;
  std::vector<Graph::Node> list;
  // Attached while the graph is still empty; the map grows as Build adds edges.
  Graph::EdgeMap<int64_t> weights(graph);
  Build(graph, list, nodes, edges, &weights);
  lemon::MaxWeightedPerfectMatching<Graph, Graph::EdgeMap<int64_t>> matching(graph, weights);
  // No perfect matching exists, for example, with an odd number of nodes. The mates are read only
  // after a successful run.
  if (!matching.run()) return {};
  return Mates(graph, list, matching);
}

}  // namespace tourney
