/*
 * Runs the board program through the shell and gathers its results from files in a temporary
 * directory that lives as long as the runner. Play adds the usual game options and hands over to
 * Run, which waits for the command to end before it reads any file.
 */
#include "BoardRunner.h"

#include <sys/wait.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

BoardRunner::BoardRunner() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvix-board-XXXXXX").string();
  dir_ = mkdtemp(pattern.data()) ? pattern : "";
}

BoardRunner::~BoardRunner() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::string BoardRunner::TestEngine(const std::string& modeAndArgs) {
  return std::string(QUORVIX_TEST_ENGINE) + " " + modeAndArgs;
}

// Gives an empty string when the file cannot be opened, so a run that wrote no PGN shows as empty
// text.
std::string BoardRunner::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BoardRunner::Outcome BoardRunner::Play(const std::string& arguments) {
  return Run("/xponder /cp /mg 1 /sgf=games/game.pgn " + arguments + " /debug /xexit /xpopup");
}

BoardRunner::Outcome BoardRunner::Run(const std::string& arguments) {
  Outcome outcome;
  const auto start = std::chrono::steady_clock::now();
  // The cd comes first because the relative paths, games/game.pgn and stdout.txt, must land in
  // dir_. The arguments stay unquoted so that the shell splits them.
  const std::string command =
      "cd '" + dir_ + "' && " + prefix_ + "'" + QUORVIX_BOARD + "' " + arguments + " > stdout.txt 2>/dev/null";
  const int status = std::system(command.c_str());
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The status is that of the shell; -1 means it did not exit normally.
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.pgn = ReadFile(dir_ + "/games/game.pgn");
  outcome.debug = ReadFile(dir_ + "/winboard.debug");
  outcome.output = ReadFile(dir_ + "/stdout.txt");
  return outcome;
}

std::string BoardRunner::OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}
