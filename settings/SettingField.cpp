/*
 * Describes each setting as a SettingField record and uses these records to look settings up,
 * assign typed values and turn values back into text. FindSettingField maps a typed name to a
 * field of the grouped tables; the field's kind then decides which member of Settings is read or
 * written. Fields with a range take the strict route through AssignInRange, where a bad value is
 * refused with a message and the old one stays. A field holds no value itself: that lives in the
 * Settings object passed in. The tables are built on first use and stay unchanged, so pointers to
 * their fields remain valid.
 */
#include "settings/SettingField.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Output.h"
#include "text/TextUtils.h"
#include "text/WordSplitter.h"

using namespace platform;
using namespace text;

namespace settings {

namespace {

// The initializer lists of these helpers follow the member order of SettingField: key, short key,
// kind, the text, number and flag pointers, the comments, the decimal pointer, the choices. A
// struct member inserted among these shifts every helper. The pointer that belongs to the kind
// must be set, because Assign, FileText and ShowText go through it without a test.
SettingField TextField(const char* key, const char* shortKey, std::string Settings::*member,
                       std::vector<const char*> comments = {}) {
  return {key, shortKey, SettingKind::Text, member, nullptr, nullptr, std::move(comments)};
}

// A text setting limited to a few words. The kind stays Text; the non-empty choices list is what
// makes Assign check the value. The nullptr before the choices fills the place of the decimal
// pointer.
SettingField ChoiceField(const char* key, const char* shortKey, std::string Settings::*member,
                         std::vector<const char*> choices, std::vector<const char*> comments) {
  return {key, shortKey, SettingKind::Text, member, nullptr, nullptr, std::move(comments), nullptr, std::move(choices)};
}

// Without a range, Assign stores whatever TextToInt returns for the value and refuses nothing.
SettingField NumberField(const char* key, const char* shortKey, int Settings::*member,
                         std::vector<const char*> comments = {}) {
  return {key, shortKey, SettingKind::Number, nullptr, member, nullptr, std::move(comments)};
}

// Assign accepts any text for a switch; SwitchValue decides whether it means on.
SettingField SwitchField(const char* key, const char* shortKey, bool Settings::*member,
                         std::vector<const char*> comments = {}) {
  return {key, shortKey, SettingKind::Switch, nullptr, nullptr, member, std::move(comments)};
}

// The decimal pointer comes after the comments in the struct, so the three pointer places before
// them are null. Without a range, Assign still limits the number to -1e9 to 1e9.
SettingField DecimalField(const char* key, const char* shortKey, double Settings::*member,
                          std::vector<const char*> comments = {}) {
  return {key, shortKey, SettingKind::Decimal, nullptr, nullptr, nullptr, std::move(comments), member};
}

// Setting the range is what switches Assign to the strict check: "12abc" is then refused as a
// whole and the old value stays.
SettingField RangedNumber(const char* key, const char* shortKey, int Settings::*member, SettingRange range,
                          std::vector<const char*> comments = {}) {
  SettingField field = NumberField(key, shortKey, member, std::move(comments));
  field.range = range;
  return field;
}

// Like RangedNumber, but a decimal point and an exponent are allowed, because AssignInRange asks
// for whole numbers only when the kind is Number.
SettingField RangedDecimal(const char* key, const char* shortKey, double Settings::*member, SettingRange range,
                           std::vector<const char*> comments = {}) {
  SettingField field = DecimalField(key, shortKey, member, std::move(comments));
  field.range = range;
  return field;
}

// Takes the field by value and hands it back, so that it can wrap a helper's call inside a table.
// Only the pointer to the reason is kept, so the text must outlive the field; a string literal
// does.
SettingField WithRangeReason(SettingField field, const char* reason) {
  field.rangeReason = reason;
  return field;
}

// The largest 32-bit int, held exactly by a double. As the upper end of a range it keeps the later
// cast to int within bounds.
constexpr double kLargestInt = 2147483647;
// Pauses of the Runner in milliseconds: up to ten minutes.
constexpr SettingRange kPause{0, Settings::kMaxPause};
// Zero is included because the adjudication settings use it for "off" or "never".
constexpr SettingRange kMoves{0, Settings::kMaxMoves};
constexpr SettingRange kCentipawns{0, Settings::kMaxCentipawns};
// Zero is included here too: it stands for all plies of an opening or for no depth limit.
constexpr SettingRange kPlies{0, Settings::kMaxPlies};
// An error rate of the SPRT; below one half the two bounds stay apart.
constexpr SettingRange kErrorRate{0, Settings::kMaxErrorRate, true, true};
// Symmetric around zero, since an Elo difference can be negative.
constexpr SettingRange kElo{-Settings::kMaxElo, Settings::kMaxElo};

// The whole text is a number: blanks around it, nothing else. Whole numbers
// take no decimal point.
std::optional<double> StrictNumber(const std::string& text, bool whole) {
  const std::string value = TrimCopy(text);
  // The character set keeps out forms that strtod would accept: "0x10", "inf" and "nan", and for
  // whole numbers also "2.5" and "1e3".
  const char* allowed = whole ? "+-0123456789" : "+-.0123456789eE";
  if (value.empty() || value.find_first_not_of(allowed) != std::string::npos) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a leftover ERANGE
  // would refuse a good number.
  errno = 0;
  const double number = std::strtod(value.c_str(), &end);
  // strtod stops at the first character that does not fit. "5-3" passes the character test but
  // ends after the 5 and is refused here, as is a lone "+". ERANGE catches "1e999", which
  // overflows a double.
  if (end != value.c_str() + value.size() || errno == ERANGE || !std::isfinite(number)) return std::nullopt;
  return number;
}

// A switch is on for a non-zero number or a text beginning with "tr" or "on".
bool SwitchValue(const std::string& value) {
  // Only the beginning is compared, so "TRUE" and "Online" both count as on, while "off" matches
  // neither prefix.
  return TextToInt(value) != 0 || StartsWithNoCase(value, "tr") || StartsWithNoCase(value, "on");
}

// Whether a text written raw after its key reads back as the same text.
bool ReadsBackRaw(const std::string& value) {
  // Handled first because front() and back() below must not be called on an empty string.
  if (value.empty()) return true;
  // A line break cannot be part of a one-line entry, and blanks at either end or a pair of quotes
  // would not survive reading. Blanks inside the text do no harm, so a path with spaces can stay
  // raw.
  if (value.find_first_of("\n\r") != std::string::npos) return false;
  const std::string blanks = " \t";
  if (blanks.find(value.front()) != std::string::npos) return false;
  if (blanks.find(value.back()) != std::string::npos) return false;
  return !IsQuoted(value);
}

}  // namespace

// An open end excludes the end itself: with an open low of 0, 0 is outside and 0.0001 inside. NaN
// fails the comparisons and so lies outside every range.
bool SettingRange::Contains(double value) const {
  const bool aboveLow = lowOpen ? value > low : value >= low;
  const bool belowHigh = highOpen ? value < high : value <= high;
  return aboveLow && belowHigh;
}

// Words the range for a refusal message. Whole numbers with closed ends 0 and 65535 give "a whole
// number from 0 to 65535"; a decimal range open at both 0 and 0.5 gives "a number above 0 and
// below 0.5".
std::string SettingRange::Describe(bool whole) const {
  const std::string kind = whole ? "a whole number" : "a number";
  auto text = [](double end) {
    // Whole ends are printed as integers because the "%g" form keeps six significant digits and
    // would show 2147483647 as 2.14748e+09.
    return end == std::trunc(end) ? std::to_string(static_cast<long long>(end)) : FormatNumber(end);
  };
  const std::string lowText = text(low);
  const std::string highText = text(high);
  if (!lowOpen && !highOpen) return kind + " from " + lowText + " to " + highText;
  // One open end is enough to get here; the closed one then reads "of at least" or "at most", as
  // in "a number above 0 and at most 1".
  return kind + (lowOpen ? " above " : " of at least ") + lowText + (highOpen ? " and below " : " and at most ") +
         highText;
}

// Upper and lower case are equal for every kind. The debug file setting needs only the beginning
// to fit, so "sdf" followed by more letters still matches; the other kinds compare the whole word,
// which keeps keys such as "dbar" and "dbarg" apart.
bool SettingField::Matches(const std::string& typed) const {
  if (kind == SettingKind::DebugFiles) return StartsWithNoCase(typed, key) || StartsWithNoCase(typed, shortKey);
  return EqualNoCase(typed, key) || EqualNoCase(typed, shortKey);
}

// Stored means that settings was changed. Refused carries a message naming the parameter and the
// value, Unknown gives no reason; after either of them settings is as it was before.
AssignResult SettingField::Assign(Settings& settings, const std::string& value) const {
  switch (kind) {
    case SettingKind::Text:
      if (!choices.empty()) {
        for (const char* choice : choices) {
          if (EqualNoCase(value, choice)) {
            // The table's spelling is stored, not the typed one: "SLURM" becomes "slurm", so later
            // comparisons need not ignore case.
            settings.*text = choice;
            return AssignResult::Stored();
          }
        }
        return AssignResult::Refused(
            Format("Parameter %s not set: %s is expected, not '%s'.", key, ChoiceList().c_str(), value.c_str()));
      }
      settings.*text = value;
      return AssignResult::Stored();
    case SettingKind::Number:
      // A ranged number does not reach TextToInt below; AssignInRange parses, checks and stores
      // it.
      if (range) return AssignInRange(settings, value);
      settings.*number = TextToInt(value);
      return AssignResult::Stored();
    case SettingKind::Switch:
      settings.*flag = SwitchValue(value);
      return AssignResult::Stored();
    case SettingKind::Decimal: {
      if (range) return AssignInRange(settings, value);
      const double number = TextToDouble(value);
      // isfinite is needed for NaN, which neither comparison would catch. The limits themselves
      // are accepted.
      if (!std::isfinite(number) || number < -1e9 || number > 1e9) return AssignResult::Unknown();
      settings.*decimal = number;
      return AssignResult::Stored();
    }
    case SettingKind::DebugFiles:
      // ALWAYS and AUTO share their first letter, so two letters are compared; for NEVER one is
      // enough. Digits are not understood here: ReadNumericSetting takes those.
      if (StartsWithNoCase(value, "AL")) {
        settings.SaveDebugFiles = Settings::DebugFiles::ALWAYS;
      } else if (StartsWithNoCase(value, "AU")) {
        settings.SaveDebugFiles = Settings::DebugFiles::AUTO;
      } else if (StartsWithNoCase(value, "N")) {
        settings.SaveDebugFiles = Settings::DebugFiles::NEVER;
      } else {
        return AssignResult::Unknown();
      }
      return AssignResult::Stored();
  }
  // Every case above returns, so this is reached only when kind holds none of the listed values.
  return AssignResult::Unknown();
}

// Shared by the Number and Decimal kinds. The range is dereferenced without a test, so it must be
// set; Assign calls this only when it is.
AssignResult SettingField::AssignInRange(Settings& settings, const std::string& value) const {
  const bool whole = kind == SettingKind::Number;
  const std::optional<double> parsed = StrictNumber(value, whole);
  // The order matters: parsed may be read only when it holds a number. For Concurrency, whose
  // range starts at 1, "two" fails the first test and "0" the second; both end in the same
  // message, which quotes the typed value.
  if (!parsed || !range->Contains(*parsed)) {
    std::string refusal =
        Format("Parameter %s not set: %s is expected, not '%s'.", key, range->Describe(whole).c_str(), value.c_str());
    // The reason goes on a line of its own below the refusal, for fields whose limits are not
    // obvious from the numbers.
    if (rangeReason != nullptr) refusal += std::string("\n") + rangeReason;
    return AssignResult::Refused(refusal);
  }
  // The range test has to come before this cast, because converting a double beyond int is
  // undefined. "3000000000" parses well but is already refused by an upper end of 2147483647. A
  // range for a Number field must therefore lie within int.
  if (whole)
    settings.*number = static_cast<int>(*parsed);
  else
    settings.*decimal = *parsed;
  return AssignResult::Stored();
}

// Joins the choices for the refusal message; an empty list gives an empty text.
std::string SettingField::ChoiceList() const {
  std::string list;
  for (size_t i = 0; i < choices.size(); ++i) {
    // The last choice is preceded by " or ", the ones between by a comma. With three choices, i =
    // 1 adds ", " and i = 2 adds " or ", giving "brackets, matching or bracketsonly"; two choices
    // give "local or slurm".
    if (i > 0) list += i + 1 == choices.size() ? " or " : ", ";
    list += choices[i];
  }
  return list;
}

// Gives the value in a form that can be read in again: a switch as 1 or 0, which SwitchValue
// understands, and the debug file mode as its enum number, which ReadNumericSetting takes back.
// Changing a form here needs the matching change on the reading side.
std::string SettingField::FileText(const Settings& settings) const {
  switch (kind) {
    case SettingKind::Text: {
      const std::string& value = settings.*text;
      // Quotes are added only where the raw text would change on reading: a plain path stays as it
      // is, a text with a leading blank is quoted.
      return ReadsBackRaw(value) ? value : Quote(value, true);
    }
    case SettingKind::Number:
      return std::to_string(settings.*number);
    case SettingKind::Switch:
      return settings.*flag ? "1" : "0";
    case SettingKind::Decimal:
      return FormatNumber(settings.*decimal);
    case SettingKind::DebugFiles:
      return std::to_string(static_cast<int>(settings.SaveDebugFiles));
  }
  return "";
}

// The form for display: texts appear without added quotes, switches as words and the debug file
// mode by its name. Numbers and decimals look the same as in FileText.
std::string SettingField::ShowText(const Settings& settings) const {
  switch (kind) {
    case SettingKind::Text:
      return settings.*text;
    case SettingKind::Number:
      return std::to_string(settings.*number);
    case SettingKind::Switch:
      return settings.*flag ? "TRUE" : "FALSE";
    case SettingKind::Decimal:
      return FormatNumber(settings.*decimal);
    case SettingKind::DebugFiles:
      return Settings::DebugFilesText(settings.SaveDebugFiles);
  }
  return "";
}

// The lambda runs once, on the first call, even if several threads arrive together. SaveDebugFiles
// is written out without a helper and with null pointers, because its kind makes the field's
// functions use settings.SaveDebugFiles directly. Since that entry matches by its beginning, a key
// in a later group that starts with "sdf" or "SaveDebugFiles" would never be found. The comment
// texts carry their own "#".
const std::vector<SettingField>& GeneralFields() {
  static const std::vector<SettingField> fields = [] {
    std::vector<SettingField> list{
        TextField("WinboardPath", "wp", &Settings::WinboardPath, {"#    Path to Winboard.exe"}),
        TextField("Computer", "co", &Settings::Computer, {"#    String describing your computer"}),
        TextField("SaveFile", "sf", &Settings::SaveFile, {"#    Default savefile"}),
        TextField("Extension", "ext", &Settings::Extension, {"#    Batch file extension"}),
        TextField("PicsDir", "pd", &Settings::PicsDir, {"#    Pictures directory"}),
        TextField("BatchDir", "bd", &Settings::BatchDir,
                  {"#    Batch files directory. This directory will be searched for bat files if "
                   "not found in current dir"}),
        NumberField("LogFileSize", "lfs", &Settings::LogFileSize,
                    {"#    Log file size. If Quorvix.log gets bigger than this limit, it will be "
                     "halved."}),
        NumberField("RunnerInterval", "ri", &Settings::RunnerInterval,
                    {"#    Runner interval in milliseconds. Runner will see every N milliseconds "
                     "if game is finished or another is ready to start."}),
        NumberField("ScheduleInterval", "si", &Settings::ScheduleInterval,
                    {"#    ScheduleInterval in milliseconds. Schedule will see every N "
                     "milliseconds if runner state should be switched."}),
        NumberField("SwissPairTimeout", "spt", &Settings::SwissPairTimeout,
                    {"#    Swiss pairing timeout in seconds. Sometimes swiss pairing will end up "
                     "into",
                     "#    an almost infinite-running state, which will be automatically "
                     "interrupted after N seconds."}),
        NumberField("SwissMaxWeakSize", "smws", &Settings::SwissMaxWeakSize,
                    {"#    Max bracket size when weak color preference is forced in swiss "
                     "tourneys.",
                     "#    Weak color preference means changing colors on each round."}),
        NumberField("SwissMaxStrongSize", "smss", &Settings::SwissMaxStrongSize,
                    {"#    Max bracket size when strong color preference is forced in swiss "
                     "tourneys.",
                     "#    Weak color preference means that difference of whites and blacks "
                     "stays <= 2."}),
        {"SaveDebugFiles",
         "sdf",
         SettingKind::DebugFiles,
         nullptr,
         nullptr,
         nullptr,
         {"#    Debug files are saved 0: always, 1: automatically or 2: never"}},
        WithRangeReason(RangedNumber("MaxBatchFileLines", "mbf", &Settings::MaxBatchFileLines, {1, kLargestInt},
                                     {"#    Maximum file size for batch files. Since batch files must be "
                                      "preprosessed",
                                      "#    it is wise to limit their size to some reasonable number to avoid "
                                      "program crashing."}),
                        "A script runs at most MaxBatchFileLines lines: below 1 every script, even the one named "
                        "on the command line, would do nothing."),
        SwitchField("EchoCommands", "ec", &Settings::EchoCommands,
                    {"#    Echo commands. If you use aliases or variables and want to see how "
                     "your",
                     "#    commands really evaluate, turn this on."}),
        SwitchField("AutoRun", "ar", &Settings::AutoRun,
                    {"#    AutoRun. Spools games automatically and in swiss tourneys also pairs "
                     "rounds ",
                     "#    automatically until tourney is finished."}),
        SwitchField("AutoSave", "as", &Settings::AutoSave,
                    {"#    AutoSave. Tourney is automatically saved after every game, before "
                     "quitting etc."}),
        ChoiceField(
            "SwissSystem", "ss", &Settings::SwissSystem, {"brackets", "matching", "bracketsonly"},
            {"#    Swiss pairing system: brackets (score brackets paired by a search) or",
             "#    matching (the whole round as one weighted maximum matching; odd fields", "#    give a bye)."}),
    };
    return list;
  }();
  return fields;
}

// The number fields have no range, so Assign stores their converted value without a limit or a
// message. A limit is added by changing NumberField to RangedNumber with a SettingRange.
const std::vector<SettingField>& TourneyDefaultFields() {
  static const std::vector<SettingField> fields{
      TextField("TourneyDefaultHashtables", "dhash", &Settings::TourneyDefaultHashtables),
      TextField("TourneyDefaultTablebases", "dtable", &Settings::TourneyDefaultTablebases),
      TextField("TourneyDefaultName", "dname", &Settings::TourneyDefaultName),
      TextField("TourneyDefaultWhiteOptions", "dwopt", &Settings::TourneyDefaultWhiteOptions),
      TextField("TourneyDefaultBlackOptions", "dbopt", &Settings::TourneyDefaultBlackOptions),
      TextField("TourneyDefaultPgnFile", "dpgn", &Settings::TourneyDefaultPgnFile),
      TextField("TourneyDefaultFilesPath", "dfp", &Settings::TourneyDefaultFilesPath),
      SwitchField("TourneyDefaultPonder", "dpond", &Settings::TourneyDefaultPonder),
      NumberField("TourneyDefaultSubRounds", "dsub", &Settings::TourneyDefaultSubRounds),
      NumberField("TourneyDefaultRounds", "drou", &Settings::TourneyDefaultRounds),
      NumberField("TourneyDefaultType", "dtype", &Settings::TourneyDefaultType),
      NumberField("TimeDefaultInc", "dinc", &Settings::TimeDefaultInc),
      NumberField("TimeDefaultMps", "dmps", &Settings::TimeDefaultMps),
      NumberField("TimeDefaultTime", "dtime", &Settings::TimeDefaultTime),
  };
  return fields;
}

// Several short keys begin with another one, such as "dgrid" and "dgridp". They may stand in
// either order because switches and texts are matched by the whole word.
const std::vector<SettingField>& TableDefaultFields() {
  static const std::vector<SettingField> fields{
      TextField("TableDefaultPath", "dpath", &Settings::TableDefaultPath),
      SwitchField("TableDefaultGames", "dgam", &Settings::TableDefaultGames),
      SwitchField("TableDefaultHTML", "dhtml", &Settings::TableDefaultHTML),
      SwitchField("TableDefaultGridPoints", "dgridp", &Settings::TableDefaultGridPoints),
      SwitchField("TableDefaultGrid", "dgrid", &Settings::TableDefaultGrid),
      SwitchField("TableDefaultNumber", "dnum", &Settings::TableDefaultNumber),
      SwitchField("TableDefaultSort", "dsort", &Settings::TableDefaultSort),
      SwitchField("TableDefaultTotalPoints", "dtotal", &Settings::TableDefaultTotalPoints),
      SwitchField("TableDefaultComparison", "dcompari", &Settings::TableDefaultComparison),
      SwitchField("TableDefaultBuchholz", "dbuch", &Settings::TableDefaultBuchholz),
      SwitchField("TableDefaultSB", "dsonne", &Settings::TableDefaultSB),
      SwitchField("TableDefaultRank", "drank", &Settings::TableDefaultRank),
      SwitchField("TableDefaultBar", "dbar", &Settings::TableDefaultBar),
      SwitchField("TableDefaultBarGraphic", "dbarg", &Settings::TableDefaultBarGraphic),
      SwitchField("TableDefaultAutoSort", "dautos", &Settings::TableDefaultAutoSort),
  };
  return fields;
}

// The numbers have ranges, so a bad value is refused and the previous one stays. Zero is allowed
// where it means off or no limit; OpeningStart and OpeningRepeat begin at 1, so "0" is refused for
// them.
const std::vector<SettingField>& GameFields() {
  static const std::vector<SettingField> fields{
      TextField("OpeningFile", "opf", &Settings::OpeningFile,
                {"#    Opening file: EPD/FEN lines or PGN games; every spooled game starts from the",
                 "#    next opening, both games of a pair of players from the same. Empty: none."}),
      RangedNumber("OpeningPlies", "opp", &Settings::OpeningPlies, kPlies,
                   {"#    Plies taken from each game of a PGN opening file, 0: all of them."}),
      SwitchField("OpeningShuffle", "ops", &Settings::OpeningShuffle,
                  {"#    Openings in a random order fixed by OpeningSeed (1) or in file order (0)."}),
      RangedNumber("OpeningSeed", "opseed", &Settings::OpeningSeed, {0, kLargestInt}),
      RangedNumber("AdjudicateDrawMove", "adm", &Settings::AdjudicateDrawMove, kMoves,
                   {"#    Draw adjudication: after move AdjudicateDrawMove, when both engines' scores",
                    "#    stay within AdjudicateDrawScore centipawns for AdjudicateDrawCount moves", "#    (0: off)."}),
      RangedNumber("AdjudicateDrawCount", "adc", &Settings::AdjudicateDrawCount, kMoves),
      RangedNumber("AdjudicateDrawScore", "ads", &Settings::AdjudicateDrawScore, kCentipawns),
      RangedNumber("AdjudicateWinCount", "awc", &Settings::AdjudicateWinCount, kMoves,
                   {"#    Win adjudication: when both engines agree for AdjudicateWinCount moves",
                    "#    (0: off) that one side is AdjudicateWinScore centipawns or more ahead."}),
      RangedNumber("AdjudicateWinScore", "aws", &Settings::AdjudicateWinScore, kCentipawns),
      RangedNumber("AdjudicateMaxMoves", "amm", &Settings::AdjudicateMaxMoves, kMoves,
                   {"#    A game is drawn after this many moves, 0: never."}),
      RangedDecimal("MoveTime", "mt", &Settings::MoveTime, {0, Settings::kMaxMoveSeconds},
                    {"#    Fixed time per move in seconds (decimals allowed) instead of the tourney's",
                     "#    time control, 0: off."}),
      RangedNumber("SearchNodes", "snodes", &Settings::SearchNodes, {0, kLargestInt},
                   {"#    Nodes (UCI engines) and depth in plies of every search, 0: no limit."}),
      RangedNumber("SearchDepth", "sdepth", &Settings::SearchDepth, kPlies),
      RangedNumber(
          "TimeMargin", "tmargin", &Settings::TimeMargin, {0, Settings::kMaxTimeMargin},
          {"#    Milliseconds past zero on the clock in which a move still counts; later it", "#    loses on time."}),
      TextField("SyzygyPath", "syzygy", &Settings::SyzygyPath,
                {"#    Syzygy endgame tables (directories separated by ':'): a game reaching a position",
                 "#    of at most SyzygyPieces pieces (0: off) ends with the tables' result."}),
      RangedNumber("SyzygyPieces", "syzp", &Settings::SyzygyPieces, {0, Settings::kMaxSyzygyPieces}),
      RangedNumber("OpeningStart", "opstart", &Settings::OpeningStart, {1, kLargestInt},
                   {"#    The first opening taken, counted from 1 in that order."}),
      RangedNumber("OpeningRepeat", "oprep", &Settings::OpeningRepeat, {1, Settings::kMaxOpeningRepeat},
                   {"#    How many games of two players play each opening (2: one with each colour)."}),
      ChoiceField("OpeningColours", "opcol", &Settings::OpeningColours, {"swap", "noswap"},
                  {"#    swap: the games of an opening are the colour-reversed games of two players;",
                   "#    noswap: only games with the same white and black share an opening."}),
      TextField(
          "EpdOut", "epdout", &Settings::EpdOut,
          {"#    File that every game's final position is appended to, one EPD line a game.", "#    Empty: none."}),
      SwitchField("PgnExtras", "pgnx", &Settings::PgnExtras,
                  {"#    Move comments also give nodes, nodes per second and selective depth (1)."}),
      ChoiceField("Variant", "variant", &Settings::Variant, {"standard", "fischerandom"},
                  {"#    Variant: standard or fischerandom (Chess960; without an opening file each pair",
                   "#    of games starts from one of the 960 positions, in an order fixed by OpeningSeed)."}),
  };
  return fields;
}

// The two error rates share a range with open ends, so "0" is refused for them, while the Elo
// values may be zero or negative. All four take decimals such as "0.05" or "2.5".
const std::vector<SettingField>& SprtFields() {
  static const std::vector<SettingField> fields{
      SwitchField("SprtTest", "sprt", &Settings::SprtTest),
      RangedDecimal("SprtElo0", "selo0", &Settings::SprtElo0, kElo),
      RangedDecimal("SprtElo1", "selo1", &Settings::SprtElo1, kElo),
      RangedDecimal("SprtAlpha", "salpha", &Settings::SprtAlpha, kErrorRate),
      RangedDecimal("SprtBeta", "sbeta", &Settings::SprtBeta, kErrorRate),
  };
  return fields;
}

// The pauses may be 0, which means no waiting, but Concurrency begins at 1, since with 0 no game
// could be played.
const std::vector<SettingField>& RunningFields() {
  static const std::vector<SettingField> fields{
      RangedNumber("GameStartWait", "gsw", &Settings::GameStartWait, kPause,
                   {"#    GameStartWait in milliseconds. After starting a game the Runner waits this",
                    "#    long before it looks at the board's debug file."}),
      RangedNumber("GameEndWait", "gew", &Settings::GameEndWait, kPause,
                   {"#    GameEndWait in milliseconds. After a game the Runner waits this long",
                    "#    before it starts the next one."}),
      RangedNumber("Concurrency", "cc", &Settings::Concurrency, {1, Settings::kMaxConcurrency},
                   {"#    Concurrency. How many games the Runner plays at the same time."}),
      SwitchField("Affinity", "aff", &Settings::Affinity,
                  {"#    Affinity. Each place's engines run on CPUs of their own (local boards)."}),
  };
  return fields;
}

// Launcher can hold only one of its two listed words after an assignment, whereas SlurmArgs is
// free text and is stored as given.
const std::vector<SettingField>& LauncherFields() {
  static const std::vector<SettingField> fields{
      ChoiceField("Launcher", "launcher", &Settings::Launcher, {"local", "slurm"},
                  {"#    Launcher: local (boards run on this machine) or slurm (every board is a",
                   "#    Slurm job step started with srun; the files directory must be shared)."}),
      TextField("SlurmArgs", "slurmargs", &Settings::SlurmArgs,
                {"#    SlurmArgs: words added to every srun line, e.g. --partition=engines",
                 "#    --cpus-per-task=2 (quotes keep blanks in a word; no shell reads them)."}),
  };
  return fields;
}

// 65535 is the highest TCP port number; 0 is inside the range because it switches the view off.
const std::vector<SettingField>& ViewFields() {
  static const std::vector<SettingField> fields{
      RangedNumber("HttpPort", "hport", &Settings::HttpPort, {0, 65535},
                   {"#    HttpPort: the live view of standings and games in play is served on this",
                    "#    port (0: off); HttpAddress is the address it listens on."}),
      TextField("HttpAddress", "haddr", &Settings::HttpAddress),
  };
  return fields;
}

// Returns nullptr for an unknown word. The groups are searched in the order listed and the first
// match wins, so a key or short key used twice would hide the later field. A new group must be
// added to this list, or its settings cannot be found by name.
const SettingField* FindSettingField(const std::string& typed) {
  for (const auto* group : {&GeneralFields(), &TourneyDefaultFields(), &TableDefaultFields(), &RunningFields(),
                            &SprtFields(), &GameFields(), &LauncherFields(), &ViewFields()}) {
    for (const SettingField& field : *group) {
      if (field.Matches(typed)) return &field;
    }
  }
  return nullptr;
}

// Takes only the number form of SaveDebugFiles, the one FileText writes and Assign does not
// understand. For any other setting or value it returns false and leaves settings alone, so the
// caller can treat the words in another way.
bool ReadNumericSetting(Settings& settings, const WordSplitter& words) {
  const SettingField* field = FindSettingField(words.Word(0));
  if (field == nullptr || field->kind != SettingKind::DebugFiles) return false;
  std::string value = TrimCopy(Dequote(words.Word(1) + words.Rest(1), true));
  // Exactly one digit from 0 to 2 is accepted, which keeps the cast below within the three modes:
  // "2" gives '2' - '0' = 2, while "3", "10" and an empty value are turned down. The size is
  // tested first, so value[0] exists when it is read.
  if (value.size() != 1 || value[0] < '0' || value[0] > '2') return false;
  settings.SaveDebugFiles = static_cast<Settings::DebugFiles>(value[0] - '0');
  return true;
}

}  // namespace settings
