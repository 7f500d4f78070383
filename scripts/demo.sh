#!/usr/bin/env bash
# Builds Quorvix, installs the engines it needs and plays a short demo
# tourney of real engines; the standings end up on the console and in
# demo-run/table.htm.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only the two programs the demo runs; scripts/test.sh builds the tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target quorvix quorvix-board
rm -rf demo-run && mkdir -p demo-run
cp build/quorvix build/quorvix-board build/*.gif demo-run/
cp demo/*.tcf demo/*.plr demo-run/ 2>/dev/null || true
cd demo-run
# The program always ends with status 1; that is no failure of the demo.
./quorvix demo.tcf || [ $? -eq 1 ]
