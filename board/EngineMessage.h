#pragma once
#include <string>

#include "board/GameOutcome.h"

namespace board {

// Something an engine said that matters to the referee.
struct EngineMessage {
  enum class Kind { Move, Resign, Claim, DrawOffer, RefusesMove };
  Kind kind = Kind::Move;
  std::string text;  // the move, the refused move or the claim's reason
  GameOutcome::Result claimed = GameOutcome::Result::Unfinished;
};

}  // namespace board
