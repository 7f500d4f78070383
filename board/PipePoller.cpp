/*
 * Wraps poll so that callers see only which read descriptors are ready, and a signal does not end
 * the wait.
 */
#include "board/PipePoller.h"

#include <poll.h>
#include <cerrno>
#include <cstddef>

namespace board {

std::vector<bool> PipePoller::Wait(const std::vector<int>& readFds, const std::vector<int>& writeFds, int timeoutMs) {
  std::vector<struct pollfd> polled;
  for (int fd : readFds) polled.push_back({fd, POLLIN, 0});
  for (int fd : writeFds) polled.push_back({fd, POLLOUT, 0});
  int n;
  do {
    n = poll(polled.data(), polled.size(), timeoutMs);
  } while (n < 0 && errno == EINTR);
  std::vector<bool> ready(readFds.size(), false);
  // Read descriptors were added first, so indexes match; any event counts, including a hang-up or
  // error.
  if (n > 0)
    for (std::size_t i = 0; i < readFds.size(); ++i) ready[i] = readFds[i] >= 0 && polled[i].revents != 0;
  return ready;
}

}  // namespace board
