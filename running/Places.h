#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/Settings.h"

namespace running {

// The Runner's places: with Concurrency N it plays up to N games side by
// side, each in a place of its own (0 .. N-1) whose board runs in a
// directory of its own below the files directory. A place is free once no
// game holds it and the end wait after its last game there is over.
class Places {
 public:
  // The most places there can be.
  static constexpr int kMost = settings::Settings::kMaxConcurrency;
  // Whether a game holds the place now (the Runner's games say).
  using Held = std::function<bool(int slot)>;

  // Board directories below the files directory are numbered: 0 is the
  // files directory itself, n (1 .. kMost) is "slot<n>/", place n-1's own.
  static std::string DirectoryNumbered(int number);
  // The directory a place's board runs in: its own when games are played
  // side by side, else the files directory itself ("").
  static std::string Directory(int slot, int concurrency);
  // The place that uses directory `number` with this Concurrency; -1 when
  // none does (a board left there by a run with other places).
  static int SlotOfDirectory(int number, int concurrency);

  // Makes room for `concurrency` places. Never shrinks: a place above a
  // lowered Concurrency keeps its end wait for when it comes back.
  void Resize(int concurrency);
  // The first place that no game holds and whose end wait is over; -1 when none.
  int FreeSlot(int concurrency, int64_t now, const Held& held) const;
  // With no place free: when the first place no game holds is free (0:
  // every place is held). The places must have room for `concurrency`.
  int64_t EarliestFree(int concurrency, const Held& held) const;
  // The place's game has closed: the place is free from `at` on.
  void WaitUntil(int slot, int64_t at);
  // The place's board has ended: the place is free from `now` at the latest.
  void FreeBy(int slot, int64_t now);

 private:
  int64_t& FreeAt(int slot);

  // Per place: when the end wait after its last game is over.
  std::vector<int64_t> freeAt_;
};

}  // namespace running
