#include "app/RegisterCommands.h"

#include "console/CommandTable.h"
#include "console/CoreCommands.h"

void RegisterCommands(CommandTable& table) {
  RegisterCoreCommands(table);
}

void WireHooks() {
}
