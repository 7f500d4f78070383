#pragma once

#include <string>
#include <vector>

#include "script/Variable.h"

namespace script {

// The built-in functions of the script language: strings, numbers and read
// access to the tourney, its games and its players. Returns true when it
// handled the call (a known name with a suitable argument count).
bool CallBuiltin(Variable& result, const std::string& word, const std::vector<std::string>& args);

// Formats one text (strf) or one floating-point number (numf) with a script's
// format. Only a format with exactly one conversion of the right kind (flags,
// width and precision allowed, no length modifier, no '*') and any number of
// "%%" is used; false for any other format.
bool FormatScriptText(const std::string& format, const std::string& text, std::string& out);
bool FormatScriptNumber(const std::string& format, double number, std::string& out);

}  // namespace script
