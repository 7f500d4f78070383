#include "tourney/FileRecord.h"

#include "text/TextUtils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

FileRecord::~FileRecord() { Close(); }

bool FileRecord::OpenWrite(const std::string& path) {
  Close();
  if (path.empty()) return false;
  file_ = std::fopen(path.c_str(), "wb");
  writeFailed_ = false;
  return file_ != nullptr;
}

bool FileRecord::OpenRead(const std::string& path) {
  Close();
  if (path.empty()) return false;
  file_ = std::fopen(path.c_str(), "rb");
  writeFailed_ = false;
  return file_ != nullptr;
}

bool FileRecord::Close() {
  if (file_ == nullptr) return true;
  bool ok = !writeFailed_ && std::ferror(file_) == 0;
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  return ok;
}

void FileRecord::WriteLine(const std::string& text) {
  if (file_ == nullptr) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
      std::fputc('\n', file_) == EOF) {
    writeFailed_ = true;
  }
}

void FileRecord::WriteInt(long long value) { WriteLine(std::to_string(value)); }

void FileRecord::WriteBool(bool value) { WriteLine(value ? "TRUE" : "FALSE"); }

void FileRecord::WriteText(const std::string& text) { WriteLine(Quote(text, true)); }

bool FileRecord::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return false;
  int c = getc(file_);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = getc(file_);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool FileRecord::ParseLeadingInt(const std::string& line, long long& value) {
  const char* start = line.c_str();
  char* end = nullptr;
  errno = 0;
  long long parsed = std::strtoll(start, &end, 10);
  if (end == start) return false;
  value = parsed;
  return true;
}

bool FileRecord::ReadInt(int& value) {
  std::string line;
  if (!ReadLine(line)) return false;
  long long parsed = 0;
  if (ParseLeadingInt(line, parsed)) {
    if (parsed > INT_MAX) parsed = INT_MAX;
    if (parsed < INT_MIN) parsed = INT_MIN;
    value = static_cast<int>(parsed);
  }
  return true;
}

bool FileRecord::ReadInt(unsigned& value) {
  std::string line;
  if (!ReadLine(line)) return false;
  long long parsed = 0;
  if (ParseLeadingInt(line, parsed)) {
    if (parsed > static_cast<long long>(UINT_MAX)) parsed = UINT_MAX;
    if (parsed < 0) parsed = 0;
    value = static_cast<unsigned>(parsed);
  }
  return true;
}

bool FileRecord::ReadInt(long long& value) {
  std::string line;
  if (!ReadLine(line)) return false;
  long long parsed = 0;
  if (ParseLeadingInt(line, parsed)) value = parsed;
  return true;
}

bool FileRecord::ReadBool(bool& value) {
  std::string line;
  if (!ReadLine(line)) return false;
  size_t start = line.find_first_not_of(' ');
  value = start != std::string::npos && StartsWithNoCase(line.substr(start), "true");
  return true;
}

bool FileRecord::ReadText(std::string& text) {
  std::string line;
  if (!ReadLine(line)) {
    text.clear();
    return false;
  }
  text = Dequote(line, true);
  return true;
}
