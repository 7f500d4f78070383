#pragma once

#include <functional>

class CommandTable;
class Runner;
struct RunningContext;

// The Runner that plays the games (null when there is none).
using RunnerLookup = std::function<Runner*()>;
// What the games' running prints with and reads its settings from.
using RunningContextLookup = std::function<const RunningContext&()>;

// Spool, Run, Stop, Housekeep, UnSpool, Replay, ReSpool, GetAllResults,
// simulatespooledgames, View and Progress.
void RegisterRunningCommands(CommandTable& table, RunnerLookup runner, RunningContextLookup context);
