#pragma once
#include <string>

#include "board/GameOutcome.h"
#include "board/GameRecord.h"

namespace board {

// The tag values of a game that do not come from its moves.
struct PgnHeader {
  std::string event = "Computer chess game";
  std::string site = "?";
  std::string date = "????.??.??";
  std::string round = "-";
  std::string white;
  std::string black;
  std::string timeControl = "-";
};

// Writes a game in PGN: the seven required tags in their order, then
// TimeControl and Termination, an empty line, the moves in SAN wrapped at
// 80 columns, the reason as the last comment and the result marker.
class PgnWriter {
 public:
  static constexpr size_t kLineWidth = 80;

  // The file is written under its name with this added, then renamed.
  static constexpr const char* kPartialSuffix = ".saving";

  static std::string Format(const PgnHeader& header, const GameRecord& game, const GameOutcome& outcome);
  // Replaces the file (making missing parent directories) with the whole
  // text; on failure the file is as it was and `reason` says why.
  static bool Save(const std::string& path, const std::string& text, std::string& reason);

 private:
  static std::string Tag(const std::string& name, const std::string& value);
  static std::string MoveText(const GameRecord& game, const GameOutcome& outcome);
};

}  // namespace board
