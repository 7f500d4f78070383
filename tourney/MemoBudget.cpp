#include "tourney/MemoBudget.h"

#include <algorithm>

namespace tourney {

namespace {

// What an entry of a table costs beyond its key: the node, the hash bucket
// and the key's own allocation.
constexpr size_t kEntryOverhead = 64;

}  // namespace

bool MemoBudget::MakeRoom(size_t& used, size_t keyBytes) {
  const size_t entry = keyBytes + kEntryOverhead;
  bool evict = false;
  if (used + entry > Limit) {
    used = 0;
    evict = true;
  }
  used += entry;
  peak_ = std::max(peak_, used);
  return evict;
}

}  // namespace tourney
