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
// "Engine failure: Beta (black): Black's engine crashed", or an empty text
// when the game file records no engine failure and no loss on time.
std::string NoteFromGameFile(const std::string& pgnPath, const std::string& whiteName, const std::string& blackName);

// The same from the texts themselves (the tag's value and the comment).
std::string Note(const std::string& termination, const std::string& reason, const std::string& whiteName,
                 const std::string& blackName);

// The board's lines about engine options it could not set ("Engine option of
// White (X): unknown option Foo=1: ..."), each with its line break; empty
// when there are none. Only the end of the debug file is read, where the
// board writes them.
std::string OptionNotesFromDebugFile(const std::string& debugPath);

}  // namespace EngineFailure

}  // namespace running
