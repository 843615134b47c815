#!/usr/bin/env bash
# An 800 x 600 screen without a window manager: the compact layout, a new game
# from its compact place, and the close label that ends the program at once
# without touching the settings file.
GAME_TEST=compact
source "$(dirname "$0")/game_lib.sh"

game_start 800 600

# Compact layout: the 800 x 572 panel at top Round(28 / 2) + 3.
PX=0 PY=17
BX=$((PX + 187)) BY=$((PY + 40))

s=$(shot start)
expect_picture "backdrop above the panel" "$s" 100 $PY 0 0 TloBig.jpg
expect_picture "title bar, shifted by 30, 43" "$s" 500 30 $PX $PY TloRurmistrz.jpg 30 43
expect_picture "empty board" "$s" 573 486 $BX $BY Plansza.jpg
expect_picture "empty queue panel" "$s" 110 115 $((PX + 37)) $((PY + 226)) Kolejne.jpg

click $((PX + 61 + 43)) $((PY + 60 + 8)) 1
s=$(shot new_game)
n=$(differs_from_picture "$s" 573 486 $BX $BY Plansza.jpg)
[ "$n" -gt 1000 ] || fail "the compact new-game place started no game"
expect_picture "score 0" "$s" 25 37 $((62 - 30 + 50)) $((PY + 157)) Cyfry.jpg

# The close label during a level whose banked 0 is below the top ten.
printf '1\n1\n' >"$GAME_DIR/Start.ini"
click $((PX + 718 + 7)) $((PY + 4 + 7)) 0
wait_game_exit 10
expect_bytes "$GAME_DIR/Start.ini" 310a310a
note "passed"
