/*
 * Keeps one set of callbacks through which the script code reaches the rest of the program. The
 * setters replace a callback, and the other methods forward to it at the time of the call. Each
 * forwarder tests its callback first, because calling an empty std::function throws; without one
 * it falls back to false, no action or a default.
 */
#include "script/ScriptHooks.h"

#include "platform/Files.h"
#include "platform/Output.h"

using namespace platform;

namespace script {

namespace {

struct Hooks {
  ScriptHooks::Executor executor;
  ScriptHooks::LineExpander expander;
  ScriptHooks::BuiltinCaller builtins;
  ScriptHooks::PlacesSource places;
  ScriptHooks::EventSink events;
  ScriptHooks::OutputSource output;
};

// A function-local static is built on first use, so a setter may run before this file's own
// globals would have been initialised.
Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void ScriptHooks::SetExecutor(Executor executor) { TheHooks().executor = std::move(executor); }
void ScriptHooks::SetLineExpander(LineExpander expander) { TheHooks().expander = std::move(expander); }
void ScriptHooks::SetBuiltinCaller(BuiltinCaller caller) { TheHooks().builtins = std::move(caller); }
void ScriptHooks::SetPlacesSource(PlacesSource source) { TheHooks().places = std::move(source); }
void ScriptHooks::SetEventSink(EventSink sink) { TheHooks().events = std::move(sink); }
void ScriptHooks::SetOutputSource(OutputSource source) { TheHooks().output = std::move(source); }

bool ScriptHooks::Execute(const Statement& statement) {
  return TheHooks().executor ? TheHooks().executor(statement) : false;
}

void ScriptHooks::ExpandLine(std::string& line) {
  if (TheHooks().expander) TheHooks().expander(line);
}

bool ScriptHooks::CallOtherBuiltin(Variable& result, const std::string& word, const std::vector<std::string>& args) {
  return TheHooks().builtins && TheHooks().builtins(result, word, args);
}

ScriptPlaces ScriptHooks::Places() {
  // The source is asked on every call, so changed settings take effect at the next file search.
  if (TheHooks().places) return TheHooks().places();
  ScriptPlaces places;
  places.programDir = Files::ProgramDirectory();
  return places;
}

void ScriptHooks::RaiseEvent(const std::string& eventName, bool wake) {
  if (TheHooks().events) TheHooks().events(eventName, wake);
}

Output& ScriptHooks::ScriptOutput() {
  if (TheHooks().output) return TheHooks().output();
  // Static because a reference is returned: the fallback must outlive the call.
  static Output console;
  return console;
}

}  // namespace script
