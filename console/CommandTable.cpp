/*
 * Maps a typed word to the row of a command. The rows are built once with names, keys and argument
 * rules but no handlers; Register then fills in the handlers by row name, and Find compares the
 * word with the keys of the rows that have one. So a command can't be found before its handler is
 * registered, and the order of the rows decides between keys that overlap.
 */
#include "console/CommandTable.h"

#include <strings.h>

namespace console {

namespace {

// Length 0 marks a key that must match the whole word.
CommandKey Exact(const char* text) { return {text, 0}; }
CommandKey Prefix(const char* text) { return {text, std::char_traits<char>::length(text)}; }

}  // namespace

// A short prefix must stand below the longer ones it covers: "add" comes after "adda", "addl" and
// "addg", or AddPlayer would take "addlog". Two keys in a row are two spellings, such as "remg"
// and "removeg".
CommandTable::CommandTable() {
  using M = ArgumentMode;
  // Rows are tried in this order; the first whose key matches wins.
  rows_ = {
      {"eval", {Prefix("eval")}, M::None, 0, true, nullptr},
      {"com", {Prefix("com")}, M::RestOfLine, 0, false, nullptr},
      {"dump", {Exact("dump")}, M::None, 0, false, nullptr},
      {"simulatespooledgames", {Exact("simulatespooledgames")}, M::None, 0, true, nullptr},
      {"CreateBrackets", {Prefix("createb")}, M::None, 0, true, nullptr},
      {"Housekeep", {Prefix("hou")}, M::None, 0, true, nullptr},
      {"Replay", {Exact("replay")}, M::None, 0, true, nullptr},
      {"ReSpool", {Prefix("resp")}, M::None, 0, true, nullptr},
      {"Quit", {Prefix("q")}, M::None, 0, true, nullptr},
      {"GetAllResults", {Prefix("geta")}, M::None, 0, true, nullptr},
      {"CreateRRGames", {Prefix("createrr")}, M::None, 0, true, nullptr},
      // Waits for the operator's answers, so the tourney is locked only to create.
      {"CreatePlayer", {Prefix("createp")}, M::None, 0, false, nullptr},
      {"View", {Exact("view")}, M::None, 0, false, nullptr},
      {"Reset", {Exact("reset")}, M::None, 0, true, nullptr},
      {"ShowBrackets", {Prefix("showb")}, M::None, 0, true, nullptr},
      {"UnSpool", {Exact("unspool")}, M::None, 0, true, nullptr},
      {"cd", {Exact("cd")}, M::RestOfLine, 0, false, nullptr},
      {"sys", {Prefix("sys")}, M::RestOfLine, 0, false, nullptr},
      {"Pair", {Prefix("pair")}, M::Any, 0, true, nullptr},
      {"Run", {Exact("run")}, M::Any, 0, true, nullptr},
      {"Stop", {Exact("stop")}, M::Any, 0, true, nullptr},
      {"Game", {Exact("game")}, M::Any, 0, true, nullptr},
      {"Player", {Exact("player")}, M::Any, 0, true, nullptr},
      {"Load", {Exact("load")}, M::Any, 0, true, nullptr},
      {"Save", {Exact("save")}, M::Any, 0, true, nullptr},
      {"ReadPlayers", {Prefix("read")}, M::Any, 0, true, nullptr},
      {"WritePlayers", {Prefix("wri")}, M::Any, 0, true, nullptr},
      {"Available", {Prefix("avai")}, M::Any, 0, true, nullptr},
      {"AddAllPlayers", {Prefix("adda")}, M::Any, 0, true, nullptr},
      {"RemoveGame", {Prefix("remg"), Prefix("removeg")}, M::Any, 0, true, nullptr},
      {"ShowPlayers", {Prefix("showp")}, M::Any, 0, true, nullptr},
      {"ShowGames", {Prefix("showg")}, M::Any, 0, true, nullptr},
      {"Spool", {Exact("spool")}, M::Any, 0, true, nullptr},
      {"Table", {Prefix("tab")}, M::Any, 0, true, nullptr},
      {"TextTable", {Prefix("tex")}, M::Any, 0, true, nullptr},
      {"printl", {Prefix("printl")}, M::Fixed, 1, false, nullptr},
      {"DeletePlayer", {Prefix("delp"), Prefix("deletep")}, M::Fixed, 1, true, nullptr},
      {"Unalias", {Exact("unalias")}, M::Fixed, 1, false, nullptr},
      {"RemovePlayer", {Prefix("remp"), Prefix("removep")}, M::Fixed, 1, true, nullptr},
      {"ForfeitPlayer", {Prefix("forf")}, M::Fixed, 1, true, nullptr},
      {"Get", {Exact("get")}, M::Fixed, 1, true, nullptr},
      {"AddLog", {Prefix("addl")}, M::Fixed, 1, false, nullptr},
      {"RemoveLog", {Prefix("reml"), Prefix("removel")}, M::Fixed, 1, false, nullptr},
      {"CreateGauntletGames", {Prefix("createg")}, M::Fixed, 1, true, nullptr},
      {"sleep", {Exact("sleep")}, M::Fixed, 1, false, nullptr},
      {"AddGroup", {Prefix("addg")}, M::Fixed, 1, true, nullptr},
      {"AddPlayer", {Prefix("add")}, M::Fixed, 1, true, nullptr},
      {"Alias", {Exact("alias")}, M::ZeroOrTwo, 2, false, nullptr},
      // Counts its two arguments itself, to say how a value is written.
      {"Set", {Exact("set")}, M::Any, 2, true, nullptr},
      {"Progress", {Prefix("prog")}, M::None, 0, true, nullptr},
      {"ExportTrf", {Exact("exporttrf")}, M::Fixed, 1, true, nullptr},
      {"ImportTrf", {Exact("importtrf")}, M::Fixed, 1, true, nullptr},
  };
}

// Built at the first call and shared by its callers, so handlers registered through it are seen by
// later lookups.
CommandTable& CommandTable::Instance() {
  static CommandTable table;
  return table;
}

// Goes by the row name with case counted, not by the keys: "Quit" finds its row, "quit" or "q"
// does not. Registering again replaces the handler; an unknown name changes nothing and gives
// false.
bool CommandTable::Register(const std::string& name, CommandHandler handler) {
  for (auto& row : rows_) {
    if (row.name == name) {
      row.handler = std::move(handler);
      return true;
    }
  }
  return false;
}

// Case is ignored for both kinds. A prefix needs at least its own length and leaves the rest of
// the word unread: "hou" takes "HOUSE" and "housekeep" but not "ho". An exact "view" refuses
// "views".
bool CommandTable::KeyMatches(const CommandKey& key, const std::string& word) {
  if (key.prefixLength == 0) return strcasecmp(word.c_str(), key.text.c_str()) == 0;
  return word.size() >= key.prefixLength && strncasecmp(word.c_str(), key.text.c_str(), key.prefixLength) == 0;
}

// Gives a pointer into the table, not a copy, or null when no row matches.
const CommandRow* CommandTable::Find(const std::string& word) const {
  for (const auto& row : rows_) {
    // A row without a handler hides nothing: if AddGroup had none, "addgroup" would go on to the
    // "add" key of AddPlayer.
    if (!row.handler) continue;
    for (const auto& key : row.keys)
      if (KeyMatches(key, word)) return &row;
  }
  return nullptr;
}

}  // namespace console
