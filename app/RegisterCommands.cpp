#include "app/RegisterCommands.h"

#include "console/CommandTable.h"
#include "console/AliasCommands.h"
#include "console/CoreCommands.h"
#include "settings/SettingsCommands.h"
#include "running/RunningCommands.h"
#include "tables/TableCommands.h"
#include "tourney/SwissCommands.h"
#include "tourney/TourneyCommands.h"

void RegisterCommands(CommandTable& table) {
  RegisterCoreCommands(table);
  RegisterTableCommands(table);
  RegisterSettingsCommands(table);
  RegisterAliasCommands(table);
  RegisterTourneyCommands(table);
  RegisterSwissCommands(table);
  RegisterRunningCommands(table);
}

void WireHooks() {
}
