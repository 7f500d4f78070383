// The tourney file: Save and Load.
#include "console/Output.h"
#include "platform/Files.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"


namespace {

const char* const kTourneyFileMark = "TOURNEY_FILE";

// Save and Load use the SaveFile setting; a given name replaces it.
std::string ChooseTourneyFile(const std::string& name, const std::string& filesPath) {
  Settings& settings = Settings::Instance();
  if (!name.empty()) {
    settings.SaveFile = name;
  } else if (settings.SaveFile.empty()) {
    settings.SaveFile = filesPath + "tourney.ini";
  }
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
  int32_t Time = 0;
  int32_t Inc = 0;
  std::vector<std::unique_ptr<Player>> Players;
  std::vector<std::unique_ptr<Game>> Games;
};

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
         file.ReadInt(content.Mps) && file.ReadInt(content.Time) && file.ReadInt(content.Inc);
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

}  // namespace

bool Tourney::Save(const std::string& name) {
  const std::string path = ChooseTourneyFile(name, FilesPath);
  if (path.empty()) return false;
  // Written beside the old file and renamed over it, so a failed save never
  // leaves a half-written tourney file.
  const std::string temporary = path + ".saving";
  FileRecord file;
  if (!file.OpenWrite(temporary)) return false;
  const RunState runState = running_.readRunState ? running_.readRunState() : RunState{};
  const long long scheduleStart = runState.startTime;
  const long long scheduleStop = runState.stopTime;
  const int32_t runnerRunning = runState.running ? 1 : 0;
  file.WriteLine(kTourneyFileMark);
  file.WriteInt(GauntletPlayer);
  file.WriteInt(State);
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
  file.WriteInt(Time);
  file.WriteInt(Inc);
  file.WriteInt(static_cast<long long>(Players.size()));
  for (const auto& player : Players) player->WriteRecord(file);
  file.WriteInt(static_cast<long long>(Games.size()));
  for (const auto& game : Games) game->WriteRecord(file);
  if (!file.Close() || !Files::Rename(temporary, path)) {
    Files::Remove(temporary);
    return false;
  }
  return true;
}

bool Tourney::Load(const std::string& name) {
  const std::string path = ChooseTourneyFile(name, FilesPath);
  FileRecord file;
  if (!file.OpenRead(path)) return false;
  std::string mark;
  file.ReadText(mark);
  if (mark != kTourneyFileMark) {
    Output::Instance().Print("Not a tourney file.\n");
    return false;
  }
  // The whole file is read first; a damaged one leaves the tourney as it was.
  TourneyFileContent content;
  content.GauntletPlayer = GauntletPlayer;
  content.State = State;
  content.Ponder = Ponder;
  content.CurrentRound = CurrentRound;
  content.Rounds = Rounds;
  content.LastGameNumber = LastGameNumber;
  content.SubRounds = SubRounds;
  content.Type = static_cast<int32_t>(Type);
  content.Mps = Mps;
  content.Time = Time;
  content.Inc = Inc;
  if (!ReadHeader(file, content) || !ReadPlayers(file, content) || !ReadGames(file, content) ||
      !GamePositionsFit(content)) {
    return false;
  }
  file.Close();

  GauntletPlayer = content.GauntletPlayer;
  State = content.State;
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
  return true;
}
