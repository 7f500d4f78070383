#include "board/LineBuffer.h"

namespace board {

std::optional<std::string> LineBuffer::NextLine() {
  const size_t end = pending_.find('\n', start_);
  if (end == std::string::npos) {
    // Drop consumed text only now, so a burst of lines costs one move.
    pending_.erase(0, start_);
    start_ = 0;
    return std::nullopt;
  }
  size_t stop = end;
  if (stop > start_ && pending_[stop - 1] == '\r') --stop;
  std::string line = pending_.substr(start_, stop - start_);
  start_ = end + 1;
  return line;
}

std::optional<std::string> LineBuffer::Rest() {
  if (start_ >= pending_.size()) return std::nullopt;
  std::string rest = pending_.substr(start_);
  pending_.clear();
  start_ = 0;
  return rest;
}

}  // namespace board
