#!/usr/bin/env bash
# An 800 x 600 screen without a window manager: the compact layout, a new game
# from its compact place, and the close label that ends the program at once
# without touching the settings file.
GAME_TEST=compact
source "$(dirname "$0")/game_lib.sh"

game_start 800 600

# Compact layout: the 800 x 572 panel at top Round(28 / 2) + 3.
PX=0 PY=$(((600 - L_COMPACT_H) / 2 + L_COMPACT_EXTRA_TOP))
BX=$((PX + L_BOARD_COMPACT_LEFT)) BY=$((PY + L_BOARD_COMPACT_TOP))

s=$(shot start)
expect_picture "backdrop above the panel" "$s" 100 $PY 0 0 TloBig.jpg
expect_picture "title bar, shifted by 30, 43" "$s" 500 30 $PX $PY TloRurmistrz.jpg $L_COMPACT_PICTURE_SHIFT_X $L_COMPACT_PICTURE_SHIFT_Y
expect_picture "empty board" "$s" $L_BOARD_W $L_BOARD_H $BX $BY Plansza.jpg
expect_picture "empty queue panel" "$s" 110 115 $((PX + L_QUEUE_COMPACT_LEFT)) $((PY + L_QUEUE_COMPACT_TOP)) Kolejne.jpg

click $(LAYOUT_COMPACT=1 centre NEW_GAME) 1
s=$(shot new_game)
n=$(differs_from_picture "$s" $L_BOARD_W $L_BOARD_H $BX $BY Plansza.jpg)
[ "$n" -gt 1000 ] || fail "the compact new-game place started no game"
expect_picture "score 0" "$s" 25 37 $((PX + L_SCORE_STRIP_LEFT - L_COMPACT_SHIFT_X + (L_SCORE_STRIP_W - 25) / 2)) $((PY + L_SCORE_COMPACT_TOP)) Cyfry.jpg

# The close label during a level whose banked 0 is below the top ten.
printf '1\n1\n' >"$GAME_DIR/Start.ini"
click $(LAYOUT_COMPACT=1 centre CLOSE) 0
wait_game_exit 10
expect_bytes "$GAME_DIR/Start.ini" 310a310a
note "passed"
