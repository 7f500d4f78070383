#pragma once
#include <optional>
#include <string>

namespace board {

// Collects bytes read from an engine and hands them out as whole lines,
// without the line end (a carriage return before it is dropped too).
class LineBuffer {
 public:
  void Append(const char* data, size_t size) { pending_.append(data, size); }
  std::optional<std::string> NextLine();
  // What is left after the engine's output ended without a final newline.
  std::optional<std::string> Rest();

 private:
  std::string pending_;
  size_t start_ = 0;
};

}  // namespace board
