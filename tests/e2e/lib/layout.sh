# shellcheck shell=bash
# The windows' layout as the game has it, for the end-to-end scripts:
# L_PITCH, L_BOARD_W, L_BOARD_LEFT, L_BOARD_COMPACT_TOP, L_DIALOG_LEFT,
# L_STATS_W, L_STATS_CLOSE_LEFT, L_HELP_GAME_W, ...
# (see tests/e2e/layout.cpp). LAYOUT_BIN is the program the build makes.
eval "$("${LAYOUT_BIN:?path of the e2e_layout program}")"

# The full layout's panel corner on a work area WIDTH (HEIGHT) wide: centred.
panel_x_on() { echo $((($1 - L_FULL_W) / 2)); }
panel_y_on() { echo $((($1 - L_FULL_H) / 2)); }

# The screen point of a main-window control's corner: place NAME (CLOSE, HELP,
# NEW_GAME, STATISTICS, BOARD, QUEUE, ...), with the panel at PX, PY, in the
# compact layout when LAYOUT_COMPACT is set.
place() {
  local left="L_$1${LAYOUT_COMPACT:+_COMPACT}_LEFT" top="L_$1${LAYOUT_COMPACT:+_COMPACT}_TOP"
  echo $((PX + ${!left})) $((PY + ${!top}))
}

# The screen point of the middle of a main-window click area, as place gives
# its corner: centre NAME (the menu entries NEW_GAME, STATISTICS, ABOUT; the
# caption buttons CLOSE, MINIMIZE, HELP).
centre() {
  local x y w=$L_BUTTON h=$L_BUTTON
  case $1 in NEW_GAME | STATISTICS | ABOUT) w=$L_MENU_W h=$L_MENU_H ;; esac
  read -r x y <<<"$(place "$1")"
  echo $((x + w / 2)) $((y + h / 2))
}

# The screen point of the middle of a control inside a window: middle NAME X Y
# (STATS_CLOSE, HELP_GAME, ...) with the window's corner at X, Y.
middle() {
  local left="L_$1_LEFT" top="L_$1_TOP" w="L_$1_W" h="L_$1_H"
  echo $(($2 + ${!left} + ${!w} / 2)) $(($3 + ${!top} + ${!h} / 2))
}

# Whether the statistics dialog is shown with its corner at screen (X, Y),
# unzoomed: the last rows of its picture, which no view draws on, are there.
# ASSETS_DIR: the game's pictures.
stats_dialog_at() {
  local shot n rows=20
  shot=$(mktemp --suffix=.png)
  screenshot "$shot" || return 1
  n=$(crop_diff "$shot" "${ASSETS_DIR:?path of the pictures}/Statystyka.jpg" "$L_STATS_W" $rows \
    "$1" $(($2 + L_STATS_H - rows)) 0 $((L_STATS_H - rows)) 6%)
  rm -f "$shot"
  [ "$n" -le $((L_STATS_W * rows / 100)) ]
}
