#pragma once
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ConsoleWriter.h"
#include "platform/LogChannel.h"

namespace platform {

// The process-wide output fan-out: every message goes to each log file, in
// the order the logs were added, and then to the console.
class Output {
 public:
  static constexpr int32_t kDefaultSizeLimit = 1048578;
  static constexpr int32_t kMinimumSizeLimit = 2048;
  static constexpr int32_t kHousekeepingSizeLimit = 2097152;

  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // The installed instance; before one is installed, a console-only one.
  static Output& Instance();
  static void Install(Output* output);
  // The console's writer for every Output (nullptr: straight to the stream).
  static void InstallConsoleWriter(ConsoleWriter* writer);

  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PrintText(const std::string& text);
  // A line (a line break is added) for the log files only.
  void PrintLog(const std::string& line);
  void PrintConsole(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PrintConsoleText(const std::string& text);
  void PrintError(const std::string& text);
  // Prints `text` and then `prompt`, the prompt of the line to be typed next
  // (at a terminal it stays below output that comes in the meantime).
  // `entered` as for LineEditor::ShowPrompt.
  void PrintPrompt(const std::string& text, const std::string& prompt, std::optional<uint64_t> entered = std::nullopt);

  bool AddLog(const std::string& name);
  bool RemoveLog(const std::string& name);
  // Runs the command through the shell with its standard output captured in
  // "tmpfile.$$$" and copies what it wrote to every log and the console.
  bool RunCommand(const std::string& commandLine);
  // Runs the program with these arguments (the first names the program),
  // without a shell, captured the same way.
  bool RunProgram(const std::vector<std::string>& arguments);
  // Halves the main log when it has grown to the limit.
  void CheckLogSize(int32_t limit);

  size_t ChannelCount() const;
  std::vector<std::string> ChannelNames() const;

 private:
  bool RunCaptured(const std::function<void()>& run);
  void WriteToChannels(const std::string& text);
  void KeepMainLogInBounds();
  void WriteToConsole(const std::string& text);
  void HalveMainLog(LogChannel& log, int64_t length);

  mutable std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<LogChannel>> channels_;
};

std::string FormatText(const char* format, va_list args);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
