/*
 * Connects two console commands to the settings singleton. RegisterSettingsCommands puts the
 * handlers into the command table. Set hands a name and a value to Settings::SetAnywhere and
 * reports the outcome, while Get chooses a listing by the first letters of its argument. Neither
 * keeps any state here.
 */
#include "settings/SettingsCommands.h"

#include "console/CommandTable.h"
#include "console/Output.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"

namespace {

void PrintGetChoices(const std::string& choice) {
  Output& output = Output::Instance();
  output.Print("I just don't know what you mean by '%s'.\n", choice.c_str());
  output.Print("Possible choises are:\n");
  output.Print("    all       Shows all variables (won't fit in one screen)\n");
  output.Print("    general   Shows general variables\n");
  output.Print("    tourney   Shows Tourney-related variables\n");
  output.Print("    res / tab Shows Result table related variables\n");
  output.Print("    dt        Shows default settings for tourney variables\n");
  output.Print("    dr        Shows default settings for result table variables\n");
  output.Print("    games     Shows openings, adjudication and search limits of games\n");
}

// Runs the same six listings that the other choices of GetCommand show one at a time, so a listing
// added there belongs here too.
void ShowEverything(const Settings& settings) {
  Output& output = Output::Instance();
  settings.ShowGeneral();
  output.Print("\n");
  settings.ShowTourneyDefaults();
  output.Print("\n");
  settings.ShowTableDefaults();
  output.Print("\n");
  Settings::ShowTourneyVariables();
  output.Print("\n");
  Settings::ShowTableVariables();
  output.Print("\n");
  settings.ShowGameSettings();
}

}  // namespace

void SetCommand(const std::string& name, const std::string& value) {
  // A false return from SetAnywhere is reported as a name that was not understood.
  if (Settings::Instance().SetAnywhere(name, value))
    Output::Instance().Print("Parameter %s set.\n", name.c_str());
  else
    Output::Instance().Print("I just don't know what you mean by '%s'.\n", name.c_str());
}

void GetCommand(const std::string& choice) {
  const Settings& settings = Settings::Instance();
  // Only the beginning is compared, so "tourney" and "to" choose the same listing. Choices that
  // share a first letter need two: "to" and "ta", "ge" and "ga", "dt" and "dr". A lone "t"
  // therefore ends in the help text. No prefix begins another, so the order of the tests does not
  // matter.
  if (StartsWithNoCase(choice, "a"))
    ShowEverything(settings);
  else if (StartsWithNoCase(choice, "to"))
    Settings::ShowTourneyVariables();
  else if (StartsWithNoCase(choice, "ge"))
    settings.ShowGeneral();
  else if (StartsWithNoCase(choice, "re") || StartsWithNoCase(choice, "ta"))
    Settings::ShowTableVariables();
  else if (StartsWithNoCase(choice, "dt"))
    settings.ShowTourneyDefaults();
  else if (StartsWithNoCase(choice, "dr"))
    settings.ShowTableDefaults();
  else if (StartsWithNoCase(choice, "ga"))
    settings.ShowGameSettings();
  else
    PrintGetChoices(choice);
}

void RegisterSettingsCommands(CommandTable& table) {
  table.Register("Set", [](CommandCall& call) { SetCommand(call.args[0], call.args[1]); });
  table.Register("Get", [](CommandCall& call) { GetCommand(call.args[0]); });
}
