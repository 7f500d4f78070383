#pragma once

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

namespace Housekeeper {

// The chores between games: keeps the main log small, saves the tourney with
// AutoSave and closes a finished swiss round. The caller holds the tourney's
// mutex.
void Housekeep(tourney::Tourney& tourney, const RunningContext& context);

}  // namespace Housekeeper

}  // namespace running
