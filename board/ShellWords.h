#pragma once
#include <string>
#include <vector>

namespace board {

// Splits a command text into words the way /bin/sh would: blanks separate
// words, single quotes keep text literally, double quotes keep blanks, a
// backslash escapes the next character.
class ShellWords {
 public:
  static std::vector<std::string> Split(const std::string& text);
  // Joins words back into one line for the debug file, quoting as needed.
  static std::string Join(const std::vector<std::string>& words);
};

}  // namespace board
