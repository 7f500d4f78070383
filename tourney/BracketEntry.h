#pragma once

#include <cstdint>

namespace tourney {

// One player's place in a swiss bracket.
class BracketEntry {
 public:
  static constexpr int32_t kNoPartner = -1;
  static constexpr int32_t kReserved = 0;  // being paired by the search

  BracketEntry() = default;
  BracketEntry(int32_t playerNumber, int32_t colourPreference)
      : PlayerNumber(playerNumber), ColourPreference(colourPreference) {}

  uint8_t Absent = 0;  // 1 while the player is floated to the next bracket
  int32_t PlayerNumber = 0;
  int32_t Partner = kNoPartner;  // the partner's player number once paired
  int32_t ColourPreference = 2;  // the player's wish when the entry was made

  bool IsPresent() const { return Absent == 0; }
  // Present and still without a partner.
  bool IsUnpaired() const { return Absent == 0 && Partner == kNoPartner; }
};

}  // namespace tourney
