/*
 * Cleans each text, writes it as a line and drops the rest of a long run of equal lines, whose
 * number is noted before the next different line or on closing; a failed write only sets a flag.
 */
#include "board/DebugLog.h"

namespace board {

// "e": the engines we start must not inherit the file.
DebugLog::DebugLog(const std::string& path)
    : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "we")), failed_(!path.empty() && !file_) {}

DebugLog::~DebugLog() {
  if (!file_) return;
  NoteLeftOut();
  std::fclose(file_);
}

void DebugLog::Line(const std::string& text) {
  if (!file_) return;
  std::string line = Printable(text);
  if (line == last_) {
    if (++repeats_ < kRepeatsWritten) Write(line);
    return;
  }
  NoteLeftOut();
  Write(line);
  last_ = std::move(line);
  repeats_ = 0;
}

void DebugLog::Write(const std::string& line) {
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) failed_ = true;
}

void DebugLog::NoteLeftOut() {
  if (repeats_ < kRepeatsWritten) return;
  // Five equal lines leave repeats_ at 4; three were written, so 4 + 1 - 3 = 2 were left out.
  const uint64_t leftOut = repeats_ + 1 - kRepeatsWritten;
  Write("-referee: the line above came " + std::to_string(leftOut) + " more time" + (leftOut == 1 ? "" : "s") +
        " in a row; left out");
  repeats_ = 0;
}

std::string DebugLog::Printable(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up, as in UTF-8, are not taken for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void DebugLog::Flush() {
  if (file_ && std::fflush(file_) != 0) failed_ = true;
}

}  // namespace board
