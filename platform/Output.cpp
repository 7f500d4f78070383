/*
 * Sends text to the log files and the console, holding one recursive mutex so that messages from
 * several threads keep the same order in both. The print methods format first, then lock, then go
 * through WriteToChannels and WriteToConsole; errors go to stderr and skip the logs. Output of
 * other programs takes a detour: RunCaptured collects it in a temporary file and replays that to
 * each log and then the console. The first channel is the main log, whose size is checked after
 * writing and which is cut to its later half when it gets too long.
 */
#include "platform/Output.h"

#include <atomic>
#include <cstdio>
#include <fstream>

#include "platform/Files.h"
#include "platform/LineReader.h"
#include "platform/Process.h"
#include "platform/StdoutCapture.h"

namespace platform {

namespace {

Output* installedOutput = nullptr;
std::atomic<ConsoleWriter*> installedConsoleWriter{nullptr};

void WriteStraight(const std::string& text, std::FILE* stream) {
  std::fwrite(text.data(), 1, text.size(), stream);
  // Flushed at once, so the text shows even when the stream is buffered and no line break follows.
  std::fflush(stream);
}

void WriteAbove(const std::string& text, std::FILE* stream) {
  // Loaded once, so the test and the call see the same writer even if another is installed in
  // between.
  if (ConsoleWriter* writer = installedConsoleWriter.load())
    writer->WriteAbove(text, stream);
  else
    WriteStraight(text, stream);
}

// A relative name: the file is created in the current directory.
constexpr const char* kTempFile = "tmpfile.$$$";
constexpr size_t kRunCommandPiece = 510;
constexpr size_t kHalvingPiece = 1023;

// Reads a file in pieces of at most `piece` characters: a longer line comes
// as several pieces. A piece is passed on up to a NUL in it, as the console
// and the log have always taken it.
template <typename Fn>
void ForEachPiece(LineReader& reader, Fn&& fn) {
  LineReader::Part part;
  while (reader.Next(part)) fn(std::string(part.text.c_str()));
}

template <typename Fn>
void ForEachPiece(std::FILE* file, size_t piece, Fn&& fn) {
  LineReader reader(file, true, piece);
  ForEachPiece(reader, fn);
}

}  // namespace

// Formats in two passes, the first only to measure. For "%d" with 42 the first pass returns 2, and
// the second writes two digits and a NUL.
std::string FormatText(const char* format, va_list args) {
  va_list copy;
  // The measuring pass uses up the list it is given, so it gets a copy and args stays fresh for
  // the second pass.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A formatting error (negative) and an empty result (zero) both give an empty string.
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  // The extra byte is the string's own terminator, which vsnprintf overwrites with the same NUL.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatText(format, args);
  va_end(args);
  return text;
}

Output& Output::Instance() {
  // The pointer is not owned: whoever installs an Output must keep it alive until another, or
  // nullptr, is installed.
  if (installedOutput) return *installedOutput;
  static Output consoleOnly;
  return consoleOnly;
}

void Output::Install(Output* output) { installedOutput = output; }

void Output::InstallConsoleWriter(ConsoleWriter* writer) { installedConsoleWriter.store(writer); }

void Output::Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatText(format, args);
  va_end(args);
  PrintText(text);
}

void Output::PrintText(const std::string& text) {
  // Held over both writes, so no other message can come between the log copy and the console copy.
  std::lock_guard lock(mutex_);
  WriteToChannels(text);
  WriteToConsole(text);
}

void Output::PrintLog(const std::string& line) {
  std::lock_guard lock(mutex_);
  WriteToChannels(line + "\n");
}

void Output::PrintConsole(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatText(format, args);
  va_end(args);
  PrintConsoleText(text);
}

void Output::PrintConsoleText(const std::string& text) {
  std::lock_guard lock(mutex_);
  WriteToConsole(text);
}

void Output::PrintError(const std::string& text) {
  std::lock_guard lock(mutex_);
  WriteAbove(text, stderr);
}

void Output::PrintPrompt(const std::string& text, const std::string& prompt, std::optional<uint64_t> entered) {
  std::lock_guard lock(mutex_);
  // The logs get text and prompt as one piece; only a console writer needs them apart, to keep the
  // prompt below later output.
  WriteToChannels(text + prompt);
  if (ConsoleWriter* writer = installedConsoleWriter.load())
    writer->ShowPrompt(text, prompt, entered);
  else
    WriteStraight(text + prompt, stdout);
}

void Output::WriteToChannels(const std::string& text) {
  for (auto& channel : channels_) {
    channel->Write(text);
    channel->Flush();
  }
  KeepMainLogInBounds();
}

// Housekeeping halves the main log after games; a program that prints much
// without playing (a long script, a loop) must not grow it without end either.
void Output::KeepMainLogInBounds() {
  // Uses the channel's own count, so the file need not be asked on each message. CheckLogSize
  // locks the mutex the caller already holds, which works only because it is recursive.
  if (!channels_.empty() && channels_.front()->Size() >= kHousekeepingSizeLimit) CheckLogSize(kHousekeepingSizeLimit);
}

// At a terminal the line editor keeps the line being typed below the output.
void Output::WriteToConsole(const std::string& text) { WriteAbove(text, stdout); }

bool Output::AddLog(const std::string& name) {
  std::string absolute = Files::AbsolutePath(name);
  if (absolute.size() > 255) absolute = name;
  std::lock_guard lock(mutex_);
  // Adding the same file twice succeeds without a second channel; otherwise each message would be
  // written to it twice.
  for (auto& channel : channels_)
    if (channel->Name() == absolute) return true;
  auto channel = std::make_unique<LogChannel>(absolute);
  if (!channel->IsOpen()) return false;
  channels_.push_back(std::move(channel));
  return true;
}

bool Output::RemoveLog(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (name.empty()) {
    // An empty name takes off the log added last, but not the only one left, so the main log
    // stays. Removing by name has no such limit; the next log then becomes the main one.
    if (channels_.size() < 2) return false;
    channels_.pop_back();
    return true;
  }
  std::string absolute = Files::AbsolutePath(name);
  for (auto it = channels_.begin(); it != channels_.end(); ++it) {
    if ((*it)->Name() == absolute) {
      channels_.erase(it);
      return true;
    }
  }
  return false;
}

bool Output::RunCommand(const std::string& commandLine) {
  return RunCaptured([&] { Process::RunShell(commandLine); });
}

bool Output::RunProgram(const std::vector<std::string>& arguments) {
  return RunCaptured([&] { Process::RunProgram(arguments); });
}

bool Output::RunCaptured(const std::function<void()>& run) {
  {
    // The block ends the capture before the file is read and before anything is written to the
    // console, which would otherwise land in the file again.
    StdoutCapture capture;
    if (!capture.Begin(kTempFile)) {
      // Begin saves standard output before it opens the file, so End is needed here too. The
      // command still runs, uncaptured, and false tells the caller that the logs have no copy.
      capture.End();
      run();
      PrintError(
          "\n**********************************************\nError creating temporary file!\n"
          "**********************************************\n");
      return false;
    }
    run();
    capture.End();
  }
  std::FILE* captured = std::fopen(kTempFile, "r");
  if (!captured) {
    PrintError(
        "\n**********************************************\nError reopening temporary file!\n"
        "**********************************************\n");
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    for (auto& channel : channels_) {
      // Each pass reads to the end of the file, so the next one has to start over.
      std::rewind(captured);
      ForEachPiece(captured, kRunCommandPiece, [&](const std::string& piece) { channel->Write(piece); });
      channel->Flush();
    }
    // Checked once after all pieces are written, not for each piece.
    KeepMainLogInBounds();
    std::rewind(captured);
    ForEachPiece(captured, kRunCommandPiece, [&](const std::string& piece) { WriteToConsole(piece); });
  }
  std::fclose(captured);
  Files::Remove(kTempFile);
  return true;
}

void Output::CheckLogSize(int32_t limit) {
  std::lock_guard lock(mutex_);
  if (channels_.empty()) return;
  // A limit below 1 means the default and small ones are raised: 0 gives 1048578, 100 gives 2048.
  int64_t effective = limit < 1 ? kDefaultSizeLimit : limit;
  if (effective < kMinimumSizeLimit) effective = kMinimumSizeLimit;
  LogChannel& log = *channels_.front();
  // Text still buffered would be missing from the length read from the file.
  log.Flush();
  int64_t length = Files::Size(log.Name());
  if (length < effective) return;
  HalveMainLog(log, length);
}

void Output::HalveMainLog(LogChannel& log, int64_t length) {
  const std::string& name = log.Name();
  std::string tempName = name;
  size_t slash = tempName.find_last_of('/');
  size_t dot = tempName.find_last_of('.');
  // Only a dot after the last slash starts an extension: "/a.b/game.log" becomes "/a.b/game.$$$",
  // while "/a.b/log" becomes "/a.b/log.$$$".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) tempName.erase(dot);
  tempName += ".$$$";

  log.Close();
  std::FILE* in = std::fopen(name.c_str(), "r");
  std::FILE* out = in ? std::fopen(tempName.c_str(), "w") : nullptr;
  if (!in || !out) {
    // Halving is skipped; the log goes on as it is.
    if (in) std::fclose(in);
    log.ReopenForAppend();
    return;
  }
  // Of 2097152 bytes, reading starts at byte 1048576, most likely inside a line, so what is read
  // first is thrown away.
  std::fseek(in, static_cast<long>(length / 2), SEEK_SET);
  LineReader reader(in, false, kHalvingPiece);
  LineReader::Part rest;
  reader.Next(rest);  // the line the middle falls into
  ForEachPiece(reader, [&](const std::string& piece) { std::fputs(piece.c_str(), out); });
  std::fclose(in);
  std::fclose(out);
  Files::Remove(name);
  Files::Rename(tempName, name);
  // Reopened only after the rename, so that the channel appends to the shortened file and not to
  // the one just removed.
  log.ReopenForAppend();
}

size_t Output::ChannelCount() const {
  std::lock_guard lock(mutex_);
  return channels_.size();
}

std::vector<std::string> Output::ChannelNames() const {
  std::lock_guard lock(mutex_);
  // Copies, so the caller can use the names after the lock is released.
  std::vector<std::string> names;
  for (auto& channel : channels_) names.push_back(channel->Name());
  return names;
}

}  // namespace platform
