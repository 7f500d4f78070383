/*
 * Finds where a While or If block closes in a list of statements already read, and runs it.
 * RunBody walks a range and gives each statement to RunOne, which runs a nested block through
 * ExecuteWhile or ExecuteIf, or passes a single statement to the executor. A false from a
 * condition or from the executor goes back up through all levels and ends the run. The list is
 * held by reference, so it must outlive the object.
 */
#include "script/ControlBlocks.h"

#include "script/BlockReader.h"
#include "script/BlockStack.h"
#include "script/Evaluator.h"

namespace script {

ControlBlocks::ControlBlocks(const std::vector<Statement>& list, Executor execute)
    : list_(list), execute_(std::move(execute)) {}

bool ControlBlocks::EvaluateHead(size_t position, bool& truth) const {
  // A fresh copy each time, so a loop sees the variables' current values.
  Statement head = list_[position];
  head.SubstituteVariables(false);
  size_t tokenPosition = 1;
  return EvaluateCondition(truth, head, tokenPosition);
}

bool ControlBlocks::RunOne(size_t p, size_t& next) {
  size_t close = 0;
  size_t elsePosition = 0;
  if (FindWhileBlock(p, list_.size(), close)) {
    // An endall closes inner and outer blocks at the same position, so next then lies past the
    // caller's end and the caller's loop stops too.
    next = close + 1;
    return ExecuteWhile(p, close);
  }
  if (FindIfBlock(p, list_.size(), close, elsePosition)) {
    next = close + 1;
    return ExecuteIf(p, close, elsePosition);
  }
  next = p + 1;
  Statement statement = list_[p];
  statement.SubstituteVariables(false);
  return execute_(statement);
}

// RunOne steps over nested blocks as units, so a stop word met here belongs to this body and not
// to an inner block.
bool ControlBlocks::RunBody(size_t first, size_t end, std::initializer_list<const char*> stopWords) {
  size_t p = first;
  while (p < end) {
    std::string word = BlockReader::Keyword(list_[p]);
    for (const char* stop : stopWords)
      if (word == stop) return true;
    size_t next = p + 1;
    if (!RunOne(p, next)) return false;
    p = next;
  }
  return true;
}

bool ControlBlocks::ExecuteWhile(size_t first, size_t end) {
  for (;;) {
    bool truth = false;
    // The condition is tested before each pass, so a body whose condition is false at the start
    // does not run.
    if (!EvaluateHead(first, truth)) return false;
    if (!truth) return true;
    if (!RunBody(first + 1, end, {"endwhile", "endall"})) return false;
  }
}

bool ControlBlocks::ExecuteIf(size_t first, size_t end, size_t elsePosition) {
  bool truth = false;
  if (!EvaluateHead(first, truth)) return false;
  if (truth) return RunBody(first + 1, end, {"endif", "endall", "else"});
  // FindIfBlock sets elsePosition to the closing statement when the If has no else of its own.
  if (elsePosition == end) return true;
  // The "else" itself reaches Execute, which ignores it.
  return RunBody(elsePosition, end, {"endif", "endall"});
}

bool ControlBlocks::FindWhileBlock(size_t position, size_t limit, size_t& close) const {
  if (position >= list_.size() || BlockReader::Keyword(list_[position]) != "while") return false;
  BlockStack stack;
  stack.Push(BlockKind::While);
  for (size_t p = position + 1; p < limit && p < list_.size(); ++p) {
    std::string word = BlockReader::Keyword(list_[p]);
    if (word == "if") {
      stack.Push(BlockKind::If);
    } else if (word == "else") {
      stack.Else();
    } else if (word == "while") {
      stack.Push(BlockKind::While);
    } else if (word == "endif") {
      stack.EndIf();
      if (stack.Empty()) return false;
    } else if (word == "endwhile") {
      stack.EndWhile();
      if (stack.Empty()) {
        close = p;
        return true;
      }
    } else if (word == "endall") {
      close = p;
      return true;
    }
  }
  return false;
}

// For if, if, else, endif, else, endif at positions 0 to 5, the else at 2 sees two open blocks and
// is passed over, while the one at 4 sets elsePosition to 4, and close becomes 5.
bool ControlBlocks::FindIfBlock(size_t position, size_t limit, size_t& close, size_t& elsePosition) const {
  if (position >= list_.size() || BlockReader::Keyword(list_[position]) != "if") return false;
  BlockStack stack;
  stack.Push(BlockKind::If);
  bool hasElse = false;
  for (size_t p = position + 1; p < limit && p < list_.size(); ++p) {
    std::string word = BlockReader::Keyword(list_[p]);
    if (word == "if") {
      stack.Push(BlockKind::If);
    } else if (word == "else") {
      bool own = stack.Size() == 1;
      stack.Else();
      if (own) {
        elsePosition = p;
        hasElse = true;
      }
    } else if (word == "while") {
      stack.Push(BlockKind::While);
    } else if (word == "endif" || word == "endwhile" || word == "endall") {
      if (word == "endif") stack.EndIf();
      if (word == "endwhile") stack.EndWhile();
      if (word == "endall" || stack.Empty()) {
        if (word == "endwhile") return false;
        close = p;
        if (!hasElse) elsePosition = close;
        return true;
      }
    }
  }
  return false;
}

}  // namespace script
