#pragma once
#include <functional>
#include <vector>

#include "script/Statement.h"

namespace script {

// Runs While and If blocks over ranges of a statement list; nested blocks
// run as units by recursion over sub-ranges.
class ControlBlocks {
 public:
  // Runs one ordinary statement (after its variables were substituted).
  using Executor = std::function<bool(const Statement&)>;

  ControlBlocks(const std::vector<Statement>& list, Executor execute);

  bool ExecuteWhile(size_t first, size_t end);
  bool ExecuteIf(size_t first, size_t end, size_t elsePosition);

  // Whether the statement at `position` heads a block that closes before
  // `limit`; if so, where. Throw ParseError on a misplaced block word.
  bool FindWhileBlock(size_t position, size_t limit, size_t& close) const;
  bool FindIfBlock(size_t position, size_t limit, size_t& close, size_t& elsePosition) const;

 private:
  bool EvaluateHead(size_t position, bool& truth) const;
  // Runs the statement at p as a unit; `next` is where the body goes on.
  bool RunOne(size_t p, size_t& next);
  // Runs statements from `first` until one of the stop words or `end`.
  bool RunBody(size_t first, size_t end, std::initializer_list<const char*> stopWords);

  const std::vector<Statement>& list_;
  Executor execute_;
};

}  // namespace script
