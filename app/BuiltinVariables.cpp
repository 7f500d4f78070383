/*
 * Expands %-variables in a line of text from a table that pairs each name with a function reading
 * either the settings or the tourney. The one-argument ExpandBuiltins looks up the current tourney
 * and passes it to the other, which scans the line from its end and asks ReplaceVariableAt to
 * handle each '%' that qualifies. The tourney's mutex is held during the whole scan, so the
 * tourney values put into one line belong together.
 */
#include "app/BuiltinVariables.h"

#include <functional>
#include <mutex>
#include <vector>

#include "app/TourneyHolder.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

using namespace text;
using namespace settings;
using namespace tourney;

namespace app {

namespace {

std::string OnOff(bool on) { return on ? "\"ON\"" : "\"OFF\""; }
std::string Quoted(const std::string& text) { return Quote(text, true); }
std::string Decimal(int value) { return std::to_string(value); }

// Each entry sets one of the two functions and leaves the other nullptr; ReplaceVariableAt picks
// the source by which one is set.
struct BuiltinVariable {
  const char* name;
  // The written value; tourney variables are only tried when a tourney exists.
  std::function<std::string(const Settings&)> fromSettings;
  std::function<std::string(const Tourney&)> fromTourney;
};

// In the order they are tried: a longer name before a shorter one it begins
// with (Rounds before Round, TimeControl before Time).
const std::vector<BuiltinVariable>& BuiltinTable() {
  using S = const Settings&;
  using T = const Tourney&;
  // Names match as prefixes and the first hit wins, so a new entry that begins with an existing
  // name must stand before it. With Round first, "%Rounds" would become the round number followed
  // by an "s".
  static const std::vector<BuiltinVariable> table{
      {"AutoSave", [](S s) { return OnOff(s.AutoSave); }, nullptr},
      {"AutoRun", [](S s) { return OnOff(s.AutoRun); }, nullptr},
      {"EchoCommand", [](S s) { return OnOff(s.EchoCommands); }, nullptr},
      {"Computer", [](S s) { return Quoted(s.Computer); }, nullptr},
      {"SaveFile", [](S s) { return Quoted(s.SaveFile); }, nullptr},
      {"SwissPairTimeout", [](S s) { return Decimal(s.SwissPairTimeout); }, nullptr},
      {"LogFileSize", [](S s) { return Decimal(s.LogFileSize); }, nullptr},
      {"RunnerInterval", [](S s) { return Decimal(s.RunnerInterval); }, nullptr},
      {"ScheduleInterval", [](S s) { return Decimal(s.ScheduleInterval); }, nullptr},
      {"Winboard", [](S s) { return Quoted(s.WinboardPath); }, nullptr},
      {"Extension", [](S s) { return Quoted(s.Extension); }, nullptr},
      {"PicsDir", [](S s) { return Quoted(s.PicsDir); }, nullptr},
      {"SaveDebugFiles", [](S s) { return Quoted(Settings::DebugFilesText(s.SaveDebugFiles)); }, nullptr},
      {"Rounds", nullptr, [](T t) { return Decimal(t.Rounds); }},
      {"Round", nullptr, [](T t) { return Decimal(t.CurrentRound); }},
      {"SubRounds", nullptr, [](T t) { return Decimal(t.SubRounds); }},
      {"WhiteOptions", nullptr, [](T t) { return Quoted(t.WhiteOptions); }},
      {"BlackOptions", nullptr, [](T t) { return Quoted(t.BlackOptions); }},
      {"Ponder", nullptr, [](T t) { return OnOff(t.Ponder); }},
      {"Hashtable", nullptr, [](T t) { return Quoted(t.Hashtables); }},
      {"Tablebase", nullptr, [](T t) { return Quoted(t.Tablebases); }},
      {"FilesPath", nullptr, [](T t) { return Quoted(t.FilesPath); }},
      {"Name", nullptr, [](T t) { return Quoted(t.Name); }},
      {"Pgn", nullptr, [](T t) { return Quoted(t.PgnFile); }},
      {"TimeControl", nullptr, [](T t) { return Quoted(t.TimeControl); }},
      {"Time", nullptr, [](T t) { return Decimal(t.Time); }},
      {"Inc", nullptr, [](T t) { return Decimal(t.Inc); }},
      {"Mps", nullptr, [](T t) { return Decimal(t.Mps); }},
      {"Type", nullptr, [](T t) { return Quoted(TypeText(t.Type)); }},
  };
  return table;
}

// Replaces the variable named right after the '%' at `at`; false when none is.
bool ReplaceVariableAt(std::string& text, std::size_t at, const Tourney* tourney) {
  // For a '%' at the very end this is an empty string, which the size check below rejects for each
  // name.
  const std::string after = text.substr(at + 1);
  for (const BuiltinVariable& variable : BuiltinTable()) {
    const std::string name = variable.name;
    // Whatever follows the name is not checked: with 5 rounds, "%Roundsabc" becomes "5abc".
    if (after.size() < name.size() || !EqualNoCase(after.substr(0, name.size()), name)) continue;
    // Without a tourney the search goes on, and when no other name fits, the text stays as
    // written.
    if (variable.fromTourney && tourney == nullptr) continue;
    std::string value =
        variable.fromSettings ? variable.fromSettings(Settings::Instance()) : variable.fromTourney(*tourney);
    // The extra character in the length is the '%' itself.
    text.replace(at, name.size() + 1, value);
    return true;
  }
  return false;
}

}  // namespace

// Works on a copy and assigns it to the caller's line at the end, so an exception on the way
// leaves that line unchanged.
void ExpandBuiltins(std::string& line, Tourney* tourney) {
  std::string text = line;
  if (!text.empty() && text[0] == '!') text.erase(0, 1);
  // Stays empty when there is no tourney. The mutex is recursive, so a caller that already holds
  // it on this thread can still come here.
  std::unique_lock<std::recursive_mutex> lock;
  if (tourney != nullptr) lock = std::unique_lock<std::recursive_mutex>(tourney->Mutex());

  // Going from right to left keeps the positions still to be visited valid while replacements
  // change the length. It also means an inserted value is not expanded again: a '%' within it lies
  // to the right of the next search.
  std::size_t at = text.empty() ? std::string::npos : text.rfind('%');
  while (at != std::string::npos) {
    std::size_t nextFrom;
    if (at >= 2 && text[at - 1] == '%') {
      nextFrom = at - 2;  // a doubled '%' stays as it is
    } else {
      if (!IsInsideQuotes(text, at)) ReplaceVariableAt(text, at, tourney);
      // At position 0 nothing is left to search, and at - 1 would wrap round to npos and start the
      // scan again from the end.
      if (at == 0) break;
      nextFrom = at - 1;
    }
    at = text.rfind('%', nextFrom);
  }
  line = text;
}

void ExpandBuiltins(std::string& line) {
  Tourney* tourney = TourneyHolder::IsInstalled() ? &TourneyHolder::Instance().GetTourney() : nullptr;
  ExpandBuiltins(line, tourney);
}

}  // namespace app
