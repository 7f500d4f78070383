#pragma once

#include <functional>

class CommandTable;
class Runner;

// The Runner that plays the games (null when there is none).
using RunnerLookup = std::function<Runner*()>;

// Spool, Run, Stop, Housekeep, UnSpool, Replay, ReSpool, GetAllResults,
// simulatespooledgames, View and Progress.
void RegisterRunningCommands(CommandTable& table, RunnerLookup runner);
