#!/usr/bin/env bash
# What a game costs when its board is a Slurm job step instead of a local
# child: on a throw-away two-node cluster on this host (tests/cluster), the
# same double round robin of Fairymax, Phalanx and Stockfish (12 games, 0.02 s
# a move, drawn after 20 moves, Concurrency 2) is played with Launcher local
# and with Launcher slurm, and `srun -n1 true` is timed against `/bin/true`.
# Prints the wall times, the time per game and the difference per game.
#
# Usage: bench/cluster-overhead.sh [BUILD_DIR]   (as root; default: build)
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
source tests/cluster/cluster-lib.sh
source tests/cluster/quorvix-driver.sh
export PATH=$PATH:/usr/games:/usr/local/games
fail() { echo "cluster bench: $*" >&2; exit 1; }

WORK=$(mktemp -d /tmp/quorvix-cluster-bench.XXXXXX)
Q_PID=""
finish() {
  [ -n "$Q_PID" ] && kill "$Q_PID" 2>/dev/null
  cluster_down
  rm -rf "$WORK"
}
trap finish EXIT
trap 'exit 130' INT TERM

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

cluster_up || fail "the cluster did not come up"

calls=20
t0=$(now); for _ in $(seq $calls); do /bin/true; done; t1=$(now)
for _ in $(seq $calls); do srun -n1 true || fail "srun failed"; done; t2=$(now)
local_call=$(awk -v a="$t0" -v b="$t1" -v n=$calls 'BEGIN { printf "%.1f", (b - a) * 1000 / n }')
srun_call=$(awk -v a="$t1" -v b="$t2" -v n=$calls 'BEGIN { printf "%.1f", (b - a) * 1000 / n }')
echo "srun -n1 true: $srun_call ms a call; /bin/true: $local_call ms ($calls calls each)"

games=12
declare -A wall
for launcher in local slurm; do
  q_start "$WORK/$launcher"
  q_setup "$launcher"
  q "set SubRounds 4" "set MoveTime 0.02" "set AdjudicateMaxMoves 20" "addallplayers" "createrrgames" "spool -a"
  q_wait 30 "Game $games spooled" || exit 1
  start=$(now)
  q "run"
  q_wait 900 "^(> )*event end$" "$games" || exit 1
  wall[$launcher]=$(seconds "$start" "$(now)")
  q "stop"
  q_quit
  cluster_drain 30
  echo "Launcher $launcher: $games games in ${wall[$launcher]} s, $(awk -v w="${wall[$launcher]}" -v n=$games 'BEGIN { printf "%.2f", w / n }') s a game"
done
awk -v l="${wall[local]}" -v s="${wall[slurm]}" -v n=$games 'BEGIN {
  printf "srun costs %.0f ms a game (wall time %.2f times that of local boards)\n", (s - l) * 1000 / n, s / l }'
