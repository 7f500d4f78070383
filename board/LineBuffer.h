#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace board {

// Collects bytes read from an engine and hands them out as whole lines,
// without the line end (a carriage return before it is dropped too). What
// is kept of one line is bounded: the part past the limit is dropped and
// counted, so an engine that never ends its line cannot grow the board.
class LineBuffer {
 public:
  static constexpr size_t kMaxLine = 64 * 1024;

  explicit LineBuffer(size_t maxLine = kMaxLine) : maxLine_(maxLine) {}
  void Append(const char* data, size_t size);
  std::optional<std::string> NextLine();
  // What is left after the engine's output ended without a final newline.
  std::optional<std::string> Rest();
  // How many bytes were dropped from the line last handed out.
  size_t DroppedFromLast() const { return droppedFromLast_; }

 private:
  struct Line {
    std::string text;
    size_t dropped = 0;
  };
  void Keep(const char* data, size_t size);

  size_t maxLine_;
  std::deque<Line> complete_;
  Line partial_;
  size_t droppedFromLast_ = 0;
};

}  // namespace board
