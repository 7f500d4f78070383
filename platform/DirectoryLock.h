#pragma once
#include <string>

namespace platform {

// An exclusive lock on a directory that says a live program watches what
// happens there. Held as long as the object lives; the system drops it when
// the program ends, however it ends (a kill included), and no program we
// start inherits it.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Takes the lock of the directory without waiting (a lock held before is
  // let go first); false when another holder has it or the directory
  // cannot be opened.
  bool TryLock(const std::string& dir);
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
