#!/usr/bin/env bash
# Plays the same three-engine double round robin (Fairymax, Phalanx,
# Stockfish; 6 games at 2 seconds a side) three times with the bundled board:
#   1. Concurrency 1 with the default waits (GameStartWait 10000, GameEndWait 5000)
#   2. Concurrency 1 with both waits at 0
#   3. Concurrency 2 with both waits at 0
# and prints for each the total wall time, the games per minute and the
# Runner's own time per game: the time each of its places spent without a
# board running, per game (the wall time minus the boards' own wall time).
# Goals: under 50 ms a game with zero waits, and Concurrency 2 at least 1.8
# times the games per minute of Concurrency 1 on two cores.
#
# Usage: bench/runner-throughput.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
scripts/setup.sh
if [ ! -x "$build/quorvix" ] || [ ! -x "$build/quorvix-board" ]; then
  scripts/build.sh "$build"
fi
engines=/usr/games
for engine in fairymax phalanx stockfish; do
  [ -x "$engines/$engine" ] || { echo "missing $engines/$engine" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorvix-throughput-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Stands between the Runner and the board and notes, without starting any
# other program, when each board started and ended and in which directory.
cat > "$work/timed-board" <<EOF
#!/bin/bash
start=\$EPOCHREALTIME
"$root/$build/quorvix-board" "\$@"
status=\$?
echo "\$PWD \$start \$EPOCHREALTIME" >> "$work/boards.log"
exit \$status
EOF
chmod +x "$work/timed-board"

player() {  # name program white-options black-options
  printf 'PLAYER\nName:\n%s\nWhiteOptions:\n%s\nBlackOptions:\n%s\nProgramExe:\n%s\nGroup:\nbench\nInitString:\n\nDir:\n\nEND_PLAYER\n\n' \
    "$1" "$3" "$4" "$2"
}

run_case() {  # label concurrency start-wait end-wait
  local dir="$work/$2-$3-$4"
  mkdir -p "$dir"
  cp "$build/quorvix" "$dir/"
  : > "$work/boards.log"
  { echo PLAYER_FILE
    player Fairymax "$engines/fairymax" "" ""
    player Phalanx "$engines/phalanx" "" ""
    player Stockfish "$engines/stockfish" /fUCI /sUCI
  } > "$dir/engines.plr"
  cat > "$dir/bench.tcf" <<EOF
set EchoCommands off
set WinboardPath "$work/timed-board"
set Concurrency $2
set GameStartWait $3
set GameEndWait $4
readplayers engines.plr
set Type r
set SubRounds 2
set time 2
set inc 0
set mps 0
set Ponder off
addallplayers
createrrgames
spool -a
sys touch run-started
run
\$next = NextGame('-sta', 'spo') ;
while \$next > 0
sleep 200
\$next = NextGame('-sta', 'spo') ;
endwhile
quit
EOF
  (cd "$dir" && ./quorvix bench.tcf > output.txt 2>&1 || true)
  local started
  started=$(stat -c %.9Y "$dir/run-started")
  local games
  games=$(grep -c 'Game [0-9]*: .* : ' "$dir/output.txt" || true)
  awk -v label="$1" -v started="$started" -v games="$games" -v places="$2" '
    { board[$1] += $3 - $2; if ($3 > last[$1]) last[$1] = $3; if ($3 > end) end = $3; n++ }
    END {
      wall = end - started
      own = 0
      for (p in board) own += (last[p] - started) - board[p]
      # A place that never ran a board was idle for the whole run.
      used = 0; for (p in board) used++
      own += (places - used) * wall
      printf "%-34s %2d games  wall %7.1f s  %5.1f games/min  Runner %7.1f ms/game\n",
             label, games, wall, games / wall * 60, own / games * 1000
    }' "$work/boards.log"
}

echo "Runner throughput ($(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg))"
run_case "Concurrency 1, default waits" 1 10000 5000
run_case "Concurrency 1, zero waits" 1 0 0
run_case "Concurrency 2, zero waits" 2 0 0
