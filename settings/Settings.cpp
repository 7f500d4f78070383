#include "settings/Settings.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/Files.h"
#include "platform/Output.h"
#include "settings/SettingField.h"
#include "text/TextUtils.h"
#include "text/WordSplitter.h"

using namespace platform;
using namespace text;

namespace settings {

namespace {

const char* const kFileName = "Quorvix.ini";
const std::size_t kBannerWidth = 79;
const char* const kDashLine = "---------------------------------------------------------------------------\n";

Settings*& InstalledSettings() {
  static Settings* installed = nullptr;
  return installed;
}

// A header or footer line of the settings file in the logs, padded with
// dashes; its own line break gives the empty line after it.
void LogBanner(const std::string& start, Output& output) {
  std::string line = start;
  if (line.size() < kBannerWidth) line.append(kBannerWidth - line.size(), '-');
  output.PrintLog(line + "\n");
}

// An alias line of the file: "alias", the name, then the value taken raw.
void ReadAliasLine(Settings& settings, const std::string& line, Output& output) {
  std::size_t position = NextWord(line);
  if (position == std::string::npos) return;
  std::string afterWord = line.substr(position);
  std::size_t nameEnd = 0;
  if (!afterWord.empty() && (afterWord[0] == '"' || afterWord[0] == '\'')) {
    std::size_t close = afterWord.find(afterWord[0], 1);
    while (close != std::string::npos && afterWord[close - 1] == '\\') close = afterWord.find(afterWord[0], close + 1);
    nameEnd = close == std::string::npos ? afterWord.size() : close + 1;
  }
  while (nameEnd < afterWord.size() && afterWord[nameEnd] != ' ' && afterWord[nameEnd] != '\t') ++nameEnd;
  std::string name = Dequote(afterWord.substr(0, nameEnd), true);
  std::size_t valueStart = afterWord.find_first_not_of(" \t", nameEnd);
  std::string value = valueStart == std::string::npos ? "" : afterWord.substr(valueStart);
  if (!name.empty()) settings.AddAlias(name, value, output);
}

// Whether the character at i ends an unquoted word of a command line: a
// blank, an unescaped quote, or a character the command language reads as
// an operator or separator.
bool EndsCommandWord(const std::string& line, std::size_t i, bool escaped) {
  const char c = line[i];
  const char next = i + 1 < line.size() ? line[i + 1] : '\0';
  if (c == '"' || c == '\'') return !escaped;
  if (std::string_view(" \t\r\n(),;=<>+-*/").find(c) != std::string_view::npos) return true;
  return (c == '&' && next == '&') || (c == '|' && next == '|') || (c == '!' && next == '=');
}

// The first word of a command line, split as the command language splits it
// (a quoted word without its quotes, an empty quoted word passed over), so
// that a file line is an alias line exactly when the same line typed would
// run the Alias command.
std::string FirstCommandWord(const std::string& line) {
  std::size_t at = 0;
  while (at < line.size()) {
    at = line.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) return "";
    std::string word;
    bool escaped = false;
    const char quote = line[at];
    if (quote != '"' && quote != '\'') {
      for (; at < line.size() && !EndsCommandWord(line, at, escaped); ++at) {
        word += line[at];
        escaped = line[at] == '\\' && !escaped;
      }
      return word;
    }
    for (++at; at < line.size() && (line[at] != quote || escaped); ++at) {
      word += line[at];
      escaped = line[at] == '\\' && !escaped;
    }
    if (at == line.size()) return quote + word;  // an open quote stays part of the word
    if (!word.empty()) return word;
    ++at;
  }
  return "";
}

bool IsAliasLine(const std::string& line) {
  const std::string word = FirstCommandWord(line);
  return !word.empty() && EqualNoCaseShorter(word, "alias");
}

void WriteKeyLine(std::ostream& file, int width, const char* key, const std::string& value) {
  char column[64];
  std::snprintf(column, sizeof column, "     %-*s", width, key);
  file << column << value << '\n';
}

// Aliases that came after the file's documented layout: they are written
// with the settings of their feature, after the older lines, so that every
// older line of the file keeps its place.
bool IsLaterAlias(const std::string& name) { return EqualNoCase(name, "EventSprtEnd"); }

// A name in an alias line: quoted only when a blank or a quote would cut it.
std::string AliasNameForFile(const std::string& name) {
  if (name.find_first_of(" \t\"'") == std::string::npos) return name;
  return Quote(name, true);
}

// Alias values are taken raw; a line break in one would start a new line of
// the file, so it is written as its escape (the input splits lines there too).
std::string AliasValueForFile(const std::string& value) {
  std::string text;
  for (char c : value) {
    if (c == '\n')
      text += "\\n";
    else if (c == '\r')
      text += "\\r";
    else
      text += c;
  }
  return text;
}

}  // namespace

Settings::Settings() : ProgramDir(Files::ProgramDirectory()) {
  WinboardPath = ProgramDir + "quorvix-board";
  for (const char* event :
       {"EventRoundBegin", "EventRoundEnd", "EventGameBegin", "EventGameEnd", "EventSpoolGame", "EventSprtEnd"}) {
    Aliases.push_back({event, ""});
  }
}

Settings::~Settings() = default;

Settings& Settings::Instance() {
  if (Settings* installed = InstalledSettings()) return *installed;
  static Settings fallback;
  return fallback;
}

void Settings::Install(Settings* settings) { InstalledSettings() = settings; }

void Settings::SetTourneyHooks(VariableAssigner assigner, VariableLister lister) {
  tourneyAssigner_ = std::move(assigner);
  tourneyLister_ = std::move(lister);
}

void Settings::SetTableHooks(VariableAssigner assigner, VariableLister lister) {
  tableAssigner_ = std::move(assigner);
  tableLister_ = std::move(lister);
}

const char* Settings::DebugFilesText(DebugFiles mode) {
  switch (mode) {
    case DebugFiles::ALWAYS:
      return "ALWAYS";
    case DebugFiles::NEVER:
      return "NEVER";
    default:
      return "AUTO";
  }
}

bool Settings::Set(const WordSplitter& words) {
  const SettingField* field = FindSettingField(words.Word(0));
  if (field == nullptr) return false;
  std::string value = Dequote(words.Word(1) + words.Rest(1), true);
  return field->Assign(*this, value).Taken();
}

bool Settings::SetLine(const std::string& line) {
  WordSplitter splitter = WordSplitter::Standard();
  splitter.Split(line);
  return Set(splitter);
}

AssignResult Settings::Assign(const std::string& name, const std::string& value) {
  if (const SettingField* field = FindSettingField(name)) {
    auto lock = Lock();
    AssignResult result = field->Assign(*this, value);
    if (result.known) return result;
  }
  if (tourneyAssigner_) {
    AssignResult result = tourneyAssigner_(name, value);
    if (result.known) return result;
  }
  return tableAssigner_ ? tableAssigner_(name, value) : AssignResult::Unknown();
}

void Settings::ShowTourneyVariables() const {
  if (tourneyLister_) tourneyLister_();
}

void Settings::ShowTableVariables() const {
  if (tableLister_) tableLister_();
}

std::string Settings::FilePath() const { return ProgramDir + kFileName; }

bool Settings::Read(Output& output) { return Read(FilePath(), output); }

bool Settings::Read(const std::string& path, Output& output) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  LogBanner(std::string("--- ") + kFileName + ": ", output);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    output.PrintLog(line);
    TrimLeft(line);
    if (line.empty() || line[0] == '#') continue;
    if (IsAliasLine(line)) {
      ReadAliasLine(*this, line, output);
      continue;
    }
    // Blanks after an unquoted value are not part of it (Write quotes a value
    // that ends with blanks).
    TrimRight(line);
    WordSplitter splitter = WordSplitter::Standard();
    splitter.Split(line);
    // A value the file holds out of range is passed over silently.
    if (!Set(splitter)) ReadNumericSetting(*this, splitter);
  }
  LogBanner(std::string("--- END OF ") + kFileName + " ", output);
  return true;
}

bool Settings::Write() const { return Write(FilePath()); }

bool Settings::Write(const std::string& path) const {
  std::string reason;
  return Write(path, reason);
}

bool Settings::Write(const std::string& path, std::string& reason) const {
  std::string text;
  {
    // The Runner's threads change SaveFile with their saves.
    const auto lock = Lock();
    text = FileText();
  }
  return Files::ReplaceWhole(path, text, false, reason);
}

bool Settings::WriteWhenChanged(std::string& reason) const {
  std::string text;
  {
    const auto lock = Lock();
    text = FileText();
  }
  const std::string path = FilePath();
  std::ifstream old(path, std::ios::binary);
  const std::string held((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
  if (old.is_open() && held == text) return true;
  return Files::ReplaceWhole(path, text, false, reason);
}

std::string Settings::FileText() const {
  std::ostringstream file;
  for (const char* line : {"#    Quorvix settings file.", "#", "#    This file is automatically generated by Quorvix.",
                           "#    You can edit the values of options in this file,",
                           "#    but if you do it when Quorvix is running, the changes", "#    will be overwritten.",
                           "#", "#    The character '#' denotes comment, ie. lines which start",
                           "#    with it are treated as comments.", "", "", "#    Command aliases"}) {
    file << line << '\n';
  }
  auto writeAlias = [&](const AliasEntry& alias) {
    file << "     alias " << AliasNameForFile(alias.name) << " " << AliasValueForFile(alias.value) << '\n';
  };
  for (const AliasEntry& alias : Aliases) {
    if (!IsLaterAlias(alias.name)) writeAlias(alias);
  }
  file << '\n';

  // The swiss pairing system came later: it is written at the end, so the
  // older part of the file keeps its layout.
  const SettingField* swissSystem = FindSettingField("SwissSystem");
  auto writeGeneral = [&](const SettingField& field) {
    for (const char* comment : field.comments) {
      if (comment != nullptr) file << comment << '\n';
    }
    WriteKeyLine(file, 23, field.key, field.FileText(*this));
    file << '\n';
  };
  for (const SettingField& field : GeneralFields()) {
    if (&field != swissSystem) writeGeneral(field);
  }
  file << '\n';

  file << "#    Default values. When a new object (for example tourney) is created,\n"
       << "#    these values are used.\n\n"
       << "#    First default values for Tourney.\n\n";
  for (const SettingField& field : TourneyDefaultFields()) {
    if (StartsWithNoCase(field.key, "TimeDefault")) continue;
    WriteKeyLine(file, 37, field.key, field.FileText(*this));
  }
  file << "\n#    Result table\n";
  for (const SettingField& field : TableDefaultFields()) WriteKeyLine(file, 35, field.key, field.FileText(*this));
  file << "\n#    Time control\n";
  for (const SettingField& field : TourneyDefaultFields()) {
    if (StartsWithNoCase(field.key, "TimeDefault")) WriteKeyLine(file, 34, field.key, field.FileText(*this));
  }
  file << '\n';

  // The documented layout ends here. Everything below came later and is
  // appended group by group; a new group goes at the end.
  file << "#    Game running\n";
  for (const SettingField& field : RunningFields()) {
    for (const char* comment : field.comments) file << comment << '\n';
    WriteKeyLine(file, 23, field.key, field.FileText(*this));
  }
  file << '\n';

  file << "#    SPRT. In a tourney of two players, after every game (or pair of games)\n"
       << "#    the log-likelihood ratio of H0 (player 1 is SprtElo0 Elo stronger) against\n"
       << "#    H1 (SprtElo1 stronger) is compared with the bounds that the error rates\n"
       << "#    SprtAlpha and SprtBeta give; when it crosses one the Runner stops.\n";
  for (const SettingField& field : SprtFields()) WriteKeyLine(file, 23, field.key, field.FileText(*this));
  for (const AliasEntry& alias : Aliases) {
    if (IsLaterAlias(alias.name)) writeAlias(alias);
  }
  file << '\n';
  file << "\n#    Every spooled game: openings, adjudication and search limits\n\n";
  for (const SettingField& field : GameFields()) {
    for (const char* comment : field.comments) file << comment << '\n';
    WriteKeyLine(file, 23, field.key, field.FileText(*this));
  }
  file << '\n';
  writeGeneral(*swissSystem);
  file << "#    Where boards play\n";
  for (const SettingField& field : LauncherFields()) {
    for (const char* comment : field.comments) file << comment << '\n';
    WriteKeyLine(file, 23, field.key, field.FileText(*this));
  }
  file << '\n';
  file << "#    Live view\n";
  for (const SettingField& field : ViewFields()) {
    for (const char* comment : field.comments) file << comment << '\n';
    WriteKeyLine(file, 23, field.key, field.FileText(*this));
  }
  file << '\n';
  return file.str();
}

void Settings::ShowGeneral(Output& output) const {
  output.Print("Quorvix General settings:\n");
  output.PrintText(kDashLine);
  const SettingField* scheduleInterval = FindSettingField("ScheduleInterval");
  for (const SettingField& field : GeneralFields()) {
    if (&field == scheduleInterval) continue;
    output.Print("    %-17s     %-s\n", field.key, field.ShowText(*this).c_str());
    if (field.kind == SettingKind::DebugFiles)
      output.Print("    %-17s     %-s\n", scheduleInterval->key, scheduleInterval->ShowText(*this).c_str());
  }
  for (const SettingField& field : RunningFields())
    output.Print("    %-17s     %-s\n", field.key, field.ShowText(*this).c_str());
  for (const SettingField& field : SprtFields())
    output.Print("    %-17s     %-s\n", field.key, field.ShowText(*this).c_str());
  for (const SettingField& field : LauncherFields())
    output.Print("    %-17s     %-s\n", field.key, field.ShowText(*this).c_str());
  for (const SettingField& field : ViewFields())
    output.Print("    %-17s     %-s\n", field.key, field.ShowText(*this).c_str());
}

void Settings::ShowTourneyDefaults(Output& output) const {
  output.Print("Quorvix Tourney default values:\n");
  output.PrintText(kDashLine);
  const SettingField* ponder = FindSettingField("TourneyDefaultPonder");
  for (const SettingField& field : TourneyDefaultFields()) {
    if (&field != ponder) output.Print("    %-26s     %-s\n", field.key, field.ShowText(*this).c_str());
  }
  output.Print("    %-26s     %-s\n", ponder->key, ponder->ShowText(*this).c_str());
}

void Settings::ShowTableDefaults(Output& output) const {
  output.Print("Quorvix Result table default values:\n");
  output.PrintText(kDashLine);
  for (const SettingField& field : TableDefaultFields())
    output.Print("    %-23s     %-s\n", field.key, field.ShowText(*this).c_str());
}

void Settings::ShowGameSettings(Output& output) const {
  output.Print("Quorvix Game settings (openings, adjudication, search limits):\n");
  output.PrintText(kDashLine);
  for (const SettingField& field : GameFields())
    output.Print("    %-20s     %-s\n", field.key, field.ShowText(*this).c_str());
}

bool Settings::AddAlias(const std::string& name, const std::string& value, Output& output) {
  std::string lowerName = name;
  std::string lowerValue = value;
  for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : lowerValue) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lowerValue.find(lowerName) != std::string::npos) {
    output.Print("Alias name can't be substring of its value, that leads to an infinite loop.\n");
    return false;
  }
  for (AliasEntry& alias : Aliases) {
    if (EqualNoCase(alias.name, name)) {
      alias.value = value;
      return true;
    }
  }
  Aliases.push_back({name, value});
  return true;
}

bool Settings::RemoveAlias(const std::string& name) {
  if (name.empty()) return false;
  for (auto it = Aliases.begin(); it != Aliases.end(); ++it) {
    if (EqualNoCaseShorter(it->name, name)) {
      Aliases.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace settings
