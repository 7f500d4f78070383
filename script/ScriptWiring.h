#pragma once

// Connects the script language to the running program: the statement
// dispatcher for user function bodies, the built-in variable expansion, the
// current tourney for the built-in functions, and script-file expansion of
// the console input. Called once at start-up, after the TourneyHolder is installed.
void WireScriptLanguage();
