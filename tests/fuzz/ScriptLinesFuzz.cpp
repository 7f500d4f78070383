// Lines of a script: alias expansion, then the block structure of While and
// If (a misplaced block word is a ParseError), and If blocks run with
// expressions as their statements. While blocks are only found, not run:
// a script may loop for ever on purpose.
#include "FuzzInput.h"
#include "console/Aliases.h"
#include "platform/Output.h"
#include "script/ControlBlocks.h"
#include "script/Evaluator.h"
#include "script/ParseError.h"
#include "script/SymbolTable.h"
#include "settings/Settings.h"

using namespace platform;
using namespace script;
using namespace settings;
using namespace console;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Settings settings;
  Settings::Install(&settings);
  settings.AddAlias("sg", "ShowGames -all", Output::Instance());
  settings.AddAlias("loop", "loop2 x", Output::Instance());
  settings.AddAlias("loop2", "loop y", Output::Instance());
  SymbolTable table;
  SymbolTable::SetCurrent(&table);

  std::vector<Statement> list;
  for (std::string line : fuzz::Lines(data, size)) {
    ExpandAliases(line);
    list.emplace_back(line, false);
  }
  ControlBlocks blocks(list, [](const Statement& statement) {
    Statement copy = statement;
    copy.SubstituteVariables(true);
    Variable result;
    size_t position = 0;
    return copy.Count() == 0 || Evaluate(result, copy, position, ExpressionKind::Undecided);
  });
  for (size_t i = 0; i < list.size(); ++i) {
    size_t close = 0, elsePosition = 0;
    try {
      if (blocks.FindIfBlock(i, list.size(), close, elsePosition)) blocks.ExecuteIf(i, close, elsePosition);
      blocks.FindWhileBlock(i, list.size(), close);
    } catch (const ParseError&) {
    }
  }
  SymbolTable::SetCurrent(nullptr);
  Settings::Install(nullptr);
  return 0;
}
