#!/usr/bin/env bash
# Plays tourneys through Launcher slurm on a real local cluster of two nodes
# (tests/cluster/cluster-lib.sh) and checks what reaches the tourney:
#   1. a round robin of 6 games of real engines at Concurrency 2: every result
#      collected once, both nodes played, every step COMPLETED, nothing left
#      running;
#   2. the controller down: games stay SPOOLED, the Runner says why and stops
#      itself; with the controller back the same games are played;
#   3. a step cancelled from outside is finished like a dead board, and Quit
#      cancels the step still playing and cleans up after it.
# Usage: tests/cluster/cluster-test.sh [build-dir]   (as root)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
source "$here/cluster-lib.sh"
source "$here/quorvix-driver.sh"
export PATH=$PATH:/usr/games:/usr/local/games

WORK=""
Q_PID=""
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cleanup() {
  if [ -n "$Q_PID" ] && kill -0 "$Q_PID" 2>/dev/null; then kill "$Q_PID" 2>/dev/null; fi
  exec 3>&- 2>/dev/null
  cluster_down
  if [ -n "$WORK" ]; then
    if [ "$failures" -gt 0 ] || [ -n "${CLUSTER_KEEP:-}" ]; then echo "tourney files kept in $WORK" >&2
    else rm -rf "$WORK"; fi
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Processes whose working directory is inside the test's files: boards and
# engines left behind.
leftover_processes() {
  local p found=""
  for p in /proc/[0-9]*; do
    case "$(readlink "$p/cwd" 2>/dev/null)" in
      "$WORK"*) found+="$(basename "$p"):$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null) ";;
    esac
  done
  echo "$found"
}

no_leftover_processes() { [ -z "$(leftover_processes)" ]; }

expect_no_leftovers() {
  cluster_drain 30 || fail "jobs still queued: $(squeue -h)"
  local deadline=$(( $(date +%s) + 10 ))
  until no_leftover_processes; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      fail "processes left: $(leftover_processes)"
      return
    fi
    sleep 0.1
  done
}

# --- 1. a round robin of 6 games on two nodes ---------------------------

case_round_robin() {
  echo "--- round robin of 6 games at Concurrency 2"
  q_start "$WORK/rr"
  q_setup
  # A tourney name that would be a command if it ever reached a shell.
  q "set Name 'rr; touch pwned \$(touch pwned2)'" "set MoveTime 0.03" "set AdjudicateMaxMoves 30" \
    "addallplayers" "createrrgames" "spool -a" "run"
  q_wait 240 "^(> )*event end$" 6
  q "stop" "showgames"
  q_wait 30 "Runner stopped"
  sleep 0.5
  q_quit
  local pgn="$Q_DIR/default.pgn" n
  for n in 1 2 3 4 5 6; do
    [ "$(grep -c "^\[Number \"$n\"\]" "$pgn")" -eq 1 ] || fail "game $n is not in the PGN file exactly once"
  done
  grep -q 'result not found\|UNKNOWN\|not started' "$Q_DIR/out.log" && fail "a game was lost: $(grep -m1 'result not found\|UNKNOWN\|not started' "$Q_DIR/out.log")"
  [ -z "$(find "$Q_DIR" -name 'pwned*')" ] || fail "the tourney name ran a command"
  local comp=$CLUSTER_DIR/jobcomp.txt
  cluster_drain 30
  for n in 1 2 3 4 5 6; do
    grep "Name=quorvix-rr__touch_pwned___touch_pwned2_-g$n " "$comp" | grep -q "JobState=COMPLETED" ||
      fail "the step of game $n is not COMPLETED: $(grep -- "-g$n " "$comp")"
  done
  for node in n1 n2; do
    grep "Name=quorvix-rr" "$comp" | grep -q "NodeList=$node " || fail "node $node played no game"
  done
  expect_no_leftovers
}

# --- 2. the controller goes down -----------------------------------------

case_controller_down() {
  echo "--- controller down: the games stay spooled"
  q_start "$WORK/down"
  q_setup
  q "set MoveTime 0.03" "set AdjudicateMaxMoves 20" "set SubRounds 1" "addallplayers" "createrrgames" "spool -a"
  q_wait 30 "Game 3 spooled"
  cluster_stop_controller || fail "slurmctld did not stop"
  q "run"
  q_wait 120 "launcher failures in a row" || return
  q_wait 30 "Runner stopped"
  grep -q "next try in.*Unable to contact slurm controller" "$Q_DIR/out.log" ||
    fail "the reason is not given: $(grep -m1 'not started' "$Q_DIR/out.log")"
  grep -q 'result not found\|UNKNOWN' "$Q_DIR/out.log" && fail "a game was scored while the controller was down"
  q "printl NextGame('-sta','spo')"
  cluster_start_controller || { fail "slurmctld did not come back"; return; }
  echo "--- controller back: the same games are played"
  q "run"
  q_wait 180 "^(> )*event end$" 3
  q "stop"
  q_wait 30 "Runner stopped"
  q_quit
  for n in 1 2 3; do
    [ "$(grep -c "^\[Number \"$n\"\]" "$Q_DIR/default.pgn")" -eq 1 ] || fail "game $n is not in the PGN file exactly once"
  done
  grep -q 'result not found\|UNKNOWN' "$Q_DIR/out.log" && fail "a game was lost"
  expect_no_leftovers
}

# --- 3. a cancelled step, and Quit with a step playing --------------------

case_cancel_and_quit() {
  echo "--- a cancelled step and Quit with a step playing"
  q_start "$WORK/cancel"
  q_setup slurm idle.plr
  # Two games that last ten minutes unless they are ended.
  q "set time 600" "set Name cancel" "addallplayers" "createrrgames" "spool -a" "run"
  cluster_wait_for 60 bash -c '[ "$(squeue -h -t R -o %j | grep -c quorvix-cancel)" -ge 2 ]' ||
    { fail "two steps did not start: $(squeue -h)"; return; }
  cluster_wait_for 30 bash -c "[ -s '$Q_DIR/slot1/winboard.debug' ] && [ -s '$Q_DIR/slot2/winboard.debug' ]" ||
    fail "the boards wrote no debug files"
  scancel --name=quorvix-cancel-g1
  # Slurm ends every process of the step: when the engines go first the
  # board records the game as unfinished, else it dies without a word.
  q_wait 60 "^(> )*event end$" 1
  grep -Eq "Game 1: the board ended without an end-of-game line|Game 1: Idle A - Idle B : \*" "$Q_DIR/out.log" ||
    fail "game 1 was not finished like a dead board"
  q "stop"
  q_wait 30 "Runner stopped"
  q_quit
  grep -q "still playing on the cluster; cancelling" "$Q_DIR/out.log" || fail "Quit did not cancel the step in flight"
  local left
  # (The error file of game 1, which ended, stays beside its debug file.)
  left=$(find "$Q_DIR"/slot* -name winboard.debug -o -name QuorvixRunFile.bat)
  [ -z "$left" ] || fail "files of cancelled games were left: $left"
  grep -q "Game 2: Idle B - Idle A" "$Q_DIR/out.log" && fail "the game cancelled by Quit was scored"
  grep -E "Name=quorvix-cancel-g1 .*JobState=CANCELLED" "$CLUSTER_DIR/jobcomp.txt" >/dev/null ||
    fail "game 1's step was not CANCELLED: $(grep quorvix-cancel-g1 "$CLUSTER_DIR/jobcomp.txt")"
  expect_no_leftovers
}

[ "$(id -u)" -eq 0 ] || { echo "cluster test: needs root (the daemons run as root)" >&2; exit 1; }
for tool in munged slurmctld slurmd srun squeue sinfo scancel; do
  command -v "$tool" >/dev/null || { echo "cluster test: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/quorvix-cluster-games.XXXXXX)
started=$(date +%s.%N)
cluster_up || { fail "the cluster did not come up"; exit 1; }
echo "cluster up in $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b-a}') s"
case_round_robin
case_controller_down
case_cancel_and_quit
echo "cluster test: $failures failure(s), $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b-a}') s"
[ "$failures" -eq 0 ]
