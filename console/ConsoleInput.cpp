#include "console/ConsoleInput.h"

#include <cstdio>

#include "console/Output.h"

namespace {
ConsoleInput* installedInput = nullptr;
}

ConsoleInput::ConsoleInput() = default;

ConsoleInput::~ConsoleInput() {
  // The console thread may sit in a blocking read of standard input; the end
  // of the process ends it.
  if (consoleThread_.joinable()) consoleThread_.detach();
  if (installedInput == this) installedInput = nullptr;
}

ConsoleInput& ConsoleInput::Instance() {
  if (installedInput) return *installedInput;
  static ConsoleInput standalone;
  return standalone;
}

void ConsoleInput::Install(ConsoleInput* input) { installedInput = input; }

void ConsoleInput::StartConsoleThread() {
  if (!consoleThread_.joinable()) consoleThread_ = std::thread([this] { ReadConsole(); });
}

void ConsoleInput::ReadConsole() {
  std::string line;
  while (reading_) {
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
      if (line.size() < kMaxTypedLine) line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (c == EOF && line.empty()) return;  // end of input: stop reading, do not spin
    if (!line.empty() && line[0] == 'q') reading_ = false;
    Enqueue(line);
    Wake();
    if (c == EOF) return;
  }
}

void ConsoleInput::Enqueue(const std::string& line) {
  if (line.empty()) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(line);
  if (current_.empty()) PopFrontLocked();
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
  queue_.insert(queue_.begin(), lines.begin(), lines.end());
}

bool ConsoleInput::PopFront() {
  std::lock_guard lock(mutex_);
  return PopFrontLocked();
}

bool ConsoleInput::PopFrontLocked() {
  if (queue_.empty()) return false;
  std::string line = std::move(queue_.front());
  queue_.pop_front();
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

// Runs with the lock held.
void ConsoleInput::PrepareCurrent(std::string line) {
  auto splitToQueue = [this](std::string& text) {
    std::string rest;
    if (text.empty() || text[0] == '!') return;
    if (SplitAtLineBreak(text, rest) && !rest.empty()) queue_.push_front(rest);
  };
  splitToQueue(line);
  if (aliasExpander_ && !line.empty() && line[0] != '!') {
    // Bounded by the expander itself, which stops alias cycles.
    while (aliasExpander_(line) && !(line.empty() || line[0] == '!')) {
    }
  }
  splitToQueue(line);
  current_ = std::move(line);
}

std::string ConsoleInput::GetLine() {
  std::unique_lock lock(mutex_);
  while (current_.empty() && PopFrontLocked()) {
  }
  if (current_.empty()) {
    signalled_ = false;
    lock.unlock();
    Output::Instance().Print("\n> ");
    lock.lock();
    // A line queued after the check above has set the flag: no wake-up is lost.
    wakeUp_.wait(lock, [this] { return signalled_; });
  }
  if (!current_.empty()) ExpandScriptInCurrent();
  std::string line = std::move(current_);
  current_.clear();
  return line;
}

// Runs with the lock held; the expander only reads files. A script whose
// first line names another script runs that one in its place; a chain of
// first lines that never ends stops after kMaxScriptNesting files.
void ConsoleInput::ExpandScriptInCurrent() {
  if (!scriptExpander_) return;
  for (int depth = 0; depth < kMaxScriptNesting && !current_.empty(); ++depth) {
    std::vector<std::string> lines;
    if (!scriptExpander_(current_, lines)) return;
    queue_.insert(queue_.begin(), lines.begin(), lines.end());
    current_.clear();
    while (current_.empty() && PopFrontLocked()) {
    }
  }
}

void ConsoleInput::SetAliasExpander(AliasExpander expander) {
  std::lock_guard lock(mutex_);
  aliasExpander_ = std::move(expander);
}

void ConsoleInput::SetScriptExpander(ScriptExpander expander) {
  std::lock_guard lock(mutex_);
  scriptExpander_ = std::move(expander);
}
