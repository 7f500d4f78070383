#pragma once

#include <cstdint>
#include <string>

#include "running/FinishedGame.h"
#include "tourney/Game.h"

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

// Result collection: reads a finished game's own PGN file once (FinishedGame),
// takes its result from it, appends the game to the tourney's PGN file with the tourney's tags, marks
// it READY and tells the program that the standings changed. The caller
// holds the tourney's mutex.
namespace ResultCollector {

// What became of a collection.
struct Collection {
  // False: nothing changed (no such game, its PGN file cannot be opened, or
  // there is no room to append it; then it stays SPOOLED).
  bool collected = false;
  // Set when the game could not be appended for lack of room: the
  // directory and the system's reason.
  std::string noRoomDir;
  std::string reason;
  // With Options::diskLater: the game's own file (absolute), to be removed
  // once the tourney PGN file is on the disk; empty when there is none.
  std::string ownFile;
};

// How a collection is made. A command collects a game and is done; the
// Runner rewrites the standings at its own pace and puts the copy on the
// disk away from its thread, removing the game's own file after that.
struct Options {
  // Lines the result banner adds (what the board's debug file says about
  // engine options that were not set).
  std::string boardNotes;
  // The board's end-of-game line, when it was seen: a result it names other
  // than the game file's is said in the banner.
  std::string endLine;
  // The caller rewrites the standings.
  bool standingsLater = false;
  // The tourney PGN file is not synced here; the game's own file is handed
  // back in Collection::ownFile instead of being removed.
  bool diskLater = false;
};

Collection Collect(tourney::Tourney& tourney, int32_t gameNumber, const RunningContext& context,
                   const Options& options = Options());
// The same with the game's file read already.
Collection Collect(tourney::Tourney& tourney, int32_t gameNumber, const FinishedGame& finished,
                   const RunningContext& context, const Options& options = Options());

// Collect, saying so when the game stays spooled for lack of room. False
// when nothing changed.
bool CollectResult(tourney::Tourney& tourney, int32_t gameNumber, const RunningContext& context,
                   const Options& options = Options());

// With AutoSave on, a collected game's own file is deleted only once the
// tourney file that has it READY is written, so a kill in between never
// makes the game look unplayed. Called after every successful save; the
// files wait in the context's CollectedFiles.
void DropCollectedFiles(tourney::Tourney& tourney, const RunningContext& context);

// Whether the game text ends with a result (1-0, 0-1, 1/2-1/2 or *) after
// its moves, i.e. the file was written to its end.
bool EndsWithResult(const std::string& gameText);

// Bytes a directory must have free for a game to be written in it. The
// environment variable QUORVIX_LEAST_FREE_BYTES replaces it (tests).
int64_t LeastFreeBytes();

// "No space left on device" when the directory of `path` (a file), which
// `dir` is set to, has less than LeastFreeBytes free; empty when there is room.
std::string WhyNoRoomFor(const std::string& path, std::string& dir);

// Appends the game's text to the tourney PGN file with the Event, Round,
// Number, White and Black tags rewritten, all or nothing. False (with the
// file and the system's reason) when the game file could not be read whole or
// the copy could not be written completely; the tourney PGN file is then as
// it was.
// Sets alreadyThere (and appends nothing) when the tourney PGN file holds
// this very game already.
bool AppendToTourneyPgn(const tourney::Tourney& tourney, const tourney::Game& game, const FinishedGame& finished,
                        std::string& reason, bool& alreadyThere, bool synced = true);

// A PGN tag line with its value escaped ('"' and '\\' behind a backslash).
std::string PgnTag(const std::string& name, const std::string& value);

// The banner text of a collected game's result: "1 - 0", "0 - 1", ...
const char* BannerResultText(tourney::GameResult result);

}  // namespace ResultCollector

}  // namespace running
