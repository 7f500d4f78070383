# The program driven through a fifo, for the cluster test and the cluster
# benchmark. Needs $build (the build directory) and a function fail.
# q_start DIR: a fresh copy of the program in DIR, reading from fd 3.
q_start() {
  Q_DIR=$1
  mkdir -p "$Q_DIR"
  cp "$build/quorvix" "$build/quorvix-board" "$Q_DIR/"
  cat >"$Q_DIR/engines.plr" <<'PLR'
PLAYER_FILE
PLAYER
Name:
Fairymax
ProgramExe:
fairymax
END_PLAYER

PLAYER
Name:
Phalanx
ProgramExe:
phalanx
END_PLAYER

PLAYER
Name:
Stockfish
WhiteOptions:
/fUCI
BlackOptions:
/sUCI
ProgramExe:
stockfish
END_PLAYER
PLR
  # Engines that never move: a game lasts until a flag falls.
  cat >"$Q_DIR/idle.plr" <<'PLR'
PLAYER_FILE
PLAYER
Name:
Idle A
ProgramExe:
cat
END_PLAYER

PLAYER
Name:
Idle B
ProgramExe:
cat
END_PLAYER
PLR
  mkfifo "$Q_DIR/in"
  (cd "$Q_DIR" && QUORVIX_TIME_SCALE=0.1 exec ./quorvix <in >out.log 2>&1) &
  Q_PID=$!
  exec 3>"$Q_DIR/in"
}

q() { printf '%s\n' "$@" >&3; }

# q_wait SECONDS PATTERN [COUNT]: until the output holds the pattern COUNT times.
q_wait() {
  local count=${3:-1}
  cluster_wait_for "$1" bash -c "[ \$(grep -cE -- \"\$0\" \"$Q_DIR/out.log\") -ge $count ]" "$2" ||
    { fail "no '$2' (x$count) within $1 s"; tail -20 "$Q_DIR/out.log" >&2; return 1; }
}

q_quit() {
  q "$@" quit
  exec 3>&-
  cluster_wait_for 60 bash -c "! kill -0 $Q_PID" || { fail "the program did not end"; kill "$Q_PID"; }
  Q_PID=""
}

# q_setup [LAUNCHER [PLAYER_FILE]]: the settings of every case, boards
# through srun (or the launcher given), the real engines (or the players of
# the file given).
q_setup() {
  q "set ec off" "set RunnerInterval 200" "set GameStartWait 0" "set GameEndWait 0" \
    "set Concurrency 2" "set Launcher ${1:-slurm}" \
    "readplayers ${2:-engines.plr}" "set Type r" "set SubRounds 2" "set time 10" "set inc 0" \
    "alias EventGameEnd \"printl 'event end'\""
}

