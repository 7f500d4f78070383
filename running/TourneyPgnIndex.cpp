#include "running/TourneyPgnIndex.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "platform/Files.h"
#include "platform/LineReader.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;

namespace running {

namespace TourneyPgnIndex {

namespace {

struct Entry {
  Files::Identity file;
  int64_t scanned = 0;
  std::unordered_set<size_t> games;
};

std::mutex indexMutex;
std::map<std::string, Entry> index;

size_t KeyOf(const std::string& game) { return std::hash<std::string>{}(TrimCopy(game)); }

// A game begins with its Event tag after something that is no tag. Lines are
// read as the collection reads a game file, so only the start of a line can
// be a tag.
void Scan(const std::string& path, Entry& entry) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file || std::fseek(file.get(), static_cast<long>(entry.scanned), SEEK_SET) != 0) return;
  std::string game;
  bool afterTags = true;
  auto close = [&] {
    if (!TrimCopy(game).empty()) entry.games.insert(KeyOf(game));
    game.clear();
  };
  LineReader reader(file.get());
  LineReader::Part part;
  while (reader.Next(part)) {
    if (part.startsLine) {
      const bool tag = !part.text.empty() && part.text[0] == '[';
      if (tag && afterTags && StartsWithNoCase(part.text, "[event ")) close();
      if (!TrimCopy(part.text).empty()) afterTags = !tag;
    }
    game += part.text;
  }
  close();
}

}  // namespace

bool Holds(const std::string& path, const std::string& game) {
  const std::string absolute = Files::AbsolutePath(path);
  Files::Identity file;
  std::lock_guard<std::mutex> lock(indexMutex);
  if (!Files::Identify(absolute, file)) {
    index.erase(absolute);
    return false;
  }
  Entry& entry = index[absolute];
  // Another file under the name, or one cut back: read it from the start.
  if (entry.file.device != file.device || entry.file.inode != file.inode || file.size < entry.scanned)
    entry = Entry{file, 0, {}};
  if (file.size > entry.scanned) {
    Scan(absolute, entry);
    entry.scanned = file.size;
  }
  return entry.games.count(KeyOf(game)) > 0;
}

}  // namespace TourneyPgnIndex

}  // namespace running
