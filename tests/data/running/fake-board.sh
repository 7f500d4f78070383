#!/bin/sh
# A stand-in board for the Runner's tests. It takes the board command line,
# writes the game file named by /sgf= and "winboard.debug" in the current
# directory, and exits. The white engine's program name picks what happens:
#   win, loss, draw, star   a game with that result
#   nopgn                   no game file, but the end-of-game line
#   nodebug                 nothing at all
#   latedebug               the end-of-game line comes FAKE_BOARD_DELAY seconds
#                           after the rest of the debug file
#   garbage                 binary junk in both files, then the end-of-game line
#   hang                    five debug lines, then waits FAKE_BOARD_DELAY seconds
#   lateend                 a won game file at once, the end-of-game line
#                           FAKE_BOARD_DELAY seconds later
#   dies                    five debug lines, then ends without a game file or
#                           an end-of-game line (a board that was killed)
#   diesafterpgn            the game file (1-0), then ends without the end line
#   rmdebug                 five debug lines, removes the debug file, waits
#                           FAKE_BOARD_DELAY seconds, writes the game file (1-0)
#   linger                  a won game, then stays FAKE_BOARD_DELAY seconds
#   crash                   the board recorded that black's engine crashed (1-0)
#   optionnote              a won game whose debug file notes an engine option
#                           not set and ends "GameEnds(0-1, ...)", at odds with it
#   moves                   five debug lines and three engine moves, then a won
#                           game FAKE_BOARD_DELAY seconds later
#   held                    five debug lines, then waits (30 s at most) until a
#                           file "release" is in the files directory, then a
#                           won game: a test looks at the game in play first
# Every command line is appended to "board-calls.txt", and "start <game file>"
# and "end <game file>" to "board-events.txt" (in the files directory).

pgn=""
mode="win"
black="black"
for arg in "$@"; do
  case "$arg" in
    /sgf=*) pgn="${arg#/sgf=}" ;;
    /fcp=*) mode="${arg#/fcp=}" ;;
    /scp=*) black="${arg#/scp=}" ;;
  esac
done
# The files directory: where the game file lies (the board may run in a
# directory of its own).
case "$pgn" in
  */*) files="${pgn%/*}" ;;
  *) files="." ;;
esac
echo "$*" >> "$files/board-calls.txt"
echo "start $pgn" >> "$files/board-events.txt"
trap 'echo "end $pgn" >> "$files/board-events.txt"' EXIT
# For timing: a copy of the run file keeps the moment the Runner wrote it.
if [ -n "$FAKE_BOARD_KEEP_RUN_FILES" ]; then cp -p QuorvixRunFile.bat "$pgn.bat"; fi
delay="${FAKE_BOARD_DELAY:-1}"

debug_head() {
  printf 'fake board debug\nline 2\nline 3\nline 4\nline 5\n' > winboard.debug
}

write_game() {
  cat > "$pgn" <<GAME
[Event "Board match"]
[Site "here"]
[Date "2024.01.01"]
[Round "-"]
[White "$mode"]
[Black "$black"]
[WhiteElo "2100"]
[Result "$1"]
[Termination "${2:-normal}"]

1. e4 e5 2. Nf3 Nc6 ${3:+{$3\}} $1
GAME
}

end_line() {
  printf 'GameEnds 1 "done"\nafter the end\n' >> winboard.debug
}

case "$mode" in
  win) write_game "1-0"; debug_head; end_line ;;
  loss) write_game "0-1"; debug_head; end_line ;;
  draw) write_game "1/2-1/2"; debug_head; end_line ;;
  star) write_game "*"; debug_head; end_line ;;
  nopgn) debug_head; end_line ;;
  nodebug) ;;
  latedebug) debug_head; sleep "$delay"; write_game "1-0"; end_line ;;
  garbage)
    head -c 3000 /dev/urandom > "$pgn"
    head -c 3000 /dev/urandom > winboard.debug
    printf '\n1\n2\n3\n4\n5\ngameends\n' >> winboard.debug ;;
  hang) debug_head; sleep "$delay" ;;
  lateend) write_game "1-0"; debug_head; sleep "$delay"; end_line ;;
  dies) debug_head; exit 1 ;;
  diesafterpgn) debug_head; write_game "1-0"; exit 1 ;;
  rmdebug) debug_head; rm -f winboard.debug; sleep "$delay"; write_game "1-0" ;;
  linger) write_game "1-0"; debug_head; end_line; sleep "$delay" ;;
  held)
    debug_head
    waited=0
    while [ ! -e "$files/release" ] && [ $waited -lt 300 ]; do sleep 0.1; waited=$((waited + 1)); done
    write_game "1-0"; end_line ;;
  moves)
    debug_head
    printf '<first : move e2e4\n<second: move e7e5\n<first : move g1f3\n' >> winboard.debug
    sleep "$delay"; write_game "1-0"; end_line ;;
  crash) write_game "1-0" "abandoned" "Black's engine
crashed"; debug_head; end_line ;;
  optionnote)
    write_game "1-0"; debug_head
    printf 'Engine option of White (x): unknown option Foo=1: the engine does not list it\n' >> winboard.debug
    printf 'GameEnds(0-1, Black mates)\n' >> winboard.debug ;;
esac
exit 0
