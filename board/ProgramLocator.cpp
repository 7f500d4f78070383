/*
 * Finds the file to run for a program name, trying the given directory before the search path.
 * Names that are empty, absolute or not found come back unchanged.
 */
#include "board/ProgramLocator.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <sstream>

namespace board {

std::string ProgramLocator::Locate(const std::string& program, const std::string& directory) {
  const std::string dir = directory.empty() ? "." : directory;
  if (program.empty() || program[0] == '/') return program;
  const std::string inDirectory = Absolute(dir + "/" + program);
  if (IsExecutableFile(inDirectory)) return inDirectory;
  // A name with a slash is a path, so PATH is not searched for it.
  if (program.find('/') != std::string::npos) return Absolute(program);

  // Debian keeps chess engines in the games directories, which not every
  // PATH lists; they are searched last.
  const char* path = std::getenv("PATH");
  std::istringstream dirs(std::string(path ? path : "/usr/local/bin:/usr/bin:/bin") + ":/usr/local/games:/usr/games");
  std::string entry;
  while (std::getline(dirs, entry, ':')) {
    // An empty PATH entry means the current directory.
    const std::string candidate = Absolute((entry.empty() ? "." : entry) + "/" + program);
    if (IsExecutableFile(candidate)) return candidate;
  }
  return program;
}

std::string ProgramLocator::Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return path == "." ? std::string(cwd) : std::string(cwd) + "/" + path;
}

bool ProgramLocator::IsExecutableFile(const std::string& path) {
  struct stat st {};
  // Directories usually carry execute permission too, so the file type must be tested as well.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace board
