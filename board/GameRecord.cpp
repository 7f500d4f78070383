#include "board/GameRecord.h"

#include <algorithm>

#include "board/MoveGenerator.h"
#include "board/MoveNotation.h"

namespace board {

GameRecord::GameRecord(const Position& start)
    : start_(start), current_(start), legal_(MoveGenerator::LegalMoves(start)), keys_{start.Key()} {}

std::optional<Move> GameRecord::Find(std::string_view text) const {
  return MoveNotation::Parse(current_, legal_, text);
}

void GameRecord::Play(const Move& move) {
  san_.push_back(MoveNotation::ToSan(current_, legal_, move));
  moves_.push_back(move);
  current_.MakeMove(move);
  legal_ = MoveGenerator::LegalMoves(current_);
  keys_.push_back(current_.Key());
}

int GameRecord::Occurrences() const {
  // Only positions since the last capture or pawn move can repeat, and only
  // those with the same side to move, i.e. every second one.
  const int reach = std::min<int>(current_.HalfmoveClock(), static_cast<int>(keys_.size()) - 1);
  const uint64_t key = keys_.back();
  int count = 1;
  for (int back = 2; back <= reach; back += 2)
    if (keys_[keys_.size() - 1 - back] == key) ++count;
  return count;
}

}  // namespace board
