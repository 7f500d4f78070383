#pragma once
#include <string>

namespace board {

// Finds the file to execute for an engine: a bare name is looked up in the
// engine's own directory first, then on PATH; a name with a slash is taken
// relative to the engine's directory when it exists there.
class ProgramLocator {
 public:
  // The path to execute; the name unchanged when nothing was found (the
  // start then fails and the engine loses).
  static std::string Locate(const std::string& program, const std::string& directory);
  // `path` made absolute against the current directory.
  static std::string Absolute(const std::string& path);

 private:
  static bool IsExecutableFile(const std::string& path);
};

}  // namespace board
