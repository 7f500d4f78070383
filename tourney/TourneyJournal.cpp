/*
 * Keeps a tourney recoverable between whole saves by appending digested entries to a file beside
 * it. FollowSave or FollowLoad ties the object to one text of the tourney file through its stamp,
 * Covers tells whether that tie still holds, and Append writes on the strength of it. Entries
 * reads back by the same stamp and digests, and stops at the first entry that does not check out.
 * The two sides meet in bytes_: at 0, the next Append creates the journal anew.
 */
#include "tourney/TourneyJournal.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Files.h"
#include "tourney/Game.h"

using namespace platform;

namespace tourney {

namespace {

const char* const kJournalMark = "TOURNEY_JOURNAL";
const char* const kEntryEnd = "END_ENTRY ";
// A journal smaller than this is never worth a whole save.
constexpr int64_t kLeastFoldBytes = 256 * 1024;

// FNV-1a: enough to tell one text from another, not meant against intent.
constexpr uint64_t kDigestStart = 14695981039346656037ULL;

uint64_t AddToDigest(uint64_t hash, const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    // Without the cast a plain char above 127 may be negative and spread its sign over the upper
    // bits, so digests would differ between platforms.
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string DigestText(uint64_t hash) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, hash);
  return hex;
}

std::string Digest(const std::string& text) { return DigestText(AddToDigest(kDigestStart, text.data(), text.size())); }

std::string StampLine(uint64_t hash, uint64_t bytes) {
  return std::string(kJournalMark) + " " + DigestText(hash) + " " + std::to_string(bytes) + "\n";
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string TourneyJournal::PathOf(const std::string& tourneyFile) { return tourneyFile + ".journal"; }

std::string TourneyJournal::Where(const std::string& tourneyFile) { return OpenablePath(PathOf(tourneyFile)); }

std::string TourneyJournal::StampOfFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // An unopenable file yields an empty stamp, which Follow takes as no base and Entries as nothing
  // to read; an empty file still gets a stamp, with length 0.
  if (!file) return std::string();
  uint64_t hash = kDigestStart;
  uint64_t bytes = 0;
  std::vector<char> buffer(1 << 16);
  while (file) {
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short and ends the loop, so only the bytes it did get may
    // enter the digest.
    const size_t got = static_cast<size_t>(file.gcount());
    hash = AddToDigest(hash, buffer.data(), got);
    bytes += got;
  }
  return StampLine(hash, bytes);
}

void TourneyJournal::Follow(const std::string& tourneyFile, const std::string& stamp, const std::string& frame,
                            uint64_t listVersion) {
  tourneyFile_ = tourneyFile;
  stamp_ = stamp;
  frame_ = frame;
  listVersion_ = listVersion;
  // The length is the last field: for a stamp ending in " 5000" and a newline, atoll reads 5000
  // and stops at the newline.
  const size_t blank = stamp.rfind(' ');
  baseBytes_ = blank == std::string::npos ? 0 : std::atoll(stamp.c_str() + blank + 1);
  based_ = !stamp.empty();
}

void TourneyJournal::FollowSave(const std::string& tourneyFile, const std::string& stamp, const std::string& frame,
                                uint64_t listVersion) {
  Files::Remove(Where(tourneyFile));
  Follow(tourneyFile, stamp, frame, listVersion);
  bytes_ = 0;
}

void TourneyJournal::FollowLoad(const std::string& tourneyFile, const std::string& stamp, const std::string& frame,
                                uint64_t listVersion) {
  Follow(tourneyFile, stamp, frame, listVersion);
  // Entries go after the last whole one: a piece cut short is dropped. A
  // journal of another text is started afresh by the first entry.
  size_t whole = 0;
  Entries(tourneyFile, stamp, &whole);
  const std::string path = Where(tourneyFile);
  // Left in place, a torn tail would sit before the next entry, and Entries would stop there
  // without reaching anything appended later.
  if (whole > 0 && Files::Size(path) > static_cast<int64_t>(whole)) {
    std::string reason;
    if (!Files::ReplaceWhole(path, ReadWhole(path).substr(0, whole), false, reason)) whole = 0;
  }
  bytes_ = static_cast<int64_t>(whole);
}

bool TourneyJournal::Covers(const std::string& tourneyFile, const std::string& frame, uint64_t listVersion) const {
  return based_ && tourneyFile == tourneyFile_ && listVersion == listVersion_ && frame == frame_ &&
         Files::Exists(OpenablePath(tourneyFile));
}

// With a 100 KB tourney file the 256 KB floor decides; with a 1 MB file the journal must pass 1
// MB.
bool TourneyJournal::WorthFolding() const { return bytes_ > std::max(kLeastFoldBytes, baseBytes_); }

bool TourneyJournal::Append(const std::string& entry, std::string& reason, Files::Durability durability) {
  // The entry must end in a newline, because Entries looks for the end mark only at the start of a
  // line; for the same reason no line inside it may begin with that mark.
  const std::string whole = entry + kEntryEnd + Digest(entry) + "\n";
  const std::string path = Where(tourneyFile_);
  // The first entry starts the file afresh, whatever an older one held.
  const bool written = bytes_ == 0 ? Files::ReplaceWhole(path, stamp_ + whole, false, reason)
                                   : Files::AppendWhole(path, whole, reason, durability);
  if (!written) return false;
  bytes_ += static_cast<int64_t>((bytes_ == 0 ? stamp_.size() : 0) + whole.size());
  return true;
}

std::vector<std::string> TourneyJournal::Entries(const std::string& tourneyFile, const std::string& stamp,
                                                 size_t* wholeBytes) {
  std::vector<std::string> entries;
  if (wholeBytes != nullptr) *wholeBytes = 0;
  if (stamp.empty()) return entries;
  const std::string journal = ReadWhole(Where(tourneyFile));
  if (journal.compare(0, stamp.size(), stamp) != 0) return entries;
  size_t at = stamp.size();
  const std::string endMark = std::string("\n") + kEntryEnd;
  while (at < journal.size()) {
    const size_t end = journal.find(endMark, at);
    if (end == std::string::npos) break;
    // The newline that opens the end mark belongs to the entry, hence the + 1: Append took its
    // digest with that newline included.
    const std::string entry = journal.substr(at, end + 1 - at);
    const size_t digestAt = end + endMark.size();
    const size_t lineEnd = journal.find('\n', digestAt);
    if (lineEnd == std::string::npos) break;
    if (journal.compare(digestAt, lineEnd - digestAt, Digest(entry)) != 0) break;
    entries.push_back(entry);
    at = lineEnd + 1;
  }
  if (wholeBytes != nullptr) *wholeBytes = at;
  return entries;
}

}  // namespace tourney
