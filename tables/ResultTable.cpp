/*
 * Prepares a tourney's standings and has them written as text or HTML, to a file or the console. A
 * write recalculates the scores, settles the options that depend on the tourney's type and state,
 * brings Rounds into range and only then builds the TableLayout the writer works from. Where both
 * locks are held, the tourney's mutex is taken before the settings lock; keep that order. Methods
 * here call each other while holding the tourney's mutex, so it has to be one the same thread may
 * lock again.
 */
#include "tables/ResultTable.h"

#include "platform/Files.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tables/HtmlTableWriter.h"
#include "tables/Pictures.h"
#include "tables/SprtStatus.h"
#include "tables/TableLayout.h"
#include "tables/TextTableWriter.h"
#include "text/TextUtils.h"
#include "tourney/Game.h"
#include "tourney/Tourney.h"

#include <cstdio>
#include <mutex>

using namespace platform;
using namespace text;
using namespace settings;
using namespace tourney;

namespace tables {

namespace {

constexpr const char* kDefaultPage = "table.htm";
constexpr const char* kConsoleName = "stdout";

// A number other than 0, or a word beginning with "tr" or "on", means on. Whatever fails all three
// tests means off, so a misspelt value is stored as off and not reported.
bool IsSwitchOn(const std::string& value) {
  return TextToDouble(value) != 0 || StartsWithNoCase(value, "tr") || StartsWithNoCase(value, "on");
}

// The option word and its key agree over the length of the shorter of them.
bool MatchesShort(const std::string& word, const char* key) { return EqualNoCaseShorter(word, key); }

bool BeginsWith(const std::string& word, const char* key) { return StartsWithNoCase(word, key); }

// The directory part of a path, with its trailing '/'; empty for a bare name.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool WriteFile(std::FILE* file, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closing comes first so that the file is closed even after a short write; its result counts
  // because buffered text may fail to reach the disk only then.
  return std::fclose(file) == 0 && written;
}

}  // namespace

// Path is fixed here for ShowVariables; WriteTable builds the default name afresh from FilesPath.
ResultTable::ResultTable(Tourney& tourney, Output& output, Settings& settings)
    : Path(InFilesPath(tourney.FilesPath, kDefaultPage)), tourney_(tourney), output_(output), settings_(settings) {}

bool ResultTable::WriteHtml() {
  std::lock_guard lock(tourney_.Mutex());
  HTML = true;
  return WriteTable("");
}

// Takes Sort and Comparison as they stand: the AutoSort, Rounds and SPRT steps of WriteTable are
// left out here.
std::string ResultTable::HtmlStandings() {
  std::lock_guard lock(tourney_.Mutex());
  tourney_.RecalculateScores();
  const auto settingsLock = settings_.Lock();
  const TableLayout layout(tourney_, *this, settings_);
  return HtmlTableWriter(tourney_, *this, layout, settings_).Table();
}

bool ResultTable::WriteTable(const std::string& fileName) {
  std::lock_guard lock(tourney_.Mutex());
  const std::string name = fileName.empty() ? InFilesPath(tourney_.FilesPath, kDefaultPage) : fileName;
  const bool toConsole = name == kConsoleName;
  std::string path;
  std::FILE* file = nullptr;
  if (!toConsole) {
    // Named from where the program started: the Runner changes the current directory.
    path = Files::FromStartDirectory(name);
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
      output_.PrintConsole("Can't open file %s!\n", name.c_str());
      return false;
    }
  }

  tourney_.RecalculateScores();
  // This clears the option itself, not just this table's columns, so it stays off until it is set
  // again.
  if (tourney_.Type == TourneyType::GAUNTLET || tourney_.Type == TourneyType::KNOCKOUT) Comparison = false;
  if (AutoSort) {
    tourney_.UpdateState();
    // Overwrites a Sort chosen by hand: rank order in these two states, player-number order in the
    // others.
    Sort = tourney_.State == TourneyState::UNRESOLVED_RESULTS || tourney_.State == TourneyState::COMPLETE;
  }

  AdjustRounds();
  // The page is written on the Runner's thread too, while the Set command may change settings.
  const auto settingsLock = settings_.Lock();
  const TableLayout layout(tourney_, *this, settings_);
  // Added before the writer runs, so that the plotted course includes the latest results.
  if (HTML && settings_.SprtTest) sprtCourse_.Add(SprtStatus::Evaluate(tourney_, settings_));
  const std::string text = HTML ? HtmlTableWriter(tourney_, *this, layout, settings_).Write()
                                : TextTableWriter(tourney_, *this, layout).Write();
  if (toConsole) {
    output_.PrintConsoleText(text);
    return true;
  }
  if (!WriteFile(file, text)) {
    output_.PrintConsole("Can't open file %s!\n", name.c_str());
    return false;
  }
  // A page that refers to its pictures by bare names shows its bars only
  // when they lie beside it.
  if (HTML && Bar && BarGraphic && settings_.PicsDir.empty()) {
    Pictures::WriteMissing(DirectoryOf(path));
  }
  return true;
}

void ResultTable::AdjustRounds() {
  std::lock_guard lock(tourney_.Mutex());
  const int32_t players = static_cast<int32_t>(tourney_.Players.size());
  int32_t& rounds = tourney_.Rounds;
  switch (tourney_.Type) {
    case TourneyType::ROUND_ROBIN:
      // With an odd field one player sits out each round: 5 players need 5 rounds, and 6 also need
      // 5. The max gives 0 for an empty list instead of -1.
      rounds = players % 2 == 1 ? players : std::max(players - 1, 0);
      break;
    case TourneyType::SWISS:
      // The upper limit is players / 2, the lower one the first count for which 2^rounds reaches
      // the players. With 10 players, 7 rounds become 5, and 2 rounds become 4, since 8 < 10 <=
      // 16.
      if (rounds > players / 2) {
        rounds = players / 2;
        output_.Print("Number of rounds adjusted to %d (maximum).\n", rounds);
      } else if (rounds < 31 && (int64_t{1} << std::max(rounds, 0)) < players) {
        while ((int64_t{1} << std::max(rounds, 0)) < players) ++rounds;
        output_.Print("Number of rounds adjusted to %d (minimum).\n", rounds);
      }
      break;
    default:
      break;
  }
}

void ResultTable::ApplyOptionArgument(const std::string& argument, bool tableCommand) {
  if (argument.empty() || argument[0] != '-') return;
  const bool off = argument.size() > 1 && (argument[1] == 'x' || argument[1] == 'X');
  const std::string word = argument.substr(off ? 2 : 1);
  const bool on = !off;
  // The first match wins, so "gridp" must stand before "gr" and "barg" before "ba": the short keys
  // would take those words too. A bare "g" therefore means Grid, not Games. Outside the Table
  // command "-bargraphic" falls through to Bar.
  if (MatchesShort(word, "so"))
    Sort = on;
  else if (MatchesShort(word, "nu"))
    Number = on;
  else if (BeginsWith(word, "gridp"))
    GridPoints = on;
  else if (MatchesShort(word, "gr"))
    Grid = on;
  else if (MatchesShort(word, "co"))
    Comparison = on;
  else if (MatchesShort(word, "ra"))
    Rank = on;
  else if (tableCommand && BeginsWith(word, "barg"))
    BarGraphic = on;
  else if (MatchesShort(word, "ba"))
    Bar = on;
  else if (MatchesShort(word, "au"))
    AutoSort = on;
  else if (MatchesShort(word, "ga"))
    Games = on;
  else if (MatchesShort(word, "el"))
    Elo = on;
  else if (MatchesShort(word, "lo"))
    LOS = on;
  else if (MatchesShort(word, "pt"))
    Ptnml = on;
}

// Needs the whole name, unlike the option words, and returns a pointer into this object. Path is
// absent, so AssignVariable answers Unknown for it.
bool* ResultTable::OptionNamed(const std::string& name) {
  const std::pair<const char*, bool*> options[] = {
      {"Games", &Games},
      {"HTML", &HTML},
      {"GridPoints", &GridPoints},
      {"Grid", &Grid},
      {"Number", &Number},
      {"Sort", &Sort},
      {"TotalPoints", &TotalPoints},
      {"Comparison", &Comparison},
      {"Buchholz", &Buchholz},
      {"SB", &SB},
      {"Rank", &Rank},
      {"Bar", &Bar},
      {"BarGraphic", &BarGraphic},
      {"AutoSort", &AutoSort},
      {"Elo", &Elo},
      {"LOS", &LOS},
      {"Ptnml", &Ptnml},
  };
  for (const auto& [optionName, field] : options) {
    if (EqualNoCase(name, optionName)) return field;
  }
  return nullptr;
}

AssignResult ResultTable::AssignVariable(const std::string& name, const std::string& value) {
  bool* option = OptionNamed(name);
  if (!option) return AssignResult::Unknown();
  *option = IsSwitchOn(value);
  return AssignResult::Stored();
}

void ResultTable::ShowVariables() const {
  Output& output = output_;
  output.Print("Quorvix Result table default values:\n");
  output.Print("%s\n", std::string(75, '-').c_str());
  // The rows are a list of their own: an option added to OptionNamed is shown only once it gets a
  // row here too.
  auto row = [&output](const char* name, const std::string& value) {
    output.Print("    %-15s     %-s\n", name, value.c_str());
  };
  auto flag = [](bool value) { return std::string(value ? "TRUE" : "FALSE"); };
  row("Path", Path);
  row("Games", flag(Games));
  row("HTML", flag(HTML));
  row("GridPoints", flag(GridPoints));
  row("Grid", flag(Grid));
  row("Number", flag(Number));
  row("Sort", flag(Sort));
  row("TotalPoints", flag(TotalPoints));
  row("Comparison", flag(Comparison));
  row("Buchholz", flag(Buchholz));
  row("SB", flag(SB));
  row("Rank", flag(Rank));
  row("Bar", flag(Bar));
  row("BarGraphic", flag(BarGraphic));
  row("AutoSort", flag(AutoSort));
  row("Elo", flag(Elo));
  row("LOS", flag(LOS));
  row("Ptnml", flag(Ptnml));
}

}  // namespace tables
