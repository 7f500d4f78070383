#pragma once
#include <string>
#include <vector>

#include "board/BoardOptions.h"

namespace board {

// Reads the board's command line. Options start with '/' or '-', take their
// value after '=' or as the next word, and are matched without regard to
// case; a boolean is switched off by an 'x' before its name. Options the
// board does not know are noted and otherwise ignored.
class CommandLine {
 public:
  static BoardOptions Parse(const std::vector<std::string>& args);
  // No arguments at all, or a request for help ("--help", "-h", "/?").
  static bool WantsUsage(const std::vector<std::string>& args);
  static std::string Usage();

 private:
  static bool LooksLikeOption(const std::string& arg);
  static bool SetBoolean(BoardOptions& options, const std::string& name, bool value);
  static bool SetValue(BoardOptions& options, const std::string& name, const std::string& value);
  static bool SetEngineValue(EngineSetup& engine, const std::string& name, const std::string& value,
                             std::vector<std::string>& refused);
};

}  // namespace board
