#!/usr/bin/env bash
# A first level played from the keyboard alone: N, the arrows and Space lay the
# way the game's own rules plan for the seed, Space on the source starts the
# water, P pauses it with the board covered and P again lets it go on, and the
# water reaches the outlet; Enter then starts the next level.
GAME_TEST=keys
SEED=4
export GAME_ARGS="--seed $SEED"
source "$(dirname "$0")/game_lib.sh"
PLAN_KEYS=${PLAN_KEYS:?path of the key planner}

plan=$("$PLAN_KEYS" $SEED) || fail "no plan for seed $SEED"
keys=$(echo "$plan" | head -1)
cells=$(echo "$plan" | tail -1)
note "$cells cells on the way, $(echo "$keys" | wc -w) keys"

game_start 1024 768 wm
PX=$(panel_x_on 1024) PY=$(panel_y_on 768)
BX=$((PX + L_BOARD_LEFT)) BY=$((PY + L_BOARD_TOP))
DX=$((PX + L_DIALOG_LEFT)) DY=$((PY + L_DIALOG_TOP))
xdotool windowactivate --sync "$GAME_WID" 2>/dev/null || xdotool windowfocus --sync "$GAME_WID"

before=$(shot before)
xdotool key n
sleep 0.5
# shellcheck disable=SC2086
xdotool key --delay 15 $keys
started=$SECONDS
s=$(shot laid)
n=$(region_diff "$before" "$s" $L_BOARD_W $L_BOARD_H $BX $BY)
[ "$n" -gt 3000 ] || fail "the keys laid no pieces ($n pixels changed)"

# In the water's second cell: the pause covers the board, the water stands.
sleep 1.9
xdotool key p
sleep 0.4
paused=$(shot paused)
[ "$(yellow_pixels "$paused" 120 40 $((BX + 230)) $((BY + 210)))" -gt 100 ] ||
  fail "no pause panel over the board"
n=$(differs_from_picture "$paused" $L_BOARD_W $L_BOARD_H $BX $BY Plansza.jpg)
[ "$n" -gt 200000 ] || fail "the board shows through the pause ($n pixels of the empty board)"
sleep 2
still=$(shot still_paused)
n=$(region_diff "$paused" "$still" $L_BOARD_W $L_BOARD_H $BX $BY)
[ "$n" -lt 50 ] || fail "the board changed during the pause ($n pixels)"
xdotool key p
sleep 0.3
resumed=$(shot resumed)
[ "$(yellow_pixels "$resumed" 120 40 $((BX + 230)) $((BY + 210)))" -lt 20 ] ||
  fail "the pause panel stays"

# The water reaches the outlet: the level-complete view.
done_view=""
for _ in $(seq 1 40); do
  sleep 0.5
  s=$(shot outcome)
  if [ "$(yellow_pixels "$s" 80 14 $((DX + L_STATS_TITLE_X)) $((DY + L_STATS_TITLE_Y)))" -gt 30 ]; then
    done_view=$s
    break
  fi
done
[ -n "$done_view" ] || fail "the level never ended"
# The level-complete view shows the next-level panel, the game-over one not.
expect_picture "next-level panel" "$done_view" 150 25 $((DX + L_STATS_NEXT_PANEL_LEFT + 5)) $((DY + L_STATS_NEXT_PANEL_TOP + 4)) \
  PanelNastepny.jpg 5 4
note "the water reached the outlet $((SECONDS - started)) s after the source, a 2.4 s pause included"

# Enter is the next-level label.
xdotool key Return
sleep 1
s=$(shot next_level)
[ "$(yellow_pixels "$s" "$L_STATS_W" "$L_STATS_H" "$DX" "$DY")" -lt 10 ] || fail "the dialog stays"
game_running || fail "the game ended"
# The main window has the keys again: the highlight moves.
xdotool key Left
sleep 0.4
s2=$(shot moved)
n=$(region_diff "$s" "$s2" $L_BOARD_W $L_BOARD_H $BX $BY)
[ "$n" -gt 50 ] && [ "$n" -lt 2000 ] || fail "the highlight did not move after the dialog ($n pixels)"
note "passed"
