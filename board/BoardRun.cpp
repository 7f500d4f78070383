#include "board/BoardRun.h"

#include <cstdio>
#include <utility>

#include "board/Opening.h"
#include "board/PgnWriter.h"
#include "board/ProgramLocator.h"
#include "board/ShellWords.h"
#include "board/SystemTime.h"

namespace board {

namespace {

std::string Describe(const EngineSetup& engine) {
  return (engine.command.empty() ? "(none)" : engine.command) + (engine.uci ? " [UCI]" : " [CECP]") +
         (engine.directory.empty() ? "" : " in " + engine.directory);
}

}  // namespace

BoardRun::BoardRun(BoardOptions options, std::vector<std::string> args, const std::string& debugPath)
    : options_(std::move(options)), args_(std::move(args)), log_(debugPath) {}

int BoardRun::Execute() {
  settings_ = SettingsFromOptions();
  WriteHeader(settings_);
  Referee referee(options_, settings_, log_);
  std::string openingError;
  if (const std::optional<GameRecord> opening = OpeningFromOptions(openingError)) {
    referee.StartFrom(*opening);
    outcome_ = referee.Play();
  } else {
    log_.Line("Not played: " + openingError);
    outcome_ = GameOutcome{GameOutcome::Result::Unfinished, "Not played: " + openingError};
  }
  stats_ = referee.Stats();
  const int64_t finishStart = SystemTime::NowMicros();
  referee.DismissEngines(outcome_);
  const bool pgnSaved = WritePgn(referee);
  // Quorvix takes this line as the end of the game, so it comes last.
  log_.Line("GameEnds(" + outcome_.ResultText() + ", " + outcome_.reason + ")");
  log_.Flush();
  stats_.writtenAt = SystemTime::NowMicros();
  stats_.finishMicros = stats_.writtenAt - finishStart;
  referee.EndEngines();
  stats_.endedAt = SystemTime::NowMicros();
  // A game whose files could not be written is not a game played.
  return pgnSaved && !log_.Failed() ? 0 : kCannotWrite;
}

void BoardRun::AppendTimes(const std::string& path, int64_t startedAt) const {
  // One line a game, all moments on the monotonic clock in microseconds.
  if (FILE* file = std::fopen(path.c_str(), "ae")) {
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
  settings.showThinking = options_.showThinking;
  settings.wantScores = options_.adjudication.Any();
  if (auto tc = TimeControl::Parse(options_.timeControl, options_.increment, options_.movesPerSession))
    settings.timeControl = *tc;
  else
    options_.ignored.push_back("time control /tc " + options_.timeControl + " /inc " + options_.increment +
                               " /mps " + options_.movesPerSession + " is not valid (" + TimeControl::Limits() +
                               "); playing 5 minutes");
  if (!options_.moveTime.empty()) {
    if (auto ms = TimeControl::ParseMoveTimeMs(options_.moveTime); ms && *ms > 0)
      settings.timeControl.moveTimeMs = *ms;
    else
      options_.ignored.push_back("/st " + options_.moveTime + " is not a time per move");
  }
  return settings;
}

std::optional<GameRecord> BoardRun::OpeningFromOptions(std::string& error) const {
  return Opening::Build(options_.startFen, options_.startMoves, error);
}

void BoardRun::WriteHeader(const GameSettings& settings) {
  log_.Line(std::string("quorvix-board ") + kVersion + ": headless chess referee of Quorvix");
  log_.Line("Started " + SystemTime::Timestamp() + " in " + ProgramLocator::Absolute("."));
  log_.Line("Command line: " + ShellWords::Join(args_));
  log_.Line("First engine (white): " + Describe(options_.first));
  log_.Line("Second engine (black): " + Describe(options_.second));
  log_.Line("Time control: " + settings.timeControl.CecpCommand() +
            (options_.autoflag ? ", flag falls count" : ", flag falls do not count"));
  if (!options_.startFen.empty() || !options_.startMoves.empty())
    log_.Line("Start: " + (options_.startFen.empty() ? std::string("the normal position") : options_.startFen) +
              (options_.startMoves.empty() ? "" : ", then " + options_.startMoves));
  const AdjudicationRules& a = options_.adjudication;
  if (a.Any())
    log_.Line("Adjudication: draw after move " + std::to_string(a.drawMoveNumber) + " within " +
              std::to_string(a.drawScore) + " cp for " + std::to_string(a.drawMoveCount) + " moves, win at " +
              std::to_string(a.winScore) + " cp for " + std::to_string(a.winMoveCount) + " moves, draw after " +
              std::to_string(a.maxMoves) + " moves (0: off)");
  log_.Line("PGN file: " + (options_.pgnPath.empty() ? std::string("(none)") : options_.pgnPath));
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
  header.timeControl = settings_.timeControl.PgnValue();
  const std::string text = PgnWriter::Format(header, referee.Game(), outcome_);
  std::string reason;
  if (PgnWriter::Save(options_.pgnPath, text, reason)) return true;
  log_.Line("Could not write the PGN file " + options_.pgnPath + ": " + reason);
  return false;
}

}  // namespace board
