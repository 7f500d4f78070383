#pragma once
#include <memory>

#include "running/OpeningPlan.h"
#include "running/RunningContext.h"

namespace tourney {
class Tourney;
class PlayerList;
}  // namespace tourney

namespace tables {
class ResultTable;
}  // namespace tables

namespace running {
class Runner;
}  // namespace running

namespace console {
class Interpreter;
}  // namespace console

namespace view {
class LiveServer;
}  // namespace view

namespace app {

// Owns the current tourney, its result table, the Runner that plays its
// games, the list of available players and the interpreter. The objects live as long as the
// holder; Reset and Load change the tourney's contents, never the object.
class TourneyHolder {
 public:
  TourneyHolder();
  ~TourneyHolder();
  TourneyHolder(const TourneyHolder&) = delete;
  TourneyHolder& operator=(const TourneyHolder&) = delete;

  static TourneyHolder& Instance();
  static bool IsInstalled();
  static void Install(TourneyHolder* holder);

  tourney::Tourney& GetTourney() { return *tourney_; }
  tables::ResultTable& GetResultTable() { return *table_; }
  // Null only when the Runner could not be made.
  running::Runner* GetRunner() { return runner_.get(); }
  // What the Runner and the running commands print with and read.
  const running::RunningContext& GetRunningContext() const { return runningContext_; }
  tourney::PlayerList& GetPlayerList() { return *players_; }
  console::Interpreter& GetInterpreter() { return *interpreter_; }

  // Starts, moves or stops the live view's server as its settings say.
  void ApplyLiveViewSettings();

  // Stops the Runner and the Schedule, so that nothing prints any more.
  void StopBackgroundActivity();

 private:
  // The openings of every game this program spools.
  running::OpeningPlan openingPlan_;
  // The Runner and the tourney's spooling hooks refer to it: made first.
  running::RunningContext runningContext_;
  std::unique_ptr<tourney::Tourney> tourney_;
  std::unique_ptr<tables::ResultTable> table_;
  // Its server's threads read the table and the Runner: gone before them.
  std::unique_ptr<view::LiveServer> liveView_;
  // Its threads read the tourney: made after it and gone before it.
  std::unique_ptr<running::Runner> runner_;
  std::unique_ptr<tourney::PlayerList> players_;
  std::unique_ptr<console::Interpreter> interpreter_;
};

}  // namespace app
