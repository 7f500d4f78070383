/*
 * Checks block words against the innermost open block and throws ParseError before the stack is
 * changed when they do not fit.
 */
#include "script/BlockStack.h"

#include "script/ParseError.h"

namespace script {

std::string BlockStack::Describe() const {
  std::string text;
  for (BlockKind kind : kinds_) {
    switch (kind) {
      case BlockKind::While:
        text += "While ";
        break;
      case BlockKind::If:
        text += "If ";
        break;
      case BlockKind::Else:
        text += "Else ";
        break;
    }
  }
  return text;
}

void BlockStack::Else() {
  if (Empty() || Top() != BlockKind::If) throw ParseError("Syntax error: Else without matching If.");
  Pop();
  // The Else entry takes the place of its If, so one EndIf closes both branches, and a second Else
  // throws because the top is no longer an If.
  Push(BlockKind::Else);
}

void BlockStack::EndIf() {
  if (Empty() || (Top() != BlockKind::If && Top() != BlockKind::Else))
    throw ParseError("Syntax error: EndIf without matching If.");
  Pop();
}

void BlockStack::EndWhile() {
  if (Empty() || Top() != BlockKind::While) throw ParseError("Syntax error: EndWhile without matching While.");
  Pop();
}

}  // namespace script
