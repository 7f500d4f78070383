#!/usr/bin/env bash
# Stockfish against itself, GAMES games (default 40) at 1 s + 0.01 s a move,
# Concurrency 2, zero waits: once with a fresh board and fresh engines for
# every game, once with the players' engines kept between games
# (KeepEngine on). For each it prints the wall time, the CPU time of the
# whole run (the program, its boards and the engines), how many engines were
# started, and the games lost on time. With LOAD=N, N busy loops run beside
# it. With KEEP_DIR set, every game's debug file (the engines' traffic), the
# tourney's PGN file and the engines' start times are kept there.
#
# Usage: bench/engine-reuse.sh [GAMES] [BUILD_DIR] [MODES]
#        (default: 40 build "fresh kept")
set -euo pipefail
cd "$(dirname "$0")/.."
build=${2:-build}
games=${1:-40}
modes=${3:-fresh kept}
load=${LOAD:-0}
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || { echo "missing $stockfish (scripts/setup.sh installs it)" >&2; exit 1; }
for program in "$build/quorvix" "$build/quorvix-board"; do
  [ -x "$program" ] || { echo "missing $program (build quorvix and quorvix-board)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorvix-reuse-XXXXXX)
loaders=()
cleanup() {
  for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
for ((i = 0; i < load; i++)); do
  (while :; do :; done) &
  loaders+=($!)
done

# Counts the engines started, and notes when: every start goes through
# this wrapper.
cat > "$work/stockfish" <<EOF
#!/bin/bash
echo "\$EPOCHREALTIME" >> "$work/starts"
exec $stockfish "\$@"
EOF
chmod +x "$work/stockfish"

player() {  # name keep
  printf 'PLAYER\nName:\n%s\nWhiteOptions:\n/fUCI\nBlackOptions:\n/sUCI\nProgramExe:\n%s\nInitString:\n\nDir:\n\n' \
    "$1" "$work/stockfish"
  printf 'EngineOptions:\nHash=16,Threads=1\n'
  [ "$2" = kept ] && printf 'KeepEngine:\non\n'
  printf 'END_PLAYER\n\n'
}

run_case() {  # mode
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$build/quorvix" "$build/quorvix-board" "$dir/"
  : > "$work/starts"
  { echo PLAYER_FILE; player "Stockfish A" "$1"; player "Stockfish B" "$1"; } > "$dir/engines.plr"
  cat > "$dir/bench.tcf" <<EOF
set EchoCommands off
set WinboardPath "$dir/quorvix-board"
set Concurrency 2
set GameStartWait 0
set GameEndWait 0
set SaveDebugFiles always
readplayers engines.plr
set Type r
set SubRounds $games
set time 1
set inc 0.01
set mps 0
set Ponder off
addallplayers
createrrgames
spool -a
run
\$next = NextGame('-sta', 'spo') ;
while \$next > 0
sleep 100
\$next = NextGame('-sta', 'spo') ;
endwhile
quit
EOF
  local start end
  start=$EPOCHREALTIME
  local cpu
  cpu=$( { TIMEFORMAT='%U %S'; time (cd "$dir" && ./quorvix bench.tcf > output.txt 2>&1 || true); } 2>&1 )
  end=$EPOCHREALTIME
  local played forfeits starts plies
  played=$(grep -c '^\[Result ' "$dir/default.pgn" || true)
  forfeits=$(grep -c '^\[Termination "time forfeit"\]' "$dir/default.pgn" || true)
  starts=$(wc -l < "$work/starts")
  # Every move an engine chose carries a comment.
  plies=$(grep -o '{[-+0-9M.]*/[0-9]* [0-9.]*s}' "$dir/default.pgn" | wc -l)
  awk -v mode="$1" -v played="$played" -v wall="$(echo "$end - $start" | bc)" -v cpu="$cpu" \
      -v starts="$starts" -v forfeits="$forfeits" -v plies="$plies" 'BEGIN {
    split(cpu, c, " ")
    printf "  %-6s %3d games %5d plies  wall %6.1f s  CPU %6.1f s (%4.1f ms a ply)  engine starts %3d  lost on time %d\n",
           mode, played, plies, wall, c[1] + c[2], (c[1] + c[2]) * 1000 / plies, starts, forfeits
  }'
  if [ -n "${KEEP_DIR:-}" ]; then
    # Each game's debug file (its last write is the game's end) and when
    # each engine started, to see what ran beside a game lost on time.
    mkdir -p "$KEEP_DIR/$1"
    cp -p "$dir"/g*.debug "$dir/default.pgn" "$work/starts" "$KEEP_DIR/$1/" 2>/dev/null || true
  fi
}

echo "Engine reuse: $games games of Stockfish at 1+0.01, Concurrency 2 ($(nproc) cores, $load busy loops;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg))"
for mode in $modes; do run_case "$mode"; done
