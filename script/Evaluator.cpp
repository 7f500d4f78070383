/*
 * Evaluates expressions, conditions and assignments in two phases: ToPostfix puts the tokens into
 * postfix order, then a value stack works through that list. Expressions and conditions share the
 * first phase through Grammar, and each operand of a condition is itself an expression read by
 * Evaluate. The position is passed by reference through the levels, so an outer one goes on where
 * the inner one stopped. Function calls run while operands are read, before the operators around
 * them are applied, so && and || do not skip their right side. Values travel as text with a kind
 * and become doubles for arithmetic and number comparisons.
 */
#include "script/Evaluator.h"

#include <string>
#include <vector>

#include "platform/Output.h"
#include "script/FunctionCall.h"
#include "script/ScriptHooks.h"
#include "script/SymbolTable.h"
#include "text/TextUtils.h"

using namespace text;

namespace script {

namespace {

struct Item {
  std::string text;
  ExpressionKind kind;
};

bool IsOneOf(const std::string& t, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (t == word) return true;
  return false;
}

std::string ConcatenateStrings(const std::string& a, const std::string& b) {
  return Quote(Dequote(a, true) + Dequote(b, true), true);
}

// The binding strength of a binary operator token of an expression or of a
// condition; 0 for a token that is no such operator.
int ExpressionPrecedence(const std::string& t) {
  if (t == "+" || t == "-") return 1;
  if (t == "*" || t == "/") return 2;
  return 0;
}

bool IsComparison(const std::string& t) { return IsOneOf(t, {"<", "<=", ">", ">=", "==", "!="}); }

// || and && share one level and group from the left: 1 == 1 || 1 == 1 && 1 == 2 is (true || true)
// && false, which is false.
int ConditionPrecedence(const std::string& t) {
  if (t == "||" || t == "&&") return 1;
  return IsComparison(t) ? 2 : 0;
}

// The unary minus binds closer than every binary operator; "(" holds all back.
constexpr int kUnaryPrecedence = 3;

// What sets an expression apart from a condition in the shared operator loop.
struct Grammar {
  int (*precedence)(const std::string&);
  // Expressions: a "-" where an operand belongs negates, and a "," ends the
  // expression (the separator of function arguments).
  bool isExpression;
};

// Turns the tokens from position into postfix order (the shunting yard).
// readOperand reads the operand at position into output and leaves position
// on the token after it; the loop ends at a token that cannot follow.
template <typename OperandReader>
bool ToPostfix(const Statement& st, std::size_t& position, const Grammar& grammar, std::vector<Item>& output,
               OperandReader readOperand) {
  // Operators waiting for their right operand. One of equal strength is popped before the new one
  // goes on, so 10 - 4 - 3 becomes 10 4 - 3 - and gives 3, not 9.
  std::vector<std::string> operators;
  bool lastWasOperand = false;
  bool stoppedAtComma = false;
  const std::size_t count = st.Count();
  // The precedence functions do not know ~, so its strength is supplied here; a ( yields 0 and
  // thereby stops the popping loop.
  auto stackPrecedence = [&](const std::string& op) { return op == "~" ? kUnaryPrecedence : grammar.precedence(op); };
  auto popToOutput = [&] {
    output.push_back({operators.back(), ExpressionKind::Operator});
    operators.pop_back();
  };
  while (position < count) {
    const std::string t = st.Token(position);
    if (grammar.isExpression && t == ",") {
      stoppedAtComma = true;
      break;
    }
    // Negation is stored as ~ to tell it from subtraction: 2 * - 3 becomes 2 3 ~ * and gives -6.
    // lastWasOperand stays false, so a second minus negates again.
    if (grammar.isExpression && t == "-" && !lastWasOperand) {
      operators.push_back("~");
    } else if (const int precedence = grammar.precedence(t); precedence > 0) {
      while (!operators.empty() && stackPrecedence(operators.back()) >= precedence) popToOutput();
      operators.push_back(t);
      lastWasOperand = false;
    } else if (t == "(") {
      operators.push_back(t);
      lastWasOperand = false;
    } else if (t == ")") {
      // A closed group counts as an operand, so a minus after it subtracts.
      lastWasOperand = true;
      while (!operators.empty() && operators.back() != "(") popToOutput();
      if (operators.empty()) break;  // the ")" of an enclosing construct
      operators.pop_back();
    } else {
      // After an operand, a token unknown to the grammar ends the loop. This is how the condition
      // 1 + 2 < 5 is split: Evaluate stops at the <, and the condition's own loop takes it as an
      // operator.
      if (lastWasOperand) break;
      if (!readOperand(position, output)) return false;
      lastWasOperand = true;
      continue;  // position is already on the next token
    }
    ++position;
  }
  // A "(" that a function argument left open at its "," belongs to the call.
  if (stoppedAtComma) {
    // Operators above the ( still belong to the argument: in ( 1 + 2 , the + is put out and the (
    // dropped, leaving 1 2 +. A further open ( goes to the output and makes the evaluation fail.
    while (!operators.empty()) {
      if (operators.size() == 1 && operators.back() == "(") {
        operators.pop_back();
        break;
      }
      popToOutput();
    }
  }
  while (!operators.empty()) popToOutput();
  return true;
}

// The operands of an expression: numbers, quoted strings and function calls
// (a bare word is the string of its name). The first decides an undecided kind.
bool ExpressionToPostfix(const Statement& st, std::size_t& position, ExpressionKind& kind, std::vector<Item>& output) {
  const std::size_t count = st.Count();
  auto readOperand = [&](std::size_t& at, std::vector<Item>& items) {
    const std::string t = st.Token(at);
    std::string text = t;
    ExpressionKind operandKind = ExpressionKind::String;
    if (IsNumber(t)) {
      operandKind = ExpressionKind::Number;
    } else if (t[0] != '"' && t[0] != '\'') {
      Variable call;
      if (!CallFunction(call, st, at)) return false;
      text = call.text;
      // The returned text decides the kind, so a function that yields a number can take part in
      // arithmetic.
      operandKind = IsNumber(text) ? ExpressionKind::Number : ExpressionKind::String;
    }
    items.push_back({text, operandKind});
    // With an undecided kind, "a" + 1 joins text because the first operand is a string; a forced
    // kind is left as it is.
    if (kind == ExpressionKind::Undecided) kind = operandKind;
    // Steps over the operand's last token; a function call therefore has to leave at on its last
    // token, not after it.
    if (at < count) ++at;
    return true;
  };
  return ToPostfix(st, position, Grammar{ExpressionPrecedence, true}, output, readOperand);
}

bool ApplyUnaryMinus(std::vector<Item>& stack) {
  if (stack.empty()) return false;
  Item x = stack.back();
  stack.pop_back();
  if (x.kind == ExpressionKind::String)
    stack.push_back({Quote("-" + Dequote(x.text, true), true), ExpressionKind::String});
  else
    stack.push_back({FormatNumber(-TextToDouble(x.text)), ExpressionKind::Number});
  return true;
}

bool ApplyBinary(std::vector<Item>& stack, const std::string& op, ExpressionKind kind) {
  if (stack.size() < 2) return false;
  // The right operand was pushed last and comes off first; the order matters for - and /.
  Item b = stack.back();
  stack.pop_back();
  Item a = stack.back();
  stack.pop_back();
  if (!IsOneOf(op, {"+", "-", "*", "/"})) return false;  // an unbalanced "(" has no value
  if (kind == ExpressionKind::String) {
    if (op != "+") {
      ScriptHooks::ScriptOutput().PrintConsole("Undefined string operator '%s'.\n", op.c_str());
      return false;
    }
    stack.push_back({ConcatenateStrings(a.text, b.text), ExpressionKind::String});
    return true;
  }
  double x = TextToDouble(a.text);
  double y = TextToDouble(b.text);
  // A zero divisor is replaced by 1, so 7 / 0 gives 7 instead of infinity.
  double value = 0;
  if (op == "+")
    value = x + y;
  else if (op == "-")
    value = x - y;
  else if (op == "*")
    value = x * y;
  else
    value = x / (y == 0 ? 1.0 : y);
  stack.push_back({FormatNumber(value), ExpressionKind::Number});
  return true;
}

// Phase 2 of Evaluate: the postfix list with a value stack.
bool EvaluatePostfix(const std::vector<Item>& postfix, ExpressionKind kind, std::string& value) {
  std::vector<Item> stack;
  for (const Item& item : postfix) {
    if (item.kind != ExpressionKind::Operator) {
      stack.push_back(item);
    } else if (item.text == "~") {
      if (!ApplyUnaryMinus(stack)) return false;
    } else if (!ApplyBinary(stack, item.text, kind)) {
      return false;
    }
  }
  // No value is left when there were no operands, as in an assignment with nothing after the =.
  if (stack.empty()) return false;
  value = stack.back().text;
  return true;
}

// The operands of a condition are expressions.
bool ConditionToPostfix(const Statement& st, std::size_t& position, std::vector<Item>& output) {
  auto readOperand = [&st](std::size_t& at, std::vector<Item>& items) {
    Variable value;
    if (!Evaluate(value, st, at, ExpressionKind::Undecided)) return false;
    items.push_back({value.text, value.isNumber ? ExpressionKind::Number : ExpressionKind::String});
    return true;
  };
  return ToPostfix(st, position, Grammar{ConditionPrecedence, false}, output, readOperand);
}

bool Compare(const std::string& op, const Item& a, const Item& b, bool& truth) {
  if (op == "&&" || op == "||") {
    // Only the result of an operator has the kind Truth, so both sides must be comparisons or
    // joined comparisons; 1 && 1 is a type mismatch.
    if (a.kind != ExpressionKind::Truth || b.kind != ExpressionKind::Truth) return false;
    bool x = a.text == "true", y = b.text == "true";
    truth = op == "&&" ? (x && y) : (x || y);
    return true;
  }
  // Kinds are not converted: a number against a string returns false, which the caller reports as
  // a type mismatch.
  if (op == "==" || op == "!=") {
    bool equal;
    if (a.kind == ExpressionKind::Number && b.kind == ExpressionKind::Number)
      equal = TextToDouble(a.text) == TextToDouble(b.text);
    else if (a.kind == ExpressionKind::String && b.kind == ExpressionKind::String)
      equal = a.text == b.text;
    else
      return false;
    truth = op == "==" ? equal : !equal;
    return true;
  }
  if (a.kind != ExpressionKind::Number || b.kind != ExpressionKind::Number) return false;
  double x = TextToDouble(a.text), y = TextToDouble(b.text);
  if (op == "<")
    truth = x < y;
  else if (op == "<=")
    truth = x <= y;
  else if (op == ">")
    truth = x > y;
  else
    truth = x >= y;
  return true;
}

bool EvaluateConditionPostfix(const std::vector<Item>& postfix, bool& truth) {
  std::vector<Item> stack;
  for (const Item& item : postfix) {
    if (item.kind != ExpressionKind::Operator) {
      stack.push_back(item);
      continue;
    }
    // An operator without operands, or an unbalanced "(", fails silently.
    if (stack.size() < 2 || item.text == "(") return false;
    Item b = stack.back();
    stack.pop_back();
    Item a = stack.back();
    stack.pop_back();
    bool result = false;
    if (!Compare(item.text, a, b, result)) {
      ScriptHooks::ScriptOutput().PrintConsole("Type mismatch.\n");
      return false;
    }
    stack.push_back({result ? "true" : "false", ExpressionKind::Truth});
  }
  if (stack.empty()) return false;
  // Without an operator, the lone value counts as true only if its text is exactly true, so a bare
  // 1 is false.
  truth = stack.back().text == "true";
  return true;
}

void ShowAssigned(const std::string& name, bool quiet) {
  if (!quiet)
    ScriptHooks::ScriptOutput().PrintConsole("%s = %s\n", name.c_str(),
                                             SymbolTable::Current().GetAsString(name).c_str());
}

}  // namespace

bool Evaluate(Variable& result, const Statement& st, std::size_t& position, ExpressionKind forcedKind) {
  ExpressionKind kind = forcedKind;
  std::vector<Item> postfix;
  if (!ExpressionToPostfix(st, position, kind, postfix)) return false;
  std::string value;
  if (!EvaluatePostfix(postfix, kind, value)) return false;
  result.text = value;
  // The number is filled in for strings too; isNumber, taken from the final text, tells callers
  // which member to use.
  result.number = TextToDouble(value);
  result.isNumber = IsNumber(value);
  return true;
}

bool EvaluateCondition(bool& truth, const Statement& st, std::size_t& position) {
  std::vector<Item> postfix;
  if (!ConditionToPostfix(st, position, postfix)) return false;
  return EvaluateConditionPostfix(postfix, truth);
}

bool Assign(const Statement& st, bool quiet) {
  const std::string name = st.Token(0);
  const std::string op = st.Token(1);
  SymbolTable& table = SymbolTable::Current();
  std::size_t position = 2;
  Variable value;
  if (op == "=") {
    if (!Evaluate(value, st, position, ExpressionKind::Undecided)) return false;
    // The value alone picks the setter, whatever the variable held before.
    if (value.isNumber)
      table.SetNumber(name, value.number, false);
    else
      table.SetString(name, value.text, false);
    ShowAssigned(name, quiet);
    return true;
  }
  if (!IsOneOf(op, {"+=", "-=", "*=", "/="})) {
    ScriptHooks::ScriptOutput().PrintConsole("Unknown operator %s.\n", op.c_str());
    return false;
  }
  // Unlike =, the compound operators follow the type the variable already has and force it on the
  // right side.
  if (table.IsNumberVariable(name)) {
    if (!Evaluate(value, st, position, ExpressionKind::Number)) return false;
    double current = 0;
    table.GetNumber(name, current);
    double right = TextToDouble(value.text);
    if (op == "+=")
      current += right;
    else if (op == "-=")
      current -= right;
    else if (op == "*=")
      current *= right;
    else
      current /= (right == 0 ? 1.0 : right);
    table.SetNumber(name, current, false);
    ShowAssigned(name, quiet);
    return true;
  }
  if (op != "+=") {
    ScriptHooks::ScriptOutput().PrintConsole("Undefined assignment operator '%s' for strings.\n", op.c_str());
    return false;
  }
  // The forced String kind makes $s += 1 + 2 join 1 and 2 as text instead of adding them to 3.
  if (!Evaluate(value, st, position, ExpressionKind::String)) return false;
  std::string old;
  table.GetString(name, old);
  table.SetString(name, ConcatenateStrings(old, value.text), false);
  ShowAssigned(name, quiet);
  return true;
}

}  // namespace script
