#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/EngineMessage.h"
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
  // Set when the sides play different time controls: then these two tags
  // are written instead of TimeControl.
  std::string whiteTimeControl;
  std::string blackTimeControl;
};

// Writes a game in PGN: the seven required tags in their order, then
// TimeControl and Termination, an empty line, the moves in SAN wrapped at
// 80 columns, each with its comment when it has one, the reason as the last
// comment and the result marker.
class PgnWriter {
 public:
  static constexpr size_t kLineWidth = 80;

  // The file is written under its name with this added, then renamed.
  static constexpr const char* kPartialSuffix = ".saving";

  // `comments` has one text per ply (an empty one for none) or is empty.
  static std::string Format(const PgnHeader& header, const GameRecord& game, const GameOutcome& outcome,
                            const std::vector<std::string>& comments = {});
  // A move's comment as engine testers' tools read it: the engine's score
  // from its own side in pawns (or "+M5", a mate in five) and the depth,
  // then the time the move took: "+0.35/12 0.52s"; the time alone when the
  // engine reported no score.
  static std::string MoveComment(const std::optional<SearchReport>& report, int64_t usedMicros);
  // The same with what else the engine said of its search (/pgnExtras):
  // "+0.35/12 0.52s, n=48211, nps=92713, s=17", each part only where the
  // engine gave it (nps reckoned from the nodes and the time when it did
  // not give its own).
  static std::string MoveComment(const std::optional<SearchReport>& report, int64_t usedMicros, bool extras);
  // Replaces the file (making missing parent directories) with the whole
  // text; on failure the file is as it was and `reason` says why.
  static bool Save(const std::string& path, const std::string& text, std::string& reason);

 private:
  static std::string Tag(const std::string& name, const std::string& value);
  static std::string MoveText(const GameRecord& game, const GameOutcome& outcome,
                              const std::vector<std::string>& comments);
};

}  // namespace board
