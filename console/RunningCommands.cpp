#include "console/RunningCommands.h"

#include <mutex>

#include "console/CommandTable.h"
#include "console/Interpreter.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "running/GameSimulator.h"
#include "running/Housekeeper.h"
#include "running/Runner.h"
#include "running/RunnerProgress.h"
#include "running/RunningContext.h"
#include "running/ScheduleTime.h"
#include "running/SpoolMaintenance.h"
#include "running/Spooler.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"
#include "tourney/Game.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace running;

namespace console {

namespace {

bool AsksToClear(const std::vector<std::string>& args) {
  return !args.empty() && !args[0].empty() && (args[0][0] == 'c' || args[0][0] == 'C');
}

// Run and Stop: no argument switches at once, "c..." clears the time, one or
// two arguments set it.
void SwitchCommand(CommandCall& call, Runner* runner, bool on) {
  if (runner == nullptr) return;
  const auto& args = call.args;
  if (args.empty()) {
    on ? runner->SwitchOn() : runner->SwitchOff();
    return;
  }
  Schedule& schedule = runner->GetSchedule();
  if (AsksToClear(args)) {
    if (on) {
      schedule.SetStartTime(0);
      Output::Instance().Print("Runner start time cleared.\n");
    } else {
      schedule.SetStopTime(0);
      Output::Instance().Print("Runner stop time cleared.\n");
    }
    return;
  }
  if (args.size() > 2) {
    Output::Instance().Print("Too many arguments, max 2 expexted.\n");
    return;
  }
  std::time_t when = 0;
  if (!ScheduleTime::FromArguments(args, Clock::Now(), when, Output::Instance())) return;
  on ? schedule.SetStartTime(when) : schedule.SetStopTime(when);
}

// Quit: with games in play, "Quit wait" finishes and collects them before
// the program ends; plain Quit (or "Quit stop") ends their boards and cancels
// their cluster steps (the games stay spooled and are played again later).
void QuitCommand(CommandCall& call, Runner* runner) {
  const std::string word = call.statement.Tokens().size() > 1 ? call.statement.Token(1) : "";
  const size_t playing = runner == nullptr ? 0 : runner->GamesInPlayCount();
  if (playing > 0) {
    // The console reads no more after a Quit line, so nothing is asked.
    const bool wait = !word.empty() && (word[0] == 'w' || word[0] == 'W');
    const Runner::QuitMode mode = wait ? Runner::QuitMode::Wait : Runner::QuitMode::End;
    const char* games = playing == 1 ? "game is" : "games are";
    if (mode == Runner::QuitMode::Wait)
      Output::Instance().Print("%zu %s being played; quitting once finished and collected.\n", playing, games);
    else
      Output::Instance().Print(
          "%zu %s being played; their boards are ended and the games stay spooled (Quit wait\nwaits for them).\n",
          playing, games);
    runner->SetQuitMode(mode);
  }
  if (Settings::Instance().AutoSave) call.tourney.Save();
  Interpreter::KeepRunning = false;
}

void View(CommandCall& call) {
  std::string pgnFile;
  {
    std::lock_guard<std::recursive_mutex> lock(call.tourney.Mutex());
    pgnFile = call.tourney.PgnFile;
    // The file lies in the files directory; the name as set where it leads there from here.
    const std::string path = tourney::TourneyPgnPath(pgnFile, call.tourney.FilesPath);
    if (Files::AbsolutePath(pgnFile) != path) pgnFile = path;
  }
  // The viewer runs until it is closed; the tourney is not held meanwhile.
  // No shell: the PGN file name reaches the board as one argument, whatever
  // it holds.
  std::vector<std::string> arguments{Settings::Instance().WinboardPath, "/ncp", "/td", "0"};
  if (!pgnFile.empty()) arguments.push_back(pgnFile);
  Output::Instance().RunProgram(arguments);
}

}  // namespace

void RegisterRunningCommands(CommandTable& table, RunnerLookup runner, RunningContextLookup context) {
  table.Register("Spool", [context](CommandCall& call) { Spooler::SpoolCommand(call.tourney, call.args, context()); });
  table.Register("Run", [runner](CommandCall& call) { SwitchCommand(call, runner(), true); });
  table.Register("Stop", [runner](CommandCall& call) { SwitchCommand(call, runner(), false); });
  table.Register("Housekeep", [context](CommandCall& call) { Housekeeper::Housekeep(call.tourney, context()); });
  table.Register("UnSpool", [context](CommandCall& call) { SpoolMaintenance::UnSpool(call.tourney, context()); });
  table.Register("Replay", [context](CommandCall& call) { SpoolMaintenance::Replay(call.tourney, context()); });
  table.Register("ReSpool", [context](CommandCall& call) { SpoolMaintenance::ReSpool(call.tourney, context()); });
  table.Register("GetAllResults",
                 [context](CommandCall& call) { SpoolMaintenance::GetAllResults(call.tourney, context()); });
  table.Register("simulatespooledgames",
                 [context](CommandCall& call) { GameSimulator::SimulateSpooledGames(call.tourney, context()); });
  table.Register("View", View);
  table.Register("Quit", [runner](CommandCall& call) { QuitCommand(call, runner()); });
  table.Register("Progress",
                 [runner, context](CommandCall& call) { RunnerProgress::Show(call.tourney, runner(), context()); });
}

}  // namespace console
