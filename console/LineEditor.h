#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ConsoleWriter.h"

namespace console {

// Line editing and history at a terminal, through GNU readline's callback
// interface: the console thread feeds it keys as they arrive, and output
// from any thread is printed above the line being typed, which is then
// drawn again as it was.
//
// The prompt of the line being typed is the program's prompt ("> " while
// the program waits for a command) after the last unfinished line of its
// output (such as a question "Name: "), so typing continues it on screen
// just as without the editor.
class LineEditor : public platform::ConsoleWriter {
 public:
  // Called with each line the operator enters; nullptr-free, without the line break.
  using LineHandler = std::function<void(const std::string& line)>;
  using NameLister = std::function<std::vector<std::string>()>;

  static LineEditor& Instance();

  // Takes over the terminal; history is read from and kept in `historyFile`.
  void Start(const std::string& historyFile, LineHandler onLine, std::function<void()> onEnd);
  // Gives the terminal back as it was.
  void Stop();
  bool Active() const;

  // Feeds the editor the keys that are waiting (console thread only).
  void ReadKeys();
  // Prints program output above the line being typed.
  void WriteAbove(const std::string& text, std::FILE* stream) override;
  // Prints `text` above the line being typed, whose prompt becomes `prompt`
  // until a line is entered. With `entered`, the count of LinesEntered the
  // caller saw before it found nothing to do: a line entered since then
  // already answers the prompt, which is therefore not shown, `text`
  // neither (it would stay on screen while that line runs, with the line's
  // output after it).
  void ShowPrompt(const std::string& text, const std::string& prompt,
                  std::optional<uint64_t> entered = std::nullopt) override;
  // How many lines have been entered so far.
  uint64_t LinesEntered() const;

  // Where Tab finds the names of the settings (set at start-up).
  void SetSettingNames(NameLister lister) { settingNames_ = std::move(lister); }

  static constexpr int kHistoryLines = 1000;
  // The history (and its file) keeps the newest lines within this many bytes;
  // a longer line than kHistoryLineBytes (a paste gone wrong) is not kept.
  static constexpr size_t kHistoryBytes = 128 * 1024;
  static constexpr size_t kHistoryLineBytes = 4096;

 private:
  LineEditor() = default;
  static void HandleLine(char* line);
  static char** Complete(const char* text, int start, int end);
  static char* NextMatch(const char* text, int state);
  void Remember(const std::string& line);
  void SaveHistory() const;
  void Print(const std::string& text, std::FILE* stream);

  mutable std::mutex mutex_;
  bool active_ = false;
  std::string prompt_;   // the program's prompt
  std::string partial_;  // the unfinished last line of output
  uint64_t linesEntered_ = 0;
  std::string historyFile_;
  LineHandler onLine_;
  std::function<void()> onEnd_;
  NameLister settingNames_;
  std::vector<std::string> matches_;  // of the completion under way
};

}  // namespace console
