#pragma once

namespace app {

// Connects the script language to the running program: the statement
// dispatcher for user function bodies, the built-in variable expansion, the
// current tourney for the built-in functions, the places of script files
// (settings and the tourney's FilesPath), the console input for events and
// script-file expansion, and the program's output. Called once at start-up;
// the hooks find the TourneyHolder when they are called.
void WireScriptLanguage();

}  // namespace app
