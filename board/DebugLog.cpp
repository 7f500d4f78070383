#include "board/DebugLog.h"

namespace board {

// "e": the engines we start must not inherit the file.
DebugLog::DebugLog(const std::string& path) : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "we")) {}

DebugLog::~DebugLog() {
  if (file_) std::fclose(file_);
}

void DebugLog::Line(const std::string& text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

void DebugLog::Flush() {
  if (file_) std::fflush(file_);
}

}  // namespace board
