/*
 * Writes text to a named file through a stdio stream and counts the accepted bytes in size_. While
 * no file is open, file_ is null and writing, flushing and closing do nothing.
 */
#include "platform/LogChannel.h"

namespace platform {

LogChannel::LogChannel(std::string absoluteName) : name_(std::move(absoluteName)) {
  // Mode "w" empties a file that exists already.
  file_ = std::fopen(name_.c_str(), "w");
}

LogChannel::~LogChannel() { Close(); }

void LogChannel::Write(const std::string& text) {
  if (file_ && !text.empty()) size_ += static_cast<long long>(std::fwrite(text.data(), 1, text.size(), file_));
}

void LogChannel::Flush() {
  if (file_) std::fflush(file_);
}

void LogChannel::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool LogChannel::ReopenForAppend() {
  Close();
  file_ = std::fopen(name_.c_str(), "a");
  size_ = 0;
  // The position at the end is the length already there, so size_ goes on counting the whole file.
  if (file_ && std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
  return file_ != nullptr;
}

}  // namespace platform
