#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

// The own files of games collected while AutoSave is on. Each is deleted only
// once the tourney file that has its game READY is written, so a kill in
// between never makes the game look unplayed. Shared by the threads that
// collect and the one that saves.
class CollectedFiles {
 public:
  void Add(int32_t gameNumber, const std::string& pgnFile);
  // After a successful save: deletes the files of the games that are READY
  // and still name them, and forgets them all.
  void DropSaved(tourney::Tourney& tourney);
  size_t Count() const;

 private:
  struct Entry {
    int32_t number = 0;
    std::string pgnFile;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> files_;
};

}  // namespace running
