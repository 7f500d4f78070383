#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace tourney {

// What an automatic save writes between whole saves of the tourney file: an
// append-only file beside it (<file>.journal) that takes one entry after each
// game, holding what changed since the entry before. Its first line names
// the tourney file's text it follows (a digest and a length), so a journal
// left beside a file saved since is never read into it. A whole save puts
// everything in the tourney file and removes the journal; Load reads the
// whole entries back. The cost of an entry does not grow with the tourney.
class TourneyJournal {
 public:
  static std::string PathOf(const std::string& tourneyFile);

  // What names the text of a tourney file in the journal's first line: a
  // digest and the length of the file, read in pieces.
  static std::string StampOfFile(const std::string& path);

  // The tourney file was written whole, its text stamped `stamp`; the
  // journal beside it is removed. `frame` is what entries cannot hold (the
  // players, the list of games), `listVersion` the tourney's list version.
  void FollowSave(const std::string& tourneyFile, const std::string& stamp, const std::string& frame,
                  uint64_t listVersion);
  // The tourney file was read (and the entries of its journal); later
  // entries are appended to the journal.
  void FollowLoad(const std::string& tourneyFile, const std::string& stamp, const std::string& frame,
                  uint64_t listVersion);
  // An entry can stand for a whole save of the tourney as it is now.
  bool Covers(const std::string& tourneyFile, const std::string& frame, uint64_t listVersion) const;
  // The journal has grown as large as the tourney file: the next save is a
  // whole one, so that reading it back stays quick.
  bool WorthFolding() const;
  // Appends one entry (on the disk when it returns, unless the caller syncs
  // it); false with the reason.
  bool Append(const std::string& entry, std::string& reason,
              platform::Files::Durability durability = platform::Files::Durability::OnDisk);

  // The whole entries of the journal beside the file, if it follows the
  // text of that stamp; a last entry cut short by a kill or a full disk is
  // left out.
  // `wholeBytes` gets the length of the journal up to the end of them (0
  // when it follows another text).
  static std::vector<std::string> Entries(const std::string& tourneyFile, const std::string& stamp,
                                          size_t* wholeBytes = nullptr);

 private:
  void Follow(const std::string& tourneyFile, const std::string& stamp, const std::string& frame, uint64_t listVersion);
  // Where the journal of a tourney file named as stored is opened.
  static std::string Where(const std::string& tourneyFile);

  std::string tourneyFile_;
  std::string stamp_;
  std::string frame_;
  uint64_t listVersion_ = 0;
  int64_t baseBytes_ = 0;
  int64_t bytes_ = 0;
  bool based_ = false;
};

}  // namespace tourney
