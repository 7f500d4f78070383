#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "console/ConsoleInput.h"
#include "script/Statement.h"

namespace tourney {
class Tourney;
class PlayerList;
}  // namespace tourney

namespace console {

// The program's main loop: takes lines from the console input, reads While
// and If blocks whole, and executes statements.
class Interpreter {
 public:
  // Longest top-level line the loop works on.
  static constexpr size_t kMaxLoopLine = 259;

  Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  ConsoleInput& Input() { return input_; }

  void RunLoop(tourney::Tourney& tourney, tourney::PlayerList& players, const std::string& scriptFile);
  // Carries out one statement (not the head of a block); false only when an
  // evaluation inside it failed.
  bool Execute(const script::Statement& statement, tourney::Tourney& tourney, tourney::PlayerList& players);
  // Runs a block read into `list` (its head first).
  bool ExecuteBlock(const std::vector<script::Statement>& list, size_t elsePosition, tourney::Tourney& tourney,
                    tourney::PlayerList& players);

  // Cleared by Quit; the loop ends before it reads the next line.
  static std::atomic<bool> KeepRunning;

  // The text after the command word, as typed.
  static std::string RestOfLine(const std::string& text);
  // Evaluates the tokens from the second on as a sequence of expressions.
  static std::vector<std::string> EvaluateArguments(const script::Statement& statement);

 private:
  void RunOnePass(tourney::Tourney& tourney, tourney::PlayerList& players);
  bool ReadBlock(std::vector<script::Statement>& list, size_t& elsePosition);
  bool ExecuteAssignment(const script::Statement& statement, bool quiet);
  bool RunCommand(const struct CommandRow& row, const script::Statement& statement, bool quiet,
                  tourney::Tourney& tourney, tourney::PlayerList& players);
  bool EvaluateOrRunShell(const script::Statement& statement, bool quiet);

  ConsoleInput input_;
};

}  // namespace console
