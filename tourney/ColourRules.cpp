/*
 * Decides whether two colour wishes may meet, given how far the bracket's level lets wishes be
 * broken.
 */
#include "tourney/ColourRules.h"

namespace tourney {

namespace {

bool IsMildWish(int32_t wish) { return wish == 4 || wish == 5; }
bool IsStrongWish(int32_t wish) { return wish == 8 || wish == 9; }

}  // namespace

bool ColourRules::IsHardWish(int32_t wish, int32_t level) {
  if (wish == 2 || level == 2) return false;
  if (level == 4) return true;
  if (IsMildWish(wish)) return false;
  return level == 8 || !IsStrongWish(wish);
}

bool ColourRules::ColoursFit(int32_t pa, int32_t pb, int32_t level) {
  if (WishesWhite(pa) != WishesWhite(pb)) return true;
  // At level 8, 5 against 9 fits because the mild 5 gives way; 9 against 9 does not.
  return !IsHardWish(pa, level) || !IsHardWish(pb, level);
}

}  // namespace tourney
