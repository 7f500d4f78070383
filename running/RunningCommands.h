#pragma once

class CommandTable;

// Spool, Run, Stop, Housekeep, UnSpool, Replay, ReSpool, GetAllResults,
// simulatespooledgames and View.
void RegisterRunningCommands(CommandTable& table);
