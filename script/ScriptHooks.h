#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace script {

class Statement;
struct Variable;

// Where script and function files are looked for, and how much of a script
// is read.
struct ScriptPlaces {
  std::string extension = "TCF";  // without the dot
  std::string batchDir;
  std::string filesPath;  // the current tourney's; empty without one
  std::string programDir;
  int maxBatchLines = 2048;
};

// What the script language needs from the rest of the program, set once at
// start-up: the statement dispatcher (for user function bodies), the
// expansion of built-in % variables, the built-in functions of other owners,
// the places of script files, the input that takes events, and the output.
class ScriptHooks {
 public:
  using Executor = std::function<bool(const Statement&)>;
  using LineExpander = std::function<void(std::string&)>;
  // True when it handled the call.
  using BuiltinCaller =
      std::function<bool(Variable& result, const std::string& word, const std::vector<std::string>& args)>;
  using PlacesSource = std::function<ScriptPlaces()>;
  // Takes an event's name as an input line; with wake an idle reader wakes at once.
  using EventSink = std::function<void(const std::string& eventName, bool wake)>;

  static void SetExecutor(Executor executor);
  static void SetLineExpander(LineExpander expander);
  static void SetBuiltinCaller(BuiltinCaller caller);
  static void SetPlacesSource(PlacesSource source);
  static void SetEventSink(EventSink sink);
  // Where script messages go (without a source: a console-only output).
  using OutputSource = std::function<platform::Output&()>;
  static void SetOutputSource(OutputSource source);

  // Runs one statement of a function body; false when there is no dispatcher.
  static bool Execute(const Statement& statement);
  // Expands the built-in variables of a line (unchanged without an expander).
  static void ExpandLine(std::string& line);
  // Offers a call to the other owners' built-in functions; false when none took it.
  static bool CallOtherBuiltin(Variable& result, const std::string& word, const std::vector<std::string>& args);
  // The places as they are now (the defaults without a source).
  static ScriptPlaces Places();
  // Hands an event to the input (dropped without a sink).
  static void RaiseEvent(const std::string& eventName, bool wake);
  // The output of script messages.
  static platform::Output& ScriptOutput();
};

}  // namespace script
