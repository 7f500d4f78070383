#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ChildProcess;
}  // namespace platform

namespace running {

// How a game's board is started: on this machine through the shell (the run
// file's line as it is), or as a Slurm job step through srun, so that boards
// play on the nodes of a cluster while the Runner watches the shared files
// directory. The Launcher setting chooses; SlurmArgs is added to every srun
// line.
namespace GameLauncher {

enum class Kind { Local, Slurm };

// The board's standard error (srun's own messages too) beside its debug file.
constexpr const char* kErrorFile = "board.err";
// Exit status of a step whose board directory is missing on its node.
constexpr int kNoBoardDirectory = 97;

// "slurm" in any case is Slurm; anything else is Local.
Kind KindOf(const std::string& setting);

// The job name of a game: "quorvix-", the tourney's name with everything
// but letters, digits, '.', '_' and '-' turned into '_', "-g" and the
// number. It is one word of the srun line and names no option of it.
std::string JobName(const std::string& tourneyName, int32_t number);
// The same with "-" and `runTag` after it: another run of the program
// (with a tourney of the same name) never shares the name, so that a
// scancel by it ends only this run's step.
std::string JobName(const std::string& tourneyName, int32_t number, const std::string& runTag);
// What makes this run's job names its own: "h<host>-p<process id>".
std::string RunTag();
// Why the SlurmArgs cannot be used, when they hold a word that would change
// the step's shape (its tasks, nodes, name or working directory): the
// program sets those itself. Nothing when they can be used.
std::optional<std::string> RefusedSlurmArgs(const std::string& slurmArgs);

// Operator text split into words as a shell splits them (quotes keep
// blanks, a backslash escapes); nothing is expanded or run (no shell sees it).
std::vector<std::string> SplitWords(const std::string& text);

// The srun words that play `boardLine` (a shell line) in `boardDir` on a
// node. The step changes to the directory itself and fails when it is
// missing there, instead of running in the node's /tmp.
std::vector<std::string> SlurmWords(const std::string& slurmArgs, const std::string& jobName,
                                    const std::string& boardDir, const std::string& boardLine);

// A job still in the queue: its id, compact state (R, PD, CG ...) and name.
struct QueuedJob {
  std::string id;
  std::string state;
  std::string name;
};
// The words that list the queued jobs of these names on standard error, one
// "<id> <state> <name>" line each, as QueuedJobs reads them.
std::vector<std::string> QueueWords(const std::vector<std::string>& jobNames);
std::vector<QueuedJob> QueuedJobs(const std::string& listing);
// Whether the job still holds its nodes: anything but completing.
bool HoldsNodes(const QueuedJob& job);

// The words as one line a shell would run as they are (for the run file).
std::string ShellLine(const std::vector<std::string>& words);

// The first line of the error file that says something, or `fallback`.
std::string FirstErrorLine(const std::string& path, const std::string& fallback);

// The run file's line as the shell gets it: leading blanks and one '@' (the
// batch echo-off mark) removed.
std::string ShellLineOf(const std::string& runLine);

// Starts a game's board in `boardDir` the way `kind` says: `startLine`
// through the shell, or the srun words with its messages in the error file;
// false when no process could be made.
bool Start(platform::ChildProcess& board, Kind kind, const std::string& startLine,
           const std::vector<std::string>& launchWords, const std::string& boardDir);

// Ends a step that is still playing (`srun` is its srun process): scancel by
// its job name (for a job of its own) and a SIGTERM to srun (which hands it
// on to the step, also inside an allocation). The scancel process is
// returned unwaited (it may be slow with the controller gone); null when
// nothing was started.
std::unique_ptr<platform::ChildProcess> Cancel(platform::ChildProcess& srun, const std::string& jobName);

}  // namespace GameLauncher

}  // namespace running
