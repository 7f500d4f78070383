#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tourney/Game.h"

namespace running {

// A finished game's file, read once: the result, the copy into the tourney
// PGN file and the banner's note about a failed engine all come from this
// one reading, so they can never disagree about what the file says.
struct FinishedGame {
  // The file as the board wrote it.
  std::string text;
  // The result tag: UNKNOWN without one, UNFINISHED for a result text other
  // than the three decisive forms.
  tourney::GameResult result = tourney::GameResult::UNKNOWN;
  // How the board ended the game (the Termination tag) and why (the last
  // comment of the moves); see EngineFailure.
  std::string termination;
  std::string reason;
  // Set when the file broke off while it was read: the system's reason.
  std::string readError;

  static FinishedGame FromText(std::string text);
  // One reading of the file; nothing when it cannot be opened.
  static std::optional<FinishedGame> Read(const std::string& path);

  // The banner's line about an engine failure or a loss on time, or "".
  std::string EngineNote(const std::string& whiteName, const std::string& blackName) const;
  // A line for the banner when the board's end-of-game line
  // ("GameEnds(RESULT, REASON)") names another result than the file; "" when
  // they agree or the line names none.
  std::string CheckAgainstEndLine(const std::string& endLine) const;
};

// The text in the parts a platform::LineReader gives of a file: a line
// longer than the bound comes in several, and only the first starts it.
void ForEachLinePart(const std::string& text,
                     const std::function<void(const std::string& part, bool startsLine)>& take);

}  // namespace running
