#include "running/GameLauncher.h"

#include <csignal>
#include <fstream>

#include "board/ShellWords.h"
#include "platform/ChildProcess.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;

namespace running {

namespace GameLauncher {

namespace {

constexpr size_t kMaximumNameLength = 64;

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Run on the node by /bin/sh with the directory as $1 and the board's line
// as $2; neither is ever part of the script itself.
const char* const kStepScript =
    "cd -- \"$1\" 2>/dev/null || { echo \"quorvix: no directory $1 on $(uname -n)\" >&2; exit 97; }; "
    "exec /bin/sh -c \"$2\"";

}  // namespace

Kind KindOf(const std::string& setting) { return EqualNoCase(TrimCopy(setting), "slurm") ? Kind::Slurm : Kind::Local; }

std::string JobName(const std::string& tourneyName, int32_t number) {
  std::string name;
  for (char c : tourneyName) {
    if (name.size() >= kMaximumNameLength) break;
    name += IsNameCharacter(c) ? c : '_';
  }
  return "quorvix-" + name + "-g" + std::to_string(number);
}

std::vector<std::string> SplitWords(const std::string& text) { return board::ShellWords::Split(text); }

std::vector<std::string> SlurmWords(const std::string& slurmArgs, const std::string& jobName,
                                    const std::string& boardDir, const std::string& boardLine) {
  // One task on one node, also inside an allocation of several nodes.
  std::vector<std::string> words{"srun", "--nodes=1", "--ntasks=1"};
  for (std::string& word : SplitWords(slurmArgs)) words.push_back(std::move(word));
  // After the operator's words, so that they cannot rename the step.
  words.push_back("--job-name=" + jobName);
  for (const char* word : {"/bin/sh", "-c", kStepScript, "quorvix-step"}) words.emplace_back(word);
  words.push_back(boardDir);
  words.push_back(boardLine);
  return words;
}

std::string ShellLine(const std::vector<std::string>& words) { return board::ShellWords::Join(words); }

std::string FirstErrorLine(const std::string& path, const std::string& fallback) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    line = TrimCopy(line);
    if (!line.empty()) return line;
  }
  return fallback;
}

std::string ShellLineOf(const std::string& runLine) {
  size_t start = runLine.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  if (runLine[start] == '@') ++start;
  return runLine.substr(start);
}

bool Start(ChildProcess& board, Kind kind, const std::string& startLine, const std::vector<std::string>& launchWords,
           const std::string& boardDir) {
  if (kind == Kind::Local) return board.Start(startLine, boardDir);
  return board.StartProgram(launchWords, boardDir, boardDir + kErrorFile);
}

std::unique_ptr<ChildProcess> Cancel(ChildProcess& srun, const std::string& jobName) {
  if (!srun.IsStarted() || srun.HasEnded()) return nullptr;
  auto scancel = std::make_unique<ChildProcess>();
  if (!scancel->StartProgram({"scancel", "--quiet", "--name=" + jobName}, "", "")) scancel.reset();
  srun.Signal(SIGTERM);
  return scancel;
}

}  // namespace GameLauncher

}  // namespace running
