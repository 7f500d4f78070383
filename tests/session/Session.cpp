/*
 * Gives a test a private directory with a copy of the program and drives that copy through
 * scripted sessions. Run puts the script in a file, forks, points the child's three standard
 * streams at files in the directory and polls until the child ends or its time is up. It then
 * keeps the exit status, the timeout flag and standard error for the accessors and returns
 * standard output. What the program itself writes stays from one Run to the next, so a test can
 * examine it or start the program on it again.
 */
#include "Session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

Session::Session() {
  // mkdtemp overwrites the X's in place, so the path needs a writable buffer; dir_ takes it only
  // after that.
  std::string pattern = (fs::temp_directory_path() / "quorvix-session-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  fs::copy_file(QUORVIX_BINARY, Path("quorvix"));
  fs::permissions(Path("quorvix"), fs::perms::owner_all, fs::perm_options::add);
}

Session::~Session() {
  if (!std::getenv("QUORVIX_KEEP_SESSIONS")) {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

void Session::InstallBoard() const {
  fs::copy_file(QUORVIX_BOARD_BINARY, Path("quorvix-board"), fs::copy_options::overwrite_existing);
}

bool Session::Exists(const std::string& name) const { return fs::exists(Path(name)); }

std::string Session::ReadFile(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Session::WriteFile(const std::string& name, const std::string& content) const {
  fs::create_directories(fs::path(Path(name)).parent_path());
  std::ofstream(Path(name), std::ios::binary) << content;
}

std::string Session::Run(const std::string& input, const std::vector<std::string>& args, int timeoutSeconds) {
  const std::string inputFile = Path(".session-input");
  const std::string outputFile = Path(".session-output");
  const std::string errorFile = Path(".session-error");
  WriteFile(".session-input", input);

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir_.c_str()) != 0) _exit(126);
    int in = open(inputFile.c_str(), O_RDONLY);
    int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Set in the child alone, so the test process and other sessions keep their environment.
    for (const auto& [name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> argStrings{Path("quorvix")};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in argStrings, which is complete by now; growing it later
    // could move them.
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stream buffers inherited from
    // the test process; ExitStatus then gives 127, or 126 when the chdir failed.
    _exit(127);
  }
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  timedOut_ = false;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      timedOut_ = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal has no exit code and gives -1.
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  standardError_ = ReadFile(".session-error");
  std::string output = ReadFile(".session-output");
  if (!std::getenv("QUORVIX_KEEP_SESSIONS"))
    for (const char* name : {".session-input", ".session-output", ".session-error"}) fs::remove(Path(name));
  return output;
}

size_t CountOccurrences(const std::string& text, const std::string& needle) {
  size_t count = 0;
  // Matches don't overlap: 'aa' is found twice in 'aaaa'.
  for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + needle.size())) ++count;
  return count;
}

bool OutputContains(const std::string& output, const std::string& text) {
  if (output.find(text) != std::string::npos) return true;
  // For a line break followed by 'ok', this second search looks for '> ok'.
  return !text.empty() && text[0] == '\n' && output.find("> " + text.substr(1)) != std::string::npos;
}

void ExpectTexts(const std::string& output, const std::vector<std::string>& contains,
                 const std::vector<std::string>& absent) {
  for (const auto& text : contains) EXPECT_TRUE(OutputContains(output, text)) << "missing: " << text << "\n" << output;
  for (const auto& text : absent)
    EXPECT_EQ(output.find(text), std::string::npos) << "unexpected: " << text << "\n" << output;
}
