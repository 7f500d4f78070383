#!/usr/bin/env bash
# Long matches: plays matches of many four-ply games between two instant test
# engines that keep their engines between games (the board and both engines
# are started once a place), with the SPRT on, and prints for each match
#   games per second and the program's CPU per game over its first and its
#   last 1000 games (the program's own threads: the Runner, the console, the
#   disk syncing; not the boards and engines),
#   the program's peak memory, and the sizes of the tourney file, its
#   journal, the tourney PGN file and the log when the match is over.
# Goal: the CPU per game of the last 1000 games of a 100,000-game match within
# 1.2 times that of its first 1000, peak memory below 64 MB.
#
# Usage: bench/long-match.sh [LENGTHS] [BUILD_DIR] [CASES]
#   LENGTHS  games per match, default "1000 10000 100000"
#   CASES    concurrency/AutoSave pairs, default "1/off 1/on 2/off 2/on"
# The wall time goes mostly to the games: a 100,000-game match takes some
# minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
lengths=${1:-"1000 10000 100000"}
build=${2:-build}
cases=${3:-"1/off 1/on 2/off 2/on"}
engine="$root/$build/tests/board/quorvix-test-engine"
for program in "$build/quorvix" "$build/quorvix-board" "$engine"; do
  [ -x "$program" ] || { echo "missing $program (build quorvix, quorvix-board, quorvix-test-engine)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/quorvix-long-match-XXXXXX)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

player() {  # name init-string
  printf 'PLAYER\nName:\n%s\nProgramExe:\n%s\nInitString:\n%s\nDir:\n\nKeepEngine:\non\nEND_PLAYER\n\n' \
    "$1" "$engine" "$2"
}

# One match; prints its row.
run_match() {  # games concurrency autosave
  local games=$1 concurrency=$2 autosave=$3
  local dir="$work/$games-$concurrency-$autosave"
  mkdir -p "$dir"
  cp "$build/quorvix" "$build/quorvix-board" "$dir/"
  { echo PLAYER_FILE; player Alpha "cecp 1"; player Beta "cecp 2"; } > "$dir/engines.plr"
  cat > "$dir/match.tcf" <<SCRIPT
set EchoCommands off
set Concurrency $concurrency
set GameStartWait 0
set GameEndWait 0
set AutoSave $autosave
set SprtTest on
set SprtElo0 "-5"
set SprtElo1 5
set SprtAlpha 0.0001
set SprtBeta 0.0001
readplayers engines.plr
set Type r
set SubRounds $games
set time 10
set inc 0
set mps 0
set wopt "/adjMaxMoves 2"
addallplayers
createrrgames
spool -a
save "match.ini"
run
\$next = NextGame('-sta', 'spo') ;
while \$next > 0
sleep 500
\$next = NextGame('-sta', 'spo') ;
endwhile
quit
SCRIPT
  (cd "$dir" && exec ./quorvix match.tcf > output.txt 2>&1) &
  local pid=$!
  # Samples: seconds, the program's CPU ticks, the PGN file's size, peak memory.
  local peak=0
  while kill -0 "$pid" 2>/dev/null; do
    local stat size hwm
    stat=$(cut -d' ' -f14,15 "/proc/$pid/stat" 2>/dev/null) || break
    size=$(stat -c %s "$dir/default.pgn" 2>/dev/null || echo 0)
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
    echo "$EPOCHREALTIME ${stat/ / } $size" >> "$dir/samples.txt"
    sleep 0.1
  done
  wait "$pid" || true
  local played
  played=$(grep -c '^\[Number ' "$dir/default.pgn" || true)
  local sizes=""
  for file in match.ini match.ini.journal default.pgn Quorvix.log; do
    sizes+=$(printf ' %9s' "$( [ -f "$dir/$file" ] && numfmt --to=iec --suffix=B "$(stat -c %s "$dir/$file")" || echo -)")
  done
  awk -v games="$played" -v ticks="$ticks" -v label="$games $concurrency $autosave" -v peak="$peak" \
      -v sizes="$sizes" '
    { t[NR] = $1; cpu[NR] = ($2 + $3) / ticks; size[NR] = $4; n = NR }
    # The first sample at which the PGN file held `count` games.
    function at(count,   i) { for (i = 1; i <= n; i++) if (size[i] >= count * per) return i; return n }
    END {
      if (games < 2 || n < 2) { printf "%-18s too few games were played\n", label; exit }
      per = size[n] / games
      span = games < 1000 ? games : 1000
      a = at(0.5); b = at(span); c = at(games - span); d = at(games)
      printf "%-18s %7d %8.1f %8.3f %8.1f %8.3f %7.1f MB%s\n", label, games,
        span / (t[b] - t[a]), 1000 * (cpu[b] - cpu[a]) / span,
        span / (t[d] - t[c]), 1000 * (cpu[d] - cpu[c]) / span, peak / 1024, sizes
    }' "$dir/samples.txt"
  rm -rf "$dir"
}

echo "Long matches ($(nproc) cores; load average at the start $(cut -d' ' -f1-3 /proc/loadavg)); 4-ply games, kept engines, SPRT on"
printf '%-18s %7s %8s %8s %8s %8s %10s %9s %9s %9s %9s\n' "games conc save" played "first/s" "ms cpu" "last/s" "ms cpu" \
  "peak mem" tourney journal pgn log
for games in $lengths; do
  for c in $cases; do run_match "$games" "${c%/*}" "${c#*/}"; done
done
