/*
 * Collects the games' own files in a list under a mutex until DropSaved takes the whole list and
 * deletes what the saved tourney no longer needs.
 */
#include "running/CollectedFiles.h"

#include "tourney/Tourney.h"

using namespace tourney;

namespace running {

void CollectedFiles::Add(int32_t gameNumber, const std::string& pgnFile) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_.push_back({gameNumber, pgnFile});
}

void CollectedFiles::DropSaved(Tourney& tourney) {
  std::vector<Entry> files;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    files.swap(files_);
  }
  // Works without the lock, so collecting threads can go on adding.
  for (const Entry& file : files) {
    Game* game = tourney.FindGame(file.number);
    if (game != nullptr && game->Status == GameStatus::READY && game->PgnFile == file.pgnFile)
      tourney.DeleteGamePgn(file.number);
  }
}

size_t CollectedFiles::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.size();
}

}  // namespace running
