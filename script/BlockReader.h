#pragma once
#include <functional>
#include <string>
#include <vector>

#include "script/BlockStack.h"
#include "script/Statement.h"

namespace script {

// Reads the lines of a While or If block, after its head, until the block is
// complete. The line loop reads from the console input, a user function from
// its file.
class BlockReader {
 public:
  // Gives the next line of the block, already expanded and logged as the
  // block kind wants; false when there are no more lines.
  using LineSource = std::function<bool(std::string& line, BlockKind outermost)>;

  // `list` holds the head statement at its end. Returns true when the block
  // was completed; elsePosition is then the position of the outermost If's
  // own "else", or list.size() when it has none. Throws ParseError.
  static bool Read(std::vector<Statement>& list, BlockKind kind, const LineSource& nextLine, size_t& elsePosition);

  // The lower-cased first token of a statement.
  static std::string Keyword(const Statement& statement);
};

}  // namespace script
