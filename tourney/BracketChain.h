#pragma once

#include "tourney/Bracket.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace tourney {

class MeetingIndex;
class Tourney;

// The brackets of a swiss round, linked from the top score down: made from
// the players without a game in the current round, and shown to the operator.
class BracketChain {
 public:
  // Bracket layouts of Create.
  enum class Layout : int32_t { Up = 1, Down = 2, OneBracket = 3 };

  BracketChain(const Tourney& tourney, const MeetingIndex& meetings, platform::Output& output);
  BracketChain(const BracketChain&) = delete;
  BracketChain& operator=(const BracketChain&) = delete;

  // size is a score window in quarter points; false when nobody is left to
  // pair (one bracket is made all the same).
  bool Create(int32_t size, Layout layout);
  void Show() const;
  void Display(const Bracket& bracket) const;
  bool HasBrackets() const { return first_ != nullptr; }
  Bracket* Find(int32_t number) const;
  Bracket* First() const { return first_; }
  size_t Length() const;

 private:
  void Destroy();
  Bracket& NewBracket();
  void Link(const std::vector<Bracket*>& chain);
  void FillScoreWindows(const std::vector<int32_t>& candidates, int32_t size, Layout layout,
                        std::vector<Bracket*>& chain);
  bool HasUnpairableEntry(const Bracket& bracket, int32_t& position) const;
  bool CanMeetInside(const Bracket& bracket, size_t entry) const;
  void PushUnpairableEntriesDown(std::vector<Bracket*>& chain);
  void MergeUnpairableLastBracket(std::vector<Bracket*>& chain);

  const Tourney& tourney_;
  const MeetingIndex& meetings_;
  platform::Output& out_;
  Bracket* first_ = nullptr;
  std::vector<std::unique_ptr<Bracket>> brackets_;
};

}  // namespace tourney
