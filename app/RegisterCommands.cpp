#include "app/RegisterCommands.h"

#include "console/CommandTable.h"
#include "console/CoreCommands.h"
#include "tables/TableCommands.h"

void RegisterCommands(CommandTable& table) {
  RegisterCoreCommands(table);
  RegisterTableCommands(table);
}

void WireHooks() {
}
