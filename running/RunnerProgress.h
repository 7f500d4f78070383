#pragma once

#include <cstdint>
#include <string>

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;
class Runner;

// The Progress command: the Runner's switch and scheduled times, the games
// being played (players, time since the start, plies from the board's debug
// file), how many games are READY, SPOOLED and NOTHING DONE, and the time
// left as the games played so far suggest.
namespace RunnerProgress {

void Show(tourney::Tourney& tourney, Runner* runner, const RunningContext& context);

// Plies played so far as the board's debug file records them: the moves
// the engines sent ("move e2e4" in CECP, "bestmove e2e4" in UCI).
int CountPlies(const std::string& debugFile);

// "1:02:03" or "2:03".
std::string Duration(int64_t seconds);

}  // namespace RunnerProgress

}  // namespace running
