#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace console {

// The single source of lines for the line loop: lines typed at the console,
// queued by the program itself (start-up script, events) and script lines.
class ConsoleInput {
 public:
  // Rewrites a line in place; returns true when it changed something.
  using AliasExpander = std::function<bool(std::string& line)>;
  // Fills `lines` with the lines of the script file that `line` names and
  // `file` with its path, the same for every name of the file, and returns
  // true; returns false when the line names no script file.
  using ScriptExpander =
      std::function<bool(const std::string& line, std::vector<std::string>& lines, std::string& file)>;

  static constexpr size_t kMaxTypedLine = 510;
  static constexpr int kMaxScriptNesting = 64;
  // Kept next to the settings file.
  static constexpr const char* kHistoryFileName = "Quorvix.history";
  static constexpr int kEditorPollMilliseconds = 100;

  ConsoleInput();
  ~ConsoleInput();
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

  static ConsoleInput& Instance();
  static void Install(ConsoleInput* input);

  // Starts the thread that reads standard input (once), and the one that
  // turns a Ctrl-C into a Quit.
  void StartConsoleThread();

  // Callable from any thread. Lines the program queues one after another
  // are kept as one entry, a byte a line: a script that waits for a long
  // match to end leaves an event or two a game in the queue until it ends.
  void Enqueue(const std::string& line);
  // Entries waiting in the queue; a stretch of the program's lines counts once.
  size_t QueuedEntries();
  // Wakes a line loop that waits for input.
  void Wake();
  void PushFront(const std::vector<std::string>& lines);
  // Takes the front line and prepares it (split, alias expansion) as the
  // current line. Interpreter thread only, like GetLine.
  bool PopFront();
  // The next line for the line loop; waits, showing the prompt, while there is none.
  std::string GetLine();

  // Set at start-up, before any line is read.
  void SetAliasExpander(AliasExpander expander);
  void SetScriptExpander(ScriptExpander expander);

  // Shows `question` as the prompt and returns the next line typed or read
  // from a script, as it is (no alias or script expansion). Lines that events
  // queue meanwhile wait for the line loop. Empty when input has ended.
  // Interpreter thread only.
  std::string ReadAnswer(const std::string& question);

  // Whether the line GetLine returned last was typed at the terminal's line
  // editor, which shows it already.
  bool LineWasTyped() const { return currentTyped_; }

  // Splits a line at the first backslash-n outside quotes; returns the rest.
  static bool SplitAtLineBreak(std::string& line, std::string& rest);

 private:
  // A script file whose lines are being read, and the line of the script
  // that ran it (none for a typed or queued line).
  struct RunningScript {
    std::string file;
    std::shared_ptr<const RunningScript> caller;
    int callerLine = 0;
  };
  // Where a line came from: a line of a running script, or none.
  struct LineOrigin {
    std::shared_ptr<const RunningScript> script;
    int line = 0;
  };
  struct QueuedLine {
    std::string text;
    bool typed = false;   // at the terminal's line editor
    bool queued = false;  // by the program itself (Enqueue)
    LineOrigin origin;
    // A stretch of the program's lines instead of `text`: each byte from
    // `runAt` on is the index of a line in `queuedTexts_`.
    std::string run = {};
    size_t runAt = 0;
  };

  void ReadConsole();
  void ReadWithEditor();
  void ReadPlain();
  // A Ctrl-C quits as Quit does, before any other line that waits.
  void QuitOnInterrupt();
  void TakeTypedLine(std::string line, bool atEnd, bool edited);
  void SplitToQueue(std::string& line);
  void PrepareCurrent(QueuedLine line);
  void ExpandScriptInCurrent();
  // Whether the current line may run `file`: not when that script is running
  // already (it would include itself for ever) or scripts nest too deep.
  bool MayRunScript(const std::string& file) const;

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool signalled_ = false;
  std::atomic<bool> reading_{true};
  std::atomic<bool> stopEditor_{false};
  // While a command waits for an answer, a line beginning with 'q' is an
  // answer like any other.
  std::atomic<bool> awaitingAnswer_{false};
  bool usesEditor_ = false;    // set before the console thread starts
  std::string historyFile_;    // likewise
  std::string current_;        // interpreter thread only
  bool currentTyped_ = false;  // likewise
  LineOrigin currentOrigin_;   // likewise
  std::deque<QueuedLine> queue_;
  // The distinct lines the program queued (event names), at most 256.
  std::vector<std::string> queuedTexts_;
  AliasExpander aliasExpander_;
  ScriptExpander scriptExpander_;
  std::thread consoleThread_;
  std::thread interruptThread_;
};

}  // namespace console
