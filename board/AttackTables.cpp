/*
 * Builds, once per process, the squares that knights, kings and sliding pieces reach from each
 * square of an empty board, so that later lookups are plain array reads.
 */
#include "board/AttackTables.h"

namespace board {

namespace {

constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
// Reordering these steps would renumber the rays built below.
constexpr int kKingSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

}  // namespace

const AttackTables& AttackTables::Get() {
  static const AttackTables tables;
  return tables;
}

AttackTables::AttackTables() {
  for (Square s = 0; s < 64; ++s) {
    const int f = FileOf(s), r = RankOf(s);
    for (const auto& step : kKnightSteps) {
      // File and rank are tested before they become a square, so no step wraps round an edge; from
      // file 0, rank 0 only {1, 2} and {2, 1} remain.
      if (OnBoard(f + step[0], r + step[1]))
        knight_[s].squares[knight_[s].count++] = static_cast<uint8_t>(MakeSquare(f + step[0], r + step[1]));
    }
    for (const auto& step : kKingSteps) {
      if (OnBoard(f + step[0], r + step[1]))
        king_[s].squares[king_[s].count++] = static_cast<uint8_t>(MakeSquare(f + step[0], r + step[1]));
    }
    // The king steps double as the ray directions: straight first, then diagonal.
    for (int d = 0; d < kDirections; ++d) {
      Ray& ray = rays_[s][d];
      // The walk starts one step out, so a ray omits its own square and holds at most 7.
      for (int nf = f + kKingSteps[d][0], nr = r + kKingSteps[d][1]; OnBoard(nf, nr);
           nf += kKingSteps[d][0], nr += kKingSteps[d][1])
        ray.squares[ray.count++] = static_cast<uint8_t>(MakeSquare(nf, nr));
    }
  }
}

}  // namespace board
