#pragma once
#include <cstddef>

namespace platform {

// The console's standard input and output, read and watched with the OS
// calls themselves: no stdio lock is ever held while the program waits for
// a person to type.
namespace Terminal {

// Whether standard input and standard output are both a terminal.
bool IsInteractive();
// Waits up to `milliseconds` for standard input to have something to read.
bool WaitForInput(int milliseconds);
// Reads what standard input has (at most `size` bytes); 0 at its end, -1 on error.
long ReadInput(char* buffer, size_t size);
// Saves the terminal's modes and puts them back when the program is ended
// by a signal (the line editor changes them while it runs).
void RestoreModesOnSignals();
// Ctrl-C (SIGINT) asks the program to quit instead of ending it: the first
// one wakes WaitForInterrupt, the next one ends the program as before.
void CatchInterrupt();
// Waits for a Ctrl-C: true when one came, false once StopWaitingForInterrupt
// is called (or when CatchInterrupt was not).
bool WaitForInterrupt();
void StopWaitingForInterrupt();

}  // namespace Terminal

}  // namespace platform
