#include "console/LineEditor.h"

// readline.h needs stdio.h first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <readline/history.h>
#include <readline/readline.h>

#include "console/CommandTable.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "platform/Terminal.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;

namespace console {

namespace {

std::vector<std::string> CommandNames() {
  std::vector<std::string> names{"help"};
  for (const CommandRow& row : CommandTable::Instance().Rows())
    if (row.handler) names.push_back(row.name);
  return names;
}

std::vector<std::string> WordsBefore(int start) {
  std::vector<std::string> words;
  std::string word;
  for (int i = 0; i < start && rl_line_buffer[i]; ++i) {
    char c = rl_line_buffer[i];
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The newest lines of the history file that fit the byte budget; a file
// grown large by an older version is read from its end only. Only a regular
// file is read: a FIFO of that name would hold the start forever.
std::vector<std::string> ReadHistoryFile(const std::string& path, size_t budget) {
  std::vector<std::string> lines;
  std::string text;
  if (!Files::ReadRegularFileEnd(path, budget, text)) return lines;
  std::istringstream file(text);
  std::string line;
  if (Files::Size(path) > static_cast<int64_t>(budget)) std::getline(file, line);  // the rest of a line cut
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

size_t HistoryBytes() {
  size_t bytes = 0;
  for (int i = 0; i < history_length; ++i)
    if (HIST_ENTRY* entry = history_get(history_base + i)) bytes += std::strlen(entry->line) + 1;
  return bytes;
}

// Oldest lines go until the history fits the byte budget.
void TrimHistory(size_t budget) {
  size_t bytes = HistoryBytes();
  while (bytes > budget && history_length > 0) {
    HIST_ENTRY* oldest = remove_history(0);
    if (oldest == nullptr) break;
    bytes -= std::strlen(oldest->line) + 1;
    histdata_t data = free_history_entry(oldest);
    std::free(data);
  }
}

}  // namespace

LineEditor& LineEditor::Instance() {
  static LineEditor editor;
  return editor;
}

void LineEditor::Start(const std::string& historyFile, LineHandler onLine, std::function<void()> onEnd) {
  std::lock_guard lock(mutex_);
  if (active_) return;
  historyFile_ = historyFile;
  onLine_ = std::move(onLine);
  onEnd_ = std::move(onEnd);
  prompt_.clear();
  partial_.clear();

  rl_readline_name = "Quorvix";
  rl_instream = stdin;
  rl_outstream = stdout;
  // The program keeps its own signal handling; the terminal's modes are put
  // back by Terminal when a signal ends it.
  rl_catch_signals = 0;
  rl_catch_sigwinch = 0;
  rl_initialize();
  // Pasted script lines must arrive as separate lines.
  rl_variable_bind("enable-bracketed-paste", "off");
  rl_variable_bind("completion-ignore-case", "on");
  rl_attempted_completion_function = Complete;
  rl_completer_quote_characters = "\"'";

  using_history();
  stifle_history(kHistoryLines);
  for (const std::string& line : ReadHistoryFile(historyFile_, kHistoryBytes)) add_history(line.c_str());
  TrimHistory(kHistoryBytes);

  Terminal::RestoreModesOnSignals();
  rl_callback_handler_install("", HandleLine);
  active_ = true;
  Output::InstallConsoleWriter(this);
}

void LineEditor::Stop() {
  std::lock_guard lock(mutex_);
  if (!active_) return;
  const bool lineShown = !prompt_.empty() || !partial_.empty() || rl_end > 0;
  rl_callback_handler_remove();
  active_ = false;
  Output::InstallConsoleWriter(nullptr);
  if (lineShown) std::fputs("\n", rl_outstream);
  std::fflush(rl_outstream);
  prompt_.clear();
  partial_.clear();
  SaveHistory();
}

bool LineEditor::Active() const {
  std::lock_guard lock(mutex_);
  return active_;
}

void LineEditor::ReadKeys() {
  std::lock_guard lock(mutex_);
  if (active_) rl_callback_read_char();
}

// Called by readline from within ReadKeys, so the lock is held.
void LineEditor::HandleLine(char* line) {
  LineEditor& editor = Instance();
  editor.prompt_.clear();
  editor.partial_.clear();
  rl_set_prompt("");
  if (!line) {  // the end of input (Ctrl-D on an empty line)
    rl_callback_handler_remove();
    editor.active_ = false;
    std::fputs("\n", rl_outstream);
    std::fflush(rl_outstream);
    if (editor.onEnd_) editor.onEnd_();
    return;
  }
  std::string text(line);
  std::free(line);
  ++editor.linesEntered_;  // before the line is queued: see ShowPrompt
  editor.Remember(text);
  if (editor.onLine_) editor.onLine_(text);
}

void LineEditor::Remember(const std::string& line) {
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  HIST_ENTRY* last = history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
  if (last && line == last->line) return;
  if (line.size() > kHistoryLineBytes) return;
  add_history(line.c_str());
  TrimHistory(kHistoryBytes);
  SaveHistory();
}

// The file is replaced whole by a new one, so a link of that name is
// replaced too, never written through, and the file never grows past the
// budget.
void LineEditor::SaveHistory() const {
  std::string text;
  for (int i = 0; i < history_length; ++i)
    if (HIST_ENTRY* entry = history_get(history_base + i)) text += std::string(entry->line) + "\n";
  std::string reason;
  Files::ReplaceWhole(historyFile_, text, false, reason);
}

void LineEditor::WriteAbove(const std::string& text, std::FILE* stream) {
  std::lock_guard lock(mutex_);
  Print(text, stream);
}

void LineEditor::ShowPrompt(const std::string& text, const std::string& prompt, std::optional<uint64_t> entered) {
  std::lock_guard lock(mutex_);
  if (!active_) {
    Print(text + prompt, stdout);
    return;
  }
  // The line entered meanwhile runs next, as a line found queued would, with
  // no prompt before it.
  if (entered && *entered != linesEntered_) return;
  prompt_ = prompt;
  Print(text, stdout);
}

uint64_t LineEditor::LinesEntered() const {
  std::lock_guard lock(mutex_);
  return linesEntered_;
}

// The line being typed is taken off the screen, the text printed (after the
// unfinished line it completes) and the line drawn again below it.
void LineEditor::Print(const std::string& text, std::FILE* stream) {
  if (!active_) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
    return;
  }
  const size_t lastBreak = text.rfind('\n');
  rl_clear_visible_line();
  if (lastBreak != std::string::npos) {
    const std::string lines = partial_ + text.substr(0, lastBreak + 1);
    std::fflush(rl_outstream);
    std::fwrite(lines.data(), 1, lines.size(), stream);
    std::fflush(stream);
    partial_ = text.substr(lastBreak + 1);
  } else {
    partial_ += text;
  }
  rl_set_prompt((partial_ + prompt_).c_str());
  rl_on_new_line();
  rl_redisplay();
  std::fflush(rl_outstream);
}

// Tab: command names for the first word (and after help), setting names
// after Set, file names everywhere else.
char** LineEditor::Complete(const char* text, int start, int) {
  LineEditor& editor = Instance();
  const std::vector<std::string> before = WordsBefore(start);
  std::vector<std::string> candidates;
  if (before.empty() || (before.size() == 1 && CommandTable::KeyMatches({"h", 1}, before[0])))
    candidates = CommandNames();
  else if (before.size() == 1 && EqualNoCase(before[0], "set") && editor.settingNames_)
    candidates = editor.settingNames_();
  editor.matches_.clear();
  for (const auto& name : candidates)
    if (StartsWithNoCase(name, text)) editor.matches_.push_back(name);
  if (editor.matches_.empty()) return nullptr;  // readline goes on with file names
  return rl_completion_matches(text, NextMatch);
}

char* LineEditor::NextMatch(const char*, int state) {
  static size_t next = 0;
  if (state == 0) next = 0;
  const auto& matches = Instance().matches_;
  return next < matches.size() ? strdup(matches[next++].c_str()) : nullptr;
}

}  // namespace console
