/*
 * Gathers path queries, bounded reads and two ways of writing. AppendWhole adds to a file in place
 * and cuts it back when a write fails; Replacement collects text in a temporary file beside the
 * target and renames it over the target in Commit, which ReplaceWhole wraps in one call. Both
 * write through WriteAll, which leaves errno set, and Fail turns an error number into the caller's
 * reason. The state shared here is the lookup counter and the start directory, which is fixed
 * once.
 */
#include "platform/Files.h"

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace Files {

namespace {
// Relaxed order is enough for it: the count is a mere tally and orders no other data between
// threads.
std::atomic<int64_t> lookups{0};
}  // namespace

int64_t LookupCount() { return lookups.load(std::memory_order_relaxed); }

bool Exists(const std::string& path) {
  lookups.fetch_add(1, std::memory_order_relaxed);
  std::error_code ec;
  // An error while looking, such as a parent directory we may not search, gives false just as a
  // missing file does.
  return !path.empty() && fs::exists(path, ec);
}

// stat follows symbolic links, so a link and its target give the same device and inode. On failure
// `identity` keeps what it held.
bool Identify(const std::string& path, Identity& identity) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return false;
  identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
              static_cast<int64_t>(info.st_size)};
  return true;
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool IsReadable(const std::string& path) {
  lookups.fetch_add(1, std::memory_order_relaxed);
  // A directory can pass the access check, so it is ruled out separately.
  return !path.empty() && access(path.c_str(), R_OK) == 0 && !fs::is_directory(path);
}

int64_t Size(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

int64_t ModifiedTime(const std::string& path) {
  std::error_code ec;
  const auto time = fs::last_write_time(path, ec);
  return ec ? -1 : static_cast<int64_t>(time.time_since_epoch().count());
}

bool Remove(const std::string& path) {
  std::error_code ec;
  // False both when the removal failed and when there was nothing to remove.
  return fs::remove(path, ec);
}

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool CreateDirectory(const std::string& path) {
  std::string reason;
  return CreateDirectory(path, reason);
}

bool CreateDirectory(const std::string& path, std::string& reason) {
  std::error_code ec;
  fs::create_directories(path, ec);
  std::error_code check;
  // The outcome is judged by what is there now, because create_directories also returns false when
  // the directory existed already.
  if (fs::is_directory(path, check)) return true;
  // A file of that name is no directory, though create_directories may not say so.
  reason = ec ? ErrorText(ec.value()) : ErrorText(EEXIST);
  return false;
}

std::string CurrentDirectory() {
  std::error_code ec;
  auto dir = fs::current_path(ec);
  return ec ? std::string() : dir.string();
}

bool ChangeDirectory(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string StartDirectory() {
  // Computed on the first call only, so later calls give the same answer even after
  // ChangeDirectory.
  static const std::string start = CurrentDirectory();
  return start;
}

std::string FromStartDirectory(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  const std::string start = StartDirectory();
  if (path.empty()) return start;
  // From "/home/a", "x.txt" gives "/home/a/x.txt"; from "/" no second slash is added. With an
  // unknown start directory the path stays relative.
  return start.empty() || start.back() == '/' ? start + path : start + "/" + path;
}

// Taken while the program starts, before the Runner changes directory.
[[maybe_unused]] const std::string startDirectory = StartDirectory();

std::string AbsolutePath(const std::string& name) {
  if (name.empty()) return name;
  std::error_code ec;
  auto absolute = fs::absolute(name, ec);
  if (ec) return name;
  // The dots are folded by text alone, without looking at the disk: "a/../b" under "/w" becomes
  // "/w/b" even where "a" is a symbolic link leading elsewhere.
  return absolute.lexically_normal().string();
}

std::string ProgramDirectory() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string dir = exe.parent_path().string();
  // "/opt/x/prog" has the parent "/opt/x", which needs the slash; "/prog" has "/", which ends with
  // it already.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string ErrorText(int errorNumber) { return std::generic_category().message(errorNumber); }

// Really opens the file, so the reason is the one a reader would meet. A directory opens for
// reading without an error and needs its own check.
std::string WhyNotReadable(const std::string& path) {
  if (path.empty()) return "no file name";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorText(errno);
  close(fd);
  std::error_code ec;
  if (fs::is_directory(path, ec)) return ErrorText(EISDIR);
  return std::string();
}

bool ReadRegularFileEnd(const std::string& path, size_t most, std::string& text) {
  text.clear();
  // Without O_NONBLOCK the open of a FIFO waits for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat status {};
  // Asking the open descriptor, not the name again, judges the very file that will be read.
  bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  // With 100 bytes in the file and `most` 30, reading starts at byte 70.
  if (read && status.st_size > static_cast<off_t>(most))
    read = lseek(fd, status.st_size - static_cast<off_t>(most), SEEK_SET) >= 0;
  char buffer[65536];
  // Stops at `most` bytes even when the file grows meanwhile. A read of 0 is the end of the file
  // and a success; an error drops what was gathered.
  while (read && text.size() < most) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, most - text.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      read = got == 0;
      break;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  if (!read) text.clear();
  return read;
}

bool ReadPart(const std::string& path, int64_t offset, size_t most, std::string& text) {
  text.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0) {
    // Sized for the full request, then cut to what came: 100 bytes asked for at offset 90 of a
    // 95-byte file leave 5.
    text.resize(most);
    text.resize(std::fread(text.data(), 1, most, file));
  }
  std::fclose(file);
  return true;
}

namespace {

// Writes all of the text; false with errno set when any of it could not be.
bool WriteAll(int fd, const std::string& text) {
  // One write may take only part of the text, so each round goes on from the bytes already taken.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      // A result of 0 sets no errno; one is set here so that the caller has a reason to report,
      // and returning keeps the loop from spinning.
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

// Returns false in every case, so that a failing caller can return the call itself.
bool Fail(std::string& reason, int errorNumber) {
  reason = ErrorText(errorNumber);
  return false;
}

// The older backups move one place down (".bak" to ".bak2" ...); the
// oldest is dropped.
void ShiftBackups(const std::string& path) {
  std::error_code ec;
  // Goes from the oldest pair to the newest, so a name is moved on before it is overwritten:
  // ".bak2" replaces ".bak3", then ".bak" becomes ".bak2". The other order would copy the newest
  // over them all.
  for (int generation = kBackupGenerations; generation > 1; --generation) {
    const std::string older = BackupName(path, generation);
    const std::string newer = BackupName(path, generation - 1);
    if (fs::exists(newer, ec)) fs::rename(newer, older, ec);
  }
}

// The previous file stays under the backup name: a hard link where the file
// system has them, else a copy.
bool KeepBackup(const std::string& path, std::string& reason) {
  std::error_code ec;
  // A first save has no earlier file to keep, which counts as success.
  if (!fs::exists(path, ec)) return true;
  ShiftBackups(path);
  const std::string backup = BackupName(path, 1);
  // link refuses a name that exists, so a ".bak" that could not be shifted has to go first.
  fs::remove(backup, ec);
  if (link(path.c_str(), backup.c_str()) == 0) return true;
  fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  reason = ec.message();
  return false;
}

}  // namespace

std::string BackupName(const std::string& path, int generation) {
  return path + ".bak" + (generation > 1 ? std::to_string(generation) : std::string());
}

std::string WhyNoRoom(const std::string& dir, int64_t leastFreeBytes) {
  struct statvfs space {};
  if (statvfs(dir.empty() ? "." : dir.c_str(), &space) != 0) return std::string();
  // f_bavail counts the blocks open to ordinary users, without those reserved for root. Floating
  // point keeps the product from overflowing.
  const long double free = static_cast<long double>(space.f_bavail) * space.f_frsize;
  if (free < static_cast<long double>(leastFreeBytes)) return ErrorText(ENOSPC);
  return std::string();
}

std::string WhyNotWritable(const std::string& dir) {
  if (access(dir.empty() ? "." : dir.c_str(), W_OK) != 0) return ErrorText(errno);
  return std::string();
}

bool AppendWhole(const std::string& path, const std::string& text, std::string& reason, Durability durability) {
  if (path.empty()) return Fail(reason, ENOENT);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(reason, errno);
  // The length before the append is what a failure cuts back to, so without it nothing is written.
  struct stat before {};
  if (fstat(fd, &before) != 0) {
    const int error = errno;
    close(fd);
    return Fail(reason, error);
  }
  bool written = WriteAll(fd, text);
  // Saved at once, as the calls below may change errno.
  int error = written ? 0 : errno;
  // EINVAL means that this kind of file cannot be synced, which is not counted as a failed append.
  if (written && durability == Durability::OnDisk && fdatasync(fd) != 0 && errno != EINVAL) {
    written = false;
    error = errno;
  }
  if (!written) {
    // Nothing of a half-written game may stay for the next one to be glued to.
    while (ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
    }
  }
  // close can still report a delayed write error. The descriptor is no longer usable then, so the
  // cut is made by name.
  if (close(fd) != 0 && written) {
    error = errno;
    written = false;
    truncate(path.c_str(), before.st_size);
  }
  return written || Fail(reason, error);
}

// Reports nothing itself: a failed open leaves fd_ at -1 and the reason in error_, Write then does
// nothing, and Commit returns the failure.
Replacement::Replacement(const std::string& path) : path_(path) {
  if (path.empty()) {
    error_ = ENOENT;
    return;
  }
  const std::string temporary = path + ".saving";
  // A fresh temporary file: a link planted under its name is removed, not
  // written through.
  unlink(temporary.c_str());
  // O_EXCL makes the open fail if the name has come back since the unlink.
  fd_ = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) error_ = errno;
}

Replacement::~Replacement() {
  // Commit sets fd_ to -1, so an open one means that the text was never committed and the
  // temporary file must go.
  if (fd_ < 0) return;
  close(fd_);
  unlink((path_ + ".saving").c_str());
}

void Replacement::Write(const std::string& text) {
  // The first error sticks and later pieces are skipped, so Commit cannot put a file with a gap in
  // place.
  if (error_ == 0 && !WriteAll(fd_, text)) error_ = errno;
}

bool Replacement::Commit(bool keepBackup, std::string& reason, Durability durability) {
  if (fd_ < 0) return Fail(reason, error_);
  const std::string temporary = path_ + ".saving";
  int error = error_;
  // On the disk before the rename, so a crash leaves the old or the new file.
  if (error == 0 && durability == Durability::OnDisk && fsync(fd_) != 0 && errno != EINVAL) error = errno;
  if (close(fd_) != 0 && error == 0) error = errno;
  // The destructor does nothing from here on, so the failure paths below remove the temporary file
  // themselves.
  fd_ = -1;
  // Backups move only once the new text is written and closed, so a failed write does not push out
  // an old generation. KeepBackup links or copies instead of moving, so `path` keeps its old
  // content until the rename.
  if (error == 0 && keepBackup && !KeepBackup(path_, reason)) {
    unlink(temporary.c_str());
    return false;
  }
  if (error == 0 && rename(temporary.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error == 0 || Fail(reason, error);
}

bool ReplaceWhole(const std::string& path, const std::string& text, bool keepBackup, std::string& reason,
                  Durability durability) {
  Replacement replacement(path);
  replacement.Write(text);
  return replacement.Commit(keepBackup, reason, durability);
}

}  // namespace Files

}  // namespace platform
