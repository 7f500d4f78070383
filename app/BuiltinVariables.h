#pragma once

#include <string>

namespace tourney {
class Tourney;
}  // namespace tourney

namespace app {

// Replaces the built-in %-variables of a line (%Rounds, %FilesPath, ...) by
// the current settings and tourney values, working from the end of the line
// towards its start. A leading '!' is dropped first; "%%" and '%' signs
// inside quotes are left alone. The tourney is the current one (nothing is
// taken from a tourney before one exists).
void ExpandBuiltins(std::string& line);
// Same, with the tourney given (nullptr: tourney variables stay unexpanded).
void ExpandBuiltins(std::string& line, tourney::Tourney* tourney);

}  // namespace app
