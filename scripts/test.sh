#!/usr/bin/env bash
# Builds and runs every test: the normal build, then once more with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Runner's tests
# with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

scripts/build.sh build
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600)

if [ "${QUORVIX_SKIP_SANITIZERS:-0}" != 1 ]; then
  scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_SANITIZE=address
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs" --timeout 900)

  # The Runner's tests (its threads against the interpreter's) and the
  # sessions of the whole program under the thread checker.
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUORVIX_SANITIZE=thread >/dev/null
  cmake --build build-tsan -j"$jobs" --target quorvix quorvix-board quorvix_running_tests quorvix_console_tests quorvix_session_tests
  (cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
     ctest --output-on-failure -j"$jobs" --timeout 900 \
       -R '^(RunnerTest|ScheduleTest|ScheduleTimeTest|SpoolerTest|CollectTest|ConsoleInputTest)|Session' -E 'EndToEnd')
fi
echo "All tests passed."
