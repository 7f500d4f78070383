/*
 * Runs one game between two engine processes. Play gets both engines ready, then repeats PlayTurn,
 * which asks the side to move for a move, gathers messages through Listen, charges the clock and
 * lets the rules, the adjudicator or an engine's failure decide. Failures are remembered in gone_
 * or in the engine's own state and become an outcome in StartEngines or LostEngine. After Play,
 * DismissEngines must run before EndEngines, because it sets the keep_ flags that EndEngines acts
 * on.
 */
#include "board/Referee.h"

#include <algorithm>

#include "board/PgnWriter.h"
#include "board/PipePoller.h"
#include "board/RuleJudge.h"
#include "board/SystemTime.h"

namespace board {

namespace {

// Slot i of engines_, gone_ and settings_ belongs to kColors[i]; Listen relies on this order to
// name the sender of a message.
constexpr Color kColors[] = {Color::White, Color::Black};
constexpr const char* kLabels[] = {"first", "second"};

// A draw is nobody's own loss, so it gives false for both colours.
bool IsOwnLoss(Color side, GameOutcome::Result result) {
  return result == (side == Color::White ? GameOutcome::Result::BlackWins : GameOutcome::Result::WhiteWins);
}

}  // namespace

// Takes or creates both engines but launches none of them; StartEngines does that, so StartFrom
// can still be called in between.
Referee::Referee(const BoardOptions& options, const GameSettings& white, const GameSettings& black, DebugLog& log,
                 KeptEngines* kept)
    : autoflag_(options.autoflag),
      pgnExtras_(options.pgnExtras),
      flagMarginMicros_(int64_t{options.timeMarginMs} * 1000),
      log_(log),
      clock_(white.timeControl, black.timeControl),
      settings_{white, black},
      engineLog_(&log),
      kept_(kept),
      adjudicator_(options.adjudication, options.tablebases) {
  const EngineSetup* setups[] = {&options.first, &options.second};
  for (int i = 0; i < 2; ++i) {
    if (kept_ != nullptr && setups[i]->reuse) engines_[i] = kept_->Take(*setups[i], settings_[i].ponder);
    // Follows what Take really gave back: StartEngines renews an engine that was kept and launches
    // one that was not.
    renewed_[i] = engines_[i] != nullptr;
    if (!renewed_[i]) engines_[i] = Engine::Create(kLabels[i], *setups[i], settings_[i], log);
  }
  // Those not asked for again have no game to wait for.
  if (kept_ != nullptr) kept_->EndAll();
}

// StartFrom, if used, must come first, since the game is played on from game_ as it stands.
GameOutcome Referee::Play() {
  if (auto failed = StartEngines()) return *failed;
  const int64_t start = SystemTime::NowMicros();
  // Listen has also counted the waiting during the start. Clearing here leaves waitMicros with the
  // waits of the game alone, to match gameMicros, which runs from `start`.
  stats_ = {};
  stats_.launchedAt = launchedAt_;
  stats_.readyAt = start;
  // The starting position may already decide the game; then no engine is asked for a move.
  std::optional<GameOutcome> outcome = adjudicator_.AtStart(game_);
  for (const std::string& note : adjudicator_.TakeNotes()) log_.Line("-referee: " + note);
  while (!outcome && !(outcome = PlayTurn())) {
  }
  stats_.decidedAt = SystemTime::NowMicros();
  stats_.gameMicros = stats_.decidedAt - start;
  stats_.plies = game_.Plies();
  return *outcome;
}

// Returns nullopt when both engines are ready to play, otherwise the outcome that the failed start
// leads to.
std::optional<GameOutcome> Referee::StartEngines() {
  const int64_t now = SystemTime::NowMicros();
  for (int i = 0; i < 2; ++i) {
    if (renewed_[i])
      engines_[i]->Renew(kLabels[i], settings_[i], *engineLog_, now);
    else
      gone_[i] = !engines_[i]->Launch(now);
  }
  launchedAt_ = SystemTime::NowMicros();
  AwaitStartingEngines();
  // A second wait is needed only for replacements launched just now. They are not replaced again:
  // one that fails too counts as failed below.
  if (ReplaceSilentKeptEngines()) AwaitStartingEngines();

  // Only the Ready phase counts as started, whatever kept the engine from getting there.
  std::array<bool, 2> failed{};
  for (int i = 0; i < 2; ++i)
    failed[i] = gone_[i] || engines_[i]->Flooded() || engines_[i]->CurrentPhase() != Engine::Phase::Ready;
  // An engine refused for the game's variant says why.
  auto why = [this](Color side) {
    const std::string& refusal = engines_[Index(side)]->Refusal();
    return ColorName(side) + "'s engine " + (refusal.empty() ? "failed to start" : refusal);
  };
  // With both engines out there is no winner. One refusal is enough to list both reasons; the side
  // without one then reads "failed to start".
  if (failed[0] && failed[1]) {
    const bool refused = !engines_[0]->Refusal().empty() || !engines_[1]->Refusal().empty();
    return GameOutcome{GameOutcome::Result::Unfinished,
                       refused ? why(Color::White) + "; " + why(Color::Black) : "Both engines failed to start"};
  }
  // Asked before the loop below, which would otherwise report a flooding engine as one that failed
  // to start.
  if (auto flooded = FloodedEngine()) return flooded;
  for (Color side : kColors)
    if (failed[Index(side)]) return GameOutcome::Loss(side, why(side), GameOutcome::Termination::Abandoned);
  return std::nullopt;
}

bool Referee::ReplaceSilentKeptEngines() {
  bool replaced = false;
  for (int i = 0; i < 2; ++i) {
    // An engine launched fresh for this game gets no second try.
    if (!renewed_[i]) continue;
    const bool ready = !gone_[i] && !engines_[i]->Flooded() && engines_[i]->CurrentPhase() == Engine::Phase::Ready;
    if (ready) continue;
    log_.Line(std::string("-referee: the ") + kLabels[i] + " engine kept from the game before did not answer; " +
              "a fresh one is started");
    // A copy, because the engine it comes from is destroyed before its successor has been
    // launched.
    const EngineSetup setup = engines_[i]->Setup();
    engines_[i]->Quit();
    engines_[i]->EndProcess(0);
    engines_[i] = Engine::Create(kLabels[i], setup, settings_[i], *engineLog_);
    renewed_[i] = false;
    gone_[i] = !engines_[i]->Launch(SystemTime::NowMicros());
    replaced = true;
  }
  return replaced;
}

void Referee::AwaitStartingEngines() {
  // Evaluated anew at each use, so an engine that Listen finds gone, flooded or ready is no longer
  // waited for.
  auto starting = [this](int i) {
    return !gone_[i] && !engines_[i]->Flooded() && engines_[i]->CurrentPhase() == Engine::Phase::Starting;
  };
  while (starting(0) || starting(1)) {
    // The earlier of the two deadlines limits the wait, so that one engine's timeout is not held
    // up by the other's longer one.
    int64_t deadline = INT64_MAX;
    for (int i = 0; i < 2; ++i)
      if (starting(i)) deadline = std::min(deadline, engines_[i]->PhaseDeadline());
    // Whatever is said during the start is dropped. Listen's return value is not needed either, as
    // each engine's deadline is checked against heardAt.
    std::vector<Heard> ignored;
    int64_t heardAt = 0;
    Listen(deadline, ignored, heardAt);
    for (int i = 0; i < 2; ++i)
      if (starting(i) && heardAt >= engines_[i]->PhaseDeadline()) engines_[i]->OnDeadline(heardAt);
  }
}

// Plays one move of the side to move and deals with all messages heard meanwhile. Returns nullopt
// when the move was made and the game goes on.
std::optional<GameOutcome> Referee::PlayTurn() {
  // The other engine may have been lost since the last check; then no move is asked for.
  if (auto lost = LostEngine()) return lost;
  const Color side = game_.Current().SideToMove();
  engines_[Index(side)]->StartThinking(game_, clock_, side);

  const int64_t start = SystemTime::NowMicros();
  // A clock below zero counts as zero, so the wait still lasts for the whole margin. With 2000 ms
  // left and a margin of 100 ms the deadline is 2100 ms away; without flagging it is 32 s away.
  const int64_t allowed = std::max<int64_t>(clock_.RemainingMicros(side), 0);
  const int64_t deadline = start + allowed + (autoflag_ ? flagMarginMicros_ : kHangGraceMicros);
  // A result claimed by the side to move may be about the position its
  // coming move makes, so it is judged after that move.
  std::optional<GameOutcome::Result> claimBeforeMove;
  for (;;) {
    // What an engine said after its last move (a resignation) is heard now.
    std::vector<Heard> heard = std::move(pending_);
    // The state of a moved-from vector is not relied on: a message left in it would be handled a
    // second time.
    pending_.clear();
    // Messages carried over from the last turn count as heard at the start and are handled without
    // waiting.
    int64_t heardAt = start;
    if (heard.empty() && !Listen(deadline, heard, heardAt)) {
      if (autoflag_) return TimeForfeit(side, heardAt - start);
      return GameOutcome::Loss(side, ColorName(side) + "'s engine does not move", GameOutcome::Termination::Abandoned);
    }
    // Messages are taken in the order heard, since a claim before the move is treated differently
    // from one after it.
    for (size_t k = 0; k < heard.size(); ++k) {
      const Heard& h = heard[k];
      if (h.from == side && h.message.kind == EngineMessage::Kind::Move) {
        // Saved before the move is judged; the rest of this batch belongs to the next turn.
        pending_.assign(heard.begin() + static_cast<long>(k) + 1, heard.end());
        const int64_t used = heardAt - start;
        // Listen returns true when anything was read, even past the deadline, so a late move is
        // caught here. With 500 ms left and a margin of 100 ms, 600 ms still passes and anything
        // above forfeits. This comes before Charge, so TimeForfeit logs the time the side had when
        // its turn began.
        if (autoflag_ && used > clock_.RemainingMicros(side) + flagMarginMicros_) return TimeForfeit(side, used);
        clock_.Charge(side, used);
        const int pliesBefore = game_.Plies();
        const std::optional<GameOutcome> outcome = ApplyMove(side, h.message.text);
        // An illegal move leaves the ply count unchanged and gets neither a comment nor a live
        // line.
        if (game_.Plies() > pliesBefore) {
          // Keeps the index of a comment equal to its ply, even if fewer comments than plies were
          // there.
          comments_.resize(static_cast<size_t>(pliesBefore));
          const std::optional<SearchReport> report = engines_[Index(side)]->TakeReport();
          comments_.push_back(PgnWriter::MoveComment(report, used, pgnExtras_));
          NoteLivePosition(side, report);
        }
        // When the move itself ended the game, that outcome stands and the claim is dropped: a win
        // claimed along with a mating move is simply mate. Otherwise the claim is false and loses.
        if (claimBeforeMove && !outcome) return HandleClaim(side, *claimBeforeMove);
        if (outcome) return outcome;
        return AfterMove(side);
      }
      // A claim of one's own loss is not held back; it goes on to Handle, which treats it as a
      // resignation at once.
      if (h.from == side && h.message.kind == EngineMessage::Kind::Claim && !IsOwnLoss(side, h.message.claimed)) {
        claimBeforeMove = h.message.claimed;
        continue;
      }
      // Handles the remaining messages of both sides; an outcome here ends the game without
      // waiting for the move.
      if (auto outcome = Handle(h)) return outcome;
    }
    // Checked only after the whole batch, so a move or resignation read together with the end of
    // an engine's output still counts.
    if (auto lost = LostEngine()) return lost;
  }
}

// Returns an outcome when the move is illegal or ends the game by rule; nullopt means that play
// goes on.
std::optional<GameOutcome> Referee::ApplyMove(Color side, const std::string& text) {
  const std::optional<Move> move = game_.Find(text);
  if (!move)
    return GameOutcome::Loss(side, ColorName(side) + " makes an illegal move: " + GameOutcome::Quote(text),
                             GameOutcome::Termination::RulesInfraction);
  game_.Play(*move);
  // The offer lapses once the move that could have answered it is on the board, before the new
  // position is judged.
  if (drawOffer_ && game_.Plies() >= drawOffer_->validUntilPly) drawOffer_.reset();
  return RuleJudge::Judge(game_);
}

void Referee::NoteLivePosition(Color side, const std::optional<SearchReport>& report) {
  // One line a move, so that a live view reads the game from the debug
  // file's last such line alone: both clocks, each side's last search, the
  // position and the moves so far.
  if (report) lastReports_[Index(side)] = report;
  // Clock times are in whole milliseconds. A line may run "live 59480 60000 35 12 - - | ", then
  // the FEN, " |" and the moves. A side that has not reported yet gets two dashes, so the number
  // of fields stays the same, and a move without a report leaves that side's earlier one showing.
  std::string line = "-referee: live " + std::to_string(clock_.RemainingMicros(Color::White) / 1000) + " " +
                     std::to_string(clock_.RemainingMicros(Color::Black) / 1000);
  for (const std::optional<SearchReport>& last : lastReports_) {
    if (!last)
      line += " - -";
    else
      line +=
          " " + std::string(last->mate ? "#" : "") + std::to_string(last->score) + " " + std::to_string(last->depth);
  }
  line += " | " + game_.Current().Fen() + " |";
  for (const std::string& san : game_.SanMoves()) line += " " + san;
  log_.Line(line);
}

// The adjudicator sees each move that did not end the game by rule, together with the score of the
// engine that made it.
std::optional<GameOutcome> Referee::AfterMove(Color side) {
  Engine& engine = *engines_[Index(side)];
  std::optional<GameOutcome> adjudicated = adjudicator_.AfterMove(game_, side, engine.TakeScore());
  for (const std::string& note : adjudicator_.TakeNotes()) log_.Line("-referee: " + note);
  // The engine may think on the opponent's time only if the game goes on.
  if (!adjudicated) engine.StartPondering(game_, clock_, side);
  return adjudicated;
}

// Turns a message into an outcome, or nullopt when it changes nothing yet.
std::optional<GameOutcome> Referee::Handle(const Heard& heard) {
  const Color by = heard.from;
  switch (heard.message.kind) {
    // PlayTurn takes the moves of the side to move itself, so a move that gets here is the other
    // side's.
    case EngineMessage::Kind::Move:
      log_.Line("-referee: ignoring a move out of turn from " + ColorName(by));
      return std::nullopt;
    case EngineMessage::Kind::Resign:
      return GameOutcome::Loss(by, ColorName(by) + " resigns");
    // Either the opponent's claim, judged at once, or the side to move claiming its own loss.
    case EngineMessage::Kind::Claim:
      return HandleClaim(by, heard.message.claimed);
    case EngineMessage::Kind::DrawOffer:
      return HandleDrawOffer(by);
    case EngineMessage::Kind::RefusesMove:
      return GameOutcome::Loss(by, ColorName(by) + " refuses the legal move " + heard.message.text,
                               GameOutcome::Termination::RulesInfraction);
  }
  return std::nullopt;
}

std::optional<GameOutcome> Referee::HandleClaim(Color by, GameOutcome::Result claimed) {
  using Result = GameOutcome::Result;
  // A claim of one's own loss is a resignation. Every end by rule has been
  // judged the moment it arose, so any other claim judged here is false.
  if (IsOwnLoss(by, claimed)) return GameOutcome::Loss(by, ColorName(by) + " resigns");
  // A claim of one's own loss has returned already, so what is not a draw is called a win.
  const std::string what = claimed == Result::Draw ? "draw" : "win";
  return GameOutcome::Loss(by, "False " + what + " claim by " + ColorName(by),
                           GameOutcome::Termination::RulesInfraction);
}

std::optional<GameOutcome> Referee::HandleDrawOffer(Color by) {
  // A draw is agreed when both sides offer it within one exchange of moves:
  // an offer stands until the offerer's opponent has made its next move.
  if (drawOffer_ && drawOffer_->by != by) return GameOutcome::Drawn("Draw agreed");
  const bool offeredOnOwnTurn = game_.Current().SideToMove() == by;
  // An offer by White on its own turn at ply 10 stands until ply 12: White's move makes 11,
  // Black's reply makes 12 and ApplyMove drops it. Made at ply 11, with Black to move, it also
  // ends at 12. Repeating an offer renews it.
  drawOffer_ = DrawOffer{by, game_.Plies() + (offeredOnOwnTurn ? 2 : 1)};
  // The opponent hears of one offer per move at most: an engine repeating
  // its offer must not bury the other under them.
  if (forwardedOfferAtPly_ != game_.Plies()) {
    // One number serves both sides: an offer from the other side at the same ply meets the
    // standing one and returns above as an agreed draw.
    forwardedOfferAtPly_ = game_.Plies();
    engines_[Index(Opposite(by))]->TellDrawOffer();
  }
  return std::nullopt;
}

// White is checked first, so it takes the loss when both engines flood.
std::optional<GameOutcome> Referee::FloodedEngine() const {
  for (Color side : kColors)
    if (engines_[Index(side)]->Flooded())
      return GameOutcome::Loss(side, ColorName(side) + "'s engine floods the board with output",
                               GameOutcome::Termination::RulesInfraction);
  return std::nullopt;
}

// The order of the checks picks the reason when several apply: flooding, then a crash, then unread
// input, each with White before Black.
std::optional<GameOutcome> Referee::LostEngine() const {
  if (auto flooded = FloodedEngine()) return flooded;
  for (Color side : kColors)
    if (gone_[Index(side)])
      return GameOutcome::Loss(side, ColorName(side) + "'s engine crashed", GameOutcome::Termination::Abandoned);
  for (Color side : kColors)
    if (engines_[Index(side)]->StoppedReading())
      return GameOutcome::Loss(side, ColorName(side) + "'s engine does not read its input",
                               GameOutcome::Termination::Abandoned);
  return std::nullopt;
}

// Changes neither clock nor game; the caller returns the outcome.
GameOutcome Referee::TimeForfeit(Color side, int64_t usedMicros) const {
  // How far past its time it was, for whoever looks into a loss on time.
  log_.Line("-referee: " + ColorName(side) + " used " + std::to_string(usedMicros / 1000) + " ms with " +
            std::to_string(clock_.RemainingMicros(side) / 1000) + " ms left (and " +
            std::to_string(flagMarginMicros_ / 1000) + " ms of grace)");
  // The late move has not been played, so the position before it decides. If White overruns
  // against a bare king, the game is drawn.
  const Color opponent = Opposite(side);
  if (!RuleJudge::CanMate(game_.Current(), opponent))
    return GameOutcome::Drawn(ColorName(side) + " ran out of time and " + ColorName(opponent) + " cannot mate",
                              GameOutcome::Termination::TimeForfeit);
  return GameOutcome::Loss(side, ColorName(side) + " loses on time", GameOutcome::Termination::TimeForfeit);
}

bool Referee::Listen(int64_t deadline, std::vector<Heard>& heard, int64_t& heardAt) {
  // An entry left at -1 has nothing to watch.
  std::vector<int> fds(2, -1), writeFds(2, -1);
  bool lostWhileWriting = false;
  for (int i = 0; i < 2; ++i) {
    // Writes never wait: an engine that does not read only leaves its
    // input queued, and we keep reading both while it waits.
    if (!gone_[i] && !engines_[i]->Flush()) gone_[i] = lostWhileWriting = true;
    // A flooding engine is no longer read, though its queued input is still sent.
    if (!gone_[i] && !engines_[i]->Flooded()) fds[i] = engines_[i]->OutputFd();
    if (!gone_[i]) writeFds[i] = engines_[i]->InputFdToWatch();
  }
  // Written out before the wait, which may last as long as a whole move.
  log_.Flush();
  if (lostWhileWriting) {
    heardAt = SystemTime::NowMicros();
    return true;  // news enough: the caller sees the lost engine
  }
  const int64_t before = SystemTime::NowMicros();
  const int64_t left = deadline - before;
  // Rounded up to whole milliseconds: 1 microsecond left waits 1 ms. Rounding down would give 0
  // near the deadline and make the callers spin. The cap keeps the cast within int.
  const int timeoutMs = left <= 0 ? 0 : static_cast<int>(std::min<int64_t>((left + 999) / 1000, INT32_MAX));
  const std::vector<bool> ready = PipePoller::Wait(fds, writeFds, timeoutMs);
  heardAt = SystemTime::NowMicros();
  stats_.waitMicros += heardAt - before;

  bool any = false;
  std::vector<EngineMessage> messages;
  for (int i = 0; i < 2; ++i) {
    if (!ready[i]) continue;
    any = true;
    // Shared by both engines, so it must be emptied, or the first engine's messages would be
    // credited to the second as well.
    messages.clear();
    // When the output has ended, messages gathered in this last read are still passed on below.
    if (!engines_[i]->ReadOutput(messages, heardAt)) {
      gone_[i] = true;
      log_.Line(std::string("-referee: the ") + (i == 0 ? "first" : "second") + " engine's output ended");
    }
    for (EngineMessage& m : messages) heard.push_back({kColors[i], std::move(m)});
  }
  // Waking early with nothing heard also gives true; the callers then simply wait again.
  return any || heardAt < deadline;
}

void Referee::DismissEngines(const GameOutcome& outcome) {
  for (int i = 0; i < 2; ++i) {
    // A lost engine is told nothing and its keep_ stays false, so EndEngines only ends its
    // process.
    if (gone_[i]) continue;
    engines_[i]->TellResult(outcome);
    keep_[i] = kept_ != nullptr && engines_[i]->Setup().reuse && engines_[i]->CanPlayOn();
    // The result must get through before the engine is kept. If this write fails, keep_ turns
    // false and EndEngines ends the process.
    if (keep_[i])
      keep_[i] = engines_[i]->Flush();
    else
      engines_[i]->Quit();
  }
  log_.Flush();
}

// Needs the keep_ flags from DismissEngines, which are true only when kept_ is not null. An engine
// handed to Keep no longer belongs to the referee, so PlayerName and OptionProblems must be asked
// before this.
void Referee::EndEngines() {
  for (int i = 0; i < 2; ++i) {
    if (keep_[i])
      kept_->Keep(std::move(engines_[i]));
    else
      engines_[i]->EndProcess(500);
  }
}

}  // namespace board
