/*
 * Registers the handlers of the commands that need little more than a call into the platform,
 * script or settings code. RegisterCoreCommands attaches each handler to its row of the command
 * table by name, and the dispatcher later runs it with a CommandCall. Handlers read their input
 * from that call in one of three forms: the raw rest of the line, the evaluated arguments, or the
 * tokens of the statement. Results go to the shared Output, while failure and quitting are
 * reported through flags, since a handler returns nothing.
 */
#include "console/CoreCommands.h"

#include <cstdlib>

#include "console/CommandTable.h"
#include "console/Interpreter.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "script/Evaluator.h"
#include "script/SymbolTable.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace script;
using namespace settings;

namespace console {

namespace {

// Evaluates the statement from token 1 on, because token 0 is the command word itself. The result
// is printed as text unless the statement ends with ";": the expression is then still evaluated,
// but its value is not shown.
void Eval(CommandCall& call) {
  Variable value;
  size_t position = 1;
  if (!Evaluate(value, call.statement, position, ExpressionKind::Undecided)) {
    Output::Instance().Print("Invalid expression.\n");
    // The handler returns void, so this flag carries the failure back to the caller. The early
    // return keeps a value that was never completed from being printed.
    call.failed = true;
    return;
  }
  if (!call.quiet) Output::Instance().Print("%s\n", value.text.c_str());
}

// Saves first, then only clears the run flag. The handler returns normally, so the current command
// finishes before a loop that tests the flag can end.
void Quit(CommandCall& call) {
  if (Settings::Instance().AutoSave) call.tourney.Save();
  Interpreter::KeepRunning = false;
}

// A path written in quotes loses them; nothing else is resolved.
std::string RawPathToken(const std::string& token) {
  // The length test comes first because front() and back() need a non-empty string, and it also
  // keeps a lone quote character from counting as both the opening and the closing one. A token of
  // seven characters, "a.log" with its quotes, gives substr(1, 5), which is a.log. Quotes that
  // differ or stand at one end only are left in place.
  if (token.size() >= 2 && (token.front() == '"' || token.front() == '\'') && token.back() == token.front())
    return token.substr(1, token.size() - 2);
  return token;
}

}  // namespace

// The names given here are row names, not the words a user types, which are matched against the
// keys of the row. They must be spelled as in the table: Register returns false for an unknown
// name, and a row without a handler is no command.
void RegisterCoreCommands(CommandTable& table) {
  table.Register("eval", Eval);
  // The text is passed as an argument to "%s", never as the format, so a percent sign in it is
  // printed as it stands.
  table.Register("com", [](CommandCall& call) { Output::Instance().Print("%s\n", call.restOfLine.c_str()); });
  // The symbol table is looked up when the command runs, not when it is registered, so the dump
  // shows the one that is current at that moment.
  table.Register("dump", [](CommandCall&) { SymbolTable::Current().Dump(); });
  table.Register("Quit", Quit);
  table.Register("cd", [](CommandCall& call) { Files::ChangeDirectory(call.restOfLine); });
  table.Register("sys", [](CommandCall& call) { Process::RunShell(call.restOfLine); });
  // The handler reads args[0] without testing the count, so the row of this command must demand an
  // argument. The same holds for sleep and RemoveLog.
  table.Register("printl", [](CommandCall& call) { Output::Instance().Print("%s\n", call.args[0].c_str()); });
  // atoi reads leading digits and gives 0 when there are none: "250" waits 250 milliseconds,
  // "250ms" does too, and "abc" asks for 0. The call runs on the thread that executes the command,
  // which takes no other command meanwhile.
  table.Register("sleep", [](CommandCall& call) { Clock::SleepMilliseconds(std::atoi(call.args[0].c_str())); });
  // Log names are taken from where the program started: the Runner changes the current directory.
  table.Register("AddLog", [](CommandCall& call) {
    // The name is taken from the token as written rather than from the evaluated arguments, so a
    // file name is not worked out as an expression. Its quotes are therefore still there and have
    // to be removed before the path is built.
    Output::Instance().AddLog(Files::FromStartDirectory(RawPathToken(call.statement.Token(1))));
  });
  table.Register("RemoveLog", [](CommandCall& call) {
    // The name is resolved from the start directory just as AddLog does it, so a log can be found
    // again after the current directory has changed. An empty name is passed on as it is, so that
    // it is not turned into a path. The message shows the name the user gave, not the resolved
    // one.
    if (!Output::Instance().RemoveLog(call.args[0].empty() ? call.args[0] : Files::FromStartDirectory(call.args[0])))
      Output::Instance().Print("Could not find file '%s'.\n", call.args[0].c_str());
  });
}

}  // namespace console
