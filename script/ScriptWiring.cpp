/*
 * Plugs the interpreter, the built-in variables and the script-file search into the hooks and the
 * console input. The callbacks capture nothing and look up the holder when they run, so they
 * follow whatever tourney and player list it returns then.
 */
#include "script/ScriptWiring.h"

#include "app/TourneyHolder.h"
#include "console/ConsoleInput.h"
#include "console/Interpreter.h"
#include "script/BuiltinVariables.h"
#include "script/ScriptFiles.h"
#include "script/ScriptHooks.h"

void WireScriptLanguage() {
  ScriptHooks::SetTourneySource([]() -> Tourney* {
    return TourneyHolder::IsInstalled() ? &TourneyHolder::Instance().GetTourney() : nullptr;
  });
  ScriptHooks::SetExecutor([](const Statement& statement) {
    TourneyHolder& holder = TourneyHolder::Instance();
    return holder.GetInterpreter().Execute(statement, holder.GetTourney(), holder.GetPlayerList());
  });
  ScriptHooks::SetLineExpander([](std::string& line) { ExpandBuiltins(line); });
  ConsoleInput::Instance().SetScriptExpander(ExpandScriptLine);
}
