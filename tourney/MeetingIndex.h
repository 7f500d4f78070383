#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tourney {

class Tourney;

// Who has met whom, read from a tourney's games once per pairing step, so
// that the search answers the question from a bit table.
class MeetingIndex {
 public:
  // Indexes the READY games of the tourney.
  void Build(const Tourney& tourney);
  // Whether the two players have a READY game together (a player has always
  // met himself); answered from the last Build.
  bool HaveMet(int32_t a, int32_t b) const;

 private:
  // Row a holds bit b when players a and b have met.
  std::vector<uint64_t> met_;
  size_t rowWords_ = 0;
  int32_t players_ = 0;
};

}  // namespace tourney
