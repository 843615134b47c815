#!/usr/bin/env bash
# A first start on a 1024 x 768 screen with a window manager: the files, the
# main window's pictures, the top ten (dragged with the right button), the help
# pages, a new game and laid pieces, and the close request that writes the
# settings.
GAME_TEST=play
source "$(dirname "$0")/game_lib.sh"

game_start 1024 768 wm

# Full layout: the 860 x 630 panel centred on the 1024 x 768 work area.
PX=$(panel_x_on 1024) PY=$(panel_y_on 768)
BX=$((PX + L_BOARD_LEFT)) BY=$((PY + L_BOARD_TOP))

wait_for 5 test -s "$GAME_DIR/Players.dat" || fail "Players.dat was not written"
[ "$(stat -c %s "$GAME_DIR/Players.dat")" = 200 ] || fail "Players.dat is not 200 bytes"
expect_bytes "$GAME_DIR/Start.ini" 310d0a310d0a

s=$(shot start)
expect_picture "backdrop" "$s" 100 $PY 0 0 TloBig.jpg
expect_picture "backdrop left of the panel" "$s" $PX 100 0 300 TloBig.jpg
expect_picture "title bar of the panel" "$s" 500 30 $PX $PY TloRurmistrz.jpg
expect_picture "empty board" "$s" $L_BOARD_W $L_BOARD_H $BX $BY Plansza.jpg
expect_picture "empty queue panel" "$s" 110 115 $((PX + L_QUEUE_LEFT)) $((PY + L_QUEUE_TOP)) Kolejne.jpg

# The top ten: the dialog beside the panel, ten rows of yellow text.
DX=$((PX + L_DIALOG_LEFT)) DY=$((PY + L_DIALOG_TOP))
click $(centre STATISTICS) 1
s=$(shot top_ten)
expect_picture "dialog frame" "$s" $L_STATS_W 20 $DX $((DY + L_STATS_H - 20)) Statystyka.jpg 0 $((L_STATS_H - 20))
TX=$L_STATS_RANKING_TITLE_X TY=$L_STATS_RANKING_TITLE_Y
[ "$(yellow_pixels "$s" 70 12 $((DX + TX)) $((DY + TY)))" -gt 30 ] || fail "no title"
for i in $(seq 1 10); do
  y=$((DY + L_STATS_ROW_TOP + L_STATS_ROW_PITCH * i))
  names=$(yellow_pixels "$s" 100 12 $((DX + L_STATS_ROW_LEFT)) "$y")
  scores=$(yellow_pixels "$s" 40 12 $((DX + L_STATS_SCORE_RIGHT - 40)) "$y")
  [ "$names" -gt 20 ] && [ "$scores" -gt 8 ] || fail "row $i shows no name or score ($names, $scores)"
done
note "ten rows of the top ten"

# Dragged by its background with the right button.
xdotool mousemove --sync $((DX + 12)) $((DY + 150)) mousedown 3
for step in 1 2 3 4 5; do
  xdotool mousemove --sync $((DX + 12 + 10 * step)) $((DY + 150 + 6 * step))
  sleep 0.05
done
xdotool mouseup 3
sleep 0.5
s=$(shot top_ten_dragged)
[ "$(yellow_pixels "$s" 70 12 $((DX + 50 + TX)) $((DY + 30 + TY)))" -gt 30 ] ||
  fail "the dialog did not follow the drag"
[ "$(yellow_pixels "$s" 30 12 $((DX + TX)) $((DY + TY)))" -eq 0 ] || fail "the dialog stayed"
read -r x y <<<"$(middle STATS_CLOSE $((DX + 50)) $((DY + 30)))"
click "$x" "$y" 1
s=$(shot top_ten_closed)
[ "$(yellow_pixels "$s" $L_STATS_W $L_STATS_H $((DX + 50)) $((DY + 30)))" -lt 10 ] || fail "the dialog stays"

# Help: page 1 from the main window, then page 2 and page 3 by its entries.
HX=$(((1024 - L_HELP_W) / 2)) HY=$(((768 - L_HELP_H) / 2))
click $(centre HELP) 1
expect_picture "help page 1" "$(shot help_1)" $L_HELP_W $L_HELP_H $HX $HY OProgramie.jpg
read -r x y <<<"$(middle HELP_GAME $HX $HY)"
click "$x" "$y" 1
expect_picture "help page 2" "$(shot help_2)" $L_HELP_W $L_HELP_H $HX $HY OGrze.jpg
read -r x y <<<"$(middle HELP_AUTHOR $HX $HY)"
click "$x" "$y" 1
expect_picture "help page 3" "$(shot help_3)" $L_HELP_W $L_HELP_H $HX $HY OAutorze.jpg
read -r x y <<<"$(middle HELP_CLOSE $HX $HY)"
click "$x" "$y" 1
s=$(shot help_closed)
n=$(differs_from_picture "$s" $L_HELP_W $L_HELP_H $HX $HY OAutorze.jpg)
[ "$n" -gt 100000 ] || fail "the help window stays open"
click $(centre HELP) 1
expect_picture "help reopened at page 1" "$(shot help_again)" $L_HELP_W $L_HELP_H $HX $HY OProgramie.jpg
read -r x y <<<"$(middle HELP_CLOSE $HX $HY)"
click "$x" "$y" 1

# New game: source, outlet and the score 0. Last before the close request: the
# top ten and the help do not stop the countdown, and on a loaded machine their
# checks could outlast it.
click $(centre NEW_GAME) 1
s=$(shot new_game)
n=$(differs_from_picture "$s" $L_BOARD_W $L_BOARD_H $BX $BY Plansza.jpg)
[ "$n" -gt 1000 ] || fail "the board shows no source and outlet ($n pixels differ)"
expect_picture "score 0" "$s" 25 37 $((PX + L_SCORE_STRIP_LEFT + (L_SCORE_STRIP_W - 25) / 2)) $((PY + L_SCORE_TOP)) Cyfry.jpg
n=$(differs_from_picture "$s" 110 115 $((PX + L_QUEUE_LEFT)) $((PY + L_QUEUE_TOP)) Kolejne.jpg)
[ "$n" -gt 1000 ] || fail "the queue panel shows no pieces"

# Pieces laid on cells that are still empty (the source would start the water).
laid=0
for cell in "2 2" "4 9" "11 3" "8 8" "12 10" "6 4"; do
  set -- $cell
  cx=$((BX + L_PITCH * ($1 - 1))) cy=$((BY + L_PITCH * ($2 - 1)))
  before=$(shot "before_cell_$1_$2")
  n=$(differs_from_picture "$before" 40 40 $((cx + 3)) $((cy + 3)) Plansza.jpg \
    $((L_PITCH * ($1 - 1) + 3)) $((L_PITCH * ($2 - 1) + 3)))
  [ "$n" -lt 20 ] || continue
  click $((cx + 24)) $((cy + 24)) 0.5
  after=$(shot "after_cell_$1_$2")
  n=$(differs_from_picture "$after" 40 40 $((cx + 3)) $((cy + 3)) Plansza.jpg \
    $((L_PITCH * ($1 - 1) + 3)) $((L_PITCH * ($2 - 1) + 3)))
  [ "$n" -gt 100 ] || fail "no piece appeared on cell $1,$2"
  laid=$((laid + 1))
  [ $laid -lt 3 ] || break
done
[ $laid -ge 3 ] || fail "only $laid pieces could be laid"
note "laid $laid pieces"

# The window manager's close request writes the settings, then the game ends.
printf '1\n1\n' >"$GAME_DIR/Start.ini"
xdotool windowactivate --sync "$GAME_WID" || true
sleep 0.3
xdotool key --clearmodifiers alt+F4
wait_game_exit 10
expect_bytes "$GAME_DIR/Start.ini" 310d0a310d0a
note "passed"
