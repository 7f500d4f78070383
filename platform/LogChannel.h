#pragma once
#include <cstdio>
#include <string>

namespace platform {

// One log file that receives a copy of everything printed.
class LogChannel {
 public:
  // Creates or truncates the file.
  explicit LogChannel(std::string absoluteName);
  ~LogChannel();
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;

  const std::string& Name() const { return name_; }
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const std::string& text);
  // The file's length as far as this channel knows: what it found when it
  // opened the file and what it wrote since.
  long long Size() const { return size_; }
  void Flush();
  // Closes the file; ReopenForAppend opens it again at its end.
  void Close();
  bool ReopenForAppend();

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
  long long size_ = 0;
};

}  // namespace platform
