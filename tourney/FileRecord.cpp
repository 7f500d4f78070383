/*
 * Reads and writes files made of one value per line: numbers, TRUE or FALSE, and quoted text. An
 * object is in one mode at a time, reading a file or a given text, or writing to a file or to
 * memory, and each opening call closes what went before. Written lines gather in a buffer and
 * reach the target file through a replacement that Close commits, so the result of writing is
 * known only from Close. Memory output must be fetched with TakeText before Close drops it.
 */
#include "tourney/FileRecord.h"

#include "platform/Files.h"
#include "text/TextUtils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

using namespace platform;
using namespace text;

namespace tourney {

// Destroying the object while it writes a file commits that file, but nobody sees the result. The
// line buffer comes from getline, so it needs free.
FileRecord::~FileRecord() {
  Close();
  std::free(lineBuffer_);
}

bool FileRecord::OpenWrite(const std::string& path, bool keepBackup) {
  Close();
  if (path.empty()) return false;
  writing_ = true;
  keepBackup_ = keepBackup;
  // A relative name is the operator's, typed in the directory the program
  // started in; the Runner changes the current directory.
  path_ = Files::FromStartDirectory(path);
  written_.clear();
  error_.clear();
  replacement_ = std::make_unique<Files::Replacement>(path_);
  return true;
}

bool FileRecord::OpenRead(const std::string& path) {
  Close();
  error_.clear();
  lineNumber_ = 0;
  lineWithoutNumber_ = 0;
  const std::string opened = Files::FromStartDirectory(path);
  error_ = Files::WhyNotReadable(opened);
  if (!error_.empty()) return false;
  file_ = std::fopen(opened.c_str(), "rb");
  // The file may pass the check above and still fail to open, so the reason is asked for again.
  if (file_ == nullptr) error_ = Files::WhyNotReadable(opened);
  return file_ != nullptr;
}

void FileRecord::OpenText(const std::string& text) {
  Close();
  error_.clear();
  lineNumber_ = 0;
  lineWithoutNumber_ = 0;
  reading_ = true;
  text_ = text;
  textAt_ = 0;
}

void FileRecord::OpenMemory() {
  Close();
  writing_ = true;
  inMemory_ = true;
  written_.clear();
  error_.clear();
}

std::string FileRecord::TakeText() {
  std::string text;
  text.swap(written_);
  writing_ = false;
  inMemory_ = false;
  return text;
}

bool FileRecord::Close() {
  if (reading_) {
    reading_ = false;
    text_.clear();
    return true;
  }
  if (writing_ && inMemory_) {
    writing_ = false;
    inMemory_ = false;
    written_.clear();
    return true;
  }
  if (writing_) {
    writing_ = false;
    replacement_->Write(written_);
    const bool ok = replacement_->Commit(keepBackup_, error_);
    replacement_.reset();
    written_.clear();
    written_.shrink_to_fit();
    return ok;
  }
  if (file_ == nullptr) return true;
  // ReadLine gives false for a read error just as for the end of the file; only here are the two
  // told apart.
  bool ok = std::ferror(file_) == 0;
  if (!ok) error_ = Files::ErrorText(EIO);
  std::fclose(file_);
  file_ = nullptr;
  return ok;
}

void FileRecord::WriteLine(const std::string& text) {
  if (!writing_) return;
  written_ += text;
  written_ += '\n';
  // A large file goes out in pieces rather than being held whole.
  constexpr size_t kPiece = 1 << 20;
  // Memory output has no replacement and stays whole for TakeText.
  if (replacement_ && written_.size() >= kPiece) {
    replacement_->Write(written_);
    written_.clear();
  }
}

void FileRecord::WriteInt(long long value) { WriteLine(std::to_string(value)); }

void FileRecord::WriteBool(bool value) { WriteLine(value ? "TRUE" : "FALSE"); }

void FileRecord::WriteText(const std::string& text) { WriteLine(Quote(text, true)); }

bool FileRecord::ReadLine(std::string& line) {
  line.clear();
  if (reading_) {
    if (textAt_ >= text_.size()) return false;
    size_t end = text_.find('\n', textAt_);
    if (end == std::string::npos) end = text_.size();
    line.assign(text_, textAt_, end - textAt_);
    // Stepping past the break means a text that ends in one yields no extra empty line. Without a
    // last break textAt_ lands one past the size, which the test above also takes as the end.
    textAt_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNumber_;
    return true;
  }
  if (file_ == nullptr) return false;
  // A line at a time, not a character: a long match's file is tens of MB.
  const ssize_t length = getline(&lineBuffer_, &lineCapacity_, file_);
  if (length <= 0) return false;
  line.assign(lineBuffer_, static_cast<size_t>(length));
  if (line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lineNumber_;
  return true;
}

// What follows the number is ignored, so 12abc gives 12. A number too big for long long arrives as
// the nearest limit. Without digits, value is left alone.
bool FileRecord::ParseLeadingInt(const std::string& line, long long& value) {
  const char* start = line.c_str();
  char* end = nullptr;
  errno = 0;
  long long parsed = std::strtoll(start, &end, 10);
  if (end == start) return false;
  value = parsed;
  return true;
}

// False means no line was left; a line without a number gives true with found false, so the
// callers keep their old value. Only the first such line is noted.
bool FileRecord::ReadNumberLine(long long& value, bool& found) {
  std::string line;
  if (!ReadLine(line)) return false;
  found = ParseLeadingInt(line, value);
  if (!found && lineWithoutNumber_ == 0) lineWithoutNumber_ = lineNumber_;
  return true;
}

bool FileRecord::ReadInt(int& value) {
  long long parsed = 0;
  bool found = false;
  if (!ReadNumberLine(parsed, found)) return false;
  if (found) {
    // Clamped rather than cut off: 3000000000 is read as 2147483647.
    if (parsed > INT_MAX) parsed = INT_MAX;
    if (parsed < INT_MIN) parsed = INT_MIN;
    value = static_cast<int>(parsed);
  }
  return true;
}

bool FileRecord::ReadInt(unsigned& value) {
  long long parsed = 0;
  bool found = false;
  if (!ReadNumberLine(parsed, found)) return false;
  if (found) {
    if (parsed > static_cast<long long>(UINT_MAX)) parsed = UINT_MAX;
    if (parsed < 0) parsed = 0;
    value = static_cast<unsigned>(parsed);
  }
  return true;
}

bool FileRecord::ReadInt(long long& value) {
  long long parsed = 0;
  bool found = false;
  if (!ReadNumberLine(parsed, found)) return false;
  if (found) value = parsed;
  return true;
}

bool FileRecord::ReadBool(bool& value) {
  std::string line;
  if (!ReadLine(line)) return false;
  size_t start = line.find_first_not_of(' ');
  // Anything that does not start with true, an empty line included, sets false, whereas ReadInt
  // keeps the old value.
  value = start != std::string::npos && StartsWithNoCase(line.substr(start), "true");
  return true;
}

bool FileRecord::ReadText(std::string& text) {
  std::string line;
  if (!ReadLine(line)) {
    // At the end of the input the text is emptied, while the number readers leave theirs as it
    // was.
    text.clear();
    return false;
  }
  if (IsQuoted(line)) {
    text = UnescapeCopy(std::string_view(line).substr(1, line.size() - 2));
  } else {
    text = std::move(line);
  }
  return true;
}

}  // namespace tourney
