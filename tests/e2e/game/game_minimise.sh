#!/usr/bin/env bash
# The minimise label sends the window to the task bar (the window manager
# unmaps it); restoring brings it back unchanged.
GAME_TEST=minimise
source "$(dirname "$0")/game_lib.sh"

game_start 1024 768 wm
PX=82 PY=69

before=$(shot before)
[ "$(map_state "$GAME_WID")" = IsViewable ] || fail "the window is not shown"
click $((PX + 731 + 7)) $((PY + 48 + 7)) 1
wait_for 5 sh -c "[ \"\$(xwininfo -id $GAME_WID | awk '/Map State/ { print \$3 }')\" != IsViewable ]" ||
  fail "the window is still shown after minimising"
s=$(shot minimised)
n=$(differs_from_picture "$s" 500 30 $PX $PY TloRurmistrz.jpg)
[ "$n" -gt 5000 ] || fail "the panel is still on the screen"

xdotool windowactivate --sync "$GAME_WID" || xdotool windowmap --sync "$GAME_WID"
wait_for 5 sh -c "[ \"\$(xwininfo -id $GAME_WID | awk '/Map State/ { print \$3 }')\" = IsViewable ]" ||
  fail "the window did not come back"
sleep 0.5
after=$(shot restored)
n=$(region_diff "$before" "$after" 1024 768 0 0)
[ "$n" -lt 200 ] || fail "the restored window differs ($n pixels)"
game_running || fail "the game ended"
note "passed"
