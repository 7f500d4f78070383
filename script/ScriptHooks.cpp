#include "script/ScriptHooks.h"

#include <mutex>

#include "tourney/Tourney.h"

namespace {

struct Hooks {
  ScriptHooks::Executor executor;
  ScriptHooks::LineExpander expander;
  ScriptHooks::TourneySource tourney;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void ScriptHooks::SetExecutor(Executor executor) { TheHooks().executor = std::move(executor); }
void ScriptHooks::SetLineExpander(LineExpander expander) { TheHooks().expander = std::move(expander); }
void ScriptHooks::SetTourneySource(TourneySource source) { TheHooks().tourney = std::move(source); }

bool ScriptHooks::Execute(const Statement& statement) {
  return TheHooks().executor ? TheHooks().executor(statement) : false;
}

void ScriptHooks::ExpandLine(std::string& line) {
  if (TheHooks().expander) TheHooks().expander(line);
}

Tourney* ScriptHooks::CurrentTourney() { return TheHooks().tourney ? TheHooks().tourney() : nullptr; }

std::string ScriptHooks::TourneyFilesPath() {
  Tourney* tourney = CurrentTourney();
  if (tourney == nullptr) return "";
  std::lock_guard lock(tourney->Mutex());
  return tourney->FilesPath;
}
