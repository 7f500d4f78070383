#include "running/EngineFailure.h"

#include <fstream>

#include "text/TextUtils.h"

using namespace text;

namespace running {

namespace EngineFailure {

namespace {

// A game file larger than this is not the board's, and is not searched.
constexpr std::streamoff kLargestGameFile = 4 * 1024 * 1024;

// How the banner names the way the board ended the game, or "" for an
// ordinary end. A hung engine shows as a loss on time.
std::string Heading(const std::string& termination) {
  if (EqualNoCase(termination, "abandoned") || EqualNoCase(termination, "rules infraction")) return "Engine failure";
  if (EqualNoCase(termination, "time forfeit")) return "Lost on time";
  return "";
}

// The value of a tag line such as [Termination "abandoned"], unescaped.
bool TagValue(const std::string& line, const char* name, std::string& value) {
  const std::string start = std::string("[") + name + " \"";
  if (!StartsWithNoCase(line, start)) return false;
  value.clear();
  for (size_t i = start.size(); i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return true;
}

// The last {comment} of the text, its line breaks read as blanks.
std::string LastComment(const std::string& text) {
  const size_t open = text.rfind('{');
  if (open == std::string::npos) return "";
  const size_t close = text.find('}', open);
  if (close == std::string::npos) return "";
  std::string comment = text.substr(open + 1, close - open - 1);
  for (char& c : comment)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return TrimCopy(comment);
}

// The side the reason is about: the one it begins with ("Black's engine
// crashed"), or the one it ends naming ("False draw claim by White"); empty
// when it names neither.
std::string SideNamed(const std::string& reason) {
  for (const char* side : {"white", "black"}) {
    if (StartsWithNoCase(reason, side)) return side;
    const std::string byTheSide = std::string(" by ") + side;
    if (reason.size() >= byTheSide.size() && EqualNoCase(reason.substr(reason.size() - byTheSide.size()), byTheSide))
      return side;
  }
  return "";
}

}  // namespace

std::string Note(const std::string& termination, const std::string& reason, const std::string& whiteName,
                 const std::string& blackName) {
  const std::string heading = Heading(termination);
  if (heading.empty()) return "";
  std::string who;
  const std::string side = SideNamed(reason);
  if (side == "white") {
    who = whiteName + " (white)";
  } else if (side == "black") {
    who = blackName + " (black)";
  } else {
    who = whiteName + " (white), " + blackName + " (black)";
  }
  return heading + ": " + who + ": " + (reason.empty() ? termination : reason);
}

std::string NoteFromGameFile(const std::string& pgnPath, const std::string& whiteName, const std::string& blackName) {
  std::ifstream file(pgnPath, std::ios::binary);
  if (!file) return "";
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size <= 0 || size > kLargestGameFile) return "";
  file.seekg(0);
  std::string line;
  std::string termination;
  std::string moves;
  bool inMoves = false;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first game of the file counts.
    if (inMoves && !line.empty() && line[0] == '[') break;
    if (!inMoves && !line.empty() && line[0] == '[') {
      TagValue(line, "Termination", termination);
      continue;
    }
    if (!line.empty()) inMoves = true;
    moves += line + '\n';
  }
  return Note(termination, LastComment(moves), whiteName, blackName);
}

std::string OptionNotesFromDebugFile(const std::string& debugPath) {
  constexpr std::streamoff kTail = 64 * 1024;
  std::ifstream file(debugPath, std::ios::binary);
  if (!file) return "";
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size <= 0) return "";
  file.seekg(size > kTail ? size - kTail : 0);
  std::string notes;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Engine option of ", 0) == 0) notes += line + '\n';
  }
  return notes;
}

}  // namespace EngineFailure

}  // namespace running
