#pragma once

#include <cstdint>
#include <string>

#include "tourney/Game.h"

class Tourney;

// Result collection: reads a finished game's result from its own PGN file,
// appends the game to the tourney's PGN file with the tourney's tags, marks
// it READY and rewrites the HTML table. The caller holds the tourney's mutex.
namespace ResultCollector {

// False (nothing changed) when there is no such game or its PGN file cannot
// be opened.
// `boardNotes` are lines the result banner adds (what the board's debug
// file says about engine options that were not set).
bool CollectResult(Tourney& tourney, int32_t gameNumber, const std::string& boardNotes = std::string());

// The result tag of a PGN file: UNKNOWN without one, UNFINISHED for a result
// text other than the three decisive forms.
GameResult ScanResult(const std::string& pgnPath);

// Appends the game file to the tourney PGN file with the Event, Round,
// Number, White and Black tags rewritten, all or nothing. False (with the
// file and the system's reason) when the game file cannot be read or the
// copy could not be written completely; the tourney PGN file is then as it
// was.
bool AppendToTourneyPgn(const Tourney& tourney, const Game& game, std::string& reason);

// A PGN tag line with its value escaped ('"' and '\\' behind a backslash).
std::string PgnTag(const std::string& name, const std::string& value);

// The banner text of a collected game's result: "1 - 0", "0 - 1", ...
const char* BannerResultText(GameResult result);

}  // namespace ResultCollector
