#pragma once
#include <string>

#include "board/ChessTypes.h"

namespace board {

// How a game ended: the result, the reason in words (for the PGN comment
// and the debug file) and the PGN Termination kind.
struct GameOutcome {
  enum class Result { WhiteWins, BlackWins, Draw, Unfinished };
  enum class Termination { Normal, TimeForfeit, RulesInfraction, Abandoned, Adjudication, Unterminated };

  Result result = Result::Unfinished;
  std::string reason;
  Termination termination = Termination::Unterminated;

  static GameOutcome Win(Color winner, std::string reason, Termination how = Termination::Normal);
  static GameOutcome Loss(Color loser, std::string reason, Termination how = Termination::Normal);
  static GameOutcome Drawn(std::string reason, Termination how = Termination::Normal);

  // An engine's text fit for a reason: short, printable, and without the
  // braces that would end the PGN comment the reason is written in.
  static std::string Quote(const std::string& engineText);

  // "1-0", "0-1", "1/2-1/2" or "*".
  std::string ResultText() const;
  std::string TerminationText() const;
};

std::string ColorName(Color c);

}  // namespace board
