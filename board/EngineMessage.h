#pragma once
#include <cstdint>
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

// The last thing an engine said about its search: its score from its own
// side (centipawns, or moves to a mate) and the depth it reached.
struct SearchReport {
  int score = 0;
  bool mate = false;  // score is moves to mate; negative: it is mated
  int depth = 0;
  // What else it said of that search; -1 when it did not say.
  int64_t nodes = -1;
  int64_t nps = -1;
  int selDepth = -1;
};

}  // namespace board
