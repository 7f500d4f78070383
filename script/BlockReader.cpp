/*
 * Collects a block's statements one line at a time, while a BlockStack of the open blocks decides
 * when the block is complete and throws ParseError on a block word that does not fit.
 */
#include "script/BlockReader.h"

#include <cctype>

#include "platform/Output.h"
#include "script/ScriptHooks.h"

namespace script {

std::string BlockReader::Keyword(const Statement& statement) {
  std::string word = statement.Token(0);
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

bool BlockReader::Read(std::vector<Statement>& list, BlockKind kind, const LineSource& nextLine, size_t& elsePosition) {
  BlockStack stack;
  stack.Push(kind);
  elsePosition = 0;
  bool hasElse = false;
  bool complete = false;
  std::string line;
  while (!complete && nextLine(line, kind)) {
    Statement statement(line, false);
    std::string word = Keyword(statement);
    if (word == "stack") {
      ScriptHooks::ScriptOutput().Print("Block stack:\n    %s\n", stack.Describe().c_str());
      continue;
    }
    list.push_back(statement);
    if (word == "if") {
      stack.Push(BlockKind::If);
    } else if (word == "else") {
      // Size 1 means only the block being read is open; an else of a nested If sees size 2 or more
      // and leaves elsePosition alone.
      bool outermostIf = kind == BlockKind::If && stack.Size() == 1;
      stack.Else();
      if (outermostIf) {
        elsePosition = list.size() - 1;
        hasElse = true;
      }
    } else if (word == "while") {
      stack.Push(BlockKind::While);
    } else if (word == "endif") {
      stack.EndIf();
      complete = kind == BlockKind::If && stack.Empty();
    } else if (word == "endwhile") {
      stack.EndWhile();
      complete = kind == BlockKind::While && stack.Empty();
    } else if (word == "endall") {
      // endall ends the read however many blocks are still open, so the stack need not be empty.
      complete = true;
    }
  }
  if (!hasElse) elsePosition = list.size();
  return complete;
}

}  // namespace script
