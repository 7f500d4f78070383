// The tourney file: Save and Load.
#include <algorithm>

#include "platform/Files.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "tourney/FileRecord.h"
#include "tourney/Tourney.h"
#include "tourney/TourneyJournal.h"

using namespace platform;
using namespace settings;

namespace tourney {

namespace {

const char* const kTourneyFileMark = "TOURNEY_FILE";
// The players' ratings follow the games under this line; files from before
// end with the games and load with every rating 0.
const char* const kRatingsMark = "RATINGS";

// Save and Load use the SaveFile setting; a given name replaces it.
// The file a Load or Save without a name uses.
std::string TourneyFilePath(const std::string& name, const std::string& filesPath, const Settings& settings) {
  if (!name.empty()) return name;
  // Saves come from the Runner's threads too.
  const auto lock = settings.Lock();
  if (!settings.SaveFile.empty()) return settings.SaveFile;
  // The Runner changes into the files directory: a relative files path is
  // taken from where the program started, as for the game files.
  return filesPath.empty() ? "tourney.ini" : FilesDirectory(filesPath) + "tourney.ini";
}

// The file named last becomes the SaveFile.
std::string ChooseTourneyFile(const std::string& name, const std::string& filesPath, Settings& settings) {
  const auto lock = settings.Lock();
  settings.SaveFile = TourneyFilePath(name, filesPath, settings);
  return settings.SaveFile;
}

// One line of the file's header: the member of the tourney (or of the run
// state) that it holds and so the form it is written in.
struct HeaderLine {
  enum class Kind { Count, Flag, Text, Seconds, Type, State, RunTime, RunFlag };
  Kind kind;
  int32_t Tourney::*count = nullptr;
  bool Tourney::*flag = nullptr;
  std::string Tourney::*text = nullptr;
  double Tourney::*seconds = nullptr;
  long long RunState::*runTime = nullptr;
  bool RunState::*runFlag = nullptr;
};

// The header in the order of the file, for writing, reading and taking over.
const std::vector<HeaderLine>& HeaderLines() {
  using Kind = HeaderLine::Kind;
  static const std::vector<HeaderLine> lines{
      {.kind = Kind::Count, .count = &Tourney::GauntletPlayer},
      {.kind = Kind::State},
      {.kind = Kind::Flag, .flag = &Tourney::Ponder},
      {.kind = Kind::Count, .count = &Tourney::CurrentRound},
      {.kind = Kind::Count, .count = &Tourney::Rounds},
      {.kind = Kind::Count, .count = &Tourney::LastGameNumber},
      {.kind = Kind::Count, .count = &Tourney::SubRounds},
      {.kind = Kind::Type},
      {.kind = Kind::RunTime, .runTime = &RunState::startTime},
      {.kind = Kind::RunTime, .runTime = &RunState::stopTime},
      {.kind = Kind::RunFlag, .runFlag = &RunState::running},
      {.kind = Kind::Text, .text = &Tourney::FilesPath},
      {.kind = Kind::Text, .text = &Tourney::Name},
      {.kind = Kind::Text, .text = &Tourney::PgnFile},
      {.kind = Kind::Text, .text = &Tourney::WhiteOptions},
      {.kind = Kind::Text, .text = &Tourney::BlackOptions},
      {.kind = Kind::Text, .text = &Tourney::Hashtables},
      {.kind = Kind::Text, .text = &Tourney::Tablebases},
      {.kind = Kind::Count, .count = &Tourney::Mps},
      {.kind = Kind::Seconds, .seconds = &Tourney::Time},
      {.kind = Kind::Seconds, .seconds = &Tourney::Inc},
  };
  return lines;
}

// Everything the file holds, read before any of it replaces the tourney: a
// tourney of its own carries the header's values, the players and the games.
struct TourneyFileContent {
  TourneyFileContent(Output& output, Settings& settings) : tourney("", output, settings) {}
  Tourney tourney;
  RunState run;
  // Engine settings left out because they do not fit, for Load to tell.
  std::vector<std::string> refused;
};

// Seconds are whole numbers in older files and may have decimals now; a
// line without a number leaves the value as it was.
bool ReadSeconds(FileRecord& file, double& value) {
  std::string line;
  if (!file.ReadLine(line)) return false;
  long long whole = 0;
  if (FileRecord::ParseLeadingInt(line, whole)) value = SecondsValue(line);
  return true;
}

void WriteHeader(FileRecord& file, const Tourney& tourney, const RunState& run) {
  using Kind = HeaderLine::Kind;
  for (const HeaderLine& line : HeaderLines()) {
    switch (line.kind) {
      case Kind::Count:
        file.WriteInt(tourney.*line.count);
        break;
      case Kind::Flag:
        file.WriteBool(tourney.*line.flag);
        break;
      case Kind::Text:
        file.WriteText(tourney.*line.text);
        break;
      case Kind::Seconds:
        file.WriteLine(SecondsText(tourney.*line.seconds));
        break;
      case Kind::Type:
        file.WriteInt(static_cast<int32_t>(tourney.Type));
        break;
      case Kind::State:
        file.WriteInt(static_cast<int32_t>(tourney.State));
        break;
      case Kind::RunTime:
        file.WriteInt(run.*line.runTime);
        break;
      // Files have always held the switch as a number (read back as a switch word).
      case Kind::RunFlag:
        file.WriteInt(run.*line.runFlag ? 1 : 0);
        break;
    }
  }
}

// An enum kept as its number; a line without one leaves it as it was.
template <typename Enum>
bool ReadEnum(FileRecord& file, Enum& value) {
  int number = static_cast<int>(value);
  const bool read = file.ReadInt(number);
  value = static_cast<Enum>(number);
  return read;
}

bool ReadHeaderLine(FileRecord& file, const HeaderLine& line, Tourney& tourney, RunState& run) {
  using Kind = HeaderLine::Kind;
  switch (line.kind) {
    case Kind::Count:
      return file.ReadInt(tourney.*line.count);
    case Kind::Flag:
      return file.ReadBool(tourney.*line.flag);
    case Kind::Text:
      return file.ReadText(tourney.*line.text);
    case Kind::Seconds:
      return ReadSeconds(file, tourney.*line.seconds);
    case Kind::Type:
      return ReadEnum(file, tourney.Type);
    case Kind::State:
      return ReadEnum(file, tourney.State);
    case Kind::RunTime:
      return file.ReadInt(run.*line.runTime);
    case Kind::RunFlag:
      return file.ReadBool(run.*line.runFlag);
  }
  return false;
}

bool ReadHeader(FileRecord& file, TourneyFileContent& content) {
  for (const HeaderLine& line : HeaderLines()) {
    if (!ReadHeaderLine(file, line, content.tourney, content.run)) return false;
  }
  return true;
}

// The tourney's values of the header (the run state stays with its owner).
void CopyHeader(const Tourney& from, Tourney& to) {
  using Kind = HeaderLine::Kind;
  for (const HeaderLine& line : HeaderLines()) {
    switch (line.kind) {
      case Kind::Count:
        to.*line.count = from.*line.count;
        break;
      case Kind::Flag:
        to.*line.flag = from.*line.flag;
        break;
      case Kind::Text:
        to.*line.text = from.*line.text;
        break;
      case Kind::Seconds:
        to.*line.seconds = from.*line.seconds;
        break;
      case Kind::Type:
        to.Type = from.Type;
        break;
      case Kind::State:
        to.State = from.State;
        break;
      case Kind::RunTime:
      case Kind::RunFlag:
        break;
    }
  }
}

bool ReadPlayers(FileRecord& file, TourneyFileContent& content) {
  int count = -1;
  if (!file.ReadInt(count) || count < 0) return false;
  for (int i = 0; i < count; ++i) {
    auto player = std::make_unique<Player>();
    if (!player->ReadRecord(file)) return false;
    content.tourney.Players.push_back(std::move(player));
  }
  return true;
}

bool ReadGames(FileRecord& file, TourneyFileContent& content) {
  int count = -1;
  if (!file.ReadInt(count) || count < 0) return false;
  for (int i = 0; i < count; ++i) {
    auto game = std::make_unique<Game>();
    if (!game->ReadRecord(file, &content.tourney.Commands())) return false;
    content.tourney.Games.push_back(std::move(game));
  }
  return true;
}

void WriteRatings(FileRecord& file, const std::vector<std::unique_ptr<Player>>& players) {
  file.WriteLine(kRatingsMark);
  for (const auto& player : players) file.WriteInt(player->Rating);
}

bool ReadRatings(FileRecord& file, TourneyFileContent& content) {
  for (auto& player : content.tourney.Players) {
    int rating = 0;
    if (!file.ReadInt(rating)) return false;
    player->Rating = rating;
  }
  return true;
}

// Game positions held by the players must name games of the file.
bool GamePositionsFit(const TourneyFileContent& content) {
  const size_t games = content.tourney.Games.size();
  for (const auto& player : content.tourney.Players) {
    for (int32_t index : player->GameIndices) {
      if (index < 0 || static_cast<size_t>(index) >= games) return false;
    }
  }
  return true;
}

// The players' engine settings come after the games, and only when a player
// has any, so a tourney without them is written as it always was.
constexpr const char* kEngineSettingsMark = "PLAYER_ENGINES";

void WriteEngineSettings(FileRecord& file, const std::vector<std::unique_ptr<Player>>& players) {
  const bool any = std::any_of(players.begin(), players.end(), [](const auto& p) { return !p->Engine.IsEmpty(); });
  if (!any) return;
  file.WriteLine(kEngineSettingsMark);
  for (const auto& player : players)
    for (PlayerEngine::Field field : PlayerEngine::kFields) file.WriteText(player->Engine.Value(field));
}

// A value that does not fit (a control character in the engine options would
// reach the engine as a command of its own) is left out, as the player file
// leaves it out.
bool ReadEngineSettings(FileRecord& file, TourneyFileContent& content) {
  for (const auto& player : content.tourney.Players) {
    for (PlayerEngine::Field field : PlayerEngine::kFields) {
      std::string& value = player->Engine.Value(field);
      if (!file.ReadText(value)) return false;
      std::string why;
      if (PlayerEngine::Fits(field, value, why)) continue;
      content.refused.push_back(std::string(PlayerEngine::Key(field)) + " '" + text::ShowControls(value) + "' of " +
                                text::ShowControls(player->Name) + " not used: " + why + ".");
      value.clear();
    }
  }
  return true;
}

// The sections after the games came later: a file may end before any of
// them, and each is named by its mark.
bool ReadTrailingSections(FileRecord& file, TourneyFileContent& content) {
  std::string mark;
  while (file.ReadLine(mark) && !mark.empty()) {
    if (mark == kRatingsMark) {
      if (!ReadRatings(file, content)) return false;
    } else if (mark == kEngineSettingsMark) {
      if (!ReadEngineSettings(file, content)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Reads lines 2 on; empty when the file was whole, else what is wrong with it.
std::string ReadContent(FileRecord& file, TourneyFileContent& content) {
  const bool complete = ReadHeader(file, content) && ReadPlayers(file, content) && ReadGames(file, content) &&
                        ReadTrailingSections(file, content);
  if (!file.Close()) return file.Error();
  // A line without its number comes before the point where the reading stopped.
  if (file.FirstLineWithoutNumber() != 0) return "damaged at line " + std::to_string(file.FirstLineWithoutNumber());
  if (!complete) return "damaged at line " + std::to_string(file.LineNumber() + 1);
  if (!GamePositionsFit(content)) return "damaged: a player's game list names a missing game";
  return std::string();
}

// Whether the file is a tourney file with players or games, or anything
// else that can't be read as a tourney at all: such a file is never replaced
// by an empty tourney without an explicit Save.
bool HoldsPlayersOrGames(const std::string& path, Output& output, Settings& settings) {
  if (!Files::Exists(Files::FromStartDirectory(path))) return false;
  FileRecord file;
  if (!file.OpenRead(path)) return true;
  std::string mark;
  file.ReadText(mark);
  TourneyFileContent content(output, settings);
  if (mark != kTourneyFileMark || !ReadContent(file, content).empty())
    return Files::Size(Files::FromStartDirectory(path)) != 0;
  return !content.tourney.Players.empty() || !content.tourney.Games.empty();
}

// A journal entry: the header, the players' standings and the records of
// the games that changed since the entry before.
const char* const kEntryMark = "ENTRY";

void WriteStandings(FileRecord& file, const Player& player) {
  for (int32_t value : {player.Buchholz, player.ColourPreference, player.GamesPlayed, player.Points, player.Rank,
                        player.SonnebornBerger})
    file.WriteInt(value);
}

bool ReadStandings(FileRecord& file, Player& player) {
  return file.ReadInt(player.Buchholz) && file.ReadInt(player.ColourPreference) && file.ReadInt(player.GamesPlayed) &&
         file.ReadInt(player.Points) && file.ReadInt(player.Rank) && file.ReadInt(player.SonnebornBerger);
}

// Takes one entry into what was read of the file; false when it does not fit
// (then nothing after it is taken either).
bool ApplyEntry(const std::string& entry, TourneyFileContent& content) {
  FileRecord file;
  file.OpenText(entry);
  std::string mark;
  int players = -1;
  int games = -1;
  if (!file.ReadLine(mark) || mark != kEntryMark || !ReadHeader(file, content) || !file.ReadInt(players) ||
      players != static_cast<int>(content.tourney.Players.size()))
    return false;
  for (auto& player : content.tourney.Players)
    if (!ReadStandings(file, *player)) return false;
  if (!file.ReadInt(games) || games < 0) return false;
  for (int i = 0; i < games; ++i) {
    Game game;
    if (!game.ReadRecord(file, &content.tourney.Commands())) return false;
    Game* target = content.tourney.FindGame(game.Number);
    if (target == nullptr) return false;
    *target = game;
  }
  return file.FirstLineWithoutNumber() == 0;
}

}  // namespace

bool Tourney::Save(const std::string& name, SaveKind kind) {
  if (name.empty() && unnamed_) {
    output_.Print("The imported tourney has no file name yet, so it is not saved; Save <file_path> names it.\n");
    return false;
  }
  const std::string path = ChooseTourneyFile(name, FilesPath, settings_);
  if (path.empty()) return false;
  if (kind == SaveKind::Automatic && Players.empty() && Games.empty() &&
      HoldsPlayersOrGames(path, output_, settings_)) {
    output_.Print(
        "The tourney is empty, so '%s' (a tourney with players or games) is not\n"
        "overwritten. Save writes it all the same.\n",
        path.c_str());
    return false;
  }
  // Written beside the old file and renamed over it, so a failed save never
  // leaves a half-written tourney file; the old one stays as a backup.
  FileRecord file;
  if (!file.OpenWrite(path, true)) return false;
  const RunState runState = running_.readRunState ? running_.readRunState() : RunState{};
  file.WriteLine(kTourneyFileMark);
  WriteHeader(file, *this, runState);
  file.WriteInt(static_cast<long long>(Players.size()));
  for (const auto& player : Players) player->WriteRecord(file);
  file.WriteInt(static_cast<long long>(Games.size()));
  for (const auto& game : Games) game->WriteRecord(file);
  WriteRatings(file, Players);
  WriteEngineSettings(file, Players);
  if (!file.Close()) {
    output_.Print("Can't save the tourney to '%s': %s.\n", path.c_str(), file.Error().c_str());
    return false;
  }
  journal_.FollowSave(path, TourneyJournal::StampOfFile(OpenablePath(path)), JournalFrame(), listVersion_);
  changedGames_.clear();
  if (running_.afterSave) running_.afterSave();
  unnamed_ = false;
  return true;
}

bool Tourney::AutoSave(Files::Durability durability) {
  const std::string path = FilePathFor("");
  if (!journal_.WorthFolding() && journal_.Covers(path, JournalFrame(), listVersion_)) {
    std::string reason;
    if (journal_.Append(JournalEntry(), reason, durability)) {
      changedGames_.clear();
      if (running_.afterSave) running_.afterSave();
      return true;
    }
    // A whole save says what is wrong, or gets through where the entry did not.
  }
  return Save();
}

std::string Tourney::JournalPath() const {
  return Files::AbsolutePath(OpenablePath(TourneyJournal::PathOf(FilePathFor(""))));
}

std::string Tourney::JournalFrame() const {
  FileRecord file;
  file.OpenMemory();
  file.WriteInt(static_cast<long long>(Games.size()));
  file.WriteInt(static_cast<long long>(Players.size()));
  for (const auto& player : Players) {
    file.WriteInt(player->Number);
    for (const std::string* text : {&player->Name, &player->BlackOptions, &player->WhiteOptions, &player->Dir,
                                    &player->Group, &player->InitString, &player->ProgramExe})
      file.WriteText(*text);
    file.WriteInt(player->Rating);
    file.WriteInt(static_cast<long long>(player->GameIndices.size()));
  }
  WriteEngineSettings(file, Players);
  return file.TakeText();
}

std::string Tourney::JournalEntry() const {
  FileRecord file;
  file.OpenMemory();
  file.WriteLine(kEntryMark);
  WriteHeader(file, *this, running_.readRunState ? running_.readRunState() : RunState{});
  file.WriteInt(static_cast<long long>(Players.size()));
  for (const auto& player : Players) WriteStandings(file, *player);
  std::vector<const Game*> changed;
  for (int32_t number : changedGames_)
    if (const Game* game = GameAt(GameIndexOf(number))) changed.push_back(game);
  file.WriteInt(static_cast<long long>(changed.size()));
  for (const Game* game : changed) game->WriteRecord(file);
  return file.TakeText();
}

std::string Tourney::FilePathFor(const std::string& name) const { return TourneyFilePath(name, FilesPath, settings_); }

bool Tourney::Load(const std::string& name) {
  // Only a tourney that was loaded makes its file the SaveFile.
  const std::string path = TourneyFilePath(name, FilesPath, settings_);
  FileRecord file;
  if (!file.OpenRead(path)) {
    output_.Print("Can't load the tourney from '%s': %s.\n", path.c_str(), file.Error().c_str());
    return false;
  }
  std::string mark;
  file.ReadText(mark);
  if (mark != kTourneyFileMark) {
    output_.Print("Not a tourney file.\n");
    return false;
  }
  // The whole file is read first; a damaged one leaves the tourney as it was.
  TourneyFileContent content(output_, settings_);
  CopyHeader(*this, content.tourney);
  const std::string damage = ReadContent(file, content);
  if (!damage.empty()) {
    output_.Print("Can't load the tourney from '%s': %s.\n", path.c_str(), damage.c_str());
    return false;
  }
  for (const std::string& refusal : content.refused) output_.Print("%s\n", refusal.c_str());
  // What automatic saves wrote after the file, up to a kill or a crash.
  const std::string stamp = TourneyJournal::StampOfFile(OpenablePath(path));
  size_t applied = 0;
  for (const std::string& entry : TourneyJournal::Entries(path, stamp)) {
    if (!ApplyEntry(entry, content)) break;
    ++applied;
  }
  if (applied > 0)
    output_.Print("The tourney is brought up to date from '%s' (%zu automatic save%s).\n",
                  TourneyJournal::PathOf(path).c_str(), applied, applied == 1 ? "" : "s");

  CopyHeader(content.tourney, *this);
  if (running_.restoreRunState) running_.restoreRunState(content.run);
  // The game the Runner pointed at is gone with the old list.
  CurrentGame = nullptr;
  Players = std::move(content.tourney.Players);
  Games = std::move(content.tourney.Games);
  std::swap(commands_, content.tourney.commands_);
  GamesReplaced();
  for (auto& game : Games) game->Owner = this;
  for (auto& player : Players) {
    player->Owner = this;
    player->RebuildOpponentIndex();
  }
  ChooseTourneyFile(name, FilesPath, settings_);
  journal_.FollowLoad(path, stamp, JournalFrame(), listVersion_);
  scoredAt_ = changes_;
  changedGames_.clear();
  unnamed_ = false;
  return true;
}

}  // namespace tourney
