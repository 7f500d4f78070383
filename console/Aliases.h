#pragma once

#include <string>

namespace console {

// Alias expansion of input lines. The alias list itself lives in the
// Settings (Settings::Aliases, AddAlias, RemoveAlias).

// Most replacements made in one line before it is taken for a cycle.
constexpr int kMaxAliasReplacements = 256;

// One expansion step on a line (one token: the first alias found outside
// quotes is replaced as a substring; several tokens: each unquoted token is
// expanded alone until it stays the same, and the line is rebuilt from the
// tokens with single blanks; aliases with an empty value are not used there).
// Returns whether the line changed.
// `budget` counts down the replacements allowed; false when it runs out.
bool ExpandAliasesOnce(std::string& line, int& budget);

// Expands the line until no alias applies any more (or it begins with '!').
// Aliases that keep expanding each other are stopped after
// kMaxAliasReplacements replacements with a message, and the line is dropped
// (emptied). Returns whether the line changed.
bool ExpandAliases(std::string& line);

// Prints every alias as "    name = value", in list order.
void ListAliases();

}  // namespace console
