/*
 * Reads a finished game's file and takes from it the result, the Termination tag and the last
 * comment of the moves. Read loads the bytes and hands them to FromText, which goes through them
 * once by way of ForEachLinePart. EngineNote and CheckAgainstEndLine then work on the stored
 * fields alone, without going back to the file.
 */
#include "running/FinishedGame.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Files.h"
#include "platform/LineReader.h"
#include "running/EngineFailure.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;
using namespace tourney;

namespace running {

namespace {

// A game file larger than this is not the board's: it is not searched for
// an engine failure.
constexpr size_t kLargestGameFile = 4 * 1024 * 1024;

// unique_ptr calls its deleter only for a pointer that is not null, so fclose never gets a null
// one.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool StartsWith(const std::string& text, size_t at, const char* literal) {
  const size_t length = std::strlen(literal);
  // The size is tested first because compare throws when `at` lies beyond the end of the text.
  return text.size() >= at + length && text.compare(at, length, literal) == 0;
}

// The result tag is read at its fixed column, as it always was.
bool IsResultTag(const std::string& line) { return line.size() >= 7 && EqualNoCaseN(line.substr(1, 6), "result", 6); }

// In [Result "1-0"] the bracket is column 0, the name fills 1 to 6, and blank and quote make the
// value start at 9. Other values, and lines too short for one, count as unfinished.
GameResult ResultOfTag(const std::string& line) {
  if (StartsWith(line, 9, "1-0")) return GameResult::WHITE_WIN;
  if (StartsWith(line, 9, "0-1")) return GameResult::BLACK_WIN;
  if (StartsWith(line, 9, "1/2-1/2")) return GameResult::DRAW;
  return GameResult::UNFINISHED;
}

// The value of a tag line such as [Termination "abandoned"], unescaped.
bool TagValue(const std::string& line, const char* name, std::string& value) {
  const std::string start = std::string("[") + name + " \"";
  if (!StartsWithNoCase(line, start)) return false;
  value.clear();
  // A backslash is dropped and the character after it taken as it is, so \" does not end the
  // value. Without a closing quote the value runs to the end of the line.
  for (size_t i = start.size(); i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return true;
}

// The last {comment} of the moves, its line breaks read as blanks.
std::string LastComment(const std::string& moves) {
  // Only the last opening brace counts: when that comment is not closed the answer is empty, even
  // if an earlier one is whole.
  const size_t open = moves.rfind('{');
  if (open == std::string::npos) return "";
  const size_t close = moves.find('}', open);
  if (close == std::string::npos) return "";
  std::string comment = moves.substr(open + 1, close - open - 1);
  for (char& c : comment)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return TrimCopy(comment);
}

// The result texts of the board's end-of-game line and of the game file.
std::optional<GameResult> ResultOfText(const std::string& text) {
  if (text == "1-0") return GameResult::WHITE_WIN;
  if (text == "0-1") return GameResult::BLACK_WIN;
  if (text == "1/2-1/2") return GameResult::DRAW;
  if (text == "*") return GameResult::UNFINISHED;
  return std::nullopt;
}

const char* TextOfResult(GameResult result) {
  switch (result) {
    case GameResult::WHITE_WIN:
      return "1-0";
    case GameResult::BLACK_WIN:
      return "0-1";
    case GameResult::DRAW:
      return "1/2-1/2";
    case GameResult::UNFINISHED:
      return "*";
    default:
      return "no result";
  }
}

}  // namespace

// Parts keep their line break and are never empty, which is why callers may use part.back(). A
// line longer than kMaxLineLength comes in several parts: were the limit 4, "abcdef" with its
// break and then "gh" would come as "abcd", "ef" with the break, and "gh", with startsLine true,
// false, true. The part is one reused string, valid only during the call.
void ForEachLinePart(const std::string& text,
                     const std::function<void(const std::string& part, bool startsLine)>& take) {
  bool startsLine = true;
  std::string part;
  for (size_t at = 0; at < text.size();) {
    const size_t most = std::min(text.size() - at, LineReader::kMaxLineLength);
    const size_t lineBreak = text.find('\n', at);
    const size_t length = lineBreak != std::string::npos && lineBreak - at < most ? lineBreak - at + 1 : most;
    part.assign(text, at, length);
    take(part, startsLine);
    startsLine = part.back() == '\n';
    at += length;
  }
}

FinishedGame FinishedGame::FromText(std::string text) {
  FinishedGame game;
  game.text = std::move(text);
  bool resultFound = false;
  // The board's ending is looked for in the first game only: its tags, then
  // its moves up to the next game's tags.
  const bool searchEnding = game.text.size() <= kLargestGameFile;
  bool inMoves = false;
  bool endingDone = !searchEnding;
  bool inTagLine = false;
  std::string moves;
  ForEachLinePart(game.text, [&](const std::string& part, bool startsLine) {
    // The first Result tag wins, and it is looked for even in a file too large for the search of
    // the ending.
    if (startsLine && !resultFound && IsResultTag(part)) {
      game.result = ResultOfTag(part);
      resultFound = true;
    }
    if (endingDone) return;
    std::string line = part;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Set only where a line starts, so the later parts of an overlong tag line still count as tag
    // and do not slip into the moves.
    if (startsLine) inTagLine = !line.empty() && line[0] == '[';
    if (inTagLine) {
      if (inMoves) {
        endingDone = true;
        return;
      }
      if (startsLine) TagValue(line, "Termination", game.termination);
      return;
    }
    // The blank line between tags and moves does not start the moves; the first line with text
    // does. From then on a tag line means the next game, and the search stops.
    if (!line.empty()) inMoves = true;
    moves += line;
    if (part.back() == '\n') moves += '\n';
  });
  game.reason = LastComment(moves);
  return game;
}

std::optional<FinishedGame> FinishedGame::Read(const std::string& path) {
  // An empty path and a file that cannot be opened both give nothing; an empty file still gives a
  // game.
  std::unique_ptr<std::FILE, FileCloser> file(path.empty() ? nullptr : std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::string text;
  char buffer[64 * 1024];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, got);
  // errno is picked up before FromText runs, as later library calls may change it. What was read
  // before the error is evaluated all the same, with readError telling that it may be incomplete.
  const int error = std::ferror(file.get()) ? errno : 0;
  FinishedGame game = FromText(std::move(text));
  if (error != 0) game.readError = Files::ErrorText(error);
  return game;
}

std::string FinishedGame::EngineNote(const std::string& whiteName, const std::string& blackName) const {
  return EngineFailure::Note(termination, reason, whiteName, blackName);
}

std::string FinishedGame::CheckAgainstEndLine(const std::string& endLine) const {
  // "GameEnds(" RESULT ", " REASON ")": a line without a whole result names none.
  constexpr size_t kOpen = 8;
  if (endLine.size() <= kOpen || endLine[kOpen] != '(') return "";
  const size_t comma = endLine.find(',', kOpen + 1);
  if (comma == std::string::npos) return "";
  // In "GameEnds(1-0, White mates)" the parenthesis is at 8 and the comma at 12, which leaves the
  // three characters "1-0". A line cut off before its comma was already given up above, so half a
  // result is never compared.
  const std::string said = endLine.substr(kOpen + 1, comma - kOpen - 1);
  const std::optional<GameResult> boardResult = ResultOfText(said);
  if (!boardResult || *boardResult == result) return "";
  return "The board ended the game " + said + ", its game file says " + TextOfResult(result) +
         "; the game file counts.";
}

}  // namespace running
