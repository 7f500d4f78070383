#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "running/CollectedFiles.h"

#include "running/RunnerTiming.h"
#include "running/SprtReading.h"

namespace platform {
class Output;
}  // namespace platform

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

class OpeningPlan;

// What the games' running needs from the program around it: where it prints,
// the settings it reads (under their lock on the Runner's threads) and what
// the program does when a result comes in. The program owns it and fills in
// the hooks; an empty hook does nothing.
struct RunningContext {
  RunningContext(platform::Output& out, settings::Settings& set, OpeningPlan& plan)
      : output(out), settings(set), openings(plan) {}

  platform::Output& output;
  settings::Settings& settings;
  // Which opening each spooled game plays; it remembers the opening file.
  OpeningPlan& openings;
  // Shortens the Runner's and the Schedule's waits (RunnerTiming); 1: as given.
  double timeScale = 1.0;
  // A result was collected: the standings changed. Called with the tourney's
  // mutex held.
  std::function<void(tourney::Tourney&)> standingsChanged;
  // Where the tourney's SPRT stands. Called with the tourney's mutex held.
  std::function<SprtReading(const tourney::Tourney&)> readSprt;
  // Game files waiting for the next save to be deleted (AutoSave); the
  // context's own, shared by its copies.
  std::shared_ptr<CollectedFiles> collectedFiles = std::make_shared<CollectedFiles>();

  void StandingsChanged(tourney::Tourney& tourney) const {
    if (standingsChanged) standingsChanged(tourney);
  }
  // A wait in milliseconds after the time scale.
  int64_t Scaled(int64_t milliseconds) const { return RunnerTiming::Scaled(milliseconds, timeScale); }
  SprtReading ReadSprt(const tourney::Tourney& tourney) const { return readSprt ? readSprt(tourney) : SprtReading{}; }
};

}  // namespace running
