/*
 * Changes and lists the program's settings from the console. A Set line must have two arguments
 * and no division by a literal zero; Settings then decides whether it takes the name and value. A
 * value it takes goes to the settings file first, and then the change hook is called. Get changes
 * nothing and picks a listing by the first letters of its argument. The hook and the switch for
 * writing the file are shared by the whole process, and neither has any effect until it is set.
 */
#include "console/SettingsCommands.h"

#include <atomic>

#include "console/CommandTable.h"
#include "platform/Output.h"
#include "script/Statement.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;
using namespace script;
using namespace settings;

namespace console {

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

void ShowEverything(const Settings& settings) {
  Output& output = Output::Instance();
  settings.ShowGeneral(output);
  output.Print("\n");
  settings.ShowTourneyDefaults(output);
  output.Print("\n");
  settings.ShowTableDefaults(output);
  output.Print("\n");
  settings.ShowTourneyVariables();
  output.Print("\n");
  settings.ShowTableVariables();
  output.Print("\n");
  settings.ShowGameSettings(output);
}

// An unquoted '/' in a value divides, and the script language's division by
// zero gives the dividend, which is no value anyone meant.
bool DividesByZero(const Statement& statement) {
  // Tokens 0 and 1 are the command word and the setting's name, so the value starts at 2. In "Set
  // Rounds 6 / 0" the slash is token 3 and the 0 after it is token 4, which refuses the line. Only
  // a number written out is recognized as the divisor.
  for (size_t i = 2; i + 1 < statement.Count(); ++i)
    if (statement.Token(i) == "/" && IsNumber(statement.Token(i + 1)) && TextToDouble(statement.Token(i + 1)) == 0)
      return true;
  return false;
}

void SetFromCall(CommandCall& call) {
  Output& output = Output::Instance();
  if (call.args.size() != 2) {
    output.Print("%s takes 2 arguments instead of given %d.\n", call.word.c_str(), static_cast<int>(call.args.size()));
    output.Print(
        "Set takes a name and a value; a value that begins with '-' is written in quotes, as in\n"
        "set WhiteOptions \"-hash 32\".\n");
    return;
  }
  // The tokens are checked because the evaluated argument no longer shows the division: 6 / 0
  // would arrive here as a plain 6.
  if (DividesByZero(call.statement)) {
    output.Print("Parameter %s not set: its value divides by zero.\n", call.args[0].c_str());
    return;
  }
  SetCommand(call.args[0], call.args[1]);
}

}  // namespace

// The static inside the function is built on first use, so a hook can be set from any place,
// whatever the order of initialization.
std::function<void()>& SettingChangedHook() {
  static std::function<void()> hook;
  return hook;
}

// There is one hook: a second call replaces the first, and an empty function turns it off.
void OnSettingChanged(std::function<void()> hook) { SettingChangedHook() = std::move(hook); }

void SetCommand(const std::string& name, const std::string& value) {
  const AssignResult result = Settings::Instance().Assign(name, value);
  if (!result.refusal.empty())
    Output::Instance().Print("%s\n", result.refusal.c_str());
  else if (result.known)
    Output::Instance().Print("Parameter %s set.\n", name.c_str());
  else
    Output::Instance().Print("I just don't know what you mean by '%s'.\n", name.c_str());
  // An empty std::function throws when called, hence the test before the hook runs.
  if (result.Taken()) {
    WriteSettingsWhenChanged();
    if (SettingChangedHook()) SettingChangedHook()();
  }
}

namespace {
std::atomic<bool> keepFileCurrent{false};
}  // namespace

void KeepSettingsFileCurrent(bool on) { keepFileCurrent.store(on); }

void WriteSettingsWhenChanged() {
  if (!keepFileCurrent.load()) return;
  const Settings& settings = Settings::Instance();
  std::string reason;
  // A failed write is only reported; the value just set stays in force in memory.
  if (!settings.WriteWhenChanged(reason))
    Output::Instance().Print("Can't write the settings file '%s': %s.\n", settings.FilePath().c_str(), reason.c_str());
}

void GetCommand(const std::string& choice) {
  const Settings& settings = Settings::Instance();
  Output& output = Output::Instance();
  // Two letters are needed where choices share the first: "t" alone fits neither "to" nor "ta" and
  // ends in the list of choices, as an empty argument does.
  if (StartsWithNoCase(choice, "a"))
    ShowEverything(settings);
  else if (StartsWithNoCase(choice, "to"))
    settings.ShowTourneyVariables();
  else if (StartsWithNoCase(choice, "ge"))
    settings.ShowGeneral(output);
  else if (StartsWithNoCase(choice, "re") || StartsWithNoCase(choice, "ta"))
    settings.ShowTableVariables();
  else if (StartsWithNoCase(choice, "dt"))
    settings.ShowTourneyDefaults(output);
  else if (StartsWithNoCase(choice, "dr"))
    settings.ShowTableDefaults(output);
  else if (StartsWithNoCase(choice, "ga"))
    settings.ShowGameSettings(output);
  else
    PrintGetChoices(choice);
}

void RegisterSettingsCommands(CommandTable& table) {
  table.Register("Set", SetFromCall);
  // The handler reads the first argument without counting, so one must be present when it runs.
  table.Register("Get", [](CommandCall& call) { GetCommand(call.args[0]); });
}

}  // namespace console
