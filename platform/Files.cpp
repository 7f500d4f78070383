#include "platform/Files.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Files {

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool IsReadable(const std::string& path) {
  return !path.empty() && access(path.c_str(), R_OK) == 0 && !fs::is_directory(path);
}

int64_t Size(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool CreateDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string CurrentDirectory() {
  std::error_code ec;
  auto dir = fs::current_path(ec);
  return ec ? std::string() : dir.string();
}

bool ChangeDirectory(const std::string& path) {
  return !path.empty() && chdir(path.c_str()) == 0;
}

std::string AbsolutePath(const std::string& name) {
  if (name.empty()) return name;
  std::error_code ec;
  auto absolute = fs::absolute(name, ec);
  if (ec) return name;
  return absolute.lexically_normal().string();
}

std::string ProgramDirectory() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string dir = exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace Files
