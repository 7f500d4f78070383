/*
 * Turns a script name typed at the input into a path and the file's text into lines ready to run.
 * FindScriptFile builds a list of candidate paths from the current places and takes the first that
 * is a regular file. ExpandScriptLine searches with it, turns function files away through
 * IsFunctionFile, and then reads the body with ReadLinePieces, up to the configured line limit.
 * Nothing is cached, so each call sees the files and settings as they are then.
 */
#include "script/ScriptFiles.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/Output.h"
#include "script/ScriptHooks.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;

namespace script {

namespace {

constexpr std::size_t kMaxScriptLine = 2046;
constexpr std::size_t kMaxFirstLine = 199;

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as no
// file.
bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// File names are case-sensitive here: a script saved as "x.tcf" is found
// under the extension setting "TCF" too.
std::string WithLowerCaseExtension(const std::string& path, const std::string& extension) {
  // The extension comes with its dot and must match exactly: with ".TCF", "x.TCF" becomes "x.tcf",
  // while "x.txt" comes back unchanged.
  if (path.size() < extension.size() || path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
    return path;
  std::string lower = path;
  for (std::size_t i = path.size() - extension.size(); i < lower.size(); ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
  return lower;
}

// How many lines ReadLinePieces would make of the whole file.
std::size_t CountLinePieces(const std::string& path, std::size_t maxLength) {
  std::ifstream file(path, std::ios::binary);
  std::size_t count = 0;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Rounds up, as the last piece may be short: 5000 characters at 2046 give (5000 + 2045) / 2046
    // = 3 pieces. An empty line still counts as one.
    count += line.empty() ? 1 : (line.size() + maxLength - 1) / maxLength;
  }
  return count;
}

}  // namespace

// Appends to lines without clearing it, and maxLines is compared with its total size, so entries
// already there use up the limit. The limit counts pieces, not file lines.
bool ReadLinePieces(const std::string& path, std::size_t maxLength, std::size_t maxLines,
                    std::vector<std::string>& lines) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string line;
  while (lines.size() < maxLines && std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      lines.push_back(line);
      continue;
    }
    // With maxLength 511, a line of 600 characters becomes pieces of 511 and 89. The limit is
    // tested here too, as one long line can reach it midway.
    for (std::size_t start = 0; start < line.size() && lines.size() < maxLines; start += maxLength)
      lines.push_back(line.substr(start, maxLength));
  }
  return true;
}

bool IsFunctionFile(const std::string& path) {
  std::vector<std::string> first;
  if (!ReadLinePieces(path, kMaxFirstLine, 1, first) || first.empty()) return false;
  return StartsWithNoCase(first[0], "function");
}

// The order of the candidates is the precedence: an earlier place hides a file of the same name in
// a later one. name is changed only on success.
bool FindScriptFile(std::string& name) {
  if (name.empty()) return false;
  const ScriptPlaces places = ScriptHooks::Places();
  const std::string extension = "." + places.extension;
  const std::string& filesPath = places.filesPath;
  std::vector<std::string> candidates = {name, name + extension};
  const std::string current = Files::CurrentDirectory();
  if (!current.empty()) {
    candidates.push_back(JoinPath(current, name));
    candidates.push_back(JoinPath(current, name + extension));
  }
  // An empty directory setting is skipped: joined with '/' it would name the root directory.
  if (!places.batchDir.empty()) {
    candidates.push_back(JoinPath(places.batchDir, name));
    candidates.push_back(JoinPath(places.batchDir, name + extension));
  }
  candidates.push_back(filesPath + name);
  if (!filesPath.empty()) candidates.push_back(JoinPath(filesPath, name + extension));
  candidates.push_back(places.programDir + name);
  candidates.push_back(places.programDir + name + extension);
  for (const std::string& candidate : candidates) {
    // Both spellings of one candidate are tried before the next place, so a lower-case extension
    // in an earlier place beats an exact match in a later one.
    for (const std::string& path : {candidate, WithLowerCaseExtension(candidate, extension)}) {
      if (IsFile(path)) {
        name = path;
        return true;
      }
    }
  }
  return false;
}

// lines and file are written only after the last check that can fail, so on false the caller's
// values are untouched.
bool ExpandScriptLine(const std::string& line, std::vector<std::string>& lines, std::string& file) {
  if (line.empty()) return false;
  // Without a blank or tab, find_first_of gives npos and the whole line is the name. A line that
  // starts with a blank gives an empty name and is no script.
  std::string name = line.substr(0, line.find_first_of(" \t"));
  if (name.empty() || !FindScriptFile(name)) return false;
  if (IsFunctionFile(name)) return false;
  const int maxLines = ScriptHooks::Places().maxBatchLines;
  std::vector<std::string> fileLines;
  if (!ReadLinePieces(name, kMaxScriptLine, maxLines > 0 ? static_cast<std::size_t>(maxLines) : 0, fileLines))
    return false;
  lines = std::move(fileLines);
  std::error_code error;
  const std::filesystem::path full = std::filesystem::weakly_canonical(name, error);
  file = error ? name : full.string();
  // The lines past the limit are not run; the operator hears of it.
  if (maxLines > 0 && lines.size() == static_cast<std::size_t>(maxLines)) {
    // A full list may also mean that the file ends exactly at the limit, so only then is the file
    // read a second time to count. With a limit of 2048, a file of 2048 pieces gives no message
    // and one of 2049 does.
    const std::size_t length = CountLinePieces(name, kMaxScriptLine);
    if (length > lines.size())
      ScriptHooks::ScriptOutput().Print("Script %s has %zu lines; only its first %d are run (MaxBatchFileLines %d).\n",
                                        file.c_str(), length, maxLines, maxLines);
  }
  return true;
}

}  // namespace script
