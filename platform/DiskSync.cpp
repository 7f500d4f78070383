/*
 * Runs one background thread that syncs files and then unlinks others, batch by batch. Submit
 * appends to two lists under the mutex and raises a counter. Work takes both lists whole, does the
 * disk work unlocked and then publishes the count it had taken, which is what Drain waits for.
 */
#include "platform/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

void SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  fdatasync(fd);
  close(fd);
}

}  // namespace

// thread_ is the last member declared, so the mutex, lists and counters exist before Work starts
// using them.
DiskSync::DiskSync() : thread_(&DiskSync::Work, this) {}

DiskSync::~DiskSync() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DiskSync::Submit(const std::vector<std::string>& sync, const std::vector<std::string>& thenRemove) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    toSync_.insert(toSync_.end(), sync.begin(), sync.end());
    toRemove_.insert(toRemove_.end(), thenRemove.begin(), thenRemove.end());
    ++submitted_;
  }
  wake_.notify_all();
}

void DiskSync::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  const uint64_t target = submitted_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

void DiskSync::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return ending_ || finished_ < submitted_; });
    // Ending also needs the counters to meet, so work handed in before the destructor is still
    // done.
    if (finished_ >= submitted_ && ending_) return;
    std::vector<std::string> sync;
    std::vector<std::string> remove;
    sync.swap(toSync_);
    remove.swap(toRemove_);
    // Submissions during the disk work go beyond this count: with 3 taken and 2 more arriving,
    // finished_ becomes 3 of 5 and the next wait falls through at once.
    const uint64_t taken = submitted_;
    lock.unlock();
    // unique drops only neighbouring duplicates, hence the sort.
    std::sort(sync.begin(), sync.end());
    sync.erase(std::unique(sync.begin(), sync.end()), sync.end());
    for (const std::string& path : sync) SyncFile(path);
    for (const std::string& path : remove) unlink(path.c_str());
    lock.lock();
    finished_ = taken;
    done_.notify_all();
  }
}

}  // namespace platform
