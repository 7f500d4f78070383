// The program's expressions, one a line: assignments ("$x = ..."), plain
// expressions and conditions, with the variables earlier lines made.
#include "FuzzInput.h"
#include "script/Evaluator.h"
#include "script/SymbolTable.h"

using namespace script;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SymbolTable table;
  SymbolTable::SetCurrent(&table);
  for (const std::string& line : fuzz::Lines(data, size)) {
    Statement statement(line);
    if (statement.Count() == 0) continue;
    if (statement.Token(0).rfind('$', 0) == 0 && statement.Count() > 1) {
      statement.SubstituteVariables(false);
      Assign(statement, true);
      continue;
    }
    statement.SubstituteVariables(true);
    Variable result;
    size_t position = 0;
    Evaluate(result, statement, position, ExpressionKind::Undecided);
    bool truth = false;
    position = 0;
    EvaluateCondition(truth, statement, position);
  }
  SymbolTable::SetCurrent(nullptr);
  return 0;
}
