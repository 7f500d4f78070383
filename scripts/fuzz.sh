#!/usr/bin/env bash
# Fuzzes the parsers that take outside input for a chosen time. Builds the
# fuzz targets (tests/fuzz/) with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz, then runs each chosen target
# for SECONDS (default 60) from its saved corpus (tests/fuzz/corpus/NAME/).
# An input that crashes or hangs a target is saved into that corpus as
# crash-... (or timeout-...), so CI replays it from then on; with --keep the
# new inputs that reach new code are merged into the corpus as well.
# Usage: scripts/fuzz.sh [--keep] [SECONDS] [NAME...]   e.g. scripts/fuzz.sh 30 BoardFen
set -euo pipefail
cd "$(dirname "$0")/.."
keep=0
if [ "${1:-}" = --keep ]; then keep=1; shift; fi
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in tests/fuzz/*Fuzz.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name%Fuzz}")
  done
fi

scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIX_FUZZ=ON \
  -DQUORVIX_SANITIZE=address >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

failed=()
for name in "${names[@]}"; do
  saved=tests/fuzz/corpus/$name
  work=build-fuzz/corpus/$name
  artifacts=build-fuzz/artifacts/$name
  rm -rf "$artifacts"
  mkdir -p "$saved" "$work" "$artifacts"
  echo "== $name: ${seconds}s"
  if ! "build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -close_fd_mask=1 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "$saved"; then
    failed+=("$name")
  fi
  for artifact in "$artifacts"/*; do
    [ -e "$artifact" ] || continue
    cp "$artifact" "$saved/"
    echo "saved $saved/$(basename "$artifact")"
  done
  if [ "$keep" = 1 ]; then
    "build-fuzz/tests/fuzz/fuzz_$name" -merge=1 -close_fd_mask=1 "$saved" "$work" 2>/dev/null
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Faults found in: ${failed[*]} (the inputs are saved in their corpora)" >&2
  exit 1
fi
echo "No fault found."
