#!/bin/sh
# A stand-in board that plays a scripted match: the n-th game it is started
# for gets the result on line n of "results.txt" in the current directory
# (1-0, 0-1 or 1/2-1/2, from White's side). It writes the game file named by
# /sgf= and "winboard.debug", and appends its command line to "board-calls.txt".

pgn=""
white="white"
black="black"
for arg in "$@"; do
  case "$arg" in
    /sgf=*) pgn="${arg#/sgf=}" ;;
    /fcp=*) white="${arg#/fcp=}" ;;
    /scp=*) black="${arg#/scp=}" ;;
  esac
done
echo "$*" >> board-calls.txt
game=$(wc -l < board-calls.txt)
result=$(sed -n "${game}p" results.txt)
[ -n "$result" ] || result="*"

cat > "$pgn" <<GAME
[Event "Scripted match"]
[Site "here"]
[Date "2024.01.01"]
[Round "-"]
[White "$white"]
[Black "$black"]
[Result "$result"]

1. e4 e5 $result
GAME
printf 'sequence board debug\nline 2\nline 3\nline 4\nline 5\nGameEnds 1 "done"\n' > winboard.debug
exit 0
