/*
 * Reads script and console lines one at a time and carries each one out. A pass expands, logs and
 * perhaps echoes the line, then either gathers a whole while or if block or runs a single
 * statement. Both ways end in Execute, which picks between help, variables, table commands,
 * expressions and the shell, in an order that matters. Parse errors thrown on the way are caught
 * in the pass, so one bad line does not end the loop.
 */
#include "console/Interpreter.h"

#include <cctype>

#include "console/CommandTable.h"
#include "console/Help.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "script/BlockReader.h"
#include "script/ControlBlocks.h"
#include "script/Evaluator.h"
#include "script/ParseError.h"
#include "script/ScriptHooks.h"
#include "script/SymbolTable.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace text;
using namespace script;
using namespace settings;
using namespace tourney;

namespace console {

// Starts false, so RunLoop must set it before the first test. RunLoop looks at it only between
// passes; being atomic, it can be cleared from another thread.
std::atomic<bool> Interpreter::KeepRunning{false};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string SkipIndentation(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  return line.substr(start);
}

bool IsAssignmentOperator(const std::string& token) {
  return token == "=" || token == "+=" || token == "-=" || token == "*=" || token == "/=";
}

}  // namespace

Interpreter::Interpreter() = default;

void Interpreter::RunLoop(Tourney& tourney, PlayerList& players, const std::string& scriptFile) {
  KeepRunning = true;
  if (!scriptFile.empty()) input_.Enqueue(scriptFile);
  // Reading the console starts only now, so a script named on the command
  // line runs before anything waiting on standard input.
  input_.StartConsoleThread();
  while (KeepRunning) RunOnePass(tourney, players);
}

void Interpreter::RunOnePass(Tourney& tourney, PlayerList& players) {
  std::string line = input_.GetLine();
  if (line.empty()) return;
  ScriptHooks::ExpandLine(line);
  Output& out = Output::Instance();
  out.PrintLog(line);
  if (Settings::Instance().EchoCommands) {
    // A line typed at the terminal is on the screen already.
    if (input_.LineWasTyped())
      out.PrintLog(line);
    else
      out.Print("%s\n", line.c_str());
  }
  std::string rest = SkipIndentation(line);
  if (rest.empty() || rest[0] == '\n') return;
  // The cut comes after logging and echoing, so those show the full line while only the shortened
  // one is parsed.
  if (rest.size() > kMaxLoopLine) rest.resize(kMaxLoopLine);

  std::vector<Statement> list;
  try {
    list.emplace_back(rest, false);
    std::string word = BlockReader::Keyword(list.front());
    if (word == "while" || word == "if") {
      size_t elsePosition = 0;
      // When ReadBlock returns false, nothing of the block is run.
      if (ReadBlock(list, elsePosition)) ExecuteBlock(list, elsePosition, tourney, players);
      return;
    }
    Statement statement = list.front();
    // Substitution is done on a copy, and only for a single statement. The opening line of a block
    // keeps its variable names, since a while condition filled in once here would stay frozen at
    // its first values.
    statement.SubstituteVariables(false);
    Execute(statement, tourney, players);
  } catch (const ParseError& error) {
    // With echo off, the message goes to the log only. Whatever a block did before the error stays
    // done.
    if (Settings::Instance().EchoCommands) out.PrintConsole("%s\n", error.what());
    out.PrintLog(error.what());
  }
}

bool Interpreter::ReadBlock(std::vector<Statement>& list, size_t& elsePosition) {
  BlockKind kind = BlockReader::Keyword(list.front()) == "while" ? BlockKind::While : BlockKind::If;
  // Called for the lines after the opening one, which RunOnePass has already expanded and logged.
  auto nextLine = [this](std::string& line, BlockKind outermost) {
    line = input_.GetLine();
    // A While block logs the expanded line, an If block the line as read.
    if (outermost == BlockKind::While) {
      ScriptHooks::ExpandLine(line);
      Output::Instance().PrintLog(line);
    } else {
      Output::Instance().PrintLog(line);
      ScriptHooks::ExpandLine(line);
    }
    return true;
  };
  return BlockReader::Read(list, kind, nextLine, elsePosition);
}

bool Interpreter::ExecuteBlock(const std::vector<Statement>& list, size_t elsePosition, Tourney& tourney,
                               PlayerList& players) {
  if (list.empty()) return true;
  ControlBlocks blocks(list, [&](const Statement& statement) { return Execute(statement, tourney, players); });
  if (BlockReader::Keyword(list.front()) == "while") return blocks.ExecuteWhile(0, list.size());
  return blocks.ExecuteIf(0, list.size(), elsePosition);
}

// Returns the text after the first word with inner spaces and quotes untouched, for commands that
// want raw text: "  AddLogFile  my log.txt" gives "my log.txt". A line holding one word gives an
// empty string.
std::string Interpreter::RestOfLine(const std::string& text) {
  size_t p = 0;
  while (p < text.size() && IsBlank(text[p])) ++p;
  while (p < text.size() && text[p] != ' ') ++p;
  while (p < text.size() && text[p] == ' ') ++p;
  return text.substr(p);
}

namespace {

// An option word such as -xg where an argument begins. Taken as one word,
// "TextTable -xg -xb" gives two options instead of the difference of two
// strings, which no string expression allows.
bool IsOptionWord(const Statement& statement, size_t position) {
  if (statement.Token(position) != "-" || position + 1 >= statement.Count()) return false;
  const std::string word = statement.Token(position + 1);
  // Requiring a letter leaves "-5" to the evaluator as a number. The cast is needed because
  // isalpha is undefined for negative char values.
  return !word.empty() && std::isalpha(static_cast<unsigned char>(word[0]));
}

}  // namespace

std::vector<std::string> Interpreter::EvaluateArguments(const Statement& statement) {
  std::vector<std::string> args;
  // Token 0 is the command word, so arguments start at 1.
  size_t position = 1;
  while (position < statement.Count()) {
    if (IsOptionWord(statement, position)) {
      args.push_back("-" + statement.Token(position + 1));
      position += 2;
      continue;
    }
    Variable value;
    size_t start = position;
    // Evaluate moves position past what it has read. Stopping when it has not moved prevents an
    // endless loop; the arguments gathered so far are still returned.
    if (!Evaluate(value, statement, position, ExpressionKind::Undecided) || position == start) break;
    args.push_back(Dequote(value.text, true));
  }
  // A closing ";" asks for quiet and is no argument; left in, it would upset the count checked in
  // RunCommand.
  if (!args.empty() && args.back() == ";") args.pop_back();
  return args;
}

bool Interpreter::Execute(const Statement& statement, Tourney& tourney, PlayerList& players) {
  const std::string word = statement.Token(0);
  const bool quiet = statement.Count() > 0 && statement.Token(statement.Count() - 1) == ";";

  // Closing words that arrive as statements do nothing; without this test they would go on to the
  // lookups below and could end up in the shell.
  for (const char* closing : {"else", "endwhile", "endif", "endall"})
    if (EqualNoCase(word, closing)) return true;
  if (word.empty() || word[0] == '#') return true;

  CommandTable& table = CommandTable::Instance();
  const CommandRow* row = table.Find(word);
  // Housekeeping is tested before help, which takes every other word in 'h'.
  if (row && row->name == "Housekeep") return RunCommand(*row, statement, quiet, tourney, players);
  if (CommandTable::KeyMatches({"h", 1}, word)) {
    ShowHelp(statement.Token(1));
    return true;
  }
  if (word[0] == '$') {
    if (statement.Count() >= 2) {
      const std::string op = statement.Token(1);
      // "$a = 2" and "$a += 2" go to assignment, as does an operator like "%=", which is then
      // reported as unknown. "$a + 2" fails the test and falls through to be evaluated as an
      // expression.
      if (op == "=" || (op.size() >= 2 && op[1] == '=')) return ExecuteAssignment(statement, quiet);
    }
    if (statement.Count() == 1) {
      if (!quiet) {
        std::string value = SymbolTable::Current().GetAsString(word);
        Output::Instance().PrintConsole("%s = %s\n", word.c_str(), value.c_str());
      }
      return true;
    }
  }
  if (row) return RunCommand(*row, statement, quiet, tourney, players);
  return EvaluateOrRunShell(statement, quiet);
}

bool Interpreter::ExecuteAssignment(const Statement& statement, bool quiet) {
  const std::string op = statement.Token(1);
  if (!IsAssignmentOperator(op)) {
    Output::Instance().PrintConsole("Unknown operator %s.\n", op.c_str());
    return false;
  }
  return Assign(statement, quiet);
}

bool Interpreter::RunCommand(const CommandRow& row, const Statement& statement, bool quiet, Tourney& tourney,
                             PlayerList& players) {
  std::vector<std::string> args;
  std::string rest;
  if (row.mode == ArgumentMode::RestOfLine) rest = RestOfLine(statement.Text());
  // In the remaining modes args stays empty, and the handler works from rest or from the statement
  // itself.
  if (row.mode == ArgumentMode::Any || row.mode == ArgumentMode::Fixed || row.mode == ArgumentMode::ZeroOrTwo)
    args = EvaluateArguments(statement);

  const std::string word = statement.Token(0);
  bool countFits = row.mode == ArgumentMode::Fixed       ? static_cast<int>(args.size()) == row.count
                   : row.mode == ArgumentMode::ZeroOrTwo ? args.empty() || args.size() == 2
                                                         : true;
  if (!countFits) {
    Output::Instance().Print("%s takes %d arguments instead of given %d.\n", word.c_str(), row.count,
                             static_cast<int>(args.size()));
    // A wrong count is reported but returned as true, so to the caller it is not a failed command.
    // False comes only from a handler that sets call.failed.
    return true;
  }
  CommandCall call{word, args, statement, rest, tourney, players, *this, quiet, false};
  if (row.locksTourney) {
    // Arguments were evaluated before this point, so the lock covers the handler alone. The guard
    // also releases it when the handler throws, which matters because RunOnePass catches
    // ParseError and carries on.
    std::lock_guard lock(tourney.Mutex());
    row.handler(call);
  } else {
    row.handler(call);
  }
  return !call.failed;
}

// Last resort for a statement that nothing else claimed. If it does not evaluate, its whole text
// goes to the shell, so a misspelled command name can end up there too. The result is true either
// way; the outcome of the shell command is not passed on.
bool Interpreter::EvaluateOrRunShell(const Statement& statement, bool quiet) {
  Variable value;
  size_t position = 0;
  if (Evaluate(value, statement, position, ExpressionKind::Undecided)) {
    if (!quiet) Output::Instance().PrintConsole("%s\n", value.text.c_str());
    return true;
  }
  Process::RunShell(statement.Text());
  return true;
}

}  // namespace console
