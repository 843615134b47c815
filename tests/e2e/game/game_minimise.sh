#!/usr/bin/env bash
# The window carries the game's icon, class and name; the minimise label sends
# it to the task bar (the window manager unmaps it); restoring brings it back
# unchanged.
GAME_TEST=minimise
source "$(dirname "$0")/game_lib.sh"

game_start 1024 768 wm
PX=$(panel_x_on 1024) PY=$(panel_y_on 768)

before=$(shot before)
[ "$(map_state "$GAME_WID")" = IsViewable ] || fail "the window is not shown"

# The task bar shows the window's icon: the game's 32 x 32 picture with its
# transparent corners (figures as Qt's own icon reader gives them).
read -r -a icon <<<"$(xprop -id "$GAME_WID" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
  sed 's/^[^=]*= //; s/,/ /g')"
[ "${icon[0]:-}x${icon[1]:-}" = 32x32 ] || fail "window icon ${icon[0]:-none}x${icon[1]:-}, expected 32x32"
clear=0 opaque=0
for argb in "${icon[@]:2:1024}"; do
  [ "$argb" -eq 0 ] && clear=$((clear + 1))
  [ $((argb >> 24)) -eq 255 ] && opaque=$((opaque + 1))
done
[ "$clear/$opaque" = 380/644 ] || fail "icon with $clear clear and $opaque opaque pixels, expected 380/644"
[ $((icon[2 + 16 * 32 + 16])) -eq $((0xffffda4f)) ] && [ $((icon[2 + 20 * 32 + 5])) -eq $((0xfffac523)) ] ||
  fail "icon pixels differ from the picture"
# Then the other sizes the desktop may pick, each a picture of its own.
sizes="" at=0
while [ $at -lt ${#icon[@]} ]; do
  sizes="$sizes ${icon[$at]}x${icon[$at + 1]}"
  at=$((at + 2 + icon[at] * icon[at + 1]))
done
[ "$sizes" = " 32x32 16x16 22x22 24x24 48x48 64x64 128x128 256x256" ] ||
  fail "window icon sizes:$sizes"
# Docks join the window to its menu entry by its class.
class=$(xprop -id "$GAME_WID" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
desktop_class=$(sed -n 's/^StartupWMClass=//p' "$SOURCE_DIR/packaging/org.example.rurmistrz.desktop")
[ -n "$class" ] && [ "$class" = "$desktop_class" ] ||
  fail "window class '$class', desktop entry's StartupWMClass '$desktop_class'"
# Desktop tools read the window's name from either property.
for property in WM_NAME _NET_WM_NAME; do
  name=$(xprop -id "$GAME_WID" "$property" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
  [ "$name" = Rurmistrz ] || fail "$property is '$name', expected 'Rurmistrz'"
done
click $(centre MINIMIZE) 1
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
