#pragma once

#include <functional>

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
  // A result was collected: the standings changed. Called with the tourney's
  // mutex held.
  std::function<void(tourney::Tourney&)> standingsChanged;
  // Where the tourney's SPRT stands. Called with the tourney's mutex held.
  std::function<SprtReading(const tourney::Tourney&)> readSprt;

  void StandingsChanged(tourney::Tourney& tourney) const {
    if (standingsChanged) standingsChanged(tourney);
  }
  SprtReading ReadSprt(const tourney::Tourney& tourney) const { return readSprt ? readSprt(tourney) : SprtReading{}; }
};

}  // namespace running
