#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Sleeps until something worth a look happens: a Notify from another thread,
// a change in a watched directory (a file created, written, closed, removed
// or renamed), one of the given descriptors becoming readable, or the time
// running out. Only one thread waits; any thread may notify.
class EventWaiter {
 public:
  EventWaiter();
  ~EventWaiter();
  EventWaiter(const EventWaiter&) = delete;
  EventWaiter& operator=(const EventWaiter&) = delete;

  void Notify();
  // Watches exactly these directories from now on. A directory that cannot
  // be watched is left out (the time limit of Wait still holds).
  void WatchDirectories(const std::vector<std::string>& dirs);
  // Waits up to `ms` milliseconds (0: a look without waiting).
  void Wait(int64_t ms, const std::vector<int>& descriptors);

 private:
  void Drain(int fd);

  int notifyFd_ = -1;
  int inotifyFd_ = -1;
  std::map<std::string, int> watches_;
};

}  // namespace platform
