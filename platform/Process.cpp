/*
 * Runs programs and waits for them, and prepares command lines for /bin/sh. RunShell and
 * RunProgram share one path: flush, fork, close inherited descriptors and exec in the child,
 * WaitFor in the parent. ExecLine and PlainWords scan a line and give up at the first thing they
 * do not handle, which leaves its meaning to the shell. ShellWord goes the other way and quotes a
 * value so that the shell reads it back as one word.
 */
#include "platform/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace Process {

namespace {

[[noreturn]] void ExecShell(const std::string& commandLine) {
  CloseInheritedDescriptors();
  execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
  // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied from the
  // parent; 127 is the shell's own status for a command not found.
  _exit(127);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal that interrupts the wait is no result, so the wait goes on. A program ended by a
    // signal gives -1 below, as a failed wait does.
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Only the program's own output streams are flushed before a fork: flushing
// every stream would wait for the lock of stdin, which the console thread
// holds for as long as it waits for a typed line.
void FlushOwnOutput() {
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace

std::string ExecLine(const std::string& commandLine) {
  // The first word must name a program: no reserved word, no assignment.
  static const char* const kReserved[] = {"if",   "then",  "else",     "elif",   "fi",   "do",  "done", "case",
                                          "esac", "while", "until",    "for",    "in",   "{",   "}",    "!",
                                          "[[",   "]]",    "function", "select", "time", "exec"};
  const size_t start = commandLine.find_first_not_of(" \t");
  if (start == std::string::npos) return commandLine;
  const size_t end = commandLine.find_first_of(" \t", start);
  const std::string first = commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
  for (const char* word : kReserved)
    if (first == word) return commandLine;
  // "X=1 prog" must stay as it is, since exec would take "X=1" for the program's name.
  if (first.find('=') != std::string::npos) return commandLine;
  // Nothing outside quotes that makes more than one command of it.
  char quote = 0;
  // Tracks the open quote, so "echo 'a;b'" gets its exec while "echo a;b" does not. An ampersand
  // in a redirection such as "2>&1" also leaves the line unchanged.
  for (size_t i = start; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (quote != 0) {
      if (c == quote)
        quote = 0;
      else if (c == '\\' && quote == '"')
        ++i;
      continue;
    }
    // The escaped character is skipped and cannot open a quote or separate commands.
    if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (std::strchr(";&|()\n`", c) != nullptr) {
      return commandLine;
    }
  }
  if (quote != 0) return commandLine;
  return "exec " + commandLine;
}

std::optional<std::vector<std::string>> PlainWords(const std::string& commandLine) {
  const auto plain = [](char c) {
    // NUL is ruled out first because strchr would find the string's terminator.
    return std::isalnum(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr("_./:=,+@%-", c) != nullptr);
  };
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word: "/bin/prog ''" has a second, empty word.
  bool inWord = false;
  for (size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else if (c == '\'' || c == '"') {
      // Single quotes keep everything; double quotes everything but what
      // would be expanded or escaped, which is left to the shell.
      const size_t close = commandLine.find(c, i + 1);
      if (close == std::string::npos) return std::nullopt;
      const std::string quoted = commandLine.substr(i + 1, close - i - 1);
      if (c == '"' && quoted.find_first_of("$`\\!") != std::string::npos) return std::nullopt;
      // Quoted and plain pieces without a blank between them join: a'b c'd is the one word "ab
      // cd".
      word += quoted;
      inWord = true;
      i = close;
    } else if (plain(c)) {
      word += c;
      inWord = true;
    } else {
      return std::nullopt;
    }
  }
  if (inWord) words.push_back(std::move(word));
  // A program found without a search, and no assignment before it.
  if (words.empty() || words[0].find('/') == std::string::npos) return std::nullopt;
  // Looks at the line as typed: "X=/a/b prog" passes the test for a slash, yet it is an assignment
  // before a command.
  const size_t firstEnd = commandLine.find_first_of(" \t", commandLine.find_first_not_of(" \t"));
  if (commandLine.substr(0, firstEnd).find('=') != std::string::npos) return std::nullopt;
  return words;
}

void CloseInheritedDescriptors() {
  // One call closes them all; where it fails, the loop below tries each number up to the limit, or
  // up to 1023 when the limit is unknown.
  if (close_range(3, ~0u, 0) == 0) return;
  const long last = sysconf(_SC_OPEN_MAX);
  for (long fd = 3; fd < (last > 0 ? last : 1024); ++fd) close(static_cast<int>(fd));
}

int RunShell(const std::string& commandLine) {
  FlushOwnOutput();
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) ExecShell(commandLine);
  return WaitFor(pid);
}

int RunProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments[0].empty()) return -1;
  // Built before the fork, so the child need not allocate memory. The pointers lead into
  // arguments, which outlives the exec.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  FlushOwnOutput();
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    CloseInheritedDescriptors();
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return WaitFor(pid);
}

std::string ShellWord(const std::string& value) {
  const auto literal = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr("_./:=,+@%-", c) != nullptr);
  };
  // An empty value must become a pair of quotes, or the word would vanish from the line.
  if (!value.empty() && std::all_of(value.begin(), value.end(), literal)) return value;
  std::string word = "\"";
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // After the last character comes the closing quote, so a final backslash is doubled and cannot
    // escape it. In "c:\e b" the backslash stands before an e and stays single.
    const char next = i + 1 < value.size() ? value[i + 1] : '"';
    const bool escapes =
        c == '"' || c == '$' || c == '`' || (c == '\\' && next != '\0' && std::strchr("\"$`\\\n", next) != nullptr);
    if (escapes) word += '\\';
    word += c;
  }
  return word + "\"";
}

std::string HostName() {
  // One byte is held back and stays zero, so a name cut to fit is still terminated.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

int OwnId() { return static_cast<int>(getpid()); }

}  // namespace Process

}  // namespace platform
