/*
 * Joins the console commands, the settings and the script language to the objects kept in the
 * TourneyHolder. RegisterCommands fills the command table, and WireHooks then installs the
 * callbacks through which one area reaches another. Most callbacks look up the holder when they
 * run instead of keeping a pointer to its contents. The two therefore differ in what they need:
 * the first can run before a holder is installed, the second cannot.
 */
#include "app/RegisterCommands.h"

#include "app/ScriptWiring.h"
#include "app/TourneyHolder.h"
#include "console/AliasCommands.h"
#include "console/Aliases.h"
#include "console/CommandTable.h"
#include "console/ConsoleInput.h"
#include "console/CoreCommands.h"
#include "console/Help.h"
#include "console/Interpreter.h"
#include "console/LineEditor.h"
#include "console/RunningCommands.h"
#include "console/SettingsCommands.h"
#include "console/SwissCommands.h"
#include "console/TableCommands.h"
#include "console/TourneyCommands.h"
#include "running/Runner.h"
#include "running/RunningContext.h"
#include "script/FunctionCall.h"
#include "script/ScriptFiles.h"
#include "settings/SettingField.h"
#include "settings/Settings.h"
#include "tables/ResultTable.h"
#include "tourney/Tourney.h"

using namespace script;
using namespace settings;
using namespace tourney;
using namespace running;
using namespace console;

namespace app {

// The result table, the Runner and the running context are passed as functions because RunProgram
// calls this before it installs the holder. Fetching them here directly would be too early.
void RegisterCommands(CommandTable& table) {
  RegisterCoreCommands(table);
  RegisterTableCommands(table, [] { return &TourneyHolder::Instance().GetResultTable(); });
  RegisterSettingsCommands(table);
  RegisterAliasCommands(table);
  RegisterTourneyCommands(table);
  RegisterSwissCommands(table);
  RegisterRunningCommands(
      table, [] { return TourneyHolder::Instance().GetRunner(); },
      []() -> const RunningContext& { return TourneyHolder::Instance().GetRunningContext(); });
}

namespace {

// Every name Set takes: the settings, then the tourney's variables.
std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const auto* fields : {&GeneralFields(), &TourneyDefaultFields(), &TableDefaultFields()})
    for (const SettingField& field : *fields) names.push_back(field.key);
  for (const auto& name : Tourney::VariableNames()) names.push_back(name);
  return names;
}

}  // namespace

// Needs an installed holder, as the interpreter's input is taken from it straight away. The
// settings and table hooks pass a name and value on to the tourney or the result table and hand
// back what AssignVariable returns.
void WireHooks(Settings& settings) {
  settings.SetTourneyHooks(
      [](const std::string& name, const std::string& value) {
        return TourneyHolder::Instance().GetTourney().AssignVariable(name, value);
      },
      [] { TourneyHolder::Instance().GetTourney().ShowTourneyVariables(); });
  settings.SetTableHooks(
      [](const std::string& name, const std::string& value) {
        return TourneyHolder::Instance().GetResultTable().AssignVariable(name, value);
      },
      [] { TourneyHolder::Instance().GetResultTable().ShowVariables(); });
  SetFunctionHelpHook([](const std::string& topic) {
    std::string path = topic;
    // Help is tried only when the script file was found, so the hook answers false if either step
    // fails.
    return FindScriptFile(path) && ShowFunctionHelp(path);
  });
  ConsoleInput& input = TourneyHolder::Instance().GetInterpreter().Input();
  input.SetAliasExpander(ExpandAliases);
  WireScriptLanguage();
  // Passes the function itself, not a list built here, so the names are gathered by whoever calls
  // it.
  LineEditor::Instance().SetSettingNames(SettingNames);
}

}  // namespace app
