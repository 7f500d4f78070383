#pragma once

#include <string>

namespace running {

// Which games a tourney PGN file holds already, so that a game collected a
// second time (after the program was killed before it saved the tourney) is
// not appended twice. A game is recognised by its whole rewritten text. The
// file is read once and afterwards only what was added to it.
namespace TourneyPgnIndex {

// Whether the file holds exactly this game (blank lines around it aside).
bool Holds(const std::string& path, const std::string& game);

}  // namespace TourneyPgnIndex

}  // namespace running
