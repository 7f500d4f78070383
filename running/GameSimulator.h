#pragma once

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

namespace GameSimulator {

// Gives every SPOOLED game a random result (white wins 40%, draws 10%, black
// wins 50%) without playing it, then runs housekeeping. The caller holds the
// tourney's mutex.
void SimulateSpooledGames(tourney::Tourney& tourney, const RunningContext& context);

}  // namespace GameSimulator

}  // namespace running
