#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {
class Game;
class Player;
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

// Spooling: a game gets its PGN file name and its board command line, becomes
// SPOOLED and goes to the end of the Runner's queue. The caller holds the
// tourney's mutex (the Spool command runs under it; the Runner takes it).
namespace Spooler {

// Spools the game with that number (0: the next NOTHING_DONE game of the
// lowest round). True when a game was spooled.
bool SpoolGame(tourney::Tourney& tourney, int32_t number, const RunningContext& context);
// Spools every game of a round that is not READY (0: the lowest round that
// still has a NOTHING_DONE game). True when a game was spooled.
bool SpoolRound(tourney::Tourney& tourney, int32_t round, const RunningContext& context);
bool SpoolAll(tourney::Tourney& tourney, const RunningContext& context);
bool SpoolPlayer(tourney::Tourney& tourney, int32_t playerNumber, const RunningContext& context);

// The game's PGN path: FilesPath + "g" + number + ".PGN".
std::string PgnPathFor(const tourney::Tourney& tourney, int32_t gameNumber);
// The complete board command line of a game whose PGN file is pgnPath.
// A missing player (nullptr) contributes empty fields. `gameOptions` (the
// game's opening, adjudication and search limits, each ending in a blank)
// come before the tourney's and the players' own options.
std::string ComposeCommandLine(const tourney::Tourney& tourney, const std::string& winboardPath,
                               const std::string& pgnPath, const tourney::Player* white, const tourney::Player* black,
                               const std::string& gameOptions = "");
// The options of the settings that every game gets: fixed time per move,
// search limits, adjudication, the EPD file and the move comments' extras;
// empty when all are off. The caller holds
// the settings' lock.
std::string SettingsOptions(const settings::Settings& s);

// The Spool command with its evaluated arguments.
void SpoolCommand(tourney::Tourney& tourney, const std::vector<std::string>& args, const RunningContext& context);

}  // namespace Spooler

}  // namespace running
