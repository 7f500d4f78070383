#pragma once
// Counts the opens of the files in one directory (through inotify), to tell
// how often a step reads a file. The kernel queues the event before the
// open returns, so a count taken after the step has all of the step's opens.
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <string>

class OpenCount {
 public:
  explicit OpenCount(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_OPEN);
  }
  ~OpenCount() {
    if (fd_ >= 0) close(fd_);
  }
  OpenCount(const OpenCount&) = delete;
  OpenCount& operator=(const OpenCount&) = delete;

  bool Watching() const { return fd_ >= 0; }

  // How often the file of that name was opened since the watch began.
  int Of(const std::string& name) {
    Drain();
    return opens_[name];
  }

 private:
  void Drain() {
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) ++opens_[event->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  int fd_;
  std::map<std::string, int> opens_;
};
