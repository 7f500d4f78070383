#pragma once

#include "platform/Files.h"

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

namespace Housekeeper {

// The chores between games: keeps the main log small, saves the tourney with
// AutoSave and closes a finished swiss round. The caller holds the tourney's
// mutex. With UntilShutdown an automatic save leaves the wait for the disk
// to the caller.
void Housekeep(tourney::Tourney& tourney, const RunningContext& context,
               platform::Files::Durability durability = platform::Files::Durability::OnDisk);

}  // namespace Housekeeper

}  // namespace running
