/*
 * Saves the player list as labelled text and loads it again, each label on one line and its value
 * on the next. Read looks at the first line to choose between this format and an ini import, then
 * takes records until ReadRecord returns false. Each record goes through the list's CreatePlayer
 * and then SetEngine, so loading adds to the players already there and merges those of the same
 * name.
 */
#include "tourney/PlayerFile.h"

#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/FileRecord.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"
#include "tourney/WinboardIni.h"

using namespace platform;
using namespace text;

namespace tourney {

std::string PlayerFile::WinboardIniBeside(const std::string& programPath) {
  const size_t separator = programPath.find_last_of("/\\");
  if (separator == std::string::npos) return std::string();
  // The separator itself is kept, so "/opt/xb/xboard" gives "/opt/xb/winboard.ini".
  return programPath.substr(0, separator + 1) + "winboard.ini";
}

bool PlayerFile::Write(const PlayerList& list, const std::string& path) {
  FileRecord file;
  if (!file.OpenWrite(path)) return false;
  file.WriteLine("PLAYER_FILE");
  for (const auto& player : list.Players) {
    file.WriteLine("PLAYER");
    file.WriteLine("Name:");
    // The reader takes exactly one line after a label, so an empty value still needs its own line,
    // and a value with a line break would put the rest out of step.
    file.WriteLine(player->Name);
    file.WriteLine("WhiteOptions:");
    file.WriteLine(player->WhiteOptions);
    file.WriteLine("BlackOptions:");
    file.WriteLine(player->BlackOptions);
    file.WriteLine("ProgramExe:");
    file.WriteLine(player->ProgramExe);
    file.WriteLine("Group:");
    file.WriteLine(player->Group);
    file.WriteLine("InitString:");
    file.WriteLine(player->InitString);
    file.WriteLine("Dir:");
    file.WriteLine(player->Dir);
    // The engine's own settings follow, only where set: a player without
    // them is written as it always was.
    for (PlayerEngine::Field field : PlayerEngine::kFields) {
      if (player->Engine.Value(field).empty()) continue;
      file.WriteLine(std::string(PlayerEngine::Key(field)) + ":");
      file.WriteLine(player->Engine.Value(field));
    }
    file.WriteLine("END_PLAYER");
    file.WriteLine("");
  }
  return file.Close();
}

bool PlayerFile::Read(PlayerList& list, const std::string& path) {
  std::string tried = path;
  Output& out = list.CurrentTourney().Out();
  if (tried.empty()) {
    tried = WinboardIniBeside(list.CurrentTourney().Config().WinboardPath);
    if (tried.empty()) return false;
    out.Print("Because no player file was specified, file\n");
    out.Print("'%s' is tried.\n", tried.c_str());
  }
  FileRecord file;
  if (!file.OpenRead(tried)) {
    out.Print("Error opening file '%s'\n", tried.c_str());
    return false;
  }
  std::string first;
  file.ReadLine(first);
  // Only the first 11 characters are compared, so anything after the marker is ignored. An empty
  // file has no marker and goes to the import too.
  if (first.compare(0, 11, "PLAYER_FILE") != 0) {
    file.Close();
    return WinboardIni::Import(list, tried);
  }
  while (ReadRecord(list, file)) {
  }
  return true;
}

namespace {

std::string ValueLine(FileRecord& file) {
  std::string value;
  file.ReadLine(value);
  TrimRight(value);
  return value;
}

// A key of the engine's own settings and its value; a value that does not
// fit is reported and left out.
void ReadEngineValue(const std::string& line, FileRecord& file, PlayerEngine& engine, Output& out) {
  for (PlayerEngine::Field field : PlayerEngine::kFields) {
    const std::string key = std::string(PlayerEngine::Key(field)) + ":";
    // The key includes its colon and must start the line, so "MoveTime:" is not taken for "Time:".
    // An unknown line matches no key and uses up no value line.
    if (!StartsWithNoCase(line, key)) continue;
    const std::string value = ValueLine(file);
    std::string why;
    // A refused value has already been read, so the next line is again a label and the rest of the
    // record stays in step.
    if (PlayerEngine::Fits(field, value, why))
      engine.Value(field) = value;
    else
      out.Print("%s '%s' not used: %s.\n", PlayerEngine::Key(field), ShowControls(value).c_str(), why.c_str());
    return;
  }
}

}  // namespace

bool PlayerFile::ReadRecord(PlayerList& list, FileRecord& file) {
  std::string line;
  bool found = false;
  // Blank lines between records are skipped here. The "PLAYER_FILE" line would match this prefix
  // too, but Read has already consumed it.
  while (file.ReadLine(line)) {
    if (line.compare(0, 6, "PLAYER") == 0) {
      found = true;
      break;
    }
  }
  if (!found || line.compare(0, 10, "END_PLAYER") == 0) return false;
  std::string name, white, black, program, group, init, dir;
  PlayerEngine engine;
  bool usable = false;
  while (file.ReadLine(line)) {
    // Labels are matched by their first letters in any case. A new prefix must not cover an engine
    // key, since those are tried last: "init" lets "Inc:" through, while a shorter "in" would take
    // it.
    if (StartsWithNoCase(line, "name")) {
      name = ValueLine(file);
    } else if (StartsWithNoCase(line, "whi")) {
      white = ValueLine(file);
    } else if (StartsWithNoCase(line, "bla")) {
      black = ValueLine(file);
    } else if (StartsWithNoCase(line, "program")) {
      program = ValueLine(file);
      usable = true;
    } else if (StartsWithNoCase(line, "group")) {
      group = ValueLine(file);
      usable = true;
    } else if (StartsWithNoCase(line, "init")) {
      init = ValueLine(file);
    } else if (StartsWithNoCase(line, "dir")) {
      dir = ValueLine(file);
    } else {
      ReadEngineValue(line, file, engine, list.CurrentTourney().Out());
    }
    // `line` still holds the label, because ValueLine reads into its own string; a value that
    // happens to be "END_PLAYER" therefore does not end the record.
    if (line.compare(0, 10, "END_PLAYER") == 0) break;
  }
  // A record with neither a program nor a group label ends the whole reading. One with a group but
  // an empty program is refused by CreatePlayer, yet reading goes on with the next.
  if (!usable) return false;
  if (list.CreatePlayer(name, dir, init, white, black, program, group, 0))
    list.SetEngine(name.empty() ? program : name, engine);
  return true;
}

}  // namespace tourney
