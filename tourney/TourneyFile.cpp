// The tourney file: Save and Load.
#include <algorithm>

#include "platform/Output.h"
#include "platform/Files.h"
#include "settings/Settings.h"
#include "tourney/FileRecord.h"
#include "tourney/Tourney.h"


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

// Everything the file holds, read before any of it replaces the tourney.
struct TourneyFileContent {
  int32_t GauntletPlayer = 1;
  int32_t State = 1;
  bool Ponder = false;
  int32_t CurrentRound = 1;
  int32_t Rounds = 10;
  int32_t LastGameNumber = 0;
  int32_t SubRounds = 1;
  int32_t Type = 0;
  long long ScheduleStart = 0;
  long long ScheduleStop = 0;
  bool RunnerRunning = false;
  std::string FilesPath;
  std::string Name;
  std::string PgnFile;
  std::string WhiteOptions;
  std::string BlackOptions;
  std::string Hashtables;
  std::string Tablebases;
  int32_t Mps = 0;
  double Time = 0;
  double Inc = 0;
  std::vector<std::unique_ptr<Player>> Players;
  std::vector<std::unique_ptr<Game>> Games;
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

bool ReadHeader(FileRecord& file, TourneyFileContent& content) {
  return file.ReadInt(content.GauntletPlayer) && file.ReadInt(content.State) &&
         file.ReadBool(content.Ponder) && file.ReadInt(content.CurrentRound) &&
         file.ReadInt(content.Rounds) && file.ReadInt(content.LastGameNumber) &&
         file.ReadInt(content.SubRounds) && file.ReadInt(content.Type) &&
         file.ReadInt(content.ScheduleStart) && file.ReadInt(content.ScheduleStop) &&
         file.ReadBool(content.RunnerRunning) && file.ReadText(content.FilesPath) &&
         file.ReadText(content.Name) && file.ReadText(content.PgnFile) &&
         file.ReadText(content.WhiteOptions) && file.ReadText(content.BlackOptions) &&
         file.ReadText(content.Hashtables) && file.ReadText(content.Tablebases) &&
         file.ReadInt(content.Mps) && ReadSeconds(file, content.Time) && ReadSeconds(file, content.Inc);
}

bool ReadPlayers(FileRecord& file, TourneyFileContent& content) {
  int count = -1;
  if (!file.ReadInt(count) || count < 0) return false;
  for (int i = 0; i < count; ++i) {
    auto player = std::make_unique<Player>();
    if (!player->ReadRecord(file)) return false;
    content.Players.push_back(std::move(player));
  }
  return true;
}

bool ReadGames(FileRecord& file, TourneyFileContent& content) {
  int count = -1;
  if (!file.ReadInt(count) || count < 0) return false;
  for (int i = 0; i < count; ++i) {
    auto game = std::make_unique<Game>();
    if (!game->ReadRecord(file)) return false;
    content.Games.push_back(std::move(game));
  }
  return true;
}

void WriteRatings(FileRecord& file, const std::vector<std::unique_ptr<Player>>& players) {
  file.WriteLine(kRatingsMark);
  for (const auto& player : players) file.WriteInt(player->Rating);
}

bool ReadRatings(FileRecord& file, TourneyFileContent& content) {
  for (auto& player : content.Players) {
    int rating = 0;
    if (!file.ReadInt(rating)) return false;
    player->Rating = rating;
  }
  return true;
}

// Game positions held by the players must name games of the file.
bool GamePositionsFit(const TourneyFileContent& content) {
  const size_t games = content.Games.size();
  for (const auto& player : content.Players) {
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

bool ReadEngineSettings(FileRecord& file, TourneyFileContent& content) {
  for (const auto& player : content.Players)
    for (PlayerEngine::Field field : PlayerEngine::kFields)
      if (!file.ReadText(player->Engine.Value(field))) return false;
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
  const bool complete = ReadHeader(file, content) && ReadPlayers(file, content) &&
                        ReadGames(file, content) && ReadTrailingSections(file, content);
  if (!file.Close()) return file.Error();
  // A line without its number comes before the point where the reading stopped.
  if (file.FirstLineWithoutNumber() != 0)
    return "damaged at line " + std::to_string(file.FirstLineWithoutNumber());
  if (!complete) return "damaged at line " + std::to_string(file.LineNumber() + 1);
  if (!GamePositionsFit(content)) return "damaged: a player's game list names a missing game";
  return std::string();
}

// Whether the file is a tourney file with players or games, or anything
// else that can't be read as a tourney at all: such a file is never replaced
// by an empty tourney without an explicit Save.
bool HoldsPlayersOrGames(const std::string& path) {
  if (!Files::Exists(path)) return false;
  FileRecord file;
  if (!file.OpenRead(path)) return true;
  std::string mark;
  file.ReadText(mark);
  TourneyFileContent content;
  if (mark != kTourneyFileMark || !ReadContent(file, content).empty())
    return Files::Size(path) != 0;
  return !content.Players.empty() || !content.Games.empty();
}

}  // namespace

bool Tourney::Save(const std::string& name, SaveKind kind) {
  const std::string path = ChooseTourneyFile(name, FilesPath, settings_);
  if (path.empty()) return false;
  if (kind == SaveKind::Automatic && Players.empty() && Games.empty() &&
      HoldsPlayersOrGames(path)) {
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
  const long long scheduleStart = runState.startTime;
  const long long scheduleStop = runState.stopTime;
  const int32_t runnerRunning = runState.running ? 1 : 0;
  file.WriteLine(kTourneyFileMark);
  file.WriteInt(GauntletPlayer);
  file.WriteInt(static_cast<int32_t>(State));
  file.WriteBool(Ponder);
  file.WriteInt(CurrentRound);
  file.WriteInt(Rounds);
  file.WriteInt(LastGameNumber);
  file.WriteInt(SubRounds);
  file.WriteInt(static_cast<int32_t>(Type));
  file.WriteInt(scheduleStart);
  file.WriteInt(scheduleStop);
  file.WriteInt(runnerRunning);
  file.WriteText(FilesPath);
  file.WriteText(Name);
  file.WriteText(PgnFile);
  file.WriteText(WhiteOptions);
  file.WriteText(BlackOptions);
  file.WriteText(Hashtables);
  file.WriteText(Tablebases);
  file.WriteInt(Mps);
  file.WriteLine(SecondsText(Time));
  file.WriteLine(SecondsText(Inc));
  file.WriteInt(static_cast<long long>(Players.size()));
  for (const auto& player : Players) player->WriteRecord(file);
  file.WriteInt(static_cast<long long>(Games.size()));
  for (const auto& game : Games) game->WriteRecord(file);
  WriteRatings(file, Players);
  WriteEngineSettings(file, Players);
  if (!file.Close()) {
    output_.Print("Can't save the tourney to '%s': %s.\n", path.c_str(),
                             file.Error().c_str());
    return false;
  }
  if (running_.afterSave) running_.afterSave();
  return true;
}

std::string Tourney::FilePathFor(const std::string& name) const { return TourneyFilePath(name, FilesPath, settings_); }

bool Tourney::Load(const std::string& name) {
  // Only a tourney that was loaded makes its file the SaveFile.
  const std::string path = TourneyFilePath(name, FilesPath, settings_);
  FileRecord file;
  if (!file.OpenRead(path)) {
    output_.Print("Can't load the tourney from '%s': %s.\n", path.c_str(),
                             file.Error().c_str());
    return false;
  }
  std::string mark;
  file.ReadText(mark);
  if (mark != kTourneyFileMark) {
    output_.Print("Not a tourney file.\n");
    return false;
  }
  // The whole file is read first; a damaged one leaves the tourney as it was.
  TourneyFileContent content;
  content.GauntletPlayer = GauntletPlayer;
  content.State = static_cast<int32_t>(State);
  content.Ponder = Ponder;
  content.CurrentRound = CurrentRound;
  content.Rounds = Rounds;
  content.LastGameNumber = LastGameNumber;
  content.SubRounds = SubRounds;
  content.Type = static_cast<int32_t>(Type);
  content.Mps = Mps;
  content.Time = Time;
  content.Inc = Inc;
  const std::string damage = ReadContent(file, content);
  if (!damage.empty()) {
    output_.Print("Can't load the tourney from '%s': %s.\n", path.c_str(),
                             damage.c_str());
    return false;
  }

  GauntletPlayer = content.GauntletPlayer;
  State = static_cast<TourneyState>(content.State);
  Ponder = content.Ponder;
  CurrentRound = content.CurrentRound;
  Rounds = content.Rounds;
  LastGameNumber = content.LastGameNumber;
  SubRounds = content.SubRounds;
  Type = static_cast<TourneyType>(content.Type);
  if (running_.restoreRunState)
    running_.restoreRunState(RunState{static_cast<long long>(content.ScheduleStart),
                                      static_cast<long long>(content.ScheduleStop),
                                      content.RunnerRunning});
  FilesPath = content.FilesPath;
  Name = content.Name;
  PgnFile = content.PgnFile;
  WhiteOptions = content.WhiteOptions;
  BlackOptions = content.BlackOptions;
  Hashtables = content.Hashtables;
  Tablebases = content.Tablebases;
  Mps = content.Mps;
  Time = content.Time;
  Inc = content.Inc;
  // The game the Runner pointed at is gone with the old list.
  CurrentGame = nullptr;
  Players = std::move(content.Players);
  Games = std::move(content.Games);
  for (auto& game : Games) game->Owner = this;
  for (auto& player : Players) {
    player->Owner = this;
    player->RebuildOpponentIndex();
  }
  ChooseTourneyFile(name, FilesPath, settings_);
  return true;
}
