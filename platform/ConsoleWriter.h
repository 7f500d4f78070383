#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// Where Output's console text goes. Without one installed, text is written
// straight to the stream; the console's line editor installs itself while it
// owns the terminal, to keep the line being typed below the output.
class ConsoleWriter {
 public:
  virtual ~ConsoleWriter() = default;
  virtual void WriteAbove(const std::string& text, std::FILE* stream) = 0;
  // `text` and then `prompt`, the prompt of the line to be typed next; with
  // `entered`, the count of lines entered the caller saw (see LineEditor).
  virtual void ShowPrompt(const std::string& text, const std::string& prompt, std::optional<uint64_t> entered) = 0;
};

}  // namespace platform
