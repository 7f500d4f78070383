/*
 * Builds the outcome of a game and puts it into PGN words. Loss goes through Win with the colour
 * swapped, so the winning side is turned into a result in one place. The reason is stored as
 * given, so an engine's own text has to go through Quote before it is passed in.
 */
#include "board/GameOutcome.h"

#include <utility>

namespace board {

std::string ColorName(Color c) { return c == Color::White ? "White" : "Black"; }

GameOutcome GameOutcome::Win(Color winner, std::string reason, Termination how) {
  return {winner == Color::White ? Result::WhiteWins : Result::BlackWins, std::move(reason), how};
}

GameOutcome GameOutcome::Loss(Color loser, std::string reason, Termination how) {
  return Win(Opposite(loser), std::move(reason), how);
}

GameOutcome GameOutcome::Drawn(std::string reason, Termination how) { return {Result::Draw, std::move(reason), how}; }

std::string GameOutcome::Quote(const std::string& engineText) {
  constexpr size_t kMaxQuoted = 24;
  std::string quoted;
  for (const char c : engineText.substr(0, kMaxQuoted)) {
    const auto byte = static_cast<unsigned char>(c);
    quoted += (byte < 0x20 || byte >= 0x7f || c == '{' || c == '}') ? '?' : c;
  }
  return engineText.size() > kMaxQuoted ? quoted + "..." : quoted;
}

std::string GameOutcome::ResultText() const {
  switch (result) {
    case Result::WhiteWins:
      return "1-0";
    case Result::BlackWins:
      return "0-1";
    case Result::Draw:
      return "1/2-1/2";
    default:
      return "*";
  }
}

std::string GameOutcome::TerminationText() const {
  switch (termination) {
    case Termination::Normal:
      return "normal";
    case Termination::TimeForfeit:
      return "time forfeit";
    case Termination::RulesInfraction:
      return "rules infraction";
    case Termination::Abandoned:
      return "abandoned";
    case Termination::Adjudication:
      return "adjudication";
    default:
      return "unterminated";
  }
}

}  // namespace board
