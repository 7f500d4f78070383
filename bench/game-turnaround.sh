#!/usr/bin/env bash
# The fixed cost of a game: plays GAMES four-ply games (default 150) between
# two instant test engines through the Runner and the bundled board, at
# Concurrency 1 with both fixed waits at 0, and prints where the time goes
# between one game's last move and the next game's first, per game (median
# and mean, milliseconds). The engines' own time (starting up, thinking) is
# shown but not counted. The board reports the moments of each game through
# QUORVIX_BOARD_TIMES. With MODE "kept" the players keep their engines
# (KeepEngine on): one board plays all games with the same two engines, and
# the Runner hands it each next game.
#   Runner         from one board's exit to the next board's start (collecting
#                  the result, the tables, starting the board); with kept
#                  engines from the end of one game to the next game's
#                  arrival at the board
#   board start    from the board's start until both engines are started
#                  (kept engines: told of the new game)
#   board in game  the board's own time between the engines' answers
#   game end       telling the engines, writing the game file and the end line
#   engines end    from the end line until both engines have exited
# Goal: a fixed cost of at most 4 ms a game.
#
# Usage: bench/game-turnaround.sh [GAMES] [BUILD_DIR] [MODE]
#        (default: 150 build fresh; MODE fresh or kept)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
games=${1:-150}
build=${2:-build}
mode=${3:-fresh}
engine="$root/$build/tests/board/quorvix-test-engine"
for program in "$build/quorvix" "$build/quorvix-board" "$engine"; do
  [ -x "$program" ] || { echo "missing $program (build quorvix, quorvix-board, quorvix-test-engine)" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quorvix-turnaround-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$build/quorvix" "$build/quorvix-board" "$work/"
player() {  # name init-string
  printf 'PLAYER\nName:\n%s\nProgramExe:\n%s\nInitString:\n%s\nDir:\n\n' "$1" "$engine" "$2"
  [ "$mode" = kept ] && printf 'KeepEngine:\non\n'
  printf 'END_PLAYER\n\n'
}
{ echo PLAYER_FILE; player Alpha "cecp 1"; player Beta "cecp 2"; } > "$work/engines.plr"
{
  echo 'set EchoCommands off'
  echo 'set Concurrency 1'
  echo 'set GameStartWait 0'
  echo 'set GameEndWait 0'
  echo 'readplayers engines.plr'
  echo 'set Type r'
  echo "set SubRounds $games"
  echo 'set time 10'
  echo 'set inc 0'
  echo 'set mps 0'
  echo 'set wopt "/adjMaxMoves 2"'
  echo 'addallplayers'
  echo 'createrrgames'
  echo 'spool -a'
  echo 'run'
  echo "\$next = NextGame('-sta', 'spo') ;"
  echo 'while $next > 0'
  echo 'sleep 200'
  echo "\$next = NextGame('-sta', 'spo') ;"
  echo 'endwhile'
  echo 'quit'
} > "$work/bench.tcf"
export QUORVIX_BOARD_TIMES="$work/times.txt"
(cd "$work" && ./quorvix bench.tcf > output.txt 2>&1 || true)
played=$(grep -c 'Game [0-9]*: .* : ' "$work/output.txt" || true)

echo "Game turnaround, $mode engines ($(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)); $played games of 4 plies"
# Fields: start launched ready decided waited written ended (microseconds).
sort -n "$work/times.txt" | awk '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function add(name, value) { v[name, ++count[name]] = value / 1000; sum[name] += value / 1000 }
  {
    if (NR > 1) {
      add("runner", $1 - previousEnd)
      add("fixed", ($1 - previousEnd) + ($2 - $1) + ($4 - $3 - $5) + ($6 - $4) + ($7 - $6))
    }
    add("start", $2 - $1)
    add("engineStart", $3 - $2)
    add("own", $4 - $3 - $5)
    add("thinking", $5)
    add("end", $6 - $4)
    add("enginesEnd", $7 - $6)
    previousEnd = $7
  }
  function row(label, name,   n, i, a) {
    n = count[name]; for (i = 1; i <= n; i++) a[i] = v[name, i]
    printf "  %-36s %7.2f ms median %7.2f ms mean\n", label, median(a, n), sum[name] / n
  }
  END {
    if (NR < 2) { print "  too few games were played"; exit 1 }
    row("Runner (board exit to next start)", "runner")
    row("board start to engines started", "start")
    row("board in game (own time)", "own")
    row("game end (result, files)", "end")
    row("engines end (end line to exit)", "enginesEnd")
    row("fixed cost per game", "fixed")
    print "  not counted (the engines):"
    row("engines starting up", "engineStart")
    row("engines thinking", "thinking")
  }'
