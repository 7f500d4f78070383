#include "running/GameLauncher.h"

#include <csignal>
#include <fstream>
#include <sstream>

#include "board/ShellWords.h"
#include "platform/ChildProcess.h"
#include "platform/Process.h"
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

std::string JobName(const std::string& tourneyName, int32_t number, const std::string& runTag) {
  return JobName(tourneyName, number) + "-" + runTag;
}

std::string RunTag() {
  std::string host;
  for (char c : Process::HostName()) {
    if (host.size() >= 32) break;
    host += IsNameCharacter(c) ? c : '_';
  }
  return "h" + host + "-p" + std::to_string(Process::OwnId());
}

std::optional<std::string> RefusedSlurmArgs(const std::string& slurmArgs) {
  // The long options and their short letters; srun takes any unambiguous
  // start of a long name, so "--ntask=2" is refused too.
  static const char* const kLong[] = {"ntasks", "nodes", "job-name", "chdir"};
  static const std::string kShort = "nNJD";
  // Short options that take a value: the rest of the word is that value.
  static const std::string kShortWithValue = "ABcCdDeGiJLmMnNopqrStTwWx";
  const std::string why = "; the program sets the tasks, nodes, job name and directory of each step itself.";
  for (const std::string& word : SplitWords(slurmArgs)) {
    if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      const std::string name = word.substr(2, word.find('=') - 2);
      for (const char* option : kLong)
        if (std::string(option).compare(0, name.size(), name) == 0) return "SlurmArgs holds '" + word + "'" + why;
    } else if (word.size() > 1 && word[0] == '-' && word[1] != '-') {
      for (size_t i = 1; i < word.size(); ++i) {
        if (kShort.find(word[i]) != std::string::npos) return "SlurmArgs holds '" + word + "'" + why;
        if (kShortWithValue.find(word[i]) != std::string::npos) break;
      }
    }
  }
  return std::nullopt;
}

std::vector<std::string> SplitWords(const std::string& text) { return board::ShellWords::Split(text); }

std::vector<std::string> SlurmWords(const std::string& slurmArgs, const std::string& jobName,
                                    const std::string& boardDir, const std::string& boardLine) {
  std::vector<std::string> words{"srun"};
  for (std::string& word : SplitWords(slurmArgs)) words.push_back(std::move(word));
  // One task on one node, also inside an allocation of several nodes; after
  // the operator's words, so that they cannot reshape or rename the step.
  for (const char* word : {"--nodes=1", "--ntasks=1"}) words.emplace_back(word);
  words.push_back("--job-name=" + jobName);
  for (const char* word : {"/bin/sh", "-c", kStepScript, "quorvix-step"}) words.emplace_back(word);
  words.push_back(boardDir);
  words.push_back(boardLine);
  return words;
}

std::vector<std::string> QueueWords(const std::vector<std::string>& jobNames) {
  std::string names;
  for (const std::string& name : jobNames) names += (names.empty() ? "" : ",") + name;
  // The listing goes to the error file (the only output a child keeps); what
  // squeue itself complains of is dropped.
  return {"/bin/sh",
          "-c",
          "exec \"$@\" >&2 2>/dev/null",
          "quorvix-queue",
          "squeue",
          "--noheader",
          "--name=" + names,
          "--format=%i %t %j"};
}

std::vector<QueuedJob> QueuedJobs(const std::string& listing) {
  std::vector<QueuedJob> jobs;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    QueuedJob job;
    if (words >> job.id >> job.state >> job.name) jobs.push_back(std::move(job));
  }
  return jobs;
}

bool HoldsNodes(const QueuedJob& job) { return job.state != "CG"; }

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
