#pragma once

#include <cstddef>

#include "script/Statement.h"
#include "script/Variable.h"

namespace script {

// Kinds of the evaluators' items; also the forced kind of Evaluate
// (Undecided decides from the first operand).
enum class ExpressionKind { Undecided, Operator, Number, String, Truth };

// Evaluates one expression from the token at position; position ends on the
// first token the expression did not use. False for an invalid expression.
bool Evaluate(Variable& result, const Statement& st, std::size_t& position, ExpressionKind forcedKind);
// Evaluates one condition (comparisons joined by && and ||) from position.
bool EvaluateCondition(bool& truth, const Statement& st, std::size_t& position);
// Executes "$name op expression" with op one of = += -= *= /=.
bool Assign(const Statement& st, bool quiet);

}  // namespace script
