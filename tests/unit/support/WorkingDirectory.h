#pragma once
// A fresh temporary directory that is the current directory for the life of
// the object; afterwards the previous one is current again and the
// temporary one is gone.
#include <unistd.h>

#include <filesystem>
#include <string>

class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& label)
      : previous_(std::filesystem::current_path()),
        path_(std::filesystem::temp_directory_path() / ("quorvix-" + label + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~WorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};
