#!/bin/sh
# Kills the program with SIGKILL again and again while it plays a round robin
# three games at a time (boards outlive it), restarting it each time with
# Load and Run; in the end every game must be in the tourney PGN file exactly
# once.
#
# Usage: kill-restart-loop.sh QUORVIX BOARD ENGINE [KILLS] [GAMES_PER_PAIR] [FILES_PATH]
# FILES_PATH: "relative" plays in games/ (made by the Runner), "absolute" in
# an existing directory named by its full path; without it the tourney's
# files lie beside the program. Whatever the files path, the tourney PGN file,
# the table and the boards' places must be in that directory and the tourney
# file where it was named.
set -u
program=$1
board=$2
engine=$3
kills=${4:-10}
subrounds=${5:-2}
files_path=${6:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvix-kill-loop.XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null; fi
  # Boards still running were started by the runs of this test only.
  if [ -f "$work/board-pids" ]; then
    while read -r boardpid; do kill -9 -- "-$boardpid" 2>/dev/null; done < "$work/board-pids"
  fi
  if [ -z "${KEEP_WORK:-}" ]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap cleanup EXIT
cp "$program" "$work/quorvix"
cp "$board" "$work/quorvix-board"
cd "$work" || exit 1
case "$files_path" in
  relative) fp="games/"; files="games" ;;
  absolute) fp="$work/played games/"; files="$fp"; mkdir -p "$fp" ;;
  *) fp=""; files="." ;;
esac
fp_line=""
if [ -n "$fp" ]; then fp_line="set fp \"$fp\"
"; fi

# The engine answers after a short pause on every line, so that a game lasts
# a few seconds and the kills fall in the middle of games.
cat > slow-engine.sh <<'ENGINE'
#!/bin/sh
engine=$1
shift
while IFS= read -r line; do sleep 0.02; printf '%s\n' "$line"; done | exec "$engine" "$@"
ENGINE
chmod +x slow-engine.sh

: > players.plr
echo PLAYER_FILE >> players.plr
for n in 1 2 3 4 5; do
  printf 'PLAYER\nName:\nSeed%s\nProgramExe:\n%s\nGroup:\ntest\nInitString:\n%s\nDir:\n\nEND_PLAYER\n\n' \
    "$n" "$work/slow-engine.sh" "$engine cecp $n" >> players.plr
done

settings='set ec off
set RunnerInterval 100
set GameStartWait 0
set GameEndWait 0
set AutoSave on
set Concurrency 3
set AdjudicateMaxMoves 60'

printf '%s\nreadplayers players.plr\nset Name %s\nset Type r\nset SubRounds %s\nset time 1\nset inc 0.05\nset mps 0\n%saddallplayers\ncreaterrgames\nspool -a\nsave "kill.ini"\nrun\n' \
  "$settings" "'KillLoop'" "$subrounds" "$fp_line" > first.qs
printf '%s\nload "kill.ini"\nrun\n' "$settings" > resume.qs
printf '%s\nload "kill.ini"\nrun\n$w = 0 ;\n$p = NextGame(%s, %s) ;\nwhile $p > 0 && $w < 600\nsleep 200\n$w += 1 ;\n$p = NextGame(%s, %s) ;\nendwhile\nquit wait\n' \
  "$settings" "'-sta'" "'spo'" "'-sta'" "'spo'" > last.qs

# The board must give the engines their usual time to start, so no time scale.
games=$((10 * subrounds))

# Notes the boards of every run, so that the test can end them should it fail.
note_boards() {
  for f in "$files"/QuorvixBoard.pid "$files"/slot*/QuorvixBoard.pid; do
    [ -f "$f" ] && head -c 64 "$f" 2>/dev/null | awk '{print $1}' >> board-pids
  done
}

script=first.qs
i=0
while [ "$i" -lt "$kills" ]; do
  ./quorvix "$script" < /dev/null >> run.log 2>&1 &
  pid=$!
  # The first run is killed only once it has saved the tourney (a slow start
  # on a loaded machine, under a sanitizer, must not leave nothing to load).
  waited=0
  while [ "$i" -eq 0 ] && [ ! -f kill.ini ] && [ "$waited" -lt 600 ]; do sleep 0.1; waited=$((waited + 1)); done
  # Between 0.3 and 1.5 seconds: before, during and after games.
  pause=$(awk -v seed="$$$i" 'BEGIN { srand(seed); printf "%.2f", 0.3 + rand() * 1.2 }')
  sleep "$pause"
  note_boards
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
  echo "---- killed after $pause s" >> run.log
  script=resume.qs
  i=$((i + 1))
done

# The last run plays what is left and quits when nothing is spooled.
timeout 180 ./quorvix last.qs < /dev/null >> run.log 2>&1
status=$?
note_boards

fail=0
if [ "$status" -eq 124 ]; then
  echo "the last run did not finish in time"
  fail=1
fi
pgn="$files/default.pgn"
records=$(grep -c '^\[Number "' "$pgn" 2>/dev/null || echo 0)
if [ "$records" -ne "$games" ]; then
  echo "$pgn holds $records records for $games games"
  fail=1
fi
n=1
while [ "$n" -le "$games" ]; do
  count=$(grep -c "^\[Number \"$n\"\]" "$pgn" 2>/dev/null || echo 0)
  if [ "$count" -ne 1 ]; then
    echo "game $n is in $pgn $count times"
    fail=1
  fi
  n=$((n + 1))
done
if [ "$files" != "." ]; then
  for stray in default.pgn table.htm slot1 slot2 slot3 QuorvixBoard.pid; do
    if [ -e "$stray" ]; then
      echo "$stray is in the program's directory, not in $files"
      fail=1
    fi
  done
  if [ -e "$files/kill.ini" ]; then
    echo "kill.ini is saved in $files too"
    fail=1
  fi
fi
if [ "$fail" -ne 0 ]; then
  echo "---- run.log (last 80 lines)"
  tail -n 80 run.log
  exit 1
fi
echo "$games games, $kills kills: every game once in $pgn"
exit 0
