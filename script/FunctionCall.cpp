#include "script/FunctionCall.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/Output.h"
#include "script/BlockReader.h"
#include "script/BuiltinFunctions.h"
#include "script/ControlBlocks.h"
#include "script/Evaluator.h"
#include "script/ScriptFiles.h"
#include "script/ScriptHooks.h"
#include "script/SymbolTable.h"
#include "text/TextUtils.h"

using namespace text;

namespace script {

namespace {

constexpr std::size_t kMaxFunctionLine = 511;
constexpr std::size_t kMaxHelpLine = 1999;

int g_depth = 0;
// Set when the depth limit was hit: every running body stops until the
// outermost call has returned.
bool g_unwinding = false;

// One table per nesting depth, reused from call to call: a writer on another
// thread that still holds a left table is redirected, never left dangling.
SymbolTable& ScopeTable(int depth) {
  static std::vector<std::unique_ptr<SymbolTable>> tables;
  while (static_cast<int>(tables.size()) <= depth) tables.push_back(std::make_unique<SymbolTable>());
  return *tables[depth];
}

// Enters a fresh variable scope; leaving it (also by an exception such as a
// ParseError from a body) copies the globals back and restores the caller's table.
class FunctionScope {
 public:
  FunctionScope() : caller_(SymbolTable::Current()) {
    ++g_depth;
    SymbolTable::EnterScope(ScopeTable(g_depth));
  }
  ~FunctionScope() {
    SymbolTable::LeaveScope(caller_);
    if (--g_depth == 0) g_unwinding = false;
  }
  FunctionScope(const FunctionScope&) = delete;
  FunctionScope& operator=(const FunctionScope&) = delete;

 private:
  SymbolTable& caller_;
};

// Bare words whose argument list was read successfully once, by statement and
// position. The evaluator reads a bare word's arguments again as the rest of
// the expression, so without this a line of n bare words would read its
// tails 2^n times; a known bare word is answered at once.
class KnownBareWords {
 public:
  bool Contains(const Statement& st, std::size_t position) const {
    auto it = words_.find(st.Id());
    return it != words_.end() && it->second.count(position) != 0;
  }
  void Add(const Statement& st, std::size_t position) {
    if (words_.size() >= kMaxStatements) words_.clear();
    words_[st.Id()].insert(position);
  }

 private:
  static constexpr std::size_t kMaxStatements = 64;
  std::unordered_map<std::uint64_t, std::unordered_set<std::size_t>> words_;
};

thread_local KnownBareWords t_bareWords;

int ParenBalance(const Statement& st, std::size_t from, std::size_t to) {
  int balance = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (st.Token(i) == "(")
      ++balance;
    else if (st.Token(i) == ")")
      --balance;
  }
  return balance;
}

// Reads the argument list; ownParen tells whether the call opened a "(" of
// its own that the first argument left open at its ",", so that a ")" ending
// the list is the call's own.
bool ReadArguments(const Statement& st, std::size_t& position, std::vector<std::string>& args, bool& ownParen) {
  ownParen = false;
  while (position < st.Count()) {
    const std::string token = st.Token(position);
    if (token == ")" || token == ";") break;
    if (token == ",") {
      ++position;
      continue;
    }
    const std::size_t before = position;
    Variable value;
    if (!Evaluate(value, st, position, ExpressionKind::Undecided)) {
      ScriptHooks::ScriptOutput().PrintConsole("Invalid end of function argument list.\n");
      return false;
    }
    if (args.empty() && st.Token(before) == "(" && st.Token(position) == ",")
      ownParen = ParenBalance(st, before, position) > 0;
    args.push_back(value.text);
    if (position == before) break;
  }
  if (!args.empty() && args.back() == "\";\"") args.pop_back();
  return true;
}

// The lines of a function body after the header, with the reading rules of
// the body: '#' lines skipped, trimmed, empty lines skipped, % expanded.
class BodyLines {
 public:
  explicit BodyLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool Next(std::string& line) {
    while (next_ < lines_.size()) {
      std::string candidate = lines_[next_++];
      if (!candidate.empty() && candidate[0] == '#') continue;
      Trim(candidate);
      if (candidate.empty()) continue;
      ScriptHooks::ExpandLine(candidate);
      line = candidate;
      return true;
    }
    return false;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 1;  // line 0 is the header
};

bool ExecuteInBody(const Statement& statement) {
  if (g_unwinding) return false;
  return ScriptHooks::Execute(statement);
}

void RunBlock(std::vector<Statement>& list, BlockKind kind, BodyLines& body) {
  std::size_t elsePosition = 0;
  auto nextLine = [&body](std::string& line, BlockKind) {
    if (!body.Next(line)) return false;
    ScriptHooks::ScriptOutput().PrintLog(line);
    return true;
  };
  // A block the file leaves open is not run.
  if (!BlockReader::Read(list, kind, nextLine, elsePosition)) return;
  ControlBlocks blocks(list, ExecuteInBody);
  if (kind == BlockKind::While)
    blocks.ExecuteWhile(0, list.size());
  else
    blocks.ExecuteIf(0, list.size(), elsePosition);
}

void RunBody(BodyLines& body) {
  std::string line;
  while (!g_unwinding && body.Next(line)) {
    Statement statement(line, false);
    const std::string keyword = BlockReader::Keyword(statement);
    if (keyword == "while" || keyword == "if") {
      std::vector<Statement> list{statement};
      RunBlock(list, keyword == "while" ? BlockKind::While : BlockKind::If, body);
      continue;
    }
    statement.SubstituteVariables(false);
    ExecuteInBody(statement);
  }
}

// Steps 9 and 10 of a call: the header's result variable and parameters.
bool BindParameters(const Statement& header, const std::string& word, const std::vector<std::string>& args,
                    std::string& resultName) {
  if (header.Count() < 4) {
    ScriptHooks::ScriptOutput().PrintConsole("Not enough arguments in function header.\n");
    return false;
  }
  std::size_t listStart = 2;
  if (header.Token(2) == "=") {
    if (header.Count() < 6) {
      ScriptHooks::ScriptOutput().PrintConsole("Not enough arguments in function header.\n");
      return false;
    }
    resultName = header.Token(1);
    listStart = 4;
  }
  if (header.Token(listStart) != "(") {
    ScriptHooks::ScriptOutput().PrintConsole("No function argument list specified.\n");
    return false;
  }
  SymbolTable& table = SymbolTable::Current();
  std::size_t next = 0;
  for (std::size_t i = listStart + 1;; ++i) {
    const std::string name = header.Token(i);
    if (name == ")") break;
    if (name == ",") continue;
    if (next >= args.size()) {
      ScriptHooks::ScriptOutput().PrintConsole("Not enough arguments for function %s\n", word.c_str());
      return false;
    }
    const std::string& arg = args[next++];
    if (IsNumber(arg))
      table.SetNumber(name, TextToDouble(arg), false);
    else
      table.SetString(name, arg, false);
  }
  return true;
}

void SetResultText(Variable& result, const std::string& text) {
  result = Variable();
  result.text = text;
  result.number = TextToDouble(text);
  result.isNumber = IsNumber(text);
}

enum class CallOutcome { Failed, NotAFunction, Called };

CallOutcome CallUserFunction(Variable& result, const std::string& word, const std::string& path,
                             const std::vector<std::string>& args) {
  std::vector<std::string> lines;
  if (!ReadLinePieces(path, kMaxFunctionLine, SIZE_MAX, lines)) return CallOutcome::Failed;
  std::string headerLine = lines.empty() ? std::string() : lines[0];
  ScriptHooks::ExpandLine(headerLine);
  Statement header(headerLine, false);
  if (!EqualNoCase(header.Token(0), "function")) return CallOutcome::NotAFunction;
  if (g_depth >= kMaxFunctionDepth) {
    if (!g_unwinding)
      ScriptHooks::ScriptOutput().PrintConsole("Function %s calls nested more than %d deep; stopped.\n", word.c_str(),
                                               kMaxFunctionDepth);
    g_unwinding = true;
    return CallOutcome::Failed;
  }
  FunctionScope scope;
  std::string resultName;
  if (!BindParameters(header, word, args, resultName)) return CallOutcome::Failed;
  BodyLines body(std::move(lines));
  RunBody(body);
  // A call cut short by the depth limit fails, and so does every call around it.
  if (g_unwinding) return CallOutcome::Failed;
  SetResultText(result, resultName.empty() ? std::string() : SymbolTable::Current().GetAsString(resultName));
  return CallOutcome::Called;
}

}  // namespace

bool CallFunction(Variable& result, const Statement& st, std::size_t& position) {
  const std::size_t wordPosition = position;
  const std::string word = st.Token(position);
  if (t_bareWords.Contains(st, wordPosition)) {
    SetResultText(result, Quote(word, false));
    return true;
  }
  ++position;
  std::vector<std::string> args;
  bool ownParen = false;
  if (!ReadArguments(st, position, args, ownParen)) return false;
  // A ")" that is not the call's own belongs to an enclosing group: leave the
  // position on the last argument token so that the evaluator meets it.
  if (!ownParen && st.Token(position) == ")" && position > wordPosition) --position;
  if (CallBuiltin(result, word, args)) return true;
  std::string path = word;
  if (!FindScriptFile(path)) {
    SetResultText(result, Quote(word, false));
    position = wordPosition;
    t_bareWords.Add(st, wordPosition);
    return true;
  }
  switch (CallUserFunction(result, word, path, args)) {
    case CallOutcome::Failed:
      return false;
    case CallOutcome::NotAFunction:
      // A file that is no function file makes the word a string, as if not found.
      SetResultText(result, Quote(word, false));
      position = wordPosition;
      t_bareWords.Add(st, wordPosition);
      return true;
    case CallOutcome::Called:
      break;
  }
  return true;
}

namespace {

// The '#' lines that follow the header of a function file; false when the
// file cannot be read or is no function file.
bool ReadFunctionHelp(const std::string& path, std::vector<std::string>& help) {
  std::vector<std::string> lines;
  if (!ReadLinePieces(path, kMaxHelpLine, SIZE_MAX, lines) || lines.empty()) return false;
  if (!StartsWithNoCase(lines[0], "function")) return false;
  help.clear();
  for (std::size_t i = 1; i < lines.size() && !lines[i].empty() && lines[i][0] == '#'; ++i) help.push_back(lines[i]);
  return true;
}

}  // namespace

bool ShowFunctionHelp(const std::string& path) {
  std::vector<std::string> help;
  if (!ReadFunctionHelp(path, help)) return false;
  for (const std::string& line : help) ScriptHooks::ScriptOutput().Print("%s\n", line.c_str());
  return true;
}

bool UserFunctionHelp(const std::string& name, std::vector<std::string>& lines) {
  std::string path = name;
  return FindScriptFile(path) && ReadFunctionHelp(path, lines);
}

}  // namespace script
