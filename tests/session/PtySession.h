#pragma once
// Runs the real program the way an operator does: on a pseudo-terminal (or,
// for comparison, on pipes) whose input stays open until the session ends.
// Lines are typed a key at a time with pauses, the test waits for expected
// text with a deadline, and the screen can be read as a person would see it.
// The program is copied into a fresh temporary directory like Session does.
#include <sys/types.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Session.h"

class PtySession : public Session {
 public:
  enum class Input { Terminal, Pipe };

  explicit PtySession(Input input = Input::Terminal);
  ~PtySession();

  // Starts the program; it keeps running until it quits or the session ends.
  void Start(const std::vector<std::string>& args = {});
  // For the program's environment (TERM is set for a terminal).
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }

  // Types the line key by key, `keyPauseMs` apart, then Enter; pauses
  // `linePauseMs` afterwards.
  void Type(const std::string& line, int keyPauseMs = 2, int linePauseMs = 50);
  // Sends keys as they are (arrow keys, Tab, control keys), with no Enter.
  void Keys(const std::string& keys);

  // Waits until `text` appears in the plain output after the point where the
  // last successful wait matched, and moves that point past it. Returns
  // false when the deadline passes first.
  bool WaitFor(const std::string& text, int timeoutSeconds = 20);
  // Waits for the program to end by itself; false when the deadline passes.
  bool WaitForExit(int timeoutSeconds = 20);

  // Everything the program wrote so far, control sequences included.
  std::string Raw() const;
  // What it wrote with control sequences and carriage returns taken out.
  std::string Plain() const;
  // The text the screen shows: carriage returns, backspaces, cursor moves
  // and line erasing applied (no scrolling limit), one line per row.
  std::string Screen() const;

  bool Running() const { return pid_ > 0 && !exited_; }
  int ExitStatus() const { return exitStatus_; }

 private:
  void ReadOutput();
  void StopReader();

  Input input_;
  std::map<std::string, std::string> env_;
  pid_t pid_ = -1;
  int toProgram_ = -1;    // the terminal's master side, or the write end of the input pipe
  int fromProgram_ = -1;  // the same master, or the read end of the output pipe
  bool exited_ = false;
  int exitStatus_ = -1;

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::string raw_;
  size_t waitMark_ = 0;  // in Plain()
  bool readerDone_ = false;
  bool stopReader_ = false;
  std::thread reader_;
};

// The text of the terminal output without control sequences and carriage returns.
std::string PlainText(const std::string& raw);
// Applies the terminal output to an empty screen of unlimited height.
std::string ScreenText(const std::string& raw);
