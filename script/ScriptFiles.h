#pragma once

#include <string>
#include <vector>

namespace script {

// Finds a script or user function file by the search of the ten candidates
// (the name, the current directory, BatchDir, the tourney's FilesPath and the
// program directory, each without and with the script extension). On success
// name becomes the path found.
bool FindScriptFile(std::string& name);

// When the first word of line (up to a blank or tab) names a script file that
// is not a user function file, fills lines with the file's lines (at most
// MaxBatchFileLines of them) and file with the file's full path (the same
// for every name of the file), and returns true; the console input puts the
// lines in front of its queue in place of the line. False leaves the line as
// it is.
bool ExpandScriptLine(const std::string& line, std::vector<std::string>& lines, std::string& file);

// Whether a file's first line begins with "function" (case ignored).
bool IsFunctionFile(const std::string& path);

// Reads a text file's lines, each cut into pieces of at most maxLength
// characters (a '\r' before the line break is dropped); stops after maxLines
// lines. False when the file cannot be opened.
bool ReadLinePieces(const std::string& path, std::size_t maxLength, std::size_t maxLines,
                    std::vector<std::string>& lines);

}  // namespace script
