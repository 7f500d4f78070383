#pragma once
#include <vector>

namespace board {

// Waits until one of several descriptors has something to read (or has
// closed), or until a timeout passes.
class PipePoller {
 public:
  // Returns, for each descriptor in order, whether it is ready; all false
  // after a timeout. A negative descriptor is skipped; a negative timeout
  // waits without limit.
  static std::vector<bool> Wait(const std::vector<int>& fds, int timeoutMs);
};

}  // namespace board
