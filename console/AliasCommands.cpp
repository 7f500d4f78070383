/*
 * Handles the commands that list, add and remove aliases in the Settings. The handlers reach the
 * command table through the registration at the end, and a change is followed by the call that
 * writes the settings.
 */
#include "console/AliasCommands.h"

#include "console/Aliases.h"
#include "console/CommandTable.h"
#include "console/SettingsCommands.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;
using namespace settings;

namespace console {

namespace {

void AliasCommand(CommandCall& call) {
  // The count is tested first, so args[0] is not read when there is none. A single name lists
  // everything too.
  if (call.args.size() < 2 || EqualNoCase(call.args[0], "-all")) {
    ListAliases();
    return;
  }
  const std::string& name = call.args[0];
  const std::string& value = call.args[1];
  Output& output = Output::Instance();
  if (!Settings::Instance().AddAlias(name, value, output)) return;
  output.Print("Added alias: \n");
  output.Print("    %s = %s\n", name.c_str(), value.c_str());
  WriteSettingsWhenChanged();
}

void UnaliasCommand(CommandCall& call) {
  // Read without a count check: the call must bring an argument.
  const std::string& name = call.args[0];
  Output& output = Output::Instance();
  Settings& settings = Settings::Instance();
  if (EqualNoCase(name, "-all")) {
    output.Print("Removed all aliases.\n");
    settings.Aliases.clear();
    WriteSettingsWhenChanged();
    return;
  }
  if (settings.RemoveAlias(name))
    output.Print("Removed alias '%s'\n", name.c_str());
  else
    output.Print("Can't find alias '%s'\n", name.c_str());
  WriteSettingsWhenChanged();
}

}  // namespace

void RegisterAliasCommands(CommandTable& table) {
  // The names must equal the table's row names, case included, or no row takes the handler.
  table.Register("Alias", AliasCommand);
  table.Register("Unalias", UnaliasCommand);
}

}  // namespace console
