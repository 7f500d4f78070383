#!/usr/bin/env bash
# Plays tourneys through Launcher slurm on a real local cluster of two nodes
# (tests/cluster/cluster-lib.sh) and checks what reaches the tourney:
#   1. a round robin of 6 games of real engines at Concurrency 2: SlurmArgs
#      that reshape the step are refused; every result collected once, both
#      nodes played, every step COMPLETED (Quit right after the last game
#      cancels none), nothing left running;
#   2. the controller restarts while two games play: the games are collected,
#      the game that cannot start stays SPOOLED while the Runner rides it
#      out, no job is left holding a node, and every game is played;
#   3. a step cancelled from outside is finished like a dead board, Quit
#      cancels the step still playing and cleans up after it, and Quit in
#      another run of a tourney of the same name cancels nothing of this one.
# Usage: tests/cluster/cluster-test.sh [build-dir]   (as root)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
source "$here/cluster-lib.sh"
source "$here/quorvix-driver.sh"
export PATH=$PATH:/usr/games:/usr/local/games

WORK=""
Q_PID=""
O_PID=""
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cleanup() {
  if [ -n "$Q_PID" ] && kill -0 "$Q_PID" 2>/dev/null; then kill "$Q_PID" 2>/dev/null; fi
  if [ -n "$O_PID" ] && kill -0 "$O_PID" 2>/dev/null; then kill "$O_PID" 2>/dev/null; fi
  exec 3>&- 4>&- 2>/dev/null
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

# job_of PID GAME: the queued job name of that game of the program with that
# process id (job names end in "-h<host>-p<pid>").
job_of() { squeue -h -o %j | grep -m1 -- "-g$2-h.*-p$1\$"; }
job_running() { [ -n "$(squeue -h -t R -o %j | grep -- "-g$2-h.*-p$1\$")" ]; }

# A second program beside the one of q_start (fd 4), with its own files.
o_start() {
  O_DIR=$1
  mkdir -p "$O_DIR"
  cp "$build/quorvix" "$build/quorvix-board" "$Q_DIR/idle.plr" "$O_DIR/"
  mkfifo "$O_DIR/in"
  (cd "$O_DIR" && QUORVIX_TIME_SCALE=0.1 exec ./quorvix <in >out.log 2>&1) &
  O_PID=$!
  exec 4>"$O_DIR/in"
}
o() { printf '%s\n' "$@" >&4; }
o_quit() {
  o quit
  exec 4>&-
  cluster_wait_for 60 bash -c "! kill -0 $O_PID" || { fail "the other program did not end"; kill "$O_PID"; }
  O_PID=""
}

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
    "addallplayers" "createrrgames" "spool -a"
  # Words that would give a game two boards in one directory start nothing.
  q "set SlurmArgs '-O -n2'" "run"
  q_wait 30 "Runner stopped"
  grep -q "No game is started: SlurmArgs holds '-n2'" "$Q_DIR/out.log" || fail "SlurmArgs -n2 was not refused"
  q "set SlurmArgs \"--comment=quorvix\"" "run"
  q_wait 240 "^(> )*event end$" 6
  # Quit at once: the last game's step ends by itself, scored and COMPLETED.
  q_quit
  grep -q "still playing on the cluster" "$Q_DIR/out.log" && fail "Quit cancelled games already played"
  local pgn="$Q_DIR/default.pgn" n
  for n in 1 2 3 4 5 6; do
    [ "$(grep -c "^\[Number \"$n\"\]" "$pgn")" -eq 1 ] || fail "game $n is not in the PGN file exactly once"
  done
  grep -q 'result not found\|UNKNOWN\|not started' "$Q_DIR/out.log" && fail "a game was lost: $(grep -m1 'result not found\|UNKNOWN\|not started' "$Q_DIR/out.log")"
  [ -z "$(find "$Q_DIR" -name 'pwned*')" ] || fail "the tourney name ran a command"
  local comp=$CLUSTER_DIR/jobcomp.txt
  cluster_drain 30
  for n in 1 2 3 4 5 6; do
    grep "Name=quorvix-rr__touch_pwned___touch_pwned2_-g$n-h" "$comp" | grep -q "JobState=COMPLETED" ||
      fail "the step of game $n is not COMPLETED: $(grep -- "-g$n " "$comp")"
  done
  for node in n1 n2; do
    grep "Name=quorvix-rr" "$comp" | grep -q "NodeList=$node " || fail "node $node played no game"
  done
  expect_no_leftovers
}

# --- 2. the controller restarts while games play -----------------------

case_controller_restart() {
  echo "--- controller restart: no game and no node lost"
  q_start "$WORK/down"
  q_setup slurm idle.plr
  # Three games of 3 s each (until a flag falls), two at a time. A step that
  # ends with the controller away holds its node until slurmstepd tries
  # again (a minute later): game 3 waits that long in the queue.
  q "set time 3" "set SubRounds 3" "addallplayers" "createrrgames" "spool -a" "run"
  cluster_wait_for 60 bash -c "$(declare -f job_running); job_running $Q_PID 1 && job_running $Q_PID 2" ||
    { fail "two steps did not start: $(squeue -h)"; return; }
  cluster_stop_controller || fail "slurmctld did not stop"
  # Games 1 and 2 end and are collected; game 3 cannot start and stays
  # spooled while the Runner tries again.
  q_wait 120 "^(> )*event end$" 2 || return
  q_wait 120 "Game 3 not started \(it stays spooled\), next try in.*Unable to contact slurm controller" || return
  cluster_start_controller || { fail "slurmctld did not come back"; return; }
  echo "--- controller back: the last game is played"
  q_wait 180 "^(> )*event end$" 3
  q "stop"
  q_wait 30 "Runner stopped"
  q_quit
  [ "$(grep -c "Runner stopped" "$Q_DIR/out.log")" -eq 1 ] || fail "the Runner stopped itself"
  for n in 1 2 3; do
    [ "$(grep -c "^\[Number \"$n\"\]" "$Q_DIR/default.pgn")" -eq 1 ] || fail "game $n is not in the PGN file exactly once"
  done
  grep -q 'result not found\|UNKNOWN' "$Q_DIR/out.log" && fail "a game was lost"
  grep "still held its node" "$Q_DIR/out.log"
  # A job left running by its srun would hold its node for ever.
  expect_no_leftovers
}

# --- 3. a cancelled step, and Quit with a step playing --------------------

case_cancel_and_quit() {
  echo "--- a cancelled step, and Quit beside another run of the same tourney name"
  q_start "$WORK/cancel"
  q_setup slurm idle.plr
  # Games that last ten minutes unless they are ended, one at a time.
  q "set Concurrency 1" "set time 600" "set Name cancel" "addallplayers" "createrrgames" "spool -a"
  local pid=$Q_PID
  # Another run with a tourney of the same name, on the other node.
  o_start "$WORK/other"
  o "set ec off" "set RunnerInterval 200" "set GameStartWait 0" "set Launcher slurm" "readplayers idle.plr" \
    "set Type r" "set SubRounds 1" "set time 600" "set inc 0" "set Name cancel" "addallplayers" "createrrgames" \
    "spool -a" "run"
  cluster_wait_for 60 bash -c "$(declare -f job_running); job_running $O_PID 1" ||
    { fail "the other run's step did not start: $(squeue -h)"; return; }
  q "run"
  cluster_wait_for 60 bash -c "$(declare -f job_running); job_running $Q_PID 1" ||
    { fail "the step did not start: $(squeue -h)"; return; }
  cluster_wait_for 30 bash -c "[ -s '$Q_DIR/winboard.debug' ]" || fail "the board wrote no debug file"
  o_quit
  grep -q "1 game is still playing on the cluster; cancelling it." "$O_DIR/out.log" ||
    fail "Quit did not cancel the other run's step"
  job_running "$Q_PID" 1 || fail "Quit in the other run cancelled this run's game: $(squeue -h)"
  grep -q "Game 1:" "$Q_DIR/out.log" && fail "this run's game 1 was ended: $(grep -m1 'Game 1:' "$Q_DIR/out.log")"
  scancel --name="$(job_of "$Q_PID" 1)"
  # Slurm ends every process of the step: when the engines go first the
  # board records the game as unfinished, else it dies without a word.
  q_wait 60 "^(> )*event end$" 1
  grep -Eq "Game 1: the board ended without an end-of-game line|Game 1: Idle A - Idle B : \*" "$Q_DIR/out.log" ||
    fail "game 1 was not finished like a dead board"
  cluster_wait_for 60 bash -c "$(declare -f job_running); job_running $Q_PID 2" ||
    { fail "game 2's step did not start: $(squeue -h)"; return; }
  q "stop"
  q_wait 30 "Runner stopped"
  q_quit
  grep -q "still playing on the cluster; cancelling" "$Q_DIR/out.log" || fail "Quit did not cancel the step in flight"
  local left
  left=$(find "$Q_DIR" -maxdepth 1 \( -name winboard.debug -o -name QuorvixRunFile.bat \))
  [ -z "$left" ] || fail "files of cancelled games were left: $left"
  grep -q "Game 2: Idle B - Idle A" "$Q_DIR/out.log" && fail "the game cancelled by Quit was scored"
  grep -E "Name=quorvix-cancel-g1-h[^ ]*-p$pid .*JobState=CANCELLED" "$CLUSTER_DIR/jobcomp.txt" >/dev/null ||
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
case_controller_restart
case_cancel_and_quit
echo "cluster test: $failures failure(s), $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN{printf "%.1f", b-a}') s"
[ "$failures" -eq 0 ]
