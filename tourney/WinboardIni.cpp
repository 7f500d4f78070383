/*
 * Imports chess engines from the two engine lists of a WinBoard settings file. Import looks for
 * the keyword of the first list and searches on from there for the second, so the lists have to
 * stand in that order. A list is either written out between braces or quotes, one engine a line,
 * or names another file with an at-sign. Both ways hand their lines to ParseEngineLine, which cuts
 * a line into tokens and creates one player from it in the PlayerList.
 */
#include "tourney/WinboardIni.h"

#include "platform/Output.h"
#include "text/TextUtils.h"
#include "text/WordSplitter.h"
#include "tourney/FileRecord.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"

using namespace text;

namespace tourney {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Removes a matching pair of outer quotes, keeping backslashes as they are.
std::string WithoutQuotes(const std::string& text) { return Dequote(text, false); }

std::string FirstWhitespaceWord(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return line.substr(start, end - start);
}

struct EngineList {
  const char* keyword;
  // Counted from 1. The first keyword has 23 characters and one separator follows, so its list
  // opens at position 25, index 24.
  size_t minimumLength;  // the list text starts at this position
  bool firstList;
};

// The file named by an at-sign list text, or empty when the text lists the
// engines itself.
std::string AtSignFile(const std::string& listText) {
  WordSplitter words = WordSplitter::Standard();
  words.Split(listText);
  const std::string first = words.Word(0, true);
  // The at-sign is either the second character of the first word or, when that word is a single
  // character, the start of the next one. The size test also keeps first[1] in range.
  const bool atSign = first.size() <= 1 ? words.Word(1).compare(0, 1, "@") == 0 : first[1] == '@';
  if (!atSign) return std::string();
  WordSplitter fileWords;
  for (const char* separator : {" ", "\t", "\n", "\r", "\"", "@"}) fileWords.AddSeparator(separator);
  // The opening character is left out, and quotes and at-signs are separators here, so the first
  // word is the bare file name.
  fileWords.Split(listText.substr(1));
  return fileWords.Word(0);
}

// The closing mark has to stand alone as the first word; a line that starts with "a.exe" in quotes
// does not end the list.
bool IsListEnd(const std::string& line, bool braced) { return FirstWhitespaceWord(line) == (braced ? "}" : "\""); }

// Finds the keyword line and reads its list. False when the import ends.
bool ImportList(PlayerList& list, FileRecord& file, const EngineList& engines) {
  std::string line;
  const std::string keyword = engines.keyword;
  while (true) {
    if (!file.ReadLine(line)) return false;
    if (StartsWithNoCase(line, keyword)) break;
  }
  // Ensures that listText has at least one character, its opening mark.
  if (line.size() < engines.minimumLength) {
    list.CurrentTourney().Out().Print("Can't understand the line '%s'", line.c_str());
    return false;
  }
  const std::string listText = line.substr(engines.minimumLength - 1);
  const std::string atFile = AtSignFile(listText);
  if (!atFile.empty()) {
    FileRecord listFile;
    // A list file that can't be opened is passed over, and the import still goes on to the next
    // list.
    if (listFile.OpenRead(atFile)) {
      while (listFile.ReadLine(line)) WinboardIni::ParseEngineLine(list, line, engines.firstList);
    }
    return true;
  }
  const bool braced = listText.compare(0, 1, "{") == 0;
  // What follows the opening mark on the keyword line is already an engine line. When nothing
  // follows, ParseEngineLine finds no token and creates no player.
  std::string engineLine = listText.substr(listText.empty() ? 0 : 1);
  while (!IsListEnd(engineLine, braced)) {
    WinboardIni::ParseEngineLine(list, engineLine, engines.firstList);
    // Without a closing mark the list runs to the end of the file; the engines read until then
    // stay.
    if (!file.ReadLine(engineLine)) return false;
  }
  return true;
}

}  // namespace

bool WinboardIni::Import(PlayerList& list, const std::string& path) {
  FileRecord file;
  if (!file.OpenRead(path)) return false;
  if (ImportList(list, file, {"/firstChessProgramNames", 25, true})) {
    ImportList(list, file, {"/secondChessProgramNames", 26, false});
  }
  return true;
}

std::vector<WinboardIni::Token> WinboardIni::Tokenize(const std::string& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    std::string text;
    if (c == ';' || c == '=') {
      text = c;
      ++i;
    } else if (c == '"' || c == '\'') {
      text = c;
      ++i;
      while (i < line.size() && line[i] != c) {
        // A backslash before a quote or another backslash is copied and the next character taken
        // with it, so an escaped quote does not end the stretch. Other backslashes, as in a path,
        // are plain characters.
        if (line[i] == '\\' && i + 1 < line.size() &&
            (line[i + 1] == '"' || line[i + 1] == '\'' || line[i + 1] == '\\')) {
          text += line[i++];
        }
        if (line[i] != '\n' && line[i] != '\r') text += line[i];
        ++i;
      }
      // An unclosed quote runs to the end of the line and gets no closing one.
      if (i < line.size()) text += line[i++];
    } else {
      while (i < line.size() && !IsBlank(line[i]) && line[i] != ';' && line[i] != '=') {
        text += line[i++];
      }
    }
    // /name="My Engine" makes three tokens: the option, the = and the quoted name.
    tokens.push_back({text, i});
  }
  return tokens;
}

namespace {

// Tests only the start of the token, without regard to case.
bool IsOption(const std::string& token, const char* name) { return StartsWithNoCase(token, name); }

// The value token of an option at tokens[i]; an "=" between is skipped.
std::string OptionValue(const std::vector<WinboardIni::Token>& tokens, size_t& i) {
  // Moves i onto the value, so that the caller's loop goes on behind it. An option at the end of
  // the line has an empty value.
  if (i + 1 < tokens.size() && tokens[i + 1].text == "=") ++i;
  if (i + 1 >= tokens.size()) return std::string();
  return tokens[++i].text;
}

void AppendOption(std::string& options, const std::string& option) {
  if (!options.empty()) options += ' ';
  options += option;
}

}  // namespace

void WinboardIni::ParseEngineLine(PlayerList& list, const std::string& line, bool firstList) {
  const std::vector<Token> tokens = Tokenize(line);
  if (tokens.empty()) return;
  // The command is cut twice: "fruit.exe -x 1" in quotes is one token of the line, and its content
  // then splits into the program fruit.exe and the init string -x 1.
  const std::string command = IsQuoted(tokens[0].text) ? WithoutQuotes(tokens[0].text) : tokens[0].text;
  const std::vector<Token> commandTokens = Tokenize(command);
  std::string programExe, initString;
  if (!commandTokens.empty()) {
    programExe = WithoutQuotes(commandTokens[0].text);
    initString = TrimCopy(command.substr(commandTokens[0].end));
  }
  std::string dir, name, group, options;
  int32_t rating = 0;
  // Only the directory option of the list's own side is known here; that of the other side is kept
  // among the options.
  const char* shortDir = firstList ? "/fd" : "/sd";
  const char* longDir = firstList ? "/firstDirectory" : "/secondDirectory";
  for (size_t i = 1; i < tokens.size(); ++i) {
    const std::string& token = tokens[i].text;
    if (token == ";") continue;
    if (IsOption(token, shortDir) || IsOption(token, longDir)) {
      dir = WithoutQuotes(OptionValue(tokens, i));
    } else if (IsOption(token, "/name")) {
      name = WithoutQuotes(OptionValue(tokens, i));
    } else if (IsOption(token, "/group")) {
      group = WithoutQuotes(OptionValue(tokens, i));
    } else if (IsOption(token, "/rating")) {
      rating = TextToInt(OptionValue(tokens, i));
    } else {
      AppendOption(options, token);
    }
  }
  list.CreatePlayer(name, dir, initString, firstList ? options : std::string(), firstList ? std::string() : options,
                    programExe, group, rating);
}

}  // namespace tourney
