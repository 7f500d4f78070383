#pragma once

#include "running/ResultCollector.h"

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

// Taking spooled games back, replaying games without a result, respooling
// and pulling in results that are already on disk. The caller holds the
// tourney's mutex.
namespace SpoolMaintenance {

// Collects every SPOOLED game whose PGN file is there, then updates the
// tourney's completion state. The game the Runner is playing is left to the
// Runner, which collects it when the board reports the end of the game (its
// file may still be being written).
bool GetAllResults(tourney::Tourney& tourney, const RunningContext& context);
// GetAllResults; returns how many games it collected.
int CollectAll(tourney::Tourney& tourney, const RunningContext& context,
               const ResultCollector::Options& options = ResultCollector::Options());
// Every SPOOLED game goes back to NOTHING_DONE (after GetAllResults).
bool UnSpool(tourney::Tourney& tourney, const RunningContext& context);
// READY games with an UNKNOWN or UNFINISHED result are spooled again; true
// when at least one was.
bool Replay(tourney::Tourney& tourney, const RunningContext& context);
// Every SPOOLED game is spooled again (after GetAllResults): new command
// line, new place at the end of the queue.
bool ReSpool(tourney::Tourney& tourney, const RunningContext& context);

}  // namespace SpoolMaintenance

}  // namespace running
