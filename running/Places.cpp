/*
 * Maps places to board directories and remembers when each place's end wait is over. Whether a
 * game holds a place is not stored here but asked of the caller's function.
 */
#include "running/Places.h"

#include <algorithm>

namespace running {

std::string Places::DirectoryNumbered(int number) {
  return number == 0 ? std::string() : "slot" + std::to_string(number) + "/";
}

std::string Places::Directory(int slot, int concurrency) { return DirectoryNumbered(concurrency > 1 ? slot + 1 : 0); }

int Places::SlotOfDirectory(int number, int concurrency) {
  if (number == 0) return concurrency == 1 ? 0 : -1;
  // With Concurrency 4, directory 3 belongs to place 2, and directory 5 gives -1.
  return concurrency > 1 && number <= concurrency ? number - 1 : -1;
}

void Places::Resize(int concurrency) {
  if (freeAt_.size() < static_cast<size_t>(concurrency)) freeAt_.resize(concurrency, 0);
}

int Places::FreeSlot(int concurrency, int64_t now, const Held& held) const {
  for (int slot = 0; slot < concurrency; ++slot) {
    if (held(slot)) continue;
    // A place with no entry yet has no end wait to observe.
    const int64_t freeAt = static_cast<size_t>(slot) < freeAt_.size() ? freeAt_[slot] : 0;
    if (now >= freeAt) return slot;
  }
  return -1;
}

int64_t Places::EarliestFree(int concurrency, const Held& held) const {
  int64_t earliest = 0;
  for (int slot = 0; slot < concurrency; ++slot)
    if (!held(slot) && (earliest == 0 || freeAt_[slot] < earliest)) earliest = freeAt_[slot];
  return earliest;
}

void Places::WaitUntil(int slot, int64_t at) {
  if (slot >= 0) FreeAt(slot) = at;
}

void Places::FreeBy(int slot, int64_t now) {
  if (slot < 0) return;
  int64_t& freeAt = FreeAt(slot);
  // The time only moves forward: with an end wait until 5000, a board ending at 3000 leaves 5000,
  // and one ending at 7000 makes it 7000.
  freeAt = std::max(freeAt, now);
}

int64_t& Places::FreeAt(int slot) {
  if (freeAt_.size() <= static_cast<size_t>(slot)) freeAt_.resize(slot + 1, 0);
  return freeAt_[slot];
}

}  // namespace running
