#include "board/PipePoller.h"

#include <cerrno>
#include <cstddef>
#include <poll.h>

namespace board {

std::vector<bool> PipePoller::Wait(const std::vector<int>& fds, int timeoutMs) {
  std::vector<struct pollfd> polled;
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  int n;
  do {
    n = poll(polled.data(), polled.size(), timeoutMs);
  } while (n < 0 && errno == EINTR);
  std::vector<bool> ready(fds.size(), false);
  if (n > 0)
    for (std::size_t i = 0; i < fds.size(); ++i) ready[i] = fds[i] >= 0 && polled[i].revents != 0;
  return ready;
}

}  // namespace board
