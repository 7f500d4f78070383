/*
 * Runs a child program on a pseudo-terminal or on two pipes, types into it and waits for what it
 * prints. Start forks the child, then starts a reader thread that appends the child's output to
 * raw_ and signals arrived_; the text waits sleep on that condition and work out the plain text or
 * the screen afresh from the whole of raw_ at every wake-up. mutex_ guards raw_, waitMark_ and the
 * reader's two flags; the pid, the descriptors and the exit state are used without it, so one
 * thread should drive a session. SetEnv counts only before Start, which fixes the environment.
 */
#include "PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void SetCloseOnExec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// The environment of the program, built before the fork so that the child
// only has to exec.
std::vector<std::string> ProgramEnvironment(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals) merged[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
  }
  for (const auto& [name, value] : overrides) merged[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : merged) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings' own buffers, so the vector passed in must stay alive and
// unchanged until the exec; the null at the end is the terminator execve needs.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the program has gone
    }
    done += static_cast<size_t>(n);
  }
}

void Pause(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Length of the control sequence that starts at raw[i] (an ESC).
size_t ControlSequenceLength(const std::string& raw, size_t i) {
  // A sequence cut off by the end of raw takes up what is left; callers parse from the beginning
  // each time, so it is measured in full once more output has come.
  if (i + 1 >= raw.size()) return 1;
  char kind = raw[i + 1];
  if (kind == '[') {
    size_t j = i + 2;
    while (j < raw.size() && !(raw[j] >= 0x40 && raw[j] <= 0x7e)) ++j;
    // "\033[31m" stops at j = 4 on the 'm' and gives 5; min keeps an unfinished sequence within
    // raw.
    return std::min(j + 1, raw.size()) - i;
  }
  if (kind == ']') {  // ends with BEL or ESC backslash
    for (size_t j = i + 2; j < raw.size(); ++j) {
      if (raw[j] == '\a') return j + 1 - i;
      if (raw[j] == '\033' && j + 1 < raw.size() && raw[j + 1] == '\\') return j + 2 - i;
    }
    return raw.size() - i;
  }
  return 2;
}

// A cursor on a grid of rows that grows on demand. The cursor may stand below the last row or past
// the end of its row; Line adds the missing rows and Column pads with blanks. Nothing wraps at a
// right margin.
class ScreenModel {
 public:
  void Apply(const std::string& raw) {
    for (size_t i = 0; i < raw.size();) {
      char c = raw[i];
      if (c == '\033') {
        size_t length = ControlSequenceLength(raw, i);
        // "\033[2K" passes "2" and 'K'. The length check leaves out a bare "\033[", for which
        // length - 3 would wrap round.
        if (length >= 3 && raw[i + 1] == '[') Csi(raw.substr(i + 2, length - 3), raw[i + length - 1]);
        i += length;
        continue;
      }
      ++i;
      if (c == '\r') {
        col_ = 0;
      } else if (c == '\n') {
        ++row_;
      } else if (c == '\b') {
        if (col_ > 0) --col_;
      } else if (c == '\t') {
        col_ = (col_ / 8 + 1) * 8;
      } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
        Line()[Column()] = c;
        ++col_;
      }
    }
  }

  std::string Text() const {
    std::string text;
    for (std::string row : rows_) {
      // For a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole row is
      // erased.
      row.erase(row.find_last_not_of(' ') + 1);
      text += row + "\n";
    }
    return text;
  }

 private:
  std::string& Line() {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
    return rows_[row_];
  }
  size_t Column() {
    std::string& line = Line();
    if (line.size() <= col_) line.resize(col_ + 1, ' ');
    return col_;
  }

  void Csi(const std::string& params, char final) {
    if (!params.empty() && (params[0] == '?' || params[0] == '>')) return;  // modes
    size_t n = params.empty() ? 0 : std::strtoul(params.c_str(), nullptr, 10);
    // A missing or zero count moves by 1; n itself is kept for K and J, where 0 is a mode of its
    // own. strtoul stops at the ';' of "5;3" and gives 5.
    size_t count = n == 0 ? 1 : n;
    std::string& line = Line();
    switch (final) {
      case 'C':
        col_ += count;
        break;
      case 'D':
        col_ = col_ > count ? col_ - count : 0;
        break;
      case 'G':
        // Columns count from 1 in the sequence and from 0 here: "5G" gives col_ 4.
        col_ = count - 1;
        break;
      case 'A':
        row_ = row_ > count ? row_ - count : 0;
        break;
      case 'B':
        row_ += count;
        break;
      case 'K':
        if (n == 0 && col_ < line.size()) line.erase(col_);
        if (n == 1) line.replace(0, std::min(col_ + 1, line.size()), std::min(col_ + 1, line.size()), ' ');
        if (n == 2) line.clear();
        break;
      case 'J':
        if (n == 0) {
          if (col_ < line.size()) line.erase(col_);
          // Line() above has already made the cursor's row, so this can only drop the rows below
          // it.
          rows_.resize(row_ + 1);
        }
        break;
      case 'P':
        if (col_ < line.size()) line.erase(col_, count);
        break;
      case '@':
        if (col_ < line.size()) line.insert(col_, count, ' ');
        break;
      default:
        break;  // colours and the like change no text
    }
  }

  std::vector<std::string> rows_;
  size_t row_ = 0;
  size_t col_ = 0;
};

}  // namespace

std::string PlainText(const std::string& raw) {
  std::string plain;
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] == '\033') {
      i += ControlSequenceLength(raw, i);
      continue;
    }
    if (raw[i] != '\r' && raw[i] != '\a') plain.push_back(raw[i]);
    ++i;
  }
  return plain;
}

std::string ScreenText(const std::string& raw) {
  ScreenModel screen;
  screen.Apply(raw);
  return screen.Text();
}

std::string LastScreenLine(const std::string& screen) {
  std::string text = screen;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

PtySession::PtySession(Input input) : input_(input) {}

PtySession::~PtySession() {
  // A child marked exited_ has been reaped, and its pid may belong to another process by now.
  // Killing the group takes the program's own children too; the second kill reaches a child that
  // has not yet made its group.
  if (pid_ > 0 && !exited_) {
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // The reader polls fromProgram_, so it must be joined before the descriptors are closed.
  StopReader();
  if (toProgram_ >= 0) close(toProgram_);
  if (fromProgram_ >= 0 && fromProgram_ != toProgram_) close(fromProgram_);
}

void PtySession::Start(const std::vector<std::string>& args) {
  if (pid_ > 0) throw std::logic_error("the session has already started");
  // A write to a program that has quit must fail, not end the test.
  signal(SIGPIPE, SIG_IGN);
  std::map<std::string, std::string> overrides = env_;
  // A TERM given through SetEnv wins; one inherited from the test's environment is replaced.
  if (input_ == Input::Terminal && !overrides.count("TERM")) overrides["TERM"] = "xterm";
  std::vector<std::string> envStrings = ProgramEnvironment(overrides);
  std::vector<char*> envp = Pointers(envStrings);
  std::vector<std::string> argStrings{Path("quorvix")};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv = Pointers(argStrings);
  const std::string dir = Dir();

  if (input_ == Input::Terminal) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int master = -1;
    pid_ = forkpty(&master, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      // _exit ends the child without running the exit handlers or flushing the stdio buffers
      // copied from the test.
      if (chdir(dir.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    SetCloseOnExec(master);
    toProgram_ = fromProgram_ = master;
  } else {
    int in[2], out[2];
    // Close-on-exec applies to these descriptors but not to the dup2 copies, so the program does
    // not hold the write end of its own input, which would keep end of input from coming.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      // Makes the child a group leader, which kill(-pid_) in the destructor relies on; forkpty
      // does the same for a terminal.
      setsid();
      if (chdir(dir.c_str()) != 0) _exit(126);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toProgram_ = in[1];
    fromProgram_ = out[0];
  }
  reader_ = std::thread([this] { ReadOutput(); });
}

// Reads all the time, so a program that prints much never blocks on a full terminal.
void PtySession::ReadOutput() {
  char buffer[4096];
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopReader_) break;
    }
    pollfd fd{fromProgram_, POLLIN, 0};
    // The 50 ms limit lets the reader notice stopReader_ when no output comes.
    int ready = poll(&fd, 1, 50);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    ssize_t n = read(fromProgram_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard lock(mutex_);
    if (n <= 0) break;  // end of output (EIO on a terminal whose program has ended)
    raw_.append(buffer, static_cast<size_t>(n));
    arrived_.notify_all();
  }
  std::lock_guard lock(mutex_);
  readerDone_ = true;
  arrived_.notify_all();
}

void PtySession::StopReader() {
  {
    std::lock_guard lock(mutex_);
    stopReader_ = true;
  }
  // The lock is dropped before the join, since the reader needs it to see the flag.
  if (reader_.joinable()) reader_.join();
}

void PtySession::Type(const std::string& line, int keyPauseMs, int linePauseMs) {
  for (char c : line) {
    WriteAll(toProgram_, std::string(1, c));
    Pause(keyPauseMs);
  }
  WriteAll(toProgram_, input_ == Input::Terminal ? "\r" : "\n");
  Pause(linePauseMs);
}

void PtySession::TypeLines(const std::string& lines) {
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    Type(lines.substr(start, end - start));
    start = end + 1;
  }
}

void PtySession::Keys(const std::string& keys) { WriteAll(toProgram_, keys); }

bool PtySession::WaitFor(const std::string& text, int timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  std::unique_lock lock(mutex_);
  for (;;) {
    const std::string plain = PlainText(raw_);
    size_t found = plain.find(text, std::min(waitMark_, plain.size()));
    if (found != std::string::npos) {
      // In "a1 a2" two waits for "a" leave the mark at 1 and then at 4, so one occurrence never
      // satisfies both.
      waitMark_ = found + text.size();
      return true;
    }
    // Tested after the search, so text in the last output still counts.
    if (readerDone_) return false;
    if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
  }
}

bool PtySession::WaitForScreen(const std::string& text, int timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  std::unique_lock lock(mutex_);
  for (;;) {
    // Looks at the whole screen and leaves waitMark_ alone, so text shown before the call matches
    // at once.
    if (OutputContains(ScreenText(raw_), text)) return true;
    if (readerDone_) return false;
    if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
  }
}

bool PtySession::WaitForLastLine(const std::string& line, int timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  std::unique_lock lock(mutex_);
  for (;;) {
    // Text() has cut trailing blanks, so the line must be given without them: a prompt "> " is ">"
    // here.
    if (LastScreenLine(ScreenText(raw_)) == line) return true;
    if (readerDone_) return false;
    if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
  }
}

bool PtySession::WaitForExit(int timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  if (pid_ <= 0) return false;
  while (!exited_) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (Clock::now() > deadline) return false;
    Pause(10);
  }
  // What the program wrote last is still on its way through the terminal.
  std::unique_lock lock(mutex_);
  // Limited to 2 s, because a process the program started may keep the output open; the result is
  // true either way.
  arrived_.wait_for(lock, std::chrono::seconds(2), [this] { return readerDone_; });
  return true;
}

std::string PtySession::Raw() const {
  std::lock_guard lock(mutex_);
  return raw_;
}

std::string PtySession::Plain() const { return PlainText(Raw()); }

std::string PtySession::Screen() const { return ScreenText(Raw()); }

std::string PtySession::LastLine() const { return LastScreenLine(Screen()); }
