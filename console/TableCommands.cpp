#include "console/TableCommands.h"

#include "console/CommandTable.h"
#include "platform/Output.h"
#include "tables/ResultTable.h"
#include "tourney/Game.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace tourney;
using namespace tables;

namespace console {

namespace {

// Table (html) and TextTable: option words change the table for good, the
// last other word names the file.
void WriteTableCommand(CommandCall& call, bool html, ResultTable* table) {
  Tourney& tourney = call.tourney;
  if (tourney.Players.empty()) {
    Output::Instance().Print("No players in the tourney.\n");
    return;
  }
  if (!table) return;
  std::string fileName;
  for (const std::string& argument : call.args) {
    if (!argument.empty() && argument[0] == '-') {
      table->ApplyOptionArgument(argument, html);
    } else if (!argument.empty()) {
      fileName = argument;
    }
  }
  table->HTML = html;
  if (fileName.empty() && !html) fileName = "stdout";
  // Written silently, a table file looks like a command that did nothing.
  if (table->WriteTable(fileName) && fileName != "stdout")
    Output::Instance().Print("Table written to '%s'.\n",
                             (fileName.empty() ? InFilesPath(tourney.FilesPath, "table.htm") : fileName).c_str());
}

}  // namespace

void RegisterTableCommands(CommandTable& table, const ResultTableGetter& resultTable) {
  table.Register("Table", [resultTable](CommandCall& call) { WriteTableCommand(call, true, resultTable()); });
  table.Register("TextTable", [resultTable](CommandCall& call) { WriteTableCommand(call, false, resultTable()); });
}

}  // namespace console
