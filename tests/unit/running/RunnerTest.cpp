// The Runner end to end with the fake board of tests/data/running: games
// played in queue order, results collected, and the boards that fail.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "RunningFixture.h"
#include "platform/Files.h"
#include "running/CpuPlaces.h"
#include "running/EngineFailure.h"
#include "running/Runner.h"
#include "running/RunnerTiming.h"
#include "running/Spooler.h"
#include "script/SymbolTable.h"
#include "tests/unit/support/TextCount.h"

using namespace script;
using namespace settings;
using namespace tourney;
using namespace running;

namespace {

// Set before any thread exists; the boards inherit it.
const bool kBoardDelaySet = (setenv("FAKE_BOARD_DELAY", "1", 1), true);

// Runs the Runner with its own thread against board processes, so the tests switch it on, wait for
// a state with WaitUntil and only then look at the games, mostly under the tourney's lock. The
// fake boards leave two records in the test directory: the calls they got, and their starts and
// ends in order.
class RunnerTest : public RunningFixture {
 protected:
  using Lock = std::lock_guard<std::recursive_mutex>;

  // The scale and the settings come before the base class's SetUp, which makes the runner, so it
  // has them from its start. With a scale of 0.01 a scaled wait of 5000 takes 50.
  void SetUp() override {
    context_.timeScale = 0.01;
    settings_.RunnerInterval = 100;
    settings_.SaveDebugFiles = Settings::DebugFiles::AUTO;
    RunningFixture::SetUp();
  }

  // Stops the runner first, so that no thread reads the waits while they are put back, and leaves
  // the tourney alive until SetWaits has used its lock.
  void TearDown() override {
    runner_->Stop();
    SetWaits(10000, 5000, 1);
    RunningFixture::TearDown();
  }

  bool AllReady() {
    for (auto& game : tourney_->Games)
      if (game->Status != GameStatus::READY) return false;
    return true;
  }

  // Ready games are not enough: a place stays held after the collection until its board has ended,
  // and the phase is Watching until then. A test that went on too early would miss the last end
  // line in the boards' record.
  bool IsIdleAfterAllGames() {
    return AllReady() && runner_->CurrentPhase() != Runner::Phase::Watching && runner_->PlayingGameNumber() == 0;
  }

  std::string Variable(const char* name) { return SymbolTable::Current().GetAsString(name); }

  // The boards' "start <file>" and "end <file>" lines, in order.
  std::vector<std::string> BoardEvents() {
    std::istringstream lines(ReadFile(Path("board-events.txt")));
    std::vector<std::string> events;
    for (std::string line; std::getline(lines, line);) events.push_back(line);
    return events;
  }

  // The most boards that ran at one time.
  int MostBoardsAtOnce() {
    int running = 0;
    int most = 0;
    for (const std::string& event : BoardEvents()) {
      // A start adds one and any other line takes one off. The lines start, start, end, start give
      // 1, 2, 1, 2, so the most is 2.
      running += event.rfind("start ", 0) == 0 ? 1 : -1;
      most = std::max(most, running);
    }
    return most;
  }

  // Takes the tourney's lock first and the settings' lock second, and changes all three values
  // under them, so the Runner does not see a new wait with an old concurrency.
  void SetWaits(int startWait, int endWait, int concurrency) {
    Lock lock(tourney_->Mutex());
    const auto settingsLock = settings_.Lock();  // the Runner reads them meanwhile
    settings_.GameStartWait = startWait;
    settings_.GameEndWait = endWait;
    settings_.Concurrency = concurrency;
  }
};

TEST_F(RunnerTest, PlaysTheQueueInSpoolOrderAndCollectsEveryGame) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "draw");
  WriteFile(tourney_->PgnFile, "[Event \"kept\"]\n\n1. d4 *\n\n");
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  {
    Lock lock(tourney_->Mutex());
    // Spooling a game that is in the queue already gives it a new place at the end, so game 2 is
    // played first although it was added later.
    Spooler::SpoolGame(*tourney_, 1, context_);  // game 1 moves behind game 2
  }
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();

  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  EXPECT_EQ(GameNumber(2).Result, GameResult::DRAW);
  const std::string pgn = ReadFile(tourney_->PgnFile);
  EXPECT_EQ(pgn.rfind("[Event \"kept\"]\n\n1. d4 *\n\n", 0), 0u) << "earlier games stay in front";
  const size_t second = pgn.find("[Number \"2\"]\n[White \"Beta\"]");
  const size_t first = pgn.find("[Number \"1\"]\n[White \"Alpha\"]");
  ASSERT_NE(second, std::string::npos) << pgn;
  ASSERT_NE(first, std::string::npos) << pgn;
  // The order in the PGN file is the order of playing, not that of the game numbers.
  EXPECT_LT(second, first);

  const std::string calls = ReadFile(Path("board-calls.txt"));
  EXPECT_LT(calls.find("/sgf=" + Path("g2.PGN")), calls.find("/sgf=" + Path("g1.PGN")));
  const std::string messages = Messages();
  const std::string stars(70, '*');
  EXPECT_NE(messages.find("\n" + stars +
                          "\nStarting game no. 2\nWhite: Beta                 Black: "
                          "Alpha               \nBat: @"),
            std::string::npos);
  EXPECT_NE(messages.find("Game 1: Alpha - Beta : 1 - 0\n"), std::string::npos);
  // The variables hold the game handled last. Game 2 came first in the queue, so both the ended
  // game and the last one begun are game 1, with Alpha as White.
  EXPECT_EQ(Variable("$GameENumber"), "1");
  EXPECT_EQ(Variable("$GameEResult"), "1-0");
  EXPECT_EQ(Variable("$GameEStatus"), "READY");
  EXPECT_EQ(Variable("$GameBWhite"), "Alpha");
  EXPECT_FALSE(FileExists(Path("QuorvixRunFile.bat")));
  EXPECT_FALSE(FileExists(Path("g1.PGN")));
  EXPECT_FALSE(FileExists(Path("g1.debug"))) << "AUTO keeps no debug file of a decisive game";
  EXPECT_TRUE(runner_->IsRunning());
}

struct FailureCase {
  const char* name;
  // Given to AddPlayer for the player called Broken; it picks how the fake board behaves when that
  // player has White.
  const char* mode;
  Settings::DebugFiles saveDebugFiles;
  const char* message;
  bool debugKept;
};

class BoardFailureTest : public RunnerTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed game must cost only itself. The game after it gets its normal result, the text already
// in the tourney PGN file stays in front, and the runner goes on running.
TEST_P(BoardFailureTest, GameGetsUnknownAndTheNextGameStillRuns) {
  const FailureCase& c = GetParam();
  settings_.SaveDebugFiles = c.saveDebugFiles;
  // Broken has White in game 1 only. In game 2 the board follows Fine, so it behaves well although
  // Broken sits at the same board.
  AddPlayer("Broken", c.mode);
  AddPlayer("Fine", "win");
  WriteFile(tourney_->PgnFile, "[Event \"kept\"]\n\n");
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();

  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::UNKNOWN);
  EXPECT_EQ(GameNumber(2).Result, GameResult::WHITE_WIN);
  EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages();
  EXPECT_EQ(FileExists(Path("g1.debug")), c.debugKept);
  EXPECT_EQ(ReadFile(tourney_->PgnFile).rfind("[Event \"kept\"]\n\n", 0), 0u);
  EXPECT_TRUE(runner_->IsRunning());
}

// Each case has another setting for the debug files. AUTO keeps the file here because the result
// is unknown, unlike the decisive game of the test before; NEVER goes with the board that writes
// none.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardFailureTest,
    ::testing::Values(FailureCase{"MissingPgnFile", "nopgn", Settings::DebugFiles::AUTO,
                                  "Game 1: Broken - Fine result not found, and therefore set to UNKNOWN.\n", true},
                      FailureCase{"NoDebugFile", "nodebug", Settings::DebugFiles::NEVER,
                                  "Error running game. Stopping game and setting its result to UNKNOWN.\n"
                                  "Possible reasons for this problem is that you have deleted\n",
                                  false},
                      FailureCase{"GarbageFiles", "garbage", Settings::DebugFiles::ALWAYS,
                                  "Game 1: Broken - Fine : *\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, EndLineWrittenLaterIsFoundAndStoppingWaitsForTheGame) {
  AddPlayer("Slow", "latedebug");
  AddPlayer("Other", "win");
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  runner_->SwitchOn();
  // Switching off any earlier could come before game 1 has started, and then there would be no
  // game in progress to finish.
  ASSERT_TRUE(WaitUntil([&] { return runner_->CurrentPhase() == Runner::Phase::Watching; }));
  // A cd typed during the game does not lose the game's files.
  std::filesystem::current_path("/tmp");
  // Returns while the game is still played; the message comes at once, but the phase turns Idle
  // only after the game is collected.
  runner_->SwitchOff();
  EXPECT_NE(Messages().find("Runner stopped."), std::string::npos);
  ASSERT_TRUE(WaitUntil([&] { return GameNumber(1).Status == GameStatus::READY; }));
  ASSERT_TRUE(WaitUntil([&] { return runner_->CurrentPhase() == Runner::Phase::Idle; }));
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN) << "the game in progress is finished";
  EXPECT_EQ(GameNumber(2).Status, GameStatus::SPOOLED) << "and no other is started";
  EXPECT_FALSE(FileExists(Path("QuorvixRunFile.bat")));
}

struct BoardEndCase {
  const char* name;
  const char* mode;
  GameResult result;
  const char* message;
};

class BoardEndTest : public RunnerTest, public ::testing::WithParamInterface<BoardEndCase> {};

// A board that ends (killed, crashed, or after losing its debug file) is
// noticed: the game is finished from what is there and the tourney goes on,
// and no game starts while the board before it still runs.
TEST_P(BoardEndTest, GameIsFinishedAndTheNextStartsOnlyAfterTheBoardEnded) {
  // Both waits are zero, so no end wait can hide an overlap: only the end of the first board keeps
  // the second from starting.
  const BoardEndCase& c = GetParam();
  SetWaits(0, 0, 1);
  AddPlayer("Odd", c.mode);
  AddPlayer("Fine", "win");
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();

  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, c.result);
  EXPECT_EQ(GameNumber(2).Result, GameResult::WHITE_WIN);
  EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages();
  // A game without a file has no moves to copy, so it is missing from the tourney PGN file. Each
  // other case must be in there exactly once, however its board ended.
  EXPECT_EQ(CountOf(ReadFile(tourney_->PgnFile), "[Number \"1\"]"), c.result == GameResult::UNKNOWN ? 0u : 1u);
  const std::vector<std::string> events = BoardEvents();
  // Two boards with a start and an end each. The size is checked first because the next lines
  // index into the list. End of game 1 before start of game 2 is the order in question.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1], "end " + Path("g1.PGN"));
  EXPECT_EQ(events[2], "start " + Path("g2.PGN"));
}

// The first two cases give the same message but other results: what counts after a killed board is
// whether its game file was written before. In the last case the end line comes while the process
// still runs, so the game is collected before its place is free.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardEndTest,
    ::testing::Values(BoardEndCase{"KilledWithoutGameFile", "dies", GameResult::UNKNOWN,
                                   "Game 1: the board ended without an end-of-game line.\n"},
                      BoardEndCase{"KilledAfterItsGameFile", "diesafterpgn", GameResult::WHITE_WIN,
                                   "Game 1: the board ended without an end-of-game line.\n"},
                      BoardEndCase{"DebugFileDeletedMidGame", "rmdebug", GameResult::WHITE_WIN,
                                   "the board has ended without a debug file; its game file is collected.\n"},
                      BoardEndCase{"BoardStaysAfterItsEndLine", "linger", GameResult::WHITE_WIN,
                                   "Game 1: Odd - Fine : 1 - 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, ResultBannerNamesTheEngineThatFailed) {
  SetWaits(0, 0, 1);
  // The mode belongs to the white player, but the board it runs reports a crash of Black's engine.
  // The banner therefore has to name Beta, going by the reason in the game file.
  AddPlayer("Alpha", "crash");
  AddPlayer("Beta", "win");
  SpoolNew(1, 2);
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();
  EXPECT_NE(Messages().find("Game 1: Alpha - Beta : 1 - 0\n"
                            "Engine failure: Beta (black): Black's engine crashed\n" +
                            std::string(54, '*')),
            std::string::npos)
      << Messages();
}

// The banner says what the watch read of the debug file (it is not opened
// again for it), and an end line at odds with the game file.
TEST_F(RunnerTest, ResultBannerTellsTheDebugFilesNotesAndAnEndLineAtOddsWithTheGame) {
  SetWaits(0, 0, 1);
  AddPlayer("Alpha", "optionnote");
  AddPlayer("Beta", "win");
  SpoolNew(1, 2);
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();
  // The order is fixed: the result, the note from the debug file, the end line at odds, then the
  // closing row of stars.
  EXPECT_NE(Messages().find("Game 1: Alpha - Beta : 1 - 0\n"
                            "Engine option of White (x): unknown option Foo=1: the engine does not list it\n"
                            "The board ended the game 0-1, its game file says 1-0; the game file counts.\n" +
                            std::string(54, '*')),
            std::string::npos)
      << Messages();
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
}

// The engine is picked by the colour named in the reason, and a loss on time gets its own wording.
// With an empty reason neither colour can be picked, so both names are given and the termination
// stands in for the reason. Endings that are no engine's fault give an empty note.
TEST(EngineFailureNote, NamesTheEngineAndTheBoardsReason) {
  const struct {
    const char* termination;
    const char* reason;
    const char* note;
  } cases[] = {
      {"abandoned", "White's engine failed to start", "Engine failure: Alpha (white): White's engine failed to start"},
      {"rules infraction", "Black's engine played an illegal move",
       "Engine failure: Beta (black): Black's engine played an illegal move"},
      {"time forfeit", "White loses on time", "Lost on time: Alpha (white): White loses on time"},
      {"rules infraction", "False draw claim by White", "Engine failure: Alpha (white): False draw claim by White"},
      {"rules infraction", "False win claim by Black", "Engine failure: Beta (black): False win claim by Black"},
      {"abandoned", "", "Engine failure: Alpha (white), Beta (black): abandoned"},
      {"normal", "White mates", ""},
      {"adjudication", "Both engines see a draw", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EngineFailure::Note(c.termination, c.reason, "Alpha", "Beta"), c.note) << c.termination;
}

TEST_F(RunnerTest, ConcurrentGamesOverlapAndEachIsCollectedOnce) {
  SetWaits(0, 0, 3);
  AddPlayer("Alpha", "latedebug");
  AddPlayer("Beta", "latedebug");
  // Six games for three places, so each place has to be used again or another one has to take its
  // games.
  for (int i = 0; i < 3; ++i) {
    SpoolNew(1, 2);
    SpoolNew(2, 1);
  }
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();
  runner_->SwitchOff();

  Lock lock(tourney_->Mutex());
  const std::string pgn = ReadFile(tourney_->PgnFile);
  const std::string messages = Messages();
  for (int number = 1; number <= 6; ++number) {
    EXPECT_EQ(GameNumber(number).Result, GameResult::WHITE_WIN);
    const std::string tag = "[Number \"" + std::to_string(number) + "\"]";
    EXPECT_EQ(CountOf(pgn, tag), 1u) << tag;
    EXPECT_EQ(CountOf(messages, "Starting game no. " + std::to_string(number) + "\n"), 1u);
    EXPECT_EQ(CountOf(messages, "Game " + std::to_string(number) + ": "), 1u);
    EXPECT_FALSE(FileExists(Path("g" + std::to_string(number) + ".PGN")));
  }
  // Only two are asked for at the lower end, as the boards write their own start lines and a busy
  // machine may delay one. The upper end is strict: a fourth board would break the concurrency.
  EXPECT_GE(MostBoardsAtOnce(), 2) << "the games overlap";
  EXPECT_LE(MostBoardsAtOnce(), 3);
  // With a concurrency of 3 the places run in slot1/ to slot3/, so the last directory shows that
  // the third place was used.
  EXPECT_TRUE(FileExists(Path("slot3/")));
  EXPECT_FALSE(FileExists(Path("slot1/QuorvixRunFile.bat")));
  EXPECT_NE(messages.find("This is game 6 of 6.\n"), std::string::npos);
}

// With Affinity on, each place's board hears of its own CPUs; both games
// start in one pass, in places 1 and 2.
TEST_F(RunnerTest, WithAffinityEachPlaceTellsItsBoardItsCpus) {
  SetWaits(0, 0, 2);
  {
    const auto settingsLock = settings_.Lock();
    settings_.Affinity = true;
  }
  AddPlayer("Alpha", "latedebug");
  AddPlayer("Beta", "latedebug");
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  runner_->SwitchOn();
  const bool done = WaitUntil([&] { return IsIdleAfterAllGames(); });
  // The runner is switched off and Affinity put back before the result of the wait is asserted, so
  // a failure does not leave the setting on.
  runner_->SwitchOff();
  {
    const auto settingsLock = settings_.Lock();
    settings_.Affinity = false;
  }
  ASSERT_TRUE(done) << Messages();

  const std::string first = CpuPlaces::BoardOption(0, 2);
  const std::string second = CpuPlaces::BoardOption(1, 2);
  ASSERT_FALSE(first.empty());
  const std::string calls = ReadFile(Path("board-calls.txt"));
  // On a machine with one usable CPU both places get the same option. Each of the two searches
  // then finds both calls, which makes 2 + 2 = 4; with different options each finds its own call,
  // 1 + 1 = 2.
  EXPECT_EQ(CountOf(calls, first + "\n") + CountOf(calls, second + "\n"), first == second ? 4u : 2u) << calls;
  EXPECT_EQ(CountOf(calls, "/affinity="), 2u) << calls;
}

// CPU number i of the list goes to place i modulo the number of places, so with four CPUs and two
// places, place 1 gets those at 1 and 3. With fewer CPUs than places it turns round: place 2 of 3
// with two CPUs takes entry 2 modulo 2 = 0. No CPUs, or a place below zero, give an empty list.
TEST(CpuPlaces, DealsTheUsableCpusRoundRobin) {
  struct Case {
    std::vector<int> usable;
    int slot;
    int places;
    std::vector<int> cpus;
  };
  const Case cases[] = {
      {{0, 1}, 0, 2, {0}},  // two cores, two games: one each
      {{0, 1}, 1, 2, {1}},
      {{0, 1, 2, 3}, 1, 2, {1, 3}},  // more cores than places
      {{2, 5, 7}, 0, 1, {2, 5, 7}},  // one place has them all
      {{0, 1}, 2, 3, {0}},           // more places than cores: shared
      {{4}, 1, 2, {4}},
      {{}, 0, 2, {}},       // the system named none
      {{0, 1}, -1, 2, {}},  // a place not known
  };
  for (const Case& c : cases)
    EXPECT_EQ(CpuPlaces::ForPlace(c.usable, c.slot, c.places), c.cpus) << c.slot << " of " << c.places;
}

// A board that ends just after the Runner looked at it, and before the
// Runner goes to sleep, must still wake it: the next game starts at once, not
// when the interval has passed.
TEST_F(RunnerTest, EveryBoardEndWakesTheRunnerWithoutWaitingForTheInterval) {
  SetWaits(0, 0, 1);
  {
    const auto settingsLock = settings_.Lock();
    // So long that one missed wake-up would leave the next game waiting far beyond its turn, while
    // the test waits for all of them.
    settings_.RunnerInterval = 600000;
  }
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "win");
  // The gap between the last look and the sleep is short, so one game would hardly ever hit it;
  // 200 ends in a row give it many chances.
  constexpr int kGames = 200;
  for (int i = 0; i < kGames / 2; ++i) {
    SpoolNew(1, 2);
    SpoolNew(2, 1);
  }
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();
  EXPECT_EQ(CountOf(Messages(), "Starting game no. "), static_cast<size_t>(kGames));
}

// What a game costs the Runner must not grow with the tourney: with 5000
// games spooled, a game looks at a few files, not at every spooled game's.
TEST_F(RunnerTest, AGameLooksAtAFewFilesWhateverTheNumberOfSpooledGames) {
  SetWaits(0, 0, 1);
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "win");
  constexpr int kGames = 5000;
  // Swaps the colours from game to game: an even i gives players 1 and 2, an odd i gives 2 and 1.
  for (int i = 0; i < kGames; ++i) SpoolNew(1 + i % 2, 2 - i % 2);
  const auto readyCount = [&] {
    Lock lock(tourney_->Mutex());
    return tourney_->ReadyCount();
  };
  runner_->SwitchOn();
  // The first game may also collect results left on disk: looks are counted
  // from then on.
  ASSERT_TRUE(WaitUntil([&] { return readyCount() >= 1; })) << Messages();
  // Read before the number of ready games. A game that ends between the two lines adds its looks
  // but is not counted, so the average can come out too high but not too low.
  const int64_t looksBefore = platform::Files::LookupCount();
  const size_t readyBefore = readyCount();
  ASSERT_TRUE(WaitUntil([&] { return readyCount() >= readyBefore + 20; })) << Messages();
  runner_->SwitchOff();
  // Waits until the last game is over, so that neither of the two counts below can still move.
  ASSERT_TRUE(WaitUntil([&] { return runner_->CurrentPhase() == Runner::Phase::Idle; }));
  const int64_t games = static_cast<int64_t>(readyCount() - readyBefore);
  const int64_t looks = platform::Files::LookupCount() - looksBefore;
  // At least 20 games are averaged. A look at each spooled game's file would come to nearly 5000 a
  // game, far above the limit of 100.
  EXPECT_LT(looks / games, 100) << looks << " looks for " << games << " games";
}

TEST_F(RunnerTest, StoppedWithGamesInFlightFinishesThemAndStartsNoOther) {
  SetWaits(0, 0, 2);
  AddPlayer("Alpha", "latedebug");
  AddPlayer("Beta", "latedebug");
  // One game more than there are places, so that a game is waiting when the runner is switched
  // off.
  for (int i = 0; i < 3; ++i) SpoolNew(1, 2);
  runner_->SwitchOn();
  // Both games in flight as the Runner sees them: a board's own start line
  // may come late on a busy machine, after the other game is over.
  ASSERT_TRUE(WaitUntil([&] { return runner_->GamesInPlay().size() >= 2; })) << Messages();
  runner_->SwitchOff();
  ASSERT_TRUE(WaitUntil([&] { return runner_->CurrentPhase() == Runner::Phase::Idle; }));
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  EXPECT_EQ(GameNumber(2).Result, GameResult::WHITE_WIN);
  EXPECT_EQ(GameNumber(3).Status, GameStatus::SPOOLED);
  // Two starts and two ends. A fifth line would mean that the third game's board was started after
  // the switch-off.
  EXPECT_EQ(BoardEvents().size(), 4u);
}

TEST_F(RunnerTest, AnExistingGameFileIsCollectedWithoutStartingTheBoard) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "win");
  SpoolNew(1, 2);
  // Says 0-1 although Alpha's program would win as White, so the black win below can only come
  // from this file. It must be there before the runner is switched on.
  WriteFile(Path("g1.PGN"), "[White \"x\"]\n[Result \"0-1\"]\n");
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return IsIdleAfterAllGames(); })) << Messages();
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::BLACK_WIN);
  // The boards create this file when they are called, so its absence proves that none was.
  EXPECT_FALSE(FileExists(Path("board-calls.txt")));
}

TEST_F(RunnerTest, AutoRunSpoolsARoundRobinByItselfAndSwitchesOffAtTheEnd) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "loss");
  {
    Lock lock(tourney_->Mutex());
    tourney_->Type = TourneyType::ROUND_ROBIN;
    // The games are only added, not spooled; with AutoRun the runner has to put them into the
    // queue itself.
    tourney_->AddGame(1, 2, 1, 1);
    tourney_->AddGame(2, 1, 2, 1);
    settings_.AutoRun = true;
  }
  runner_->SwitchOn();
  // Both parts are needed, because AutoRun goes off by itself only after the last game is ready.
  ASSERT_TRUE(WaitUntil([&] { return AllReady() && !settings_.AutoRun; })) << Messages();
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  EXPECT_EQ(GameNumber(2).Result, GameResult::BLACK_WIN);  // Beta's program loses as white
}

TEST_F(RunnerTest, StopDuringAGameEndsPromptlyAndLeavesTheGameSpooled) {
  AddPlayer("Hanging", "hang");
  AddPlayer("Other", "win");
  SpoolNew(1, 2);
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return runner_->CurrentPhase() == Runner::Phase::Watching; }));
  // Unlike SwitchOff, this does not wait for the game: the board hangs and would not come to an
  // end. The game keeps its SPOOLED status, so it is still due to be played.
  runner_->Stop();
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Status, GameStatus::SPOOLED);
}

}  // namespace

// The expected values are built from the same constants as the limit, so they follow a change of
// either. Seconds become milliseconds, the 2 is for the two players' clocks, and 1.5 is the
// allowance on top. Sessions are rounded up: 100 moves at 40 a session would give (100 + 39) / 40
// = 3.
TEST(BoardTimeLimit, CoversBothClocksForALongGameAndAMargin) {
  const int64_t margin = RunnerTiming::kBoardTimeMargin;
  const int64_t moves = RunnerTiming::kLongGameMoves;
  const struct {
    double base, inc;
    int32_t mps;
    double moveTime;
    int64_t expected;
  } cases[] = {
      // Sudden death with an increment: base and every move's increment.
      {60, 1, 0, 0, static_cast<int64_t>(2 * (60 + moves) * 1000 * 1.5) + margin},
      // 40 moves in 300 s: a new session every 40 moves (the increment is not used).
      {300, 5, 40, 0, static_cast<int64_t>(2 * 300 * ((moves + 39) / 40) * 1000 * 1.5) + margin},
      // A fixed time per move wins over the clock.
      {300, 0, 0, 0.5, static_cast<int64_t>(2 * 0.5 * moves * 1000 * 1.5) + margin},
      {0, 0, 0, 0, margin},
  };
  // A scale of 1.0 leaves the margin whole. With no clock at all the margin is all that is left of
  // the limit.
  for (const auto& c : cases)
    EXPECT_EQ(RunnerTiming::BoardTimeLimit(c.base, c.inc, c.mps, c.moveTime, 1.0), c.expected)
        << c.base << " " << c.inc << " " << c.mps << " " << c.moveTime;
  // Only the margin is a wait of the program's own, shortened by the scale.
  EXPECT_EQ(RunnerTiming::BoardTimeLimit(60, 1, 0, 0, 0.01), cases[0].expected - margin + margin / 100);
}

// The time scale belongs to the context it is set in: two Runners' contexts
// do not share one.
TEST(RunningContextTimeScale, EachContextScalesItsOwnWaits) {
  settings::Settings settings;
  running::OpeningPlan openings;
  running::RunningContext quick{platform::Output::Instance(), settings, openings};
  running::RunningContext plain{platform::Output::Instance(), settings, openings};
  // Both contexts share the settings and the opening plan, so a scale kept in either of those
  // would shorten the plain context's wait too.
  quick.timeScale = 0.01;
  EXPECT_EQ(quick.Scaled(RunnerTiming::kNothingToPlay), RunnerTiming::kNothingToPlay / 100);
  EXPECT_EQ(plain.Scaled(RunnerTiming::kNothingToPlay), RunnerTiming::kNothingToPlay);
}
