#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Puts written files on the disk away from the thread that wrote them, and
// removes other files only once they are: the copy of a game is on the disk
// before the game's own file goes. Work handed in while the thread waits for
// the disk is gathered, so each file is synced once for many games.
class DiskSync {
 public:
  DiskSync();
  // Finishes the work handed in, then ends the thread.
  ~DiskSync();
  DiskSync(const DiskSync&) = delete;
  DiskSync& operator=(const DiskSync&) = delete;

  // Syncs the files (a missing one is passed over), then removes `thenRemove`.
  void Submit(const std::vector<std::string>& sync, const std::vector<std::string>& thenRemove);
  // Returns once everything handed in before has been done.
  void Drain();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::string> toSync_;
  std::vector<std::string> toRemove_;
  uint64_t submitted_ = 0;
  uint64_t finished_ = 0;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace platform
