#pragma once

#include <cstdint>

namespace tourney {

// The colour rules of the brackets search. A colour wish is 2 for none, and
// otherwise odd for white and even for black: 4 and 5 mild, 8 and 9 strong,
// higher absolute. A bracket's colour level says which wishes may be broken.
class ColourRules {
 public:
  // A wish that may not be broken at the level is hard.
  static bool IsHardWish(int32_t wish, int32_t level);
  static bool WishesWhite(int32_t wish) { return (wish & 1) != 0; }
  // Two players meet unless both wish the same colour hard.
  static bool ColoursFit(int32_t pa, int32_t pb, int32_t level);
};

}  // namespace tourney
