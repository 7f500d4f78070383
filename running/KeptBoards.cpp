/*
 * Holds idle boards in two lists: kept_ for those that may get another game, ending_ for those
 * whose input was closed. Keep and Take work on the first list, Retire moves a board to the
 * second, and Reap drops the ended ones from both. EndAll empties both, by force where waiting
 * does not help.
 */
#include "running/KeptBoards.h"

#include <algorithm>
#include <functional>

#include "platform/Clock.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;

namespace running {

bool KeptBoards::KeepsEngine(const std::vector<std::string>& words) {
  // Starts at 1 because the first word is the program.
  for (size_t i = 1; i < words.size(); ++i)
    for (const char* option : {"/reuse", "-reuse", "/reuse2", "-reuse2"})
      if (EqualNoCase(words[i], option)) return true;
  return false;
}

void KeptBoards::Keep(int slot, const std::string& boardDir, const std::string& program,
                      std::unique_ptr<ChildProcess> board) {
  // One board a place: one kept before for it is not needed any more.
  EndFor(slot);
  kept_.push_back({slot, boardDir, program, std::move(board)});
}

std::unique_ptr<ChildProcess> KeptBoards::Take(int slot, const std::string& boardDir, const std::string& program) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->slot != slot) continue;
    std::unique_ptr<ChildProcess> board = std::move(it->board);
    // Worked out before the erase, which destroys the entry that `it` points to.
    const bool fits = it->boardDir == boardDir && it->program == program && !board->HasEnded();
    kept_.erase(it);
    if (fits) return board;
    Retire(std::move(board));
    return nullptr;
  }
  return nullptr;
}

void KeptBoards::EndFor(int slot) {
  EndWhere([slot](int kept) { return kept == slot; });
}

void KeptBoards::EndFrom(int firstSlot) {
  EndWhere([firstSlot](int kept) { return kept >= firstSlot; });
}

void KeptBoards::EndWhere(const std::function<bool(int)>& ofSlot) {
  for (auto it = kept_.begin(); it != kept_.end();) {
    // Only erase yields the next iterator, so a board that stays must advance it here.
    if (!ofSlot(it->slot)) {
      ++it;
      continue;
    }
    Retire(std::move(it->board));
    it = kept_.erase(it);
  }
}

void KeptBoards::Retire(std::unique_ptr<ChildProcess> board) {
  if (!board) return;
  board->CloseInput();
  ending_.push_back(std::move(board));
}

void KeptBoards::Reap() {
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [](Kept& kept) { return kept.board->HasEnded(); }),
              kept_.end());
  ending_.erase(std::remove_if(ending_.begin(), ending_.end(), [](auto& board) { return board->HasEnded(); }),
                ending_.end());
}

void KeptBoards::EndAll(int waitMs) {
  // Slots from 0 on are retired first, so the wait below concerns ending_ alone.
  EndFrom(0);
  // A board told to end lets its engines quit, which takes a moment.
  for (int waited = 0; !ending_.empty() && waited < waitMs; waited += 10) {
    Reap();
    if (!ending_.empty()) Clock::SleepMilliseconds(10);
  }
  for (auto& board : ending_) board->EndAll();
  ending_.clear();
}

}  // namespace running
