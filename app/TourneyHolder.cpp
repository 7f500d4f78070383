#include "app/TourneyHolder.h"

#include "app/LiveViewWiring.h"
#include "app/TablesForRunning.h"
#include "console/ConsoleInput.h"
#include "console/Interpreter.h"
#include "platform/Output.h"
#include "running/GameRunningWiring.h"
#include "running/Runner.h"
#include "settings/Settings.h"
#include "tables/ResultTable.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"
#include "view/LiveServer.h"

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace running;
using namespace tables;
using namespace console;

namespace app {

namespace {
TourneyHolder* installedHolder = nullptr;
}

namespace {

std::unique_ptr<Runner> MakeRunner(Tourney& tourney, const RunningContext& context) {
  try {
    // Its threads start at once; its boards are processes, its files the
    // disk's and its time the steady clock.
    RunnerSeams seams;
    seams.boards = &BoardStarter::Processes();
    seams.files = &RunnerFiles::Disk();
    seams.clock = &RunnerClock::Steady();
    return std::make_unique<Runner>(tourney, context, seams);
  } catch (const std::exception&) {
    Output::Instance().Print("Initializing runner failed!\n");
    return nullptr;
  }
}

RunningContext MakeRunningContext(OpeningPlan& openings) {
  RunningContext context{Output::Instance(), Settings::Instance(), openings};
  context.timeScale = RunnerTiming::ScaleFromEnvironment();
  return context;
}

// The table is connected to the games' running before the Runner starts.
std::unique_ptr<ResultTable> MakeTable(Tourney& tourney, RunningContext& context) {
  auto table = std::make_unique<ResultTable>(tourney, context.output, context.settings);
  ConnectTablesToRunning(context, *table);
  return table;
}

}  // namespace

TourneyHolder::TourneyHolder()
    : runningContext_(MakeRunningContext(openingPlan_)),
      tourney_(std::make_unique<Tourney>("Tourney", Output::Instance(), Settings::Instance())),
      table_(MakeTable(*tourney_, runningContext_)),
      liveView_(ConnectLiveView(runningContext_, *tourney_, *table_, [this] { return runner_.get(); })),
      runner_(MakeRunner(*tourney_, runningContext_)),
      players_(std::make_unique<PlayerList>(*tourney_)),
      interpreter_(std::make_unique<Interpreter>()) {
  WireGameRunning(*tourney_, runner_.get(), runningContext_);
  ConsoleInput::Install(&interpreter_->Input());
}

TourneyHolder::~TourneyHolder() {
  liveView_.reset();
  StopBackgroundActivity();
  if (tourney_) UnwireGameRunning(*tourney_);
  runner_.reset();
  table_.reset();
  tourney_.reset();
  players_.reset();
  ConsoleInput::Install(nullptr);
  interpreter_.reset();
  if (installedHolder == this) installedHolder = nullptr;
}

TourneyHolder& TourneyHolder::Instance() {
  if (installedHolder) return *installedHolder;
  // Pieces used on their own (in tests) get a holder of their own.
  static TourneyHolder standalone;
  return standalone;
}
bool TourneyHolder::IsInstalled() { return installedHolder != nullptr; }
void TourneyHolder::Install(TourneyHolder* holder) { installedHolder = holder; }

void TourneyHolder::ApplyLiveViewSettings() {
  app::ApplyLiveViewSettings(*liveView_, *tourney_, *table_, runner_.get());
}

void TourneyHolder::StopBackgroundActivity() {
  // The games in play are waited for or ended as Quit was told.
  if (runner_) runner_->Finish(runner_->GetQuitMode());
}

}  // namespace app
