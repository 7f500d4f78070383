#pragma once

#include <string>

namespace running {

// What the board recorded when it ended a game because an engine failed (it
// could not start, crashed, stopped moving, or broke the rules): the PGN's
// Termination tag says "abandoned" or "rules infraction" and the last comment
// of the moves gives the reason, naming the side ("Black's engine crashed").
// A loss on time ("time forfeit"), the end of an engine that hangs, is said
// too, as "Lost on time: ...".
namespace EngineFailure {

// One line for the result banner, such as
// "Engine failure: Beta (black): Black's engine crashed", from the
// Termination tag's value and the reason (the last comment of the moves); an
// empty text when they record no engine failure and no loss on time.
std::string Note(const std::string& termination, const std::string& reason, const std::string& whiteName,
                 const std::string& blackName);

}  // namespace EngineFailure

}  // namespace running
