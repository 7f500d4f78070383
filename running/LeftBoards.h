#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

class BoardStarter;
struct RunningContext;
struct RunningGame;

// The boards an earlier run of the program left playing (it quit leaving
// them, or was killed), found by the records in the files directory and the
// places' directories. The game of this tourney a board plays is watched and
// collected; a board of anything else keeps its place until it ends. Boards
// are left only by an earlier run, so a directory is searched once, and
// again after each switch-on, not before every game.
class LeftBoards {
 public:
  // Whether a board in the directory is watched already.
  using Watched = std::function<bool(const std::string& boardDir)>;

  // All three outlive the object.
  LeftBoards(tourney::Tourney& tourney, const RunningContext& context, BoardStarter& boards)
      : tourney_(tourney), context_(context), boards_(boards) {}

  // The Runner was switched on: the next look searches again.
  void SearchAgain() { searchedIn_.clear(); }
  // Whether `filesDir` is still to be searched (it is taken as searched).
  bool SearchDue(const std::string& filesDir);
  // Takes over the boards left in `filesDir` (absolute, ending with '/'):
  // the games that watch them, in the place each directory is now
  // (Concurrency `concurrency`), their game marked in play. Takes the
  // tourney's mutex.
  std::vector<std::unique_ptr<RunningGame>> Adopt(const std::string& filesDir, int concurrency, int64_t now,
                                                  const Watched& watched);

 private:
  tourney::Tourney& tourney_;
  const RunningContext& context_;
  BoardStarter& boards_;
  // The files directory searched last.
  std::string searchedIn_;
};

}  // namespace running
