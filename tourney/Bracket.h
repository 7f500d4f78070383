#pragma once

#include "tourney/BracketEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tourney {

class Player;

// A group of players paired together in one swiss round, one link of the
// pairer's bracket chain.
class Bracket {
 public:
  Bracket() = default;
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;
  virtual ~Bracket();

  int32_t Number = 0;            // 1-based position in the chain
  int32_t ColourLevel = 2;       // 2 ignores colours; 4, 8 or 16 while paired
  Bracket* SavedNext = nullptr;  // next bracket while the chain is merged
  int32_t Unpaired = 0;          // present entries without a partner
  std::vector<BracketEntry> Entries;
  std::vector<int32_t> Received;  // player numbers floated in, in arrival order
  std::vector<int32_t> Moved;     // positions of entries floated to Next, in order
  Bracket* Next = nullptr;
  std::unique_ptr<Bracket> SavedCopy;  // this bracket as it was before a merge

  // Appends the player (present, no partner, its current colour wish).
  void AddEntry(const Player& player);
  // Removes the first entry of that player; the entry is taken as unpaired.
  void RemoveEntry(int32_t playerNumber);
  void RecountUnpaired();

  // Position of the first entry of that player, -1 when none.
  int32_t FindEntry(int32_t playerNumber) const;
  // Position of the present entry of that player, -1 when none.
  int32_t FindPresentEntry(int32_t playerNumber) const;
  bool HasUnpairedEntry() const;
  // Position of the i-th received player, -1 when he is not here.
  int32_t ReceivedEntry(size_t i) const;
  // The entry's place among the received players; -1 for the bracket's own players.
  int32_t ReceivedIndex(size_t entry) const;
  // Whether the search must fail because a received player floated on: it
  // pairs the received players first, in the order they came, and one that
  // is absent ends it, unless two players or fewer are left by then.
  bool LeavesReceivedPlayerAbsent() const;

  // Keeps the state of the bracket (not its saved copy) so that a merge can be undone.
  void SaveCopy();
  void RestoreCopy();
};

}  // namespace tourney
