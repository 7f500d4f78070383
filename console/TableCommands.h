#pragma once

#include <functional>

class CommandTable;
class ResultTable;

// The result table the commands write, looked up at each call (the program's
// composition owns it).
using ResultTableGetter = std::function<ResultTable*()>;

// The Table and TextTable commands.
void RegisterTableCommands(CommandTable& table, const ResultTableGetter& resultTable);
