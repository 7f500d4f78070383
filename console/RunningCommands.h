#pragma once

#include <functional>

namespace running {
class Runner;
struct RunningContext;
}  // namespace running

namespace console {

class CommandTable;

// The Runner that plays the games (null when there is none).
using RunnerLookup = std::function<running::Runner*()>;
// What the games' running prints with and reads its settings from.
using RunningContextLookup = std::function<const running::RunningContext&()>;

// Spool, Run, Stop, Housekeep, UnSpool, Replay, ReSpool, GetAllResults,
// simulatespooledgames, View and Progress.
void RegisterRunningCommands(CommandTable& table, RunnerLookup runner, RunningContextLookup context);

}  // namespace console
