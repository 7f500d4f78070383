/*
 * Passes the Runner's file calls on to platform::Files, through one shared object made on the
 * first call of Disk.
 */
#include "running/RunnerFiles.h"

#include <fstream>

#include "platform/Files.h"

using namespace platform;

namespace running {

namespace {

class DiskFiles final : public RunnerFiles {
 public:
  bool Exists(const std::string& path) override { return Files::Exists(path); }
  bool IsReadable(const std::string& path) override { return Files::IsReadable(path); }
  bool ReadPart(const std::string& path, int64_t offset, size_t most, std::string& text) override {
    return Files::ReadPart(path, offset, most, text);
  }
  bool Write(const std::string& path, const std::string& text) override {
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    file << text;
    // The stream buffers what it is given, so a full disk may show only at the flush. A failed
    // open leaves the stream failed as well, and either way the answer is false.
    return static_cast<bool>(file.flush());
  }
  bool Remove(const std::string& path) override { return Files::Remove(path); }
  bool Rename(const std::string& from, const std::string& to) override { return Files::Rename(from, to); }
};

}  // namespace

RunnerFiles& RunnerFiles::Disk() {
  static DiskFiles disk;
  return disk;
}

}  // namespace running
