#pragma once

#include <functional>
#include <string>

class Statement;
class Tourney;

// What the script language needs from the rest of the program, set once at
// start-up: the statement dispatcher (for user function bodies), the
// expansion of built-in % variables, and the current tourney.
class ScriptHooks {
public:
  using Executor = std::function<bool(const Statement&)>;
  using LineExpander = std::function<void(std::string&)>;
  using TourneySource = std::function<Tourney*()>;

  static void SetExecutor(Executor executor);
  static void SetLineExpander(LineExpander expander);
  static void SetTourneySource(TourneySource source);

  // Runs one statement of a function body; false when there is no dispatcher.
  static bool Execute(const Statement& statement);
  // Expands the built-in variables of a line (unchanged without an expander).
  static void ExpandLine(std::string& line);
  // The current tourney, null when there is none.
  static Tourney* CurrentTourney();
  // The tourney's FilesPath, read under the tourney's lock; empty without a tourney.
  static std::string TourneyFilesPath();
};
