/*
 * Plays one chess game between two engines and leaves its record in a debug log, a PGN file and an
 * EPD file. Execute drives it: the options become game and engine settings, the header is logged,
 * a Referee plays from the chosen opening, and its outcome and statistics are kept for the writers
 * and for the caller. The setup steps share options_, whose ignored list collects every setting
 * they turn down, so they must all run before the header prints that list. AppendTimes reads the
 * statistics Execute gathered and so belongs after it.
 */
#include "board/BoardRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

#include "board/Opening.h"
#include "board/PgnWriter.h"
#include "board/ProgramLocator.h"
#include "board/ShellWords.h"
#include "board/SystemTime.h"
#include "board/Tablebase.h"

namespace board {

namespace {

// A command "foo" speaking UCI in directory "/e" gives "foo [UCI] in /e"; without a directory the
// last part is dropped.
std::string Describe(const EngineSetup& engine) {
  return (engine.command.empty() ? "(none)" : engine.command) + (engine.uci ? " [UCI]" : " [CECP]") +
         (engine.directory.empty() ? "" : " in " + engine.directory);
}

}  // namespace

// Takes the options by value because the run edits its own copy: rejected settings are added to
// the ignored list and the tablebase piece limit may be lowered. The arguments are kept only to be
// logged in the header.
BoardRun::BoardRun(BoardOptions options, std::vector<std::string> args, const std::string& debugPath)
    : options_(std::move(options)), args_(std::move(args)), log_(debugPath) {}

int BoardRun::Execute(KeptEngines* kept) {
  settings_ = SettingsFromOptions();
  // Index 0 is white and index 1 black, so the first engine always has white. settings_ must be
  // filled by now, as each engine starts from a copy of it.
  engineSettings_ = {SettingsForEngine(options_.first, "first"), SettingsForEngine(options_.second, "second")};
  // Has to precede WriteHeader, which logs both the adjusted piece limit and any complaint about
  // the tables.
  OpenTablebases();
  WriteHeader();
  Referee referee(options_, engineSettings_[0], engineSettings_[1], log_, kept);
  std::string openingError;
  if (const std::optional<GameRecord> opening = OpeningFromOptions(openingError)) {
    referee.StartFrom(*opening);
    outcome_ = referee.Play();
  } else {
    // An opening that cannot be played is no failure of the program: the game ends as Unfinished,
    // the PGN is still written, no EPD line is added, and the exit status depends only on the
    // files.
    log_.Line("Not played: " + openingError);
    outcome_ = GameOutcome{GameOutcome::Result::Unfinished, "Not played: " + openingError};
  }
  stats_ = referee.Stats();
  const int64_t finishStart = SystemTime::NowMicros();
  referee.DismissEngines(outcome_);
  for (Color side : {Color::White, Color::Black})
    for (const std::string& problem : referee.OptionProblems(side))
      log_.Line("Engine option of " + ColorName(side) + " (" + referee.PlayerName(side) + "): " + problem);
  // Also true when no PGN was asked for, so the EPD line below does not depend on having a PGN
  // path.
  const bool pgnSaved = WritePgn(referee);
  if (pgnSaved && outcome_.result != GameOutcome::Result::Unfinished) AppendEpd(referee);
  // Quorvix takes this line as the end of the game, so it comes last.
  log_.Line("GameEnds(" + outcome_.ResultText() + ", " + outcome_.reason + ")");
  // Flushed before the engines are ended, so the result line need not wait for their exit. It also
  // comes before Failed() is asked, so that the status can reflect this last write.
  log_.Flush();
  stats_.writtenAt = SystemTime::NowMicros();
  // Covers dismissing the engines and writing the files, but not EndEngines, which is timed by
  // endedAt.
  stats_.finishMicros = stats_.writtenAt - finishStart;
  referee.EndEngines();
  stats_.endedAt = SystemTime::NowMicros();
  // A game whose files could not be written is not a game played.
  return pgnSaved && !log_.Failed() ? 0 : kCannotWrite;
}

void BoardRun::AppendTimes(const std::string& path, int64_t startedAt) const {
  // One line a game, all moments on the monotonic clock in microseconds.
  if (FILE* file = std::fopen(path.c_str(), "ae")) {
    // Seven columns; the fifth, waitMicros, is a duration among moments. Readers depend on this
    // order. finishMicros is not written.
    std::fprintf(file, "%lld %lld %lld %lld %lld %lld %lld\n", static_cast<long long>(startedAt),
                 static_cast<long long>(stats_.launchedAt), static_cast<long long>(stats_.readyAt),
                 static_cast<long long>(stats_.decidedAt), static_cast<long long>(stats_.waitMicros),
                 static_cast<long long>(stats_.writtenAt), static_cast<long long>(stats_.endedAt));
    std::fclose(file);
  }
}

GameSettings BoardRun::SettingsFromOptions() {
  GameSettings settings;
  settings.ponder = options_.ponder;
  settings.chess960 = options_.chess960;
  // When parsing fails, the default time control of GameSettings stays in place and the game is
  // still played.
  if (auto tc = TimeControl::Parse(options_.timeControl, options_.increment, options_.movesPerSession))
    settings.timeControl = *tc;
  else
    options_.ignored.push_back("time control /tc " + options_.timeControl + " /inc " + options_.increment + " /mps " +
                               options_.movesPerSession + " is not valid (" + TimeControl::Limits() +
                               "); playing 5 minutes");
  if (!options_.moveTime.empty()) {
    // Zero is refused along with unreadable text, because ChessClock takes a moveTimeMs of 0 to
    // mean that there is no fixed time per move.
    if (auto ms = TimeControl::ParseMoveTimeMs(options_.moveTime); ms && *ms > 0)
      settings.timeControl.moveTimeMs = *ms;
    else
      options_.ignored.push_back("/st " + options_.moveTime + " is not a time per move");
  }
  return settings;
}

void BoardRun::OpenTablebases() {
  // A reference, so the changes below reach options_ itself.
  TablebaseRules& rules = options_.tablebases;
  if (!rules.On()) return;
  std::string problem;
  const std::optional<int> largest = Tablebase::Open(rules.path, problem);
  if (!largest) {
    options_.ignored.push_back("/syzygyPath=" + rules.path + ": " + problem + "; no game is adjudicated by tablebases");
    rules.pieces = 0;
  } else if (*largest < rules.pieces) {
    options_.ignored.push_back("/syzygyPieces " + std::to_string(rules.pieces) + ": the largest tables in " +
                               rules.path + " have " + std::to_string(*largest) + " pieces");
    // With 7 pieces asked for and tables of at most 5, the limit becomes 5.
    rules.pieces = *largest;
  }
}

GameSettings BoardRun::SettingsForEngine(const EngineSetup& engine, const std::string& label) {
  if (!engine.HasOwnTimeControl()) return settings_;
  GameSettings settings = settings_;
  // False when the engine has only its own time per move; the game's clock is then kept and just
  // moveTimeMs changes.
  const bool ownClock = !engine.timeControl.empty() || !engine.increment.empty() || !engine.movesPerSession.empty();
  if (ownClock) {
    // Each part the engine leaves empty falls back to the game's text. With a game of /tc 5 /inc 2
    // and an engine giving only an increment of 3, the engine gets 5 and 3. The three are parsed
    // together, so one bad part rejects them all.
    const std::string tc = engine.timeControl.empty() ? options_.timeControl : engine.timeControl;
    const std::string inc = engine.increment.empty() ? options_.increment : engine.increment;
    const std::string mps = engine.movesPerSession.empty() ? options_.movesPerSession : engine.movesPerSession;
    if (auto control = TimeControl::Parse(tc, inc, mps)) {
      // Its own clock replaces a fixed time per move of the game's.
      settings.timeControl = *control;
    } else {
      options_.ignored.push_back("the " + label + " engine's time control /tc " + tc + " /inc " + inc + " /mps " + mps +
                                 " is not valid (" + TimeControl::Limits() + "); it plays the game's");
    }
  }
  // Applied after the clock, so an engine given both plays by its time per move: ChessClock looks
  // at moveTimeMs first.
  if (!engine.moveTime.empty()) {
    if (auto ms = TimeControl::ParseMoveTimeMs(engine.moveTime); ms && *ms > 0)
      settings.timeControl.moveTimeMs = *ms;
    else
      options_.ignored.push_back("the " + label + " engine's time per move " + engine.moveTime + " is not valid");
  }
  return settings;
}

std::optional<GameRecord> BoardRun::OpeningFromOptions(std::string& error) const {
  return Opening::Build(options_.startFen, options_.startMoves, error, options_.chess960);
}

void BoardRun::WriteHeader() {
  log_.Line(std::string("quorvix-board ") + kVersion + ": headless chess referee of Quorvix");
  log_.Line("Started " + SystemTime::Timestamp() + " in " + ProgramLocator::Absolute("."));
  log_.Line("Command line: " + ShellWords::Join(args_));
  log_.Line("First engine (white): " + Describe(options_.first));
  log_.Line("Second engine (black): " + Describe(options_.second));
  const std::string white = engineSettings_[0].timeControl.CecpCommand();
  const std::string black = engineSettings_[1].timeControl.CecpCommand();
  // Equal commands are printed once; only a game at time odds names both sides.
  log_.Line("Time control: " + (white == black ? white : "white " + white + ", black " + black) +
            (options_.autoflag ? ", flag falls count" : ", flag falls do not count"));
  for (const EngineSetup* engine : {&options_.first, &options_.second})
    if (!engine->options.empty()) {
      std::string list;
      for (const OptionSetting& setting : engine->options) list += (list.empty() ? "" : ", ") + setting.Text();
      log_.Line(std::string(engine == &options_.first ? "First" : "Second") + " engine's options: " + list);
    }
  // Logs the start as it was asked for. It has not been checked yet, so a "Not played" line may
  // follow.
  if (!options_.startFen.empty() || !options_.startMoves.empty())
    log_.Line("Start: " + (options_.startFen.empty() ? std::string("the normal position") : options_.startFen) +
              (options_.startMoves.empty() ? "" : ", then " + options_.startMoves));
  if (options_.chess960) log_.Line("Variant: fischerandom (Chess960)");
  const AdjudicationRules& a = options_.adjudication;
  if (a.Any())
    log_.Line("Adjudication: draw after move " + std::to_string(a.drawMoveNumber) + " within " +
              std::to_string(a.drawScore) + " cp for " + std::to_string(a.drawMoveCount) + " moves, win at " +
              std::to_string(a.winScore) + " cp for " + std::to_string(a.winMoveCount) + " moves, draw after " +
              std::to_string(a.maxMoves) + " moves (0: off)");
  if (options_.tablebases.On())
    log_.Line("Tablebases: positions of up to " + std::to_string(options_.tablebases.pieces) + " pieces, from " +
              options_.tablebases.path);
  log_.Line("PGN file: " + (options_.pgnPath.empty() ? std::string("(none)") : options_.pgnPath));
  // The list is printed only here; an entry added after the header would never reach the log.
  for (const std::string& option : options_.ignored) log_.Line("Not acted on: " + option);
  for (const std::string& file : options_.files) log_.Line("Not acted on (no game is loaded in play mode): " + file);
  log_.Flush();
}

bool BoardRun::WritePgn(const Referee& referee) {
  if (options_.pgnPath.empty()) return true;
  PgnHeader header;
  header.date = SystemTime::PgnDate();
  header.white = referee.PlayerName(Color::White);
  header.black = referee.PlayerName(Color::Black);
  // The game's common control goes in beside each side's own, which differ from it at time odds.
  header.timeControl = settings_.timeControl.PgnValue();
  header.whiteTimeControl = engineSettings_[0].timeControl.PgnValue();
  header.blackTimeControl = engineSettings_[1].timeControl.PgnValue();
  const std::string text = PgnWriter::Format(header, referee.Game(), outcome_, referee.MoveComments());
  std::string reason;
  if (PgnWriter::Save(options_.pgnPath, text, reason)) return true;
  // The reason goes to the log, and the false result makes Execute return kCannotWrite.
  log_.Line("Could not write the PGN file " + options_.pgnPath + ": " + reason);
  return false;
}

void BoardRun::AppendEpd(const Referee& referee) {
  if (options_.epdPath.empty()) return;
  // The FEN's four position fields, its two counters as EPD operations.
  std::istringstream fen(referee.Game().Current().Fen());
  std::string fields[6];
  for (std::string& field : fields) fen >> field;
  // A FEN ending in "w KQkq - 0 1" gives a line ending in "w KQkq - hmvc 0; fmvn 1;".
  const std::string line = fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " hmvc " + fields[4] +
                           "; fmvn " + fields[5] + ";\n";
  // A path, opened as it is; boards of other places append to the same
  // file, and one write of a short line in append mode is never interleaved.
  const int fd = ::open(options_.epdPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  // Stays -1 when the file cannot be opened, so that one check below covers open, write and close.
  ssize_t written = -1;
  if (fd >= 0) {
    written = ::write(fd, line.data(), line.size());
    // A failed close turns a finished write into a failure, since some errors are reported only
    // then.
    if (::close(fd) != 0 && written >= 0) written = -1;
  }
  // A short write counts as a failure too. It is only logged: unlike a lost PGN, a lost EPD line
  // leaves the exit status alone.
  if (written != static_cast<ssize_t>(line.size()))
    log_.Line("Could not append to the EPD file " + options_.epdPath + ": " +
              (written < 0 ? std::strerror(errno) : "written in part"));
}

}  // namespace board
