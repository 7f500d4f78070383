#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/MoveList.h"
#include "board/Position.h"

namespace board {

// The moves of one game from its start position, kept with what the referee
// needs after every move: the legal replies, the SAN text and the hash keys
// of earlier positions for spotting repetitions.
class GameRecord {
 public:
  explicit GameRecord(const Position& start = Position::Start());

  const Position& Start() const { return start_; }
  const Position& Current() const { return current_; }
  const MoveList& LegalMoves() const { return legal_; }
  const std::vector<Move>& Moves() const { return moves_; }
  const std::vector<std::string>& SanMoves() const { return san_; }
  int Plies() const { return static_cast<int>(moves_.size()); }

  // The legal move an engine or a file names, in coordinates or SAN.
  std::optional<Move> Find(std::string_view text) const;
  // Plays a legal move.
  void Play(const Move& move);
  // How often the current position has occurred, this time included.
  int Occurrences() const;

 private:
  Position start_;
  Position current_;
  MoveList legal_;
  std::vector<Move> moves_;
  std::vector<std::string> san_;
  std::vector<uint64_t> keys_;  // before each move, then the current one
};

}  // namespace board
