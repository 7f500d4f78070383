/*
 * Turns the words of a command line into a BoardOptions in one pass from left to right. Each word
 * is first judged to be a file name or an option; an option's lower-case name is then looked up in
 * two fixed sets, which tell whether it takes a value or is a switch, and SetValue or SetBoolean
 * stores it. A word that cannot be used does not stop the pass but is copied to options.ignored.
 * To have an effect, a name needs both its entry in a set and its branch in the matching setter.
 */
#include "board/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <optional>
#include <set>

namespace board {

namespace {

// Works on its own copy of the text. The unsigned char in the lambda matters: std::tolower is
// undefined for a negative value, which a byte above 0x7f would be where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Options that take a value; the ones the board uses and a few it knows
// only so that their value is not mistaken for a file name.
const std::set<std::string> kValueOptions = {"tc",
                                             "timecontrol",
                                             "inc",
                                             "timeincrement",
                                             "mps",
                                             "movespersession",
                                             "sgf",
                                             "savegamefile",
                                             "fcp",
                                             "firstchessprogram",
                                             "scp",
                                             "secondchessprogram",
                                             "fd",
                                             "firstdirectory",
                                             "sd",
                                             "seconddirectory",
                                             "lgf",
                                             "loadgamefile",
                                             "mg",
                                             "matchgames",
                                             "td",
                                             "timedelay",
                                             "fn",
                                             "sn",
                                             "firstnickname",
                                             "secondnickname",
                                             "lgi",
                                             "loadgameindex",
                                             "debugfile",
                                             "nameoffirst",
                                             "st",
                                             "searchtime",
                                             "fen",
                                             "moves",
                                             "timemargin",
                                             "affinity",
                                             "fnodes",
                                             "snodes",
                                             "fdepth",
                                             "sdepth",
                                             "adjdrawmove",
                                             "adjdrawcount",
                                             "adjdrawscore",
                                             "adjwincount",
                                             "adjwinscore",
                                             "adjmaxmoves",
                                             "syzygypath",
                                             "syzygypieces",
                                             "foptions",
                                             "soptions",
                                             "firstoptions",
                                             "secondoptions",
                                             "ftc",
                                             "stc",
                                             "finc",
                                             "sinc",
                                             "fmps",
                                             "smps",
                                             "fst",
                                             "sst",
                                             "epdout",
                                             "variant"};

// Switches take a value only after '=', never from the next word, so in "/ponder off" the "off"
// becomes a file name. A name added here that starts with 'x' would be read as itself and not as a
// negation, and one that is also in kValueOptions would never be reached.
const std::set<std::string> kBooleanOptions = {
    "ponder",       "cp",     "ncp",        "clock",       "thinking",       "showthinking",     "legal",
    "testlegality", "debug",  "debugmode",  "exit",        "popup",          "autoflag",         "autocallflag",
    "fuci",         "suci",   "firstisuci", "secondisuci", "pondernextmove", "popupexitmessage", "popupmovemessages",
    "reuse",        "reuse2", "pgnextras"};

// Nothing is returned for a text that is neither yes nor no, as in "/ponder=maybe"; Parse then
// notes the word as ignored and leaves the setting as it was, rather than reading it as false.
std::optional<bool> BooleanText(const std::string& text) {
  const std::string t = Lower(text);
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  return std::nullopt;
}

// A whole non-negative number; nothing for any other text.
std::optional<int64_t> Count(const std::string& text) {
  // Eighteen digits make at most 999999999999999999, which fits in int64_t, so std::stoll cannot
  // throw for a number out of range. The empty text needs its own test because std::all_of is true
  // for it and std::stoll would throw. A sign or a blank is not a digit, so "-1" and "+5" are
  // refused too.
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  return std::stoll(text);
}

// Writes `field` only on success, so a refused text leaves the value it had. The range is checked
// in 64 bits before narrowing: 2147483647 is taken, 2147483648 is refused.
bool SetCount(int& field, const std::string& text) {
  const std::optional<int64_t> value = Count(text);
  if (!value || *value > INT32_MAX) return false;
  field = static_cast<int>(*value);
  return true;
}

// SetValue sends every name that begins with "adj" here, so a new rule needs a line here as well
// as its entry in kValueOptions. The scores go through SetCount like the counts and so cannot be
// negative.
bool SetAdjudication(AdjudicationRules& rules, const std::string& name, const std::string& value) {
  if (name == "adjdrawmove") return SetCount(rules.drawMoveNumber, value);
  if (name == "adjdrawcount") return SetCount(rules.drawMoveCount, value);
  if (name == "adjdrawscore") return SetCount(rules.drawScore, value);
  if (name == "adjwincount") return SetCount(rules.winMoveCount, value);
  if (name == "adjwinscore") return SetCount(rules.winScore, value);
  if (name == "adjmaxmoves") return SetCount(rules.maxMoves, value);
  return false;
}

// "0,2,5": the CPUs an engine may run on; nothing for an empty list, a
// number the system cannot have, or any other text.
std::optional<std::vector<int>> CpuList(const std::string& text) {
  std::vector<int> cpus;
  size_t from = 0;
  // The test is <= so that an empty last piece is seen as well. For "0,2" `from` goes 0, 2, 4 and
  // the loop ends with both CPUs. For "0," it goes 0, 2, and the empty piece at 2 makes SetCount
  // fail. An empty text fails in the same way in its first round.
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    int cpu = 0;
    // One bad number drops the whole list. Numbers from kMaxCpu up are refused here, where the
    // option can still be noted; ChildProcess would pass over them without a word.
    if (!SetCount(cpu, text.substr(from, comma - from)) || cpu >= kMaxCpu) return std::nullopt;
    cpus.push_back(cpu);
    from = comma + 1;
  }
  return cpus;
}

}  // namespace

// A setting given twice keeps its last accepted value, while file names, engine options and
// ignored words add up in the order given.
BoardOptions CommandLine::Parse(const std::vector<std::string>& args) {
  BoardOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!LooksLikeOption(arg)) {
      options.files.push_back(arg);
      continue;
    }
    const size_t eq = arg.find('=');
    // The name lies between the first character and the first '='. For "/fcp=x" eq is 4 and
    // substr(1, 3) gives "fcp". A later '=' belongs to the value, so "/fOptions=Hash=16" hands on
    // "Hash=16" whole.
    const std::string name = Lower(arg.substr(1, eq == std::string::npos ? std::string::npos : eq - 1));
    const bool hasValue = eq != std::string::npos;
    if (kValueOptions.count(name)) {
      std::string value;
      // Without '=' the next word is taken whatever it looks like, so a value may begin with '/'
      // or '-'. Moving i past it keeps the loop from reading it again as a file or an option. An
      // option that is the last word gets an empty value, which the counts refuse and the plain
      // text settings store.
      if (hasValue)
        value = arg.substr(eq + 1);
      else if (i + 1 < args.size())
        value = args[++i];
      // A value that came from the next word is joined to its option again, so the note reads as
      // it was typed, such as "/td 5".
      if (!SetValue(options, name, value)) options.ignored.push_back(arg + (hasValue ? "" : " " + value));
      continue;
    }
    // An 'x' negates only when the whole name is not a switch but the rest of it is. "xponder"
    // becomes the flag "ponder" with the value false; "xyz" stays "xyz" and ends up ignored.
    const bool negated =
        !kBooleanOptions.count(name) && name.size() > 1 && name[0] == 'x' && kBooleanOptions.count(name.substr(1));
    const std::string flag = negated ? name.substr(1) : name;
    std::optional<bool> value = !negated;
    if (hasValue) value = BooleanText(arg.substr(eq + 1));
    // The order of these tests keeps *value from being read when it is empty. SetBoolean's own
    // false covers the switches that are listed but have no setting here, such as "popup".
    if (!kBooleanOptions.count(flag) || !value || !SetBoolean(options, flag, *value)) options.ignored.push_back(arg);
  }
  return options;
}

// To be asked before Parse, which would take "--help" and "/?" for file names and note "-h" as
// ignored. Arguments are compared whole, so an engine command "prog -h" given as one argument is
// not a request for help.
bool CommandLine::WantsUsage(const std::vector<std::string>& args) {
  if (args.empty()) return true;
  static const std::set<std::string> kHelp = {"--help", "-help", "-h", "/help", "/h", "/?", "-?"};
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return kHelp.count(Lower(a)) > 0; });
}

// Fixed text, derived neither from the sets of names nor from the defaults, so a change to either
// has to be repeated here.
std::string CommandLine::Usage() {
  return "Usage: quorvix-board [options]            play one game between two engines\n"
         "       quorvix-board /ncp FILE.pgn...      show the games of PGN files\n"
         "\n"
         "The headless referee of Quorvix: it plays one game, judges it by the rules of chess,\n"
         "writes the PGN file and the debug file winboard.debug in the current directory.\n"
         "Options start with '/' or '-', take their value after '=' or as the next word, and\n"
         "booleans are switched off by an 'x' before the name (/xponder).\n"
         "\n"
         "  /fcp=COMMAND   the first engine (plays white): program and arguments\n"
         "  /scp=COMMAND   the second engine (plays black)\n"
         "  /fd=DIR /sd=DIR  the directory each engine runs in (and is looked up in)\n"
         "  /fUCI /sUCI    the first (second) engine speaks UCI; CECP otherwise\n"
         "  /tc MIN[:SEC]  the base time (default 5 minutes)\n"
         "  /inc SEC       the increment per move\n"
         "  /mps N         moves per session; 0: the base time is for the whole game\n"
         "  /autoflag      a side whose time runs out loses\n"
         "  /ponder        let engines think on the opponent's time\n"
         "  /fOptions='Hash=16,Threads=1'  the first engine's own options (/sOptions: the second's)\n"
         "  /ftc /finc /fmps /fst  the first engine's own time control (/stc ...: the second's)\n"
         "  /sgf=FILE      where to write the game's PGN\n"
         "  /syzygyPath=DIR /syzygyPieces N  end a game of at most N pieces by the endgame tables\n"
         "  /reuse /reuse2  keep the first (second) engine for a next game, read as one\n"
         "                 line of options from standard input; the board ends at its end\n"
         "  /ncp FILE...   show games instead of playing one\n"
         "  --help         this text\n"
         "  /timeMargin MS  how far past zero a move still counts with /autoflag (default 50)\n"
         "  /affinity=0,2  run both engines on these CPUs only\n"
         "  /epdOut=FILE   append the game's final position to FILE, one EPD line\n"
         "  /pgnExtras     move comments also give nodes, nps and selective depth\n"
         "  /variant fischerandom  play Chess960 (the start from /fen, else the normal arrangement)\n";
}

// "--help", "/?" and a lone "-" fail this test and count as files. As the first character is never
// '=', `end` is at least 1 and the range cannot run backwards. For "/=x" the range is empty and
// the word passes; Parse then finds no option with an empty name and notes it as ignored.
bool CommandLine::LooksLikeOption(const std::string& arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
  // "/home/x.pgn" is a path: an option name is letters and digits only.
  const size_t end = std::min(arg.find('='), arg.size());
  return std::all_of(arg.begin() + 1, arg.begin() + static_cast<long>(end),
                     [](unsigned char c) { return std::isalnum(c); });
}

// "ncp" and "cp" set the same field in opposite senses, so the later of the two on the command
// line wins.
bool CommandLine::SetBoolean(BoardOptions& options, const std::string& name, bool value) {
  if (name == "ponder" || name == "pondernextmove")
    options.ponder = value;
  else if (name == "thinking" || name == "showthinking")
    options.showThinking = value;
  else if (name == "autoflag" || name == "autocallflag")
    options.autoflag = value;
  else if (name == "ncp")
    options.viewOnly = value;
  else if (name == "cp")
    options.viewOnly = !value;
  else if (name == "fuci" || name == "firstisuci")
    options.first.uci = value;
  else if (name == "suci" || name == "secondisuci")
    options.second.uci = value;
  else if (name == "reuse")
    options.first.reuse = value;
  else if (name == "reuse2")
    options.second.reuse = value;
  else if (name == "pgnextras")
    options.pgnExtras = value;
  else
    return false;  // known, but nothing for a headless referee to do
  return true;
}

// Expects a lower-case name from kValueOptions. The last branch takes the first letter for the
// engine and the rest for the setting, so names such as "st" must be caught before it, and
// "firstoptions" needs a branch of its own, as it would be cut to "irstoptions". Listed names
// without a use here, such as "td" and "fn", also fall through to it, are cut to "d" and "n", and
// come back false.
bool CommandLine::SetValue(BoardOptions& options, const std::string& name, const std::string& value) {
  if (name == "tc" || name == "timecontrol")
    options.timeControl = value;
  else if (name == "inc" || name == "timeincrement")
    options.increment = value;
  else if (name == "mps" || name == "movespersession")
    options.movesPerSession = value;
  else if (name == "sgf" || name == "savegamefile")
    options.pgnPath = value;
  else if (name == "epdout")
    options.epdPath = value;
  else if (name == "fcp" || name == "firstchessprogram")
    options.first.command = value;
  else if (name == "scp" || name == "secondchessprogram")
    options.second.command = value;
  else if (name == "fd" || name == "firstdirectory")
    options.first.directory = value;
  else if (name == "sd" || name == "seconddirectory")
    options.second.directory = value;
  else if (name == "lgf" || name == "loadgamefile")
    options.files.push_back(value);
  else if (name == "st" || name == "searchtime")
    options.moveTime = value;
  else if (name == "fen")
    options.startFen = value;
  else if (name == "moves")
    options.startMoves = value;
  else if (name == "variant") {
    // Other variants are not played; the option is then noted as not acted on.
    if (value != "fischerandom" && value != "normal") return false;
    // Only the option's name was put in lower case, so the value must be spelled exactly like
    // this. "normal" takes back an earlier "fischerandom".
    options.chess960 = value == "fischerandom";
  } else if (name == "timemargin")
    return SetCount(options.timeMarginMs, value);
  else if (name == "affinity") {
    const std::optional<std::vector<int>> cpus = CpuList(value);
    if (!cpus) return false;
    // Both engines share one list; a refused list leaves both as they were.
    options.first.cpus = options.second.cpus = *cpus;
  } else if (name == "fnodes" || name == "snodes") {
    // Node limits keep the 64-bit range of Count, while depths go through SetCount and end at
    // INT32_MAX.
    const std::optional<int64_t> nodes = Count(value);
    if (!nodes) return false;
    (name[0] == 'f' ? options.first : options.second).nodes = *nodes;
  } else if (name == "fdepth" || name == "sdepth")
    return SetCount((name[0] == 'f' ? options.first : options.second).depth, value);
  else if (name.rfind("adj", 0) == 0)
    return SetAdjudication(options.adjudication, name, value);
  else if (name == "syzygypath")
    options.tablebases.path = value;
  else if (name == "syzygypieces")
    return SetCount(options.tablebases.pieces, value);
  else if (name == "firstoptions" || name == "secondoptions")
    return SetEngineValue(name[0] == 'f' ? options.first : options.second, "options", value, options.ignored);
  else
    return SetEngineValue(name[0] == 'f' ? options.first : options.second, name.substr(1), value, options.ignored);
  // The text settings are stored without being examined, so true here does not mean that a time
  // control or a position is well formed.
  return true;
}

// `name` arrives without the letter that chose the engine: "ftc" and "stc" both come as "tc".
// `refused` is the list of ignored words. An options list returns true whatever ParseList made of
// it, so Parse does not note the whole argument as well.
bool CommandLine::SetEngineValue(EngineSetup& engine, const std::string& name, const std::string& value,
                                 std::vector<std::string>& refused) {
  // Given again (the tourney's and then the player's), options add up and a
  // time control is replaced.
  if (name == "options") {
    for (OptionSetting& setting : OptionSetting::ParseList(value, refused))
      engine.options.push_back(std::move(setting));
  } else if (name == "tc")
    engine.timeControl = value;
  else if (name == "inc")
    engine.increment = value;
  else if (name == "mps")
    engine.movesPerSession = value;
  else if (name == "st")
    engine.moveTime = value;
  else
    return false;
  return true;
}

}  // namespace board
