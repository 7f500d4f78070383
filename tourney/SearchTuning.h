#pragma once

#include <cstdint>

namespace tourney {

// The knobs of the brackets search. None of them changes the pairings found
// within the time limit, except the colour sizes.
struct SearchTuning {
  int32_t WeakSize = 10;    // bracket size up to which mild colour wishes are kept
  int32_t StrongSize = 16;  // bracket size up to which strong colour wishes are kept
  // Failed search steps are remembered within an attempt so that a repeated
  // step answers at once.
  bool rememberFailures = true;
  // Calls that cannot succeed are skipped (see PairingCuts).
  bool useCuts = true;
  // The chain cuts cost more than most searches take to succeed; they start
  // after this many search steps of an attempt.
  int32_t StepsBeforeChainCuts = 4096;

  // The colour level of a bracket of that many unpaired players.
  int32_t LevelFor(int32_t unpaired) const {
    int32_t level = 16;
    if (unpaired <= StrongSize) level = 8;
    if (unpaired <= WeakSize) level = 4;
    return level;
  }
};

}  // namespace tourney
