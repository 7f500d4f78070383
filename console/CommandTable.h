#pragma once
#include <functional>
#include <string>
#include <vector>

namespace script {
class Statement;
}  // namespace script

namespace tourney {
class Tourney;
class PlayerList;
}  // namespace tourney

namespace console {

class Interpreter;

// What a command handler is given.
struct CommandCall {
  const std::string& word;  // the command word as typed
  const std::vector<std::string>& args;
  const script::Statement& statement;
  const std::string& restOfLine;
  tourney::Tourney& tourney;
  tourney::PlayerList& players;
  Interpreter& interpreter;
  bool quiet = false;   // the statement ends with a ";" token
  bool failed = false;  // set by a handler whose evaluation failed
};

using CommandHandler = std::function<void(CommandCall&)>;

// How a command takes its arguments.
enum class ArgumentMode {
  None,        // nothing is evaluated
  RestOfLine,  // the raw text after the command word
  Any,         // the evaluated list, no count check
  Fixed,       // the evaluated list, exactly `count` arguments
  ZeroOrTwo,   // Alias: no arguments or two
};

struct CommandKey {
  std::string text;
  size_t prefixLength;  // 0: the whole word must match
};

struct CommandRow {
  std::string name;
  std::vector<CommandKey> keys;
  ArgumentMode mode;
  int count;
  bool locksTourney;
  CommandHandler handler;
};

// The fixed, ordered command table. A row is live once its area has
// registered a handler for it; until then the word is no command.
class CommandTable {
 public:
  CommandTable();

  static CommandTable& Instance();

  // Registers the handler of the row with this name; false for an unknown name.
  bool Register(const std::string& name, CommandHandler handler);
  // The first live row whose key matches the word.
  const CommandRow* Find(const std::string& word) const;
  const std::vector<CommandRow>& Rows() const { return rows_; }

  static bool KeyMatches(const CommandKey& key, const std::string& word);

 private:
  std::vector<CommandRow> rows_;
};

}  // namespace console
