/*
 * Runs the program from start-up to shutdown. RunProgram installs the Output, the Settings and the
 * TourneyHolder in that order, since each later step uses the earlier ones, and then hands the
 * script argument to the interpreter's loop inside RunGuarded. When the loop ends, background work
 * is stopped and the hooks are cut before the objects they reach are destroyed.
 */
#include "app/Program.h"

#include <memory>

#include "app/Banner.h"
#include "app/RegisterCommands.h"
#include "app/TourneyHolder.h"
#include "console/CommandTable.h"
#include "console/Interpreter.h"
#include "console/SettingsCommands.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace console;

namespace app {

namespace {

constexpr size_t kScriptArgumentLength = 259;

}  // namespace

std::string ScriptArgument(int argc, char** argv) {
  std::string script;
  // Walks from the last argument to the first, so the leftmost match is the one that remains.
  // Index 0, the program's own name, is left out.
  for (int i = argc - 1; i >= 1; --i) {
    if (argv[i][0] != '/') script = argv[i];
  }
  if (script.size() > kScriptArgumentLength) script.resize(kScriptArgumentLength);
  return script;
}

// A failure is only reported, and through the Output, so one must still be installed.
void WriteSettingsFile(const Settings& settings) {
  std::string reason;
  if (!settings.Write(settings.FilePath(), reason))
    Output::Instance().Print("Can't write the settings file '%s': %s.\n", settings.FilePath().c_str(), reason.c_str());
}

// Catches whatever leaves the loop and returns normally, so RunProgram still goes through its
// shutdown. An exception thrown while saving is caught as well and counts as a failed save.
void RunGuarded(const std::function<void()>& loop, Tourney& tourney) {
  try {
    loop();
  } catch (...) {
    Output& out = Output::Instance();
    out.PrintConsole("An exception has occurred and tourney will be closed.\n");
    out.PrintConsole("Trying to save current tourney to file 'emergency.ini' in current directory.\n");
    bool saved = false;
    try {
      // Where the message says: the current directory, not the one the
      // program started in, which relative tourney file names are taken from.
      saved = tourney.Save(Files::AbsolutePath("emergency.ini"));
    } catch (...) {
      saved = false;
    }
    if (!saved) out.PrintConsole("Saving failed, exiting.\n");
  }
}

int RunProgram(int argc, char** argv) {
  auto output = std::make_unique<Output>();
  Output::Install(output.get());
  output->AddLog("Quorvix.log");

  auto settings = std::make_unique<Settings>();
  Settings::Install(settings.get());
  // When reading reports failure, the settings as they now stand are written out, which leaves a
  // file for the next start.
  if (!settings->Read(*output)) WriteSettingsFile(*settings);
  // From now on a changed setting is written at once, not only at the end.
  KeepSettingsFileCurrent(true);

  RegisterCommands(CommandTable::Instance());
  // Has to be installed before WireHooks, which fetches the interpreter's input from it at once.
  auto holder = std::make_unique<TourneyHolder>();
  TourneyHolder::Install(holder.get());
  WireHooks(*settings);
  OnSettingChanged([] { TourneyHolder::Instance().ApplyLiveViewSettings(); });

  PrintBanner();
  const std::string script = ScriptArgument(argc, argv);
  Tourney& tourney = holder->GetTourney();
  RunGuarded([&] { holder->GetInterpreter().RunLoop(tourney, holder->GetPlayerList(), script); }, tourney);

  // Nothing may print once the Output is gone.
  holder->StopBackgroundActivity();
  // The hook reaches into the holder, so it is cleared before the teardown. The settings get one
  // last write while the Output can still report a failure.
  OnSettingChanged(nullptr);
  KeepSettingsFileCurrent(false);
  WriteSettingsFile(*settings);
  Output::Install(nullptr);
  output.reset();
  Settings::Install(nullptr);
  settings.reset();
  // Goes after the Output and the Settings, so nothing in its destruction may print or read a
  // setting.
  holder.reset();
  return 1;
}

}  // namespace app
