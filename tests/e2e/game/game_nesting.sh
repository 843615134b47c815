#!/usr/bin/env bash
# The water started early and the top ten opened over it: the water runs and the
# level ends under the open dialog, which turns into the level's own view; once
# that is closed a new game can start.
GAME_TEST=nesting
source "$(dirname "$0")/game_lib.sh"

game_start 1024 768 wm
PX=82 PY=69
BX=$((PX + 217)) BY=$((PY + 83))
DX=$((PX + 350)) DY=$((PY + 140))

click $((PX + 91 + 43)) $((PY + 104 + 8)) 1
s=$(shot new_game)
# The source and the outlet are the cells that differ from the empty board; a
# press on each starts the water (the outlet only refuses the press).
set_up=()
for r in $(seq 1 11); do
  for c in $(seq 1 13); do
    x=$((44 * (c - 1) + 3)) y=$((44 * (r - 1) + 3))
    n=$(differs_from_picture "$s" 40 40 $((BX + x)) $((BY + y)) Plansza.jpg $x $y)
    [ "$n" -le 100 ] || set_up+=("$((BX + x + 20)) $((BY + y + 20))")
  done
done
[ ${#set_up[@]} = 2 ] || fail "found ${#set_up[@]} set-up pieces, not the source and the outlet"
# The water leaves the source a second later: open the top ten before that.
for p in "${set_up[@]}"; do xdotool mousemove --sync $p click 1; done
click $((PX + 91 + 43)) $((PY + 127 + 8)) 0.2
s=$(shot top_ten)
[ "$(yellow_pixels "$s" 100 12 $((DX + 30)) $((DY + 230)))" -gt 20 ] || fail "no top ten"

# The level ends under the dialog: the tenth row of the top ten goes away.
ended=""
for _ in $(seq 1 60); do
  s=$(shot outcome)
  if [ "$(yellow_pixels "$s" 100 12 $((DX + 30)) $((DY + 230)))" -eq 0 ]; then
    ended=yes
    break
  fi
  sleep 0.5
done
[ -n "$ended" ] || fail "the level's view never replaced the top ten"
[ "$(yellow_pixels "$s" 150 120 $((DX + 50)) $((DY + 50)))" -gt 200 ] ||
  fail "the dialog shows no outcome texts"
[ "$(yellow_pixels "$s" 80 14 $((DX + 85)) $((DY + 30)))" -gt 30 ] || fail "no outcome title"
game_running || fail "the game ended"

click $((DX + 211)) $((DY + 27)) 1
s=$(shot closed)
[ "$(yellow_pixels "$s" 242 279 "$DX" "$DY")" -lt 10 ] || fail "the dialog stays"
# The new-game label works again.
before=$s
click $((PX + 91 + 43)) $((PY + 104 + 8)) 1
after=$(shot second_game)
n=$(region_diff "$before" "$after" 573 486 $BX $BY)
[ "$n" -gt 1000 ] || fail "no new game started ($n pixels changed)"
note "passed"
