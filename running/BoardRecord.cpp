/*
 * Keeps a small text file in a board's directory and checks whether the process it names is still
 * the same one. An id alone proves little, since the system hands ids out again, so it is compared
 * together with the start stamp.
 */
#include "running/BoardRecord.h"

#include <fstream>

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/ProcessInfo.h"

using namespace platform;

namespace running {

bool BoardRecord::Write(const std::string& dir, const BoardRecord& record) {
  // Two lines, such as "4711 stamp 12" and then the game file. The stamp must hold no blanks,
  // since Read splits at them; the path may, having a line to itself.
  const std::string text = std::to_string(record.pid) + " " + record.stamp + " " + std::to_string(record.gameNumber) +
                           "\n" + record.gameFile + "\n";
  std::string reason;
  // The board it names does not outlive the machine: no wait for the disk.
  return Files::ReplaceWhole(dir + kFileName, text, false, reason, Files::Durability::UntilShutdown);
}

bool BoardRecord::Read(const std::string& dir, BoardRecord& record) {
  std::ifstream file(dir + kFileName);
  if (!file) return false;
  // Filled apart, so a file that breaks off early leaves the caller's record untouched.
  BoardRecord read;
  if (!(file >> read.pid >> read.stamp >> read.gameNumber)) return false;
  // Skips the line break after the number, or getline would return an empty path.
  file.ignore(1);
  if (!std::getline(file, read.gameFile)) return false;
  record = read;
  return read.pid > 0;
}

void BoardRecord::Remove(const std::string& dir) { Files::Remove(dir + kFileName); }

bool BoardRecord::NamesBoardIn(const std::string& dir, const std::vector<std::string>& programs) const {
  if (pid <= 1 || stamp.empty()) return false;
  const pid_t process = static_cast<pid_t>(pid);
  if (ChildProcess::StartStamp(process) != stamp) return false;
  if (!ProcessInfo::LeadsOwnSession(process) || !ProcessInfo::WorksIn(process, dir)) return false;
  bool runsBoard = false;
  for (const std::string& program : programs) runsBoard = runsBoard || ProcessInfo::Runs(process, program);
  // The id may have passed to another process while we looked.
  return runsBoard && ChildProcess::StartStamp(process) == stamp;
}

bool BoardRecord::NamesLiveProcess() const {
  return pid > 0 && !stamp.empty() && ChildProcess::StartStamp(static_cast<pid_t>(pid)) == stamp;
}

}  // namespace running
