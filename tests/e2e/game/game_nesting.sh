#!/usr/bin/env bash
# The top ten opened during the countdown and left open: the countdown runs out,
# the water starts and the level ends under the open dialog, which turns into
# the level's own view; once that is closed a new game can start. Takes the
# level's 71 seconds.
GAME_TEST=nesting
source "$(dirname "$0")/game_lib.sh"

game_start 1024 768 wm
PX=$(panel_x_on 1024) PY=$(panel_y_on 768)
BX=$((PX + L_BOARD_LEFT)) BY=$((PY + L_BOARD_TOP))
DX=$((PX + L_DIALOG_LEFT)) DY=$((PY + L_DIALOG_TOP))

click $(centre NEW_GAME) 0
click $(centre STATISTICS) 1
s=$(shot top_ten)
[ "$(yellow_pixels "$s" 100 12 $((DX + L_STATS_ROW_LEFT)) $((DY + L_STATS_ROW_TOP + 10 * L_STATS_ROW_PITCH)))" -gt 20 ] || fail "no top ten"

# The level ends under the dialog: the tenth row of the top ten goes away.
ended=""
for _ in $(seq 1 100); do
  sleep 1
  s=$(shot outcome)
  if [ "$(yellow_pixels "$s" 100 12 $((DX + L_STATS_ROW_LEFT)) $((DY + L_STATS_ROW_TOP + 10 * L_STATS_ROW_PITCH)))" -eq 0 ]; then
    ended=yes
    break
  fi
done
[ -n "$ended" ] || fail "the level's view never replaced the top ten"
sleep 1
s=$(shot outcome)
[ "$(yellow_pixels "$s" 150 120 $((DX + 50)) $((DY + 50)))" -gt 200 ] ||
  fail "the dialog shows no outcome texts"
[ "$(yellow_pixels "$s" 80 14 $((DX + L_STATS_TITLE_X)) $((DY + L_STATS_TITLE_Y)))" -gt 30 ] || fail "no outcome title"
game_running || fail "the game ended"

read -r x y <<<"$(middle STATS_CLOSE "$DX" "$DY")"
click "$x" "$y" 1
s=$(shot closed)
[ "$(yellow_pixels "$s" "$L_STATS_W" "$L_STATS_H" "$DX" "$DY")" -lt 10 ] || fail "the dialog stays"
# The new-game label works again.
before=$s
click $(centre NEW_GAME) 1
after=$(shot second_game)
n=$(region_diff "$before" "$after" $L_BOARD_W $L_BOARD_H $BX $BY)
[ "$n" -gt 1000 ] || fail "no new game started ($n pixels changed)"
note "passed"
