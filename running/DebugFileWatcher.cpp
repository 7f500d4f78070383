#include "running/DebugFileWatcher.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "text/TextUtils.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A piece is complete when it ends its line or fills the whole piece.
bool IsComplete(const char* piece) {
  size_t length = std::strlen(piece);
  return length == static_cast<size_t>(DebugFileWatcher::kPieceLength) ||
         (length > 0 && piece[length - 1] == '\n');
}

bool IsEndOfGameLine(const char* piece) {
  return std::strlen(piece) >= 8 && EqualNoCaseN(std::string(piece, 8), "gameends", 8);
}

}  // namespace

DebugFileWatcher::Outcome DebugFileWatcher::Check(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
  if (!file) return Outcome::CannotOpen;
  if (std::fseek(file.get(), position_, SEEK_SET) != 0) return Outcome::NotYet;

  char piece[kPieceLength + 1];
  if (position_ == 0) {
    for (int dropped = 0; dropped < kDroppedLines; ++dropped) {
      if (std::fgets(piece, sizeof piece, file.get()) == nullptr || !IsComplete(piece))
        return Outcome::NotYet;
    }
    position_ = std::ftell(file.get());
  }
  while (std::fgets(piece, sizeof piece, file.get()) != nullptr) {
    if (IsEndOfGameLine(piece)) return Outcome::GameEnded;
    if (!IsComplete(piece)) break;
    position_ = std::ftell(file.get());
  }
  return Outcome::NotYet;
}
