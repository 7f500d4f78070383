/*
 * Drives the tourney's variables from one table, in which each entry ties its names to a member of
 * Tourney and to the setting that holds its default. A typed word is looked up in the table, and
 * the entry found then stores, shows or resets the value through its member pointers. The entry's
 * kind decides which pointer is followed, so kind and pointer must agree. Counts, seconds and the
 * type are checked before they are stored, while texts and switches take whatever is given.
 */
#include "tourney/TourneyField.h"

#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

#include <cmath>
#include <cstdlib>

using namespace platform;
using namespace text;
using namespace settings;

namespace tourney {

namespace {

// Never refuses: a non-zero number or a word beginning with "tr" or "on" is on, everything else is
// off. The "TRUE" that Text shows therefore reads back as on.
bool IsSwitchOn(const std::string& value) {
  return TextToDouble(value) != 0.0 || StartsWithNoCase(value, "tr") || StartsWithNoCase(value, "on");
}

// A count typed for Set: digits only, at least `least`; anything else is
// refused with the reason and the variable keeps its value.
AssignResult SetCount(int32_t& variable, const char* name, const std::string& value, int32_t least) {
  // Nine digits at most keep std::stoi within int32_t (999999999 fits), so it can't throw. Signs
  // and blanks are refused too, so "-1" and "+5" don't pass.
  const bool digits = !value.empty() && value.size() <= 9 && value.find_first_not_of("0123456789") == std::string::npos;
  if (digits && std::stoi(value) >= least) {
    variable = std::stoi(value);
    return AssignResult::Stored();
  }
  return AssignResult::Refused(
      Format("Parameter %s not set: a whole number of %d or more is expected, not '%s'.", name, least, value.c_str()));
}

// Seconds take decimals (2 s + 0.05 s is a common test control), to the
// millisecond, and an exponent (5e-1, as the settings take it); anything but
// a number of 0 or more is refused.
AssignResult SetSeconds(double& variable, const char* name, const std::string& value) {
  char* end = nullptr;
  // An empty value never reaches strtod, so end stays null and the test below refuses it before
  // looking at *end.
  const double seconds = value.empty() ? -1 : std::strtod(value.c_str(), &end);
  // The whole text must be consumed, so "5s" fails. The character list shuts out forms strtod
  // would accept, such as "inf", "nan", "0x10" or leading blanks.
  if (end != nullptr && *end == '\0' && std::isfinite(seconds) && seconds >= 0 && seconds <= 3e10 &&
      value.find_first_not_of("0123456789.eE+-") == std::string::npos) {
    variable = SecondsValue(value);
    return AssignResult::Stored();
  }
  return AssignResult::Refused(
      Format("Parameter %s not set: a number of 0 or more is expected, not '%s'.", name, value.c_str()));
}

// The first letter alone decides, in either case, so "round" and "R" both give ROUND_ROBIN. An
// unknown or empty value leaves the type unchanged.
AssignResult SetType(TourneyType& type, const std::string& typed, const std::string& value) {
  if (StartsWithNoCase(value, "G")) {
    type = TourneyType::GAUNTLET;
  } else if (StartsWithNoCase(value, "R")) {
    type = TourneyType::ROUND_ROBIN;
  } else if (StartsWithNoCase(value, "S")) {
    type = TourneyType::SWISS;
  } else if (StartsWithNoCase(value, "K")) {
    type = TourneyType::KNOCKOUT;
  } else {
    return AssignResult::Refused("I just don't know what you mean by '" + typed +
                                 "'.\nType takes g (gauntlet), "
                                 "r (round robin) or s (swiss); it stays " +
                                 TypeText(type) + ".\nType also takes k (knockout).");
  }
  return AssignResult::Stored();
}

// Sets just the pointers its kind uses; the others stay null and must not be followed.
TourneyField TextField(const char* name, const char* shortName, std::string Tourney::*text,
                       std::string Settings::*textDefault) {
  return {.name = name,
          .shortName = shortName,
          .byPrefix = false,
          .kind = TourneyField::Kind::Text,
          .text = text,
          .textDefault = textDefault};
}

// A count's default is an int setting, and byPrefix is left to the caller because Mps takes longer
// words while Rounds and SubRounds don't.
TourneyField CountField(const char* name, const char* shortName, bool byPrefix, int32_t Tourney::*count,
                        int Settings::*numberDefault) {
  return {.name = name,
          .shortName = shortName,
          .byPrefix = byPrefix,
          .kind = TourneyField::Kind::Count,
          .count = count,
          .numberDefault = numberDefault};
}

// The default is a whole number of seconds, widened to double when it is taken.
TourneyField SecondsField(const char* name, const char* prefix, double Tourney::*seconds,
                          int Settings::*numberDefault) {
  return {.name = name,
          .shortName = prefix,
          .byPrefix = true,
          .kind = TourneyField::Kind::Seconds,
          .seconds = seconds,
          .numberDefault = numberDefault};
}

}  // namespace

// With byPrefix the full name needs no test of its own, since it begins with the short one: "Time"
// and "timer" both match "time", but "ti" doesn't. Without it "rou" and "Rounds" match and "roun"
// doesn't.
bool TourneyField::Matches(const std::string& typed) const {
  if (byPrefix) return StartsWithNoCase(typed, shortName);
  return EqualNoCase(typed, name) || EqualNoCase(typed, shortName);
}

// Kinds that can refuse return their own result; text and switch break out to the common Stored at
// the end.
AssignResult TourneyField::Assign(Tourney& tourney, const std::string& typed, const std::string& value) const {
  switch (kind) {
    case Kind::Text:
      tourney.*text = value;
      break;
    case Kind::Switch:
      tourney.*flag = IsSwitchOn(value);
      break;
    case Kind::Count:
      return SetCount(tourney.*count, name, value, 0);
    case Kind::Seconds:
      return SetSeconds(tourney.*seconds, name, value);
    case Kind::Type:
      return SetType(tourney.Type, typed, value);
  }
  return AssignResult::Stored();
}

std::string TourneyField::Text(const Tourney& tourney) const {
  switch (kind) {
    case Kind::Text:
      return tourney.*text;
    case Kind::Switch:
      return tourney.*flag ? "TRUE" : "FALSE";
    case Kind::Count:
      return std::to_string(tourney.*count);
    case Kind::Seconds:
      return SecondsText(tourney.*seconds);
    case Kind::Type:
      return TypeText(tourney.Type);
  }
  return std::string();
}

// Copies the setting as it stands, without the checks Assign makes.
void TourneyField::TakeDefault(Tourney& tourney, const Settings& settings) const {
  switch (kind) {
    case Kind::Text:
      tourney.*text = settings.*textDefault;
      break;
    case Kind::Switch:
      tourney.*flag = settings.*flagDefault;
      break;
    case Kind::Count:
      tourney.*count = settings.*numberDefault;
      break;
    case Kind::Seconds:
      tourney.*seconds = settings.*numberDefault;
      break;
    case Kind::Type:
      // The setting holds the enum's number, so 1 gives ROUND_ROBIN. The cast doesn't check the
      // range, and TypeText shows an unlisted number as GAUNTLET.
      tourney.Type = static_cast<TourneyType>(settings.*numberDefault);
      break;
  }
}

// Built once, on the first call, and never changed, so pointers to its entries stay valid. The
// order is also the search order: a new prefix entry must not stand before a name that begins with
// its prefix.
const std::vector<TourneyField>& TourneyFields() {
  static const std::vector<TourneyField> fields{
      TextField("Hashtables", "hash", &Tourney::Hashtables, &Settings::TourneyDefaultHashtables),
      TextField("Tablebases", "tableb", &Tourney::Tablebases, &Settings::TourneyDefaultTablebases),
      TextField("Name", "Name", &Tourney::Name, &Settings::TourneyDefaultName),
      TextField("WhiteOptions", "wopt", &Tourney::WhiteOptions, &Settings::TourneyDefaultWhiteOptions),
      TextField("BlackOptions", "bopt", &Tourney::BlackOptions, &Settings::TourneyDefaultBlackOptions),
      TextField("PgnFile", "pgn", &Tourney::PgnFile, &Settings::TourneyDefaultPgnFile),
      TextField("FilesPath", "fp", &Tourney::FilesPath, &Settings::TourneyDefaultFilesPath),
      CountField("SubRounds", "sub", false, &Tourney::SubRounds, &Settings::TourneyDefaultSubRounds),
      CountField("Rounds", "rou", false, &Tourney::Rounds, &Settings::TourneyDefaultRounds),
      {.name = "Type",
       .shortName = "Type",
       .byPrefix = true,
       .kind = TourneyField::Kind::Type,
       .numberDefault = &Settings::TourneyDefaultType},
      SecondsField("Inc", "inc", &Tourney::Inc, &Settings::TimeDefaultInc),
      CountField("Mps", "mps", true, &Tourney::Mps, &Settings::TimeDefaultMps),
      SecondsField("Time", "time", &Tourney::Time, &Settings::TimeDefaultTime),
      {.name = "Ponder",
       .shortName = "pond",
       .byPrefix = false,
       .kind = TourneyField::Kind::Switch,
       .flag = &Tourney::Ponder,
       .flagDefault = &Settings::TourneyDefaultPonder},
  };
  return fields;
}

// The first match wins. "increment" finds Inc, while "tablebase" finds nothing because Tablebases
// takes only its two exact names.
const TourneyField* FindTourneyField(const std::string& typed) {
  for (const TourneyField& field : TourneyFields()) {
    if (field.Matches(typed)) return &field;
  }
  return nullptr;
}

}  // namespace tourney
