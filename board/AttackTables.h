#pragma once
#include <array>
#include <cstdint>

#include "board/ChessTypes.h"

namespace board {

// Precomputed geometry of the board: where knights and kings jump, and the
// squares along each of the eight rays from every square, nearest first.
class AttackTables {
 public:
  // Directions 0..3 are straight (rook), 4..7 diagonal (bishop).
  static constexpr int kDirections = 8;

  struct Targets {
    std::array<uint8_t, 8> squares{};
    uint8_t count = 0;
  };
  struct Ray {
    std::array<uint8_t, 7> squares{};
    uint8_t count = 0;
  };

  static const AttackTables& Get();

  const Targets& Knight(Square s) const { return knight_[s]; }
  const Targets& King(Square s) const { return king_[s]; }
  const Ray& RayFrom(Square s, int direction) const { return rays_[s][direction]; }

 private:
  AttackTables();
  std::array<Targets, 64> knight_{};
  std::array<Targets, 64> king_{};
  std::array<std::array<Ray, kDirections>, 64> rays_{};
};

}  // namespace board
