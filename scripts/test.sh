#!/usr/bin/env bash
# Builds and runs every test: the normal build, then once more with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Runner's tests and
# the program's sessions with ThreadSanitizer. Each build makes only what its
# tests need, and the time of every stage is printed.
#
# The sanitizer builds are unity builds (the sources of a target compiled a
# few at a time as one unit) without optimisation and with line tables only:
# about three times quicker to build, and still precise in their reports.
# A unity build puts helpers of different files into one unit, so two
# files of one target must not define the same name in an anonymous
# namespace (the session tests are exempt: tests/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
stage_names=()
stage_seconds=()

# stage NAME COMMAND...: runs the command and notes how long it took.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  local status=0
  "$@" || status=$?
  stage_names+=("$name$([ $status = 0 ] || echo ' (failed)')")
  stage_seconds+=($((SECONDS - start)))
  echo "=== $name: $((SECONDS - start)) s"
  [ $status = 0 ] || exit $status
}

summary() {
  echo "Stage times:"
  for i in "${!stage_names[@]}"; do
    printf '  %-22s %4d:%02d\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  done
  printf '  %-22s %4d:%02d\n' total $((SECONDS / 60)) $((SECONDS % 60))
}
trap summary EXIT

# The sanitizer builds: see above.
quick=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DCMAKE_UNITY_BUILD=ON
       -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)

build_normal() {
  # Line tables are all that the tests' reports need; full debug information
  # would take a quarter longer to build.
  scripts/build.sh build "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
}
test_normal() { (cd build && ctest --output-on-failure -j"$jobs" --timeout 600); }

build_asan() {
  cmake -S . -B build-asan "${quick[@]}" -DQUORVIX_SANITIZE=address >/dev/null
  cmake --build build-asan -j"$jobs"
}
test_asan() { (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs" --timeout 900); }

# The Runner's tests (its threads against the interpreter's) and the
# sessions of the whole program under the thread checker: only what they
# need is built.
build_tsan() {
  cmake -S . -B build-tsan "${quick[@]}" -DQUORVIX_SANITIZE=thread >/dev/null
  cmake --build build-tsan -j"$jobs" --target quorvix quorvix-board quorvix_running_tests quorvix_console_tests \
    quorvix_session_tests
}
test_tsan() {
  (cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
     ctest --output-on-failure -j"$jobs" --timeout 900 \
       -R '^(RunnerTest|ScheduleTest|ScheduleTimeTest|SpoolerTest|CollectTest|ConsoleInputTest)|Session' -E 'EndToEnd')
}

# The code keeps the one layout of .clang-format.
check_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

stage setup scripts/setup.sh
stage format check_format
stage build build_normal
stage test test_normal
if [ "${QUORVIX_SKIP_SANITIZERS:-0}" != 1 ]; then
  stage "build asan+ubsan" build_asan
  stage "test asan+ubsan" test_asan
  stage "build tsan" build_tsan
  stage "test tsan" test_tsan
fi
echo "All tests passed."
