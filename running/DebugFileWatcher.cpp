#include "running/DebugFileWatcher.h"

#include "platform/LineReader.h"
#include "running/RunnerFiles.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;

namespace running {

namespace {

bool IsEndOfGameLine(const LineReader::Part& part) {
  return part.startsLine && part.text.size() >= 8 && EqualNoCaseN(part.text, "gameends", 8);
}

// The text of a line without its line break.
std::string LineText(const std::string& part) {
  std::string line = part;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Far more than the board writes for all the options of two engines.
constexpr size_t kMostOptionNotes = 64 * 1024;

}  // namespace

DebugFileWatcher::Outcome DebugFileWatcher::Check(const std::string& path) { return Check(RunnerFiles::Disk(), path); }

DebugFileWatcher::Outcome DebugFileWatcher::Check(RunnerFiles& files, const std::string& path) {
  // Where the next piece starts, and whether that starts a line.
  int64_t offset = position_;
  bool atLineStart = atLineStart_;
  int dropped = position_ == 0 ? 0 : kDroppedLines;
  std::string piece;
  for (bool first = true;; first = false) {
    if (!files.ReadPart(path, offset, kPiece, piece)) return first ? Outcome::CannotOpen : Outcome::NotYet;
    // Short of a whole piece: it reaches the end of the file.
    const bool toEnd = piece.size() < kPiece;
    LineReader reader(piece, atLineStart);
    LineReader::Part part;
    size_t used = 0;
    while (reader.Next(part)) {
      // A part cut by the end of the piece, not of the file, is read again whole.
      if (!toEnd && !part.IsComplete()) break;
      if (dropped < kDroppedLines) {
        if (!part.IsComplete()) return Outcome::NotYet;
        used = reader.Consumed();
        atLineStart = part.EndsLine();
        if (part.EndsLine() && ++dropped == kDroppedLines) {
          position_ = offset + static_cast<int64_t>(used);
          atLineStart_ = true;
        }
        continue;
      }
      if (IsEndOfGameLine(part)) {
        endLine_ = LineText(part.text);
        return Outcome::GameEnded;
      }
      if (!part.IsComplete()) break;
      // Only the board's own lines begin so: an engine's come behind a prefix.
      if (part.startsLine && part.text.rfind("Engine option of ", 0) == 0 && optionNotes_.size() < kMostOptionNotes)
        optionNotes_ += LineText(part.text) + '\n';
      used = reader.Consumed();
      atLineStart = part.EndsLine();
      position_ = offset + static_cast<int64_t>(used);
      atLineStart_ = atLineStart;
    }
    if (toEnd || used == 0) return Outcome::NotYet;
    offset += static_cast<int64_t>(used);
  }
}

}  // namespace running
