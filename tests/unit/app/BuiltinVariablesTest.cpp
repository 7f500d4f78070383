/*
 * Checks how ExpandBuiltins rewrites a script line in place, putting the values of tourney and
 * settings fields where %Name words stand. One filled tourney and one installed Settings serve a
 * table of lines, and a last call passes no tourney.
 */
#include <gtest/gtest.h>
#include "platform/Output.h"

#include <string>
#include <vector>

#include "app/BuiltinVariables.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace app;

TEST(BuiltinVariables, ExpandsFromTheEnd) {
  Settings settings;
  settings.AutoSave = true;
  settings.SaveDebugFiles = Settings::DebugFiles::NEVER;
  settings.WinboardPath = "C:\\wb\\winboard.exe";
  Settings::Install(&settings);
  Tourney tourney("T", Output::Instance(), Settings::Instance());
  tourney.Rounds = 5;
  tourney.CurrentRound = 2;
  tourney.SubRounds = 3;
  tourney.Hashtables = "64 MB";
  tourney.FilesPath = "C:\\games\\";
  tourney.Type = TourneyType::ROUND_ROBIN;
  tourney.TimeControl = "40/300";
  tourney.Time = 300;

  struct Case {
    const char* line;
    const char* expanded;
  };
  // Names match in any letter case and the longest one wins: %Rounds gives 5, %Round gives 2, and
  // letters left over stay, so %Roundsx becomes 5x. Text values come out quoted with their
  // backslashes doubled, numbers come out bare.
  const std::vector<Case> cases{
      {"printl Rounds: %Rounds", "printl Rounds: 5"},
      {"%rounds %ROUNDS %Round %Roundsx", "5 5 2 5x"},
      {"%SubRounds", "3"},
      {"printl '%Rounds' \"%Rounds\" %Rounds", "printl '%Rounds' \"%Rounds\" 5"},
      {"100%% sure %%Rounds", "100%% sure %%Rounds"},
      {"%%Rounds", "%5"},
      {"%Hashtables", "\"64 MB\"s"},
      {"%Nothing %", "%Nothing %"},
      {"%FilesPath", "\"C:\\\\games\\\\\""},
      {"!%Rounds", "5"},
      {"%Type", "\"ROUND ROBIN\""},
      {"%TimeControl %Time", "\"40/300\" 300"},
      {"%AutoSave %AutoRun %EchoCommands", "\"ON\" \"OFF\" \"ON\"s"},
      {"%SaveDebugFiles %Winboard", "\"NEVER\" \"C:\\\\wb\\\\winboard.exe\""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    ExpandBuiltins(line, &tourney);
    EXPECT_EQ(line, c.expanded) << c.line;
  }
  // Without a tourney only the settings are expanded.
  std::string line = "%Rounds %AutoRun";
  ExpandBuiltins(line, nullptr);
  EXPECT_EQ(line, "%Rounds \"OFF\"");
  // The installed object is a local of this test, so the pointer is withdrawn before that object
  // goes away.
  Settings::Install(nullptr);
}
