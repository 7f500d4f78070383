/*
 * Blocks in one poll over an eventfd that Notify writes, an inotify descriptor for the watched
 * directories, and the descriptors the caller passes in. Wait does not say what happened: it
 * empties its own two descriptors and returns, and the caller looks for itself. An own descriptor
 * that could not be created is -1 and is left out.
 */
#include "platform/EventWaiter.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {

namespace {

constexpr uint32_t kDirectoryEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

}  // namespace

EventWaiter::EventWaiter()
    : notifyFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), inotifyFd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

EventWaiter::~EventWaiter() {
  if (notifyFd_ >= 0) close(notifyFd_);
  if (inotifyFd_ >= 0) close(inotifyFd_);
}

// Adds one to the eventfd's counter, which stays until Wait drains it. A notification sent before
// Wait begins therefore still ends that wait at once, and several in between merge into one.
void EventWaiter::Notify() {
  if (notifyFd_ < 0) return;
  const uint64_t one = 1;
  ssize_t written;
  do {
    written = write(notifyFd_, &one, sizeof one);
  } while (written < 0 && errno == EINTR);
}

void EventWaiter::WatchDirectories(const std::vector<std::string>& dirs) {
  if (inotifyFd_ < 0) return;
  for (auto it = watches_.begin(); it != watches_.end();) {
    if (std::find(dirs.begin(), dirs.end(), it->first) == dirs.end()) {
      inotify_rm_watch(inotifyFd_, it->second);
      it = watches_.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::string& dir : dirs) {
    if (watches_.count(dir) != 0) continue;
    const int wd = inotify_add_watch(inotifyFd_, dir.empty() ? "." : dir.c_str(), kDirectoryEvents);
    // A directory that could not be watched is not recorded, so the next call tries it again.
    if (wd >= 0) watches_[dir] = wd;
  }
}

void EventWaiter::Drain(int fd) {
  char buffer[4096];
  // Both own descriptors are non-blocking, so the read fails once nothing is left and the loop
  // ends.
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

void EventWaiter::Wait(int64_t ms, const std::vector<int>& descriptors) {
  std::vector<pollfd> fds;
  for (int fd : {notifyFd_, inotifyFd_})
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  for (int fd : descriptors)
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  // poll takes an int, so a longer wait is cut to INT_MAX; a negative one becomes 0, since poll
  // would take it as no limit.
  const int timeout = static_cast<int>(std::clamp<int64_t>(ms, 0, INT_MAX));
  // A signal ends the wait early too, as poll then returns -1.
  if (poll(fds.data(), fds.size(), timeout) <= 0) return;
  // The two own descriptors are emptied; a child's stays readable, and its
  // owner stops waiting for it once it has seen the end.
  for (const pollfd& p : fds)
    if ((p.fd == notifyFd_ || p.fd == inotifyFd_) && (p.revents & POLLIN)) Drain(p.fd);
}

}  // namespace platform
