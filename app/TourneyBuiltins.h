#pragma once

#include <string>
#include <vector>

#include "script/Variable.h"

namespace tourney {
class Tourney;
}  // namespace tourney

namespace app {

// The script language's read access to a tourney, its games and its players
// (TourneyGet..., GameGet..., PlayerGet..., NextGame). True when it handled
// the call: a known name with a suitable argument count, and a tourney.
bool CallTourneyBuiltin(script::Variable& result, const std::string& word, const std::vector<std::string>& args,
                        tourney::Tourney* tourney);

}  // namespace app
