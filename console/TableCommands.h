#pragma once

#include <functional>

namespace tables {
class ResultTable;
}  // namespace tables

namespace console {

class CommandTable;

// The result table the commands write, looked up at each call (the program's
// composition owns it).
using ResultTableGetter = std::function<tables::ResultTable*()>;

// The Table and TextTable commands.
void RegisterTableCommands(CommandTable& table, const ResultTableGetter& resultTable);

}  // namespace console
