#include "console/ConsoleInput.h"

#include <algorithm>

#include "console/LineEditor.h"
#include "platform/Output.h"
#include "platform/Terminal.h"
#include "settings/Settings.h"

using namespace platform;
using namespace settings;

namespace console {

namespace {
ConsoleInput* installedInput = nullptr;
}

ConsoleInput::ConsoleInput() = default;

ConsoleInput::~ConsoleInput() {
  // A console thread that has stopped reading ends at once and is waited
  // for, and so does the line editor's, which gives the terminal back; one
  // still blocked in a read of standard input is left to the end of the
  // process.
  if (consoleThread_.joinable()) {
    stopEditor_ = true;
    if (reading_ && !usesEditor_)
      consoleThread_.detach();
    else
      consoleThread_.join();
  }
  if (interruptThread_.joinable()) {
    Terminal::StopWaitingForInterrupt();
    interruptThread_.join();
  }
  if (installedInput == this) installedInput = nullptr;
}

ConsoleInput& ConsoleInput::Instance() {
  if (installedInput) return *installedInput;
  static ConsoleInput standalone;
  return standalone;
}

void ConsoleInput::Install(ConsoleInput* input) { installedInput = input; }

void ConsoleInput::StartConsoleThread() {
  if (consoleThread_.joinable()) return;
  // Before the line editor, whose handlers end the program at a signal.
  Terminal::CatchInterrupt();
  usesEditor_ = Terminal::IsInteractive();
  historyFile_ = Settings::Instance().ProgramDir + kHistoryFileName;
  // The editor takes the terminal before the first prompt is printed.
  if (usesEditor_)
    LineEditor::Instance().Start(
        historyFile_, [this](const std::string& line) { TakeTypedLine(line, false, true); },
        [this] { TakeTypedLine("", true, true); });
  consoleThread_ = std::thread([this] { ReadConsole(); });
  interruptThread_ = std::thread([this] {
    if (Terminal::WaitForInterrupt()) QuitOnInterrupt();
  });
}

// Quit says which games are being played and ends their boards or leaves
// them as it does when typed; a line half typed is not carried out.
void ConsoleInput::QuitOnInterrupt() {
  {
    std::lock_guard lock(mutex_);
    queue_.push_front({"quit", false, true, {}});
  }
  Wake();
}

// Standard input is read with the OS call (or by the line editor), never
// through stdio: a stdio read would hold the lock of stdin for as long as
// it waits for a person to type.
void ConsoleInput::ReadConsole() {
  if (usesEditor_)
    ReadWithEditor();
  else
    ReadPlain();
}

void ConsoleInput::ReadWithEditor() {
  LineEditor& editor = LineEditor::Instance();
  while (reading_ && !stopEditor_) {
    if (Terminal::WaitForInput(kEditorPollMilliseconds)) editor.ReadKeys();
  }
  editor.Stop();
}

void ConsoleInput::ReadPlain() {
  char buffer[4096];
  size_t filled = 0;
  size_t next = 0;
  std::string line;
  while (reading_) {
    line.clear();
    bool atEnd = false;
    for (;;) {
      if (next == filled) {
        long n = Terminal::ReadInput(buffer, sizeof buffer);
        if (n <= 0) {
          atEnd = true;
          break;
        }
        filled = static_cast<size_t>(n);
        next = 0;
      }
      char c = buffer[next++];
      if (c == '\n') break;
      if (line.size() < kMaxTypedLine) line.push_back(c);
    }
    TakeTypedLine(line, atEnd, false);
  }
}

void ConsoleInput::TakeTypedLine(std::string line, bool atEnd, bool edited) {
  if (line.size() > kMaxTypedLine) line.resize(kMaxTypedLine);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A line beginning with 'q' quits; at the end of input there is nothing
  // more to read (and no spinning on it).
  if (atEnd || (!awaitingAnswer_ && !line.empty() && line[0] == 'q')) reading_ = false;
  // An empty line is queued too: it may answer a question (ReadAnswer); the
  // line loop passes over it.
  if (!line.empty() || !atEnd) {
    std::lock_guard lock(mutex_);
    queue_.push_back({line, edited, false, {}});
  }
  Wake();
}

// Producers only append; the interpreter thread alone takes lines out and
// prepares them, so no expansion ever runs under this lock.
void ConsoleInput::Enqueue(const std::string& line) {
  if (line.empty()) return;
  std::lock_guard lock(mutex_);
  auto known = std::find(queuedTexts_.begin(), queuedTexts_.end(), line);
  if (known == queuedTexts_.end() && queuedTexts_.size() < 256) known = queuedTexts_.insert(known, line);
  if (known == queuedTexts_.end()) {
    queue_.push_back({line, false, true, {}});
    return;
  }
  if (queue_.empty() || queue_.back().run.empty()) queue_.push_back({"", false, true, {}});
  queue_.back().run.push_back(static_cast<char>(known - queuedTexts_.begin()));
}

size_t ConsoleInput::QueuedEntries() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void ConsoleInput::Wake() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  wakeUp_.notify_all();
}

void ConsoleInput::PushFront(const std::vector<std::string>& lines) {
  std::lock_guard lock(mutex_);
  std::vector<QueuedLine> entries;
  for (const auto& line : lines) entries.push_back({line, false, false, {}});
  queue_.insert(queue_.begin(), entries.begin(), entries.end());
}

bool ConsoleInput::PopFront() {
  QueuedLine line;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    QueuedLine& front = queue_.front();
    if (front.run.empty()) {
      line = std::move(front);
      queue_.pop_front();
    } else {
      line = {queuedTexts_[static_cast<unsigned char>(front.run[front.runAt++])], false, true, {}};
      if (front.runAt == front.run.size()) queue_.pop_front();
    }
  }
  PrepareCurrent(std::move(line));
  return true;
}

bool ConsoleInput::SplitAtLineBreak(std::string& line, std::string& rest) {
  char open = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (open) {
      if (c == '\\' && i + 1 < line.size() && line[i + 1] == open) {
        ++i;  // an escaped closing quote stays inside the stretch
      } else if (c == open) {
        open = 0;
      }
    } else if (c == '"' || c == '\'') {
      open = c;
    } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
      rest = line.substr(i + 2);
      line.erase(i);
      return true;
    }
  }
  return false;
}

void ConsoleInput::SplitToQueue(std::string& line) {
  std::string rest;
  if (line.empty() || line[0] == '!') return;
  if (SplitAtLineBreak(line, rest) && !rest.empty()) {
    std::lock_guard lock(mutex_);
    queue_.push_front({rest, currentTyped_, false, currentOrigin_});
  }
}

void ConsoleInput::PrepareCurrent(QueuedLine queued) {
  currentTyped_ = queued.typed;
  currentOrigin_ = std::move(queued.origin);
  std::string line = std::move(queued.text);
  SplitToQueue(line);
  if (aliasExpander_ && !line.empty() && line[0] != '!') {
    // Bounded by the expander itself, which stops alias cycles.
    while (aliasExpander_(line) && !(line.empty() || line[0] == '!')) {
    }
  }
  SplitToQueue(line);
  current_ = std::move(line);
}

std::string ConsoleInput::GetLine() {
  while (current_.empty() && PopFront()) {
  }
  if (current_.empty()) {
    // Counted before the queue is looked at: a line entered after the look
    // counts as the answer to the prompt, which is then not shown.
    const uint64_t entered = LineEditor::Instance().LinesEntered();
    bool queued = false;
    {
      std::lock_guard lock(mutex_);
      signalled_ = false;
      queued = !queue_.empty();
    }
    if (!queued) {
      Output::Instance().PrintPrompt("\n", "> ", entered);
      std::unique_lock lock(mutex_);
      // A line queued after the check above comes with a wake-up that sets
      // the flag, so none is lost.
      wakeUp_.wait(lock, [this] { return signalled_; });
    }
    while (current_.empty() && PopFront()) {
    }
  }
  if (!current_.empty()) ExpandScriptInCurrent();
  std::string line = std::move(current_);
  current_.clear();
  return line;
}

std::string ConsoleInput::ReadAnswer(const std::string& question) {
  awaitingAnswer_ = true;
  Output& out = Output::Instance();
  out.PrintPrompt("", question);
  QueuedLine answer;
  bool answered = false;
  {
    std::unique_lock lock(mutex_);
    auto firstAnswer = [this] {
      return std::find_if(queue_.begin(), queue_.end(), [](const QueuedLine& line) { return !line.queued; });
    };
    const bool consoleRead = consoleThread_.joinable();
    wakeUp_.wait(lock, [&] { return firstAnswer() != queue_.end() || !reading_ || !consoleRead; });
    auto found = firstAnswer();
    if (found != queue_.end()) {
      answer = std::move(*found);
      queue_.erase(found);
      answered = true;
    }
  }
  awaitingAnswer_ = false;
  // The answer is logged, and echoed as a command line would be; at least
  // the question's line is ended.
  if (!answered) {
    out.PrintPrompt("\n", "");
  } else if (answer.typed) {
    out.PrintLog(answer.text);
  } else if (Settings::Instance().EchoCommands) {
    out.Print("%s\n", answer.text.c_str());
  } else {
    out.PrintLog(answer.text);
    out.PrintConsole("\n");
  }
  return answer.text;
}

// A script whose first line names another script runs that one in its
// place. Every line knows the scripts it runs in, so a script is never run
// inside itself and nesting stops at kMaxScriptNesting scripts, at whatever
// line it happens.
void ConsoleInput::ExpandScriptInCurrent() {
  if (!scriptExpander_) return;
  while (!current_.empty()) {
    std::vector<std::string> lines;
    std::string file;
    if (!scriptExpander_(current_, lines, file)) return;
    current_.clear();
    if (!MayRunScript(file)) return;
    auto script =
        std::make_shared<const RunningScript>(RunningScript{file, currentOrigin_.script, currentOrigin_.line});
    {
      std::lock_guard lock(mutex_);
      std::vector<QueuedLine> entries;
      entries.reserve(lines.size());
      for (size_t i = 0; i < lines.size(); ++i)
        entries.push_back({lines[i], false, false, {script, static_cast<int>(i) + 1}});
      queue_.insert(queue_.begin(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    }
    while (current_.empty() && PopFront()) {
    }
  }
}

bool ConsoleInput::MayRunScript(const std::string& file) const {
  const RunningScript* running = currentOrigin_.script.get();
  if (running == nullptr) return true;
  int depth = 0;
  for (const RunningScript* script = running; script; script = script->caller.get()) {
    if (script->file == file) {
      Output::Instance().Print("Line %d of %s runs %s, which is running already: line skipped.\n", currentOrigin_.line,
                               running->file.c_str(), file.c_str());
      return false;
    }
    ++depth;
  }
  if (depth >= kMaxScriptNesting) {
    Output::Instance().Print("Line %d of %s runs %s, more than %d scripts deep: line skipped.\n", currentOrigin_.line,
                             running->file.c_str(), file.c_str(), kMaxScriptNesting);
    return false;
  }
  return true;
}

void ConsoleInput::SetAliasExpander(AliasExpander expander) { aliasExpander_ = std::move(expander); }

void ConsoleInput::SetScriptExpander(ScriptExpander expander) { scriptExpander_ = std::move(expander); }

}  // namespace console
