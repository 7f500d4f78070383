#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script/Statement.h"
#include "script/Variable.h"

namespace script {

// Calls the function whose word is at position: reads the argument list that
// follows, offers the call to the built-in functions, then to a user function
// file; a word that names neither is the string of its own name. On success
// position is on the token that ended the argument list (the word itself for
// a bare word). When the list ends at a ")" that the call did not open (the
// single-argument form, whose parentheses pair up inside the argument), that
// ")" is left to the enclosing expression: position stays just before it.
// False when the call failed.
bool CallFunction(Variable& result, const Statement& st, std::size_t& position);

// Prints the '#' lines that follow the header of a user function file; false
// when the file cannot be read or is no function file.
bool ShowFunctionHelp(const std::string& path);

// The '#' help lines of the user function file found for name (without line
// breaks); false when no user function file is found.
bool UserFunctionHelp(const std::string& name, std::vector<std::string>& lines);

// User function calls nest at most this deep; a deeper call stops every
// running function body with a message.
constexpr int kMaxFunctionDepth = 100;

}  // namespace script
