#pragma once
#include <vector>

namespace board {

// Waits until one of several descriptors has something to read (or has
// closed), one of others has room to write, or a timeout passes.
class PipePoller {
 public:
  // Returns, for each descriptor of `readFds` in order, whether it is ready;
  // all false after a timeout or when only a `writeFds` descriptor became
  // ready. A negative descriptor is skipped; a negative timeout waits
  // without limit.
  static std::vector<bool> Wait(const std::vector<int>& readFds, const std::vector<int>& writeFds, int timeoutMs);
};

}  // namespace board
