#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace running {

// The file calls the Runner makes while it watches a board: its debug file
// and run file, and whether the game file is there. The disk's is the one
// the program uses; a test hands in files of its own, so that the Runner can
// be stepped without a board writing anything.
class RunnerFiles {
 public:
  virtual ~RunnerFiles() = default;

  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsReadable(const std::string& path) = 0;
  // Up to `most` bytes from `offset` on (none past the end); false when the
  // file can't be opened.
  virtual bool ReadPart(const std::string& path, int64_t offset, size_t most, std::string& text) = 0;
  // The whole file becomes `text`; false when it could not be written.
  virtual bool Write(const std::string& path, const std::string& text) = 0;
  virtual bool Remove(const std::string& path) = 0;
  virtual bool Rename(const std::string& from, const std::string& to) = 0;

  // The files on the disk (platform::Files).
  static RunnerFiles& Disk();
};

}  // namespace running
