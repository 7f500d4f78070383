#pragma once

namespace console {

class CommandTable;

// The swiss commands: Pair, CreateBrackets, ShowBrackets, ExportTrf and ImportTrf.
void RegisterSwissCommands(CommandTable& table);

}  // namespace console
