#include "running/TourneyPgnIndex.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_set>

#include "platform/Files.h"
#include "text/TextUtils.h"

namespace TourneyPgnIndex {

namespace {

struct Entry {
  Files::Identity file;
  int64_t scanned = 0;
  std::unordered_set<size_t> games;
};

std::mutex indexMutex;
std::map<std::string, Entry> index;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

size_t KeyOf(const std::string& game) { return std::hash<std::string>{}(Trimmed(game)); }

// A game begins with its Event tag after something that is no tag.
void Scan(const std::string& path, Entry& entry) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(entry.scanned);
  std::string game;
  bool afterTags = true;
  auto close = [&] {
    if (!Trimmed(game).empty()) entry.games.insert(KeyOf(game));
    game.clear();
  };
  for (std::string line; std::getline(file, line);) {
    const bool tag = !line.empty() && line[0] == '[';
    if (tag && afterTags && StartsWithNoCase(line, "[event ")) close();
    if (!Trimmed(line).empty()) afterTags = !tag;
    game += line + "\n";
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
