#pragma once
#include <string>

namespace platform {

// Sends the process's standard output into a file for a while and then back.
class StdoutCapture {
 public:
  StdoutCapture() = default;
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Creates or truncates the file and makes it standard output.
  bool Begin(const std::string& fileName);
  // Restores the standard output saved by Begin.
  void End();

 private:
  int savedStdout_ = -1;
};

}  // namespace platform
