/*
 * Holds an exclusive flock through an open directory descriptor; fd_ is both the handle and the
 * record of being locked, with -1 for none. TryLock stores the descriptor only once the lock is
 * taken, and a move leaves -1 behind so that one object closes it.
 */
#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

DirectoryLock::~DirectoryLock() { Release(); }

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    // Our own lock goes first; overwriting fd_ would leave its descriptor open and that directory
    // locked.
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool DirectoryLock::TryLock(const std::string& dir) {
  Release();
  // Close-on-exec: a board that inherited it would hold the lock after we died.
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void DirectoryLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace platform
