/*
 * Installs the callbacks through which the script language reaches the output, the tourney, the
 * interpreter and the console input. Each looks up its target when called, so a script works with
 * the tourney that is current at that moment. Values read for scripts are copied under the lock of
 * their owner, so no lock is held once they are returned.
 */
#include "app/ScriptWiring.h"

#include <mutex>

#include "app/BuiltinVariables.h"
#include "app/TourneyBuiltins.h"
#include "app/TourneyHolder.h"
#include "console/ConsoleInput.h"
#include "console/Interpreter.h"
#include "platform/Output.h"
#include "script/ScriptFiles.h"
#include "script/ScriptHooks.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace script;
using namespace settings;
using namespace tourney;
using namespace console;

namespace app {

namespace {

Tourney* CurrentTourney() { return TourneyHolder::IsInstalled() ? &TourneyHolder::Instance().GetTourney() : nullptr; }

// The path is copied while the mutex is held; before a holder exists it is empty.
std::string CurrentFilesPath() {
  Tourney* tourney = CurrentTourney();
  if (tourney == nullptr) return "";
  std::lock_guard lock(tourney->Mutex());
  return tourney->FilesPath;
}

ScriptPlaces CurrentPlaces() {
  ScriptPlaces places;
  {
    const Settings& settings = Settings::Instance();
    // Released at the end of this block, before CurrentFilesPath locks the tourney. TakeSnapshot
    // locks the tourney first and the settings second, so holding both here in the opposite order
    // could deadlock.
    auto lock = settings.Lock();
    places.extension = settings.Extension;
    places.batchDir = settings.BatchDir;
    places.programDir = settings.ProgramDir;
    places.maxBatchLines = settings.MaxBatchFileLines;
  }
  places.filesPath = CurrentFilesPath();
  return places;
}

void QueueEvent(const std::string& eventName, bool wake) {
  ConsoleInput& input = ConsoleInput::Instance();
  // Queued before the wake-up, so a reader that wakes finds the event waiting.
  input.Enqueue(eventName);
  if (wake) input.Wake();
}

}  // namespace

void WireScriptLanguage() {
  ScriptHooks::SetOutputSource([]() -> Output& { return Output::Instance(); });
  ScriptHooks::SetBuiltinCaller([](Variable& result, const std::string& word, const std::vector<std::string>& args) {
    return CallTourneyBuiltin(result, word, args, CurrentTourney());
  });
  ScriptHooks::SetExecutor([](const Statement& statement) {
    // Running a statement needs an installed holder, unlike the built-in functions, which get
    // nullptr when there is none.
    TourneyHolder& holder = TourneyHolder::Instance();
    return holder.GetInterpreter().Execute(statement, holder.GetTourney(), holder.GetPlayerList());
  });
  ScriptHooks::SetLineExpander([](std::string& line) { ExpandBuiltins(line); });
  ScriptHooks::SetPlacesSource(CurrentPlaces);
  ScriptHooks::SetEventSink(QueueEvent);
  ConsoleInput::Instance().SetScriptExpander(ExpandScriptLine);
}

}  // namespace app
