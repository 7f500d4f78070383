#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Reads a file line by line. A line longer than the bound comes in several
// parts (as a fixed-size line buffer would give them); only the first part of a line starts it, so text far into a long
// line (an engine's output, a long comment) can never pass for the start of
// a line. Bytes are taken as they are, so a NUL in a damaged file neither
// cuts a line short nor stops the reading.
class LineReader {
 public:
  // Far beyond any line of a game file or of the board's own debug lines.
  static constexpr size_t kMaxLineLength = 64 * 1024;

  struct Part {
    std::string text;        // with its line break when the line ends here
    bool startsLine = true;  // false for the continuation of a long line
    bool full = false;       // as long as the bound allows
    // The line ends within this part (its line break is there).
    bool EndsLine() const { return !text.empty() && text.back() == '\n'; }
    // Nothing more of this part can come: its line ended or it is full.
    bool IsComplete() const { return EndsLine() || full; }
  };

  // atLineStart: whether the file's current position starts a line;
  // maxLength: the most bytes of a part.
  explicit LineReader(std::FILE* file, bool atLineStart = true, size_t maxLength = kMaxLineLength)
      : file_(file), atLineStart_(atLineStart), maxLength_(maxLength) {}
  // Reads the text instead of a file (it outlives the reader).
  explicit LineReader(const std::string& text, bool atLineStart = true, size_t maxLength = kMaxLineLength)
      : text_(&text), atLineStart_(atLineStart), maxLength_(maxLength) {}

  // The next part; false at the end of the file.
  bool Next(Part& part);
  // Bytes of the text read so far.
  size_t Consumed() const { return at_; }

 private:
  int Get();

  std::FILE* file_ = nullptr;
  const std::string* text_ = nullptr;
  size_t at_ = 0;
  bool atLineStart_;
  size_t maxLength_;
};

}  // namespace platform
