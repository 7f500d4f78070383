#pragma once

#include <cstddef>

namespace tourney {

// The memory the search's tables of remembered answers may take. A full table
// is emptied and filled again: the search stays correct without it and learns
// again what it still needs.
class MemoBudget {
 public:
  size_t Limit = size_t{64} << 20;  // the most each table may take

  // Counts an entry of keyBytes into a table that holds `used` bytes; true
  // when the table must be emptied first (used then counts the entry alone).
  bool MakeRoom(size_t& used, size_t keyBytes);
  // The most any table held since the budget was made.
  size_t Peak() const { return peak_; }

 private:
  size_t peak_ = 0;
};

}  // namespace tourney
