#pragma once
#include <array>
#include <cstddef>

#include "board/Move.h"

namespace board {

// A fixed-capacity list of moves; no chess position has more than 218.
class MoveList {
 public:
  void Add(const Move& m) { moves_[size_++] = m; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Move& operator[](size_t i) const { return moves_[i]; }
  const Move* begin() const { return moves_.data(); }
  const Move* end() const { return moves_.data() + size_; }
  void RemoveAt(size_t i) { moves_[i] = moves_[--size_]; }

 private:
  std::array<Move, 256> moves_;
  size_t size_ = 0;
};

}  // namespace board
