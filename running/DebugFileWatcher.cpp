#include "running/DebugFileWatcher.h"

#include <cstdio>
#include <memory>

#include "running/LinePieceReader.h"
#include "text/TextUtils.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsEndOfGameLine(const std::string& piece) { return EqualNoCaseN(piece, "gameends", 8) && piece.size() >= 8; }

}  // namespace

DebugFileWatcher::Outcome DebugFileWatcher::Check(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return Outcome::CannotOpen;
  if (std::fseek(file.get(), position_, SEEK_SET) != 0) return Outcome::NotYet;

  LinePieceReader reader(file.get());
  std::string piece;
  if (position_ == 0) {
    for (int dropped = 0; dropped < kDroppedLines; ++dropped) {
      if (!reader.Next(piece) || !LinePieceReader::IsComplete(piece)) return Outcome::NotYet;
    }
    position_ = std::ftell(file.get());
  }
  while (reader.Next(piece)) {
    if (IsEndOfGameLine(piece)) return Outcome::GameEnded;
    if (!LinePieceReader::IsComplete(piece)) break;
    position_ = std::ftell(file.get());
  }
  return Outcome::NotYet;
}
