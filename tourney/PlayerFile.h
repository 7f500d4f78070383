#pragma once

#include <string>

namespace tourney {

class FileRecord;
class PlayerList;

// The player file ("PLAYER_FILE", then PLAYER ... END_PLAYER records) that
// carries the player list from one run to the next. Reading a file that is
// not a player file imports it as a winboard.ini.
class PlayerFile {
 public:
  // An empty path reads the winboard.ini next to the WinboardPath setting.
  static bool Read(PlayerList& list, const std::string& path);
  static bool Write(const PlayerList& list, const std::string& path);

  // The winboard.ini next to a program path: the path cut after its last '/'
  // or '\' with "winboard.ini" appended; empty when it has no separator.
  static std::string WinboardIniBeside(const std::string& programPath);

 private:
  // Reads one record; false when the reading ends.
  static bool ReadRecord(PlayerList& list, FileRecord& file);
};

}  // namespace tourney
