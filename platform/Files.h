#pragma once
#include <cstdint>
#include <string>

namespace platform {

// File-system calls the program needs, in one place.
namespace Files {

bool Exists(const std::string& path);
bool IsReadable(const std::string& path);
// How many times Exists and IsReadable have looked at a file, in all threads
// (what a step costs in looks, for tests).
int64_t LookupCount();
bool IsDirectory(const std::string& path);
// Length in bytes, or -1 when the file cannot be examined.
int64_t Size(const std::string& path);
// The time of the last change of a file's content (an arbitrary scale); -1 when unknown.
int64_t ModifiedTime(const std::string& path);
// Which file a name stands for and how long it is; false when it names none.
struct Identity {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
};
bool Identify(const std::string& path, Identity& identity);
bool Remove(const std::string& path);
bool Rename(const std::string& from, const std::string& to);
// Creates the directory and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
// The same; on failure reason holds the system's text.
bool CreateDirectory(const std::string& path, std::string& reason);
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);
// The directory the program started in, before any change of directory.
std::string StartDirectory();
// A relative path taken from the start directory; an absolute one as it is.
std::string FromStartDirectory(const std::string& path);
// The name made absolute against the current directory; the name itself on failure.
std::string AbsolutePath(const std::string& name);
// Directory of the running program file, ending with '/'.
std::string ProgramDirectory();

// The system's text for an error number ("No space left on device").
std::string ErrorText(int errorNumber);
// The system's reason why the file cannot be opened for reading, empty when
// it can.
std::string WhyNotReadable(const std::string& path);
// The last `most` bytes of a regular file (all of a smaller one). Anything
// else (a FIFO, a device, a directory) is not opened so as to wait for it:
// false, with the text empty, as for a file that can't be read.
bool ReadRegularFileEnd(const std::string& path, size_t most, std::string& text);
// Up to `most` bytes of the file from `offset` on (none past its end); false
// when it can't be opened.
bool ReadPart(const std::string& path, int64_t offset, size_t most, std::string& text);

// How many earlier versions of a file ReplaceWhole keeps.
constexpr int kBackupGenerations = 3;
// The name of a kept version: path + ".bak" for the last one (generation 1),
// path + ".bak2" for the one before, and so on.
std::string BackupName(const std::string& path, int generation);

// "No space left on device" when less than leastFreeBytes are free in the
// directory's file system; empty when there is room (or it cannot be told).
std::string WhyNoRoom(const std::string& dir, int64_t leastFreeBytes);
// The system's reason why no file can be made in the directory; empty when
// one can.
std::string WhyNotWritable(const std::string& dir);

// Replaces the file's content with the text without ever leaving it half
// written: the text goes to a fresh path + ".saving" (a leftover of an
// earlier, interrupted save, or a link of that name, is removed first), is
// flushed to the disk and renamed over the file, so a link named `path` is
// replaced, not written through. With keepBackup the previous file stays as
// path + ".bak", and the versions before it as ".bak2" and ".bak3"
// (kBackupGenerations in all). On failure the file is as it was and reason
// holds the system's text. A file that means nothing once the machine has
// gone down (a note about a running process) skips the wait for the disk.
enum class Durability { OnDisk, UntilShutdown };
bool ReplaceWhole(const std::string& path, const std::string& text, bool keepBackup, std::string& reason,
                  Durability durability = Durability::OnDisk);

// ReplaceWhole for a text written piece by piece, so that a large file is
// never held in memory whole: the pieces go to path + ".saving", and Commit
// puts the file in place as ReplaceWhole does. Without a Commit the
// temporary file is removed.
class Replacement {
 public:
  explicit Replacement(const std::string& path);
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  void Write(const std::string& text);
  bool Commit(bool keepBackup, std::string& reason, Durability durability = Durability::OnDisk);

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
};

// Appends the text to the file (created when missing) all or nothing: when
// any part of it cannot be written, the file is cut back to its length before
// the append. On failure reason holds the system's text. UntilShutdown
// leaves the wait for the disk to the caller (a DiskSync).
bool AppendWhole(const std::string& path, const std::string& text, std::string& reason,
                 Durability durability = Durability::OnDisk);

}  // namespace Files

}  // namespace platform
