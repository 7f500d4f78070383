#include "running/DebugFileWatcher.h"

#include <cstdio>
#include <memory>

#include "platform/LineReader.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;

namespace running {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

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

DebugFileWatcher::Outcome DebugFileWatcher::Check(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return Outcome::CannotOpen;
  if (std::fseek(file.get(), position_, SEEK_SET) != 0) return Outcome::NotYet;

  LineReader reader(file.get(), atLineStart_);
  LineReader::Part part;
  if (position_ == 0) {
    for (int dropped = 0; dropped < kDroppedLines;) {
      if (!reader.Next(part) || !part.IsComplete()) return Outcome::NotYet;
      if (part.EndsLine()) ++dropped;
    }
    position_ = std::ftell(file.get());
    atLineStart_ = true;
  }
  while (reader.Next(part)) {
    if (IsEndOfGameLine(part)) {
      endLine_ = LineText(part.text);
      return Outcome::GameEnded;
    }
    if (!part.IsComplete()) break;
    // Only the board's own lines begin so: an engine's come behind a prefix.
    if (part.startsLine && part.text.rfind("Engine option of ", 0) == 0 && optionNotes_.size() < kMostOptionNotes)
      optionNotes_ += LineText(part.text) + '\n';
    position_ = std::ftell(file.get());
    atLineStart_ = part.EndsLine();
  }
  return Outcome::NotYet;
}

}  // namespace running
