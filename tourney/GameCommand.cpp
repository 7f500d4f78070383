/*
 * Stores a command line as a shared text, with a one-character marker where the game's file name
 * stood, and joins the two again in Text. Of makes a new shared text each time, while the pool's
 * Keep first looks for an equal one, so lines differing only in the file name end up as one
 * string.
 */
#include "tourney/GameCommand.h"

#include <algorithm>

namespace tourney {

namespace {

// Stands for the own part inside a shared line. A line that holds the marker
// itself is never split, so it is never mistaken for one.
constexpr char kOwnMarker = '\x01';

}  // namespace

std::string GameCommand::Split(const std::string& text, const std::string& ownPart) {
  const size_t at = ownPart.empty() ? std::string::npos : text.find(ownPart);
  if (at == std::string::npos || text.find(kOwnMarker) != std::string::npos) return text;
  std::string shared = text;
  // With the own part "g7.PGN", "play g7.PGN" becomes "play " and the marker, the same text that
  // game 8 gets from "play g8.PGN".
  shared.replace(at, ownPart.size(), 1, kOwnMarker);
  own_ = ownPart;
  return shared;
}

GameCommand GameCommand::Of(const std::string& text, const std::string& ownPart) {
  GameCommand command;
  if (text.empty()) return command;
  command.shared_ = std::make_shared<const std::string>(command.Split(text, ownPart));
  return command;
}

std::string GameCommand::Text() const {
  if (shared_ == nullptr) return {};
  // Nothing was cut out, so a marker character found here belongs to the text and must stay.
  if (own_.empty()) return *shared_;
  std::string text = *shared_;
  const size_t at = text.find(kOwnMarker);
  if (at != std::string::npos) text.replace(at, 1, own_);
  return text;
}

GameCommand GameCommandPool::Keep(const std::string& text, const std::string& ownPart) {
  GameCommand command;
  if (text.empty()) return command;
  std::string shared = command.Split(text, ownPart);
  const auto found = kept_.find(std::string_view(shared));
  if (found != kept_.end()) {
    command.shared_ = *found;
    return command;
  }
  if (kept_.size() >= dropAt_) DropUnused();
  command.shared_ = std::make_shared<const std::string>(std::move(shared));
  kept_.insert(command.shared_);
  return command;
}

void GameCommandPool::DropUnused() {
  // A count of 1 means that only the pool still holds the line.
  std::erase_if(kept_, [](const std::shared_ptr<const std::string>& line) { return line.use_count() == 1; });
  // With 100 lines left the next sweep waits for 200, which keeps sweeps rare as the pool grows;
  // the limit never falls below 64.
  dropAt_ = std::max<size_t>(64, 2 * kept_.size());
}

}  // namespace tourney
