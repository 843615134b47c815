#!/usr/bin/env bash
# Faults at start-up and during play, end to end: the real binary under Xvfb
# with its data files damaged, unreadable (a directory in their place) or huge,
# its start directory removed while it runs, and its X server gone. Each fault
# is reported in a message box, the game goes on, and no record that was whole
# before is lost.
#   GAME_BIN=build/rurmistrz faults.sh SCENARIO
SCENARIO=$1
# shellcheck source=faults_lib.sh
source "$(dirname "$0")/faults_lib.sh"

readonly SCORES=(1500 600 400 400 250 150 100 100 50 50)

new_dir() {
  local dir="$WORK/$1"
  mkdir -p "$dir"
  echo "$dir"
}

# The game still plays: a new game shows the score panel.
expect_game_plays() {
  local before after
  before=$(shot before-play)
  click "${NEW_GAME[@]}" 1
  after=$(shot playing)
  [ "$(region_diff "$before" "$after" 130 45 $((PANEL_X + 60)) $((PANEL_Y + 196)))" -gt 100 ] ||
    fail "a new game did not start"
}

# What the statistics dialog shows of the top ten, as a picture.
statistics_picture() {
  local out=$1
  click "${STATISTICS[@]}" 1
  wait_for 10 stats_dialog || fail "the statistics dialog did not open"
  sleep 0.5
  convert "$(shot statistics)" -crop "${L_STATS_W}x$L_STATS_H+$DIALOG_X+$DIALOG_Y" +repage "$out"
  click "${DIALOG_CLOSE[@]}"
}

scenario_players_directory() {
  local dir
  dir=$(new_dir game)
  mkdir "$dir/Players.dat"
  start_game "$dir"
  expect_message_box "Players.dat as a directory"
  expect_main_window
  expect_game_plays
  [ -d "$dir/Players.dat" ] && [ -z "$(ls -A "$dir/Players.dat")" ] || fail "the directory was touched"
  [ -s "$dir/Start.ini" ] || fail "the settings were not written"
  end_by_close_label
  no_leftovers "$dir"
}

scenario_settings_directory() {
  local dir
  dir=$(new_dir game)
  mkdir "$dir/Start.ini"
  players_file "$dir/Players.dat" "${SCORES[@]}"
  cp "$dir/Players.dat" "$WORK/players.before"
  start_game "$dir"
  expect_message_box "Start.ini as a directory"
  expect_main_window
  expect_game_plays
  # The close request writes the settings: that fails, is said once, and the
  # game ends all the same.
  close_request
  expect_message_box "saving the settings into a directory"
  expect_close_ends_game
  [ -d "$dir/Start.ini" ] || fail "the directory was replaced"
  same_bytes "$dir/Players.dat" "$WORK/players.before" || fail "Players.dat changed"
  no_leftovers "$dir"
}

# Ten whole records and five bytes of an eleventh: the ten are shown as from
# the whole file, and the file is left as it was.
scenario_players_damaged() {
  local whole damaged
  whole=$(new_dir whole)
  players_file "$whole/Players.dat" "${SCORES[@]}"
  start_game "$whole"
  expect_no_message_box
  statistics_picture "$WORK/whole.png"
  end_by_close_label

  damaged=$(new_dir damaged)
  cp "$whole/Players.dat" "$damaged/Players.dat"
  printf '\003abc\000' >>"$damaged/Players.dat"
  cp "$damaged/Players.dat" "$WORK/players.before"
  start_game "$damaged"
  expect_message_box "a short last record"
  expect_main_window
  statistics_picture "$WORK/damaged.png"
  [ "$(region_diff "$WORK/whole.png" "$WORK/damaged.png" "$L_STATS_W" "$L_STATS_H" 0 0)" = 0 ] ||
    fail "the top ten differs from the one of the whole file"
  expect_game_plays
  end_by_close_label
  same_bytes "$damaged/Players.dat" "$WORK/players.before" || fail "Players.dat changed"
}

scenario_settings_damaged() {
  local dir
  dir=$(new_dir game)
  printf 'tak\r\n2\r\n' >"$dir/Start.ini"
  start_game "$dir"
  expect_message_box "a setting that is no number"
  expect_main_window
  [ "$(stat -c %s "$dir/Players.dat")" = 200 ] || fail "the top ten was not loaded and written"
  expect_game_plays
  end_by_close_label
  [ "$(cat "$dir/Start.ini")" = "$(printf 'tak\r\n2\r\n')" ] || fail "Start.ini changed"
}

# Files of gigabytes (sparse): the game reads what it needs and starts at once.
scenario_huge_files() {
  local dir reference started
  reference=$(new_dir reference)
  players_file "$reference/Players.dat" "${SCORES[@]}"
  start_game "$reference"
  statistics_picture "$WORK/reference.png"
  end_by_close_label

  dir=$(new_dir game)
  cp "$reference/Players.dat" "$dir/Players.dat"
  truncate -s 4000000000 "$dir/Players.dat"   # 200 million records
  printf '1\r\n2\r\n' >"$dir/Start.ini"
  truncate -s 3000000000 "$dir/Start.ini"
  head -c 200 "$dir/Players.dat" >"$WORK/head.before"
  started=$SECONDS
  start_game "$dir"
  [ $((SECONDS - started)) -le 10 ] || fail "start-up took $((SECONDS - started)) s"
  expect_no_message_box
  expect_main_window
  statistics_picture "$WORK/huge.png"
  [ "$(region_diff "$WORK/reference.png" "$WORK/huge.png" "$L_STATS_W" "$L_STATS_H" 0 0)" = 0 ] ||
    fail "the top ten differs from the first ten records"
  end_by_close_label
  [ "$(stat -c %s "$dir/Players.dat")" = 4000000000 ] || fail "Players.dat changed size"
  cmp -s <(head -c 200 "$dir/Players.dat") "$WORK/head.before" || fail "Players.dat changed"
}

# A line of ten megabytes where a number should be.
scenario_huge_setting_line() {
  local dir
  dir=$(new_dir game)
  head -c 10000000 /dev/zero | tr '\0' '7' >"$dir/Start.ini"
  start_game "$dir"
  wait_for 10 has_message_box || fail "no message box for a number ten megabytes long"
  local width
  width=$(xwininfo -id "$(message_boxes | head -1)" | awk '/Width:/ { print $2 }')
  note "the message box is $width pixels wide"
  [ "$width" -le 800 ] || fail "the message box is $width pixels wide, more than the smallest screen"
  expect_message_box "a number ten megabytes long"
  expect_main_window
  expect_game_plays
  end_by_close_label
}

# The start directory disappears under the running game: the nickname entry
# and the settings cannot be saved, each says so and the game goes on; once
# the directory is back the entry is saved, once.
scenario_start_directory_removed() {
  local dir
  dir=$(new_dir game)
  # A tenth score below 0 lets the first level's 0 points into the top ten.
  players_file "$dir/Players.dat" 900 800 700 600 500 400 300 200 100 -10
  start_game "$dir"
  expect_main_window
  spill_first_level
  rm -rf "$dir"
  xdotool windowactivate --sync "$(stats_dialog)"
  click "${NAME_BOX[@]}" 0.3
  xdotool type --delay 50 "Zosia"
  xdotool key Return
  expect_message_box "saving the top ten into a removed directory"
  game_running || fail "the game ended"
  stats_dialog >/dev/null || fail "the nickname dialog closed although nothing was saved"

  mkdir "$dir"
  xdotool windowactivate --sync "$(stats_dialog)"
  click "${NAME_BOX[@]}" 0.3
  xdotool key Return
  wait_for 10 sh -c "[ -s '$dir/Players.dat' ]" || fail "the entry was not saved on the second try"
  sleep 1
  ! stats_dialog >/dev/null || fail "the dialog stayed open after the save"
  local expected
  expected=$(mktemp -p "$WORK")
  players_file "$expected" 900 800 700 600 500 400 300 200 100 0
  [ "$(od -An -tx1 -j180 -N20 "$dir/Players.dat" | tr -d ' \n' | cut -c1-12)" = "055a6f736961" ] ||
    fail "the tenth record is not the new entry"
  cmp -s <(head -c 180 "$dir/Players.dat") <(head -c 180 "$expected") ||
    fail "the nine records above the entry were not kept"

  rm -rf "$dir"
  close_request
  expect_message_box "saving the settings into a removed directory"
  expect_close_ends_game
}

# The X server goes away: during the countdown, and under the game-over dialog.
# The game ends and leaves its files whole.
scenario_x_server_gone() {
  local dir moment
  for moment in countdown game-over; do
    dir=$(new_dir "$moment")
    players_file "$dir/Players.dat" "${SCORES[@]}"
    printf '1\r\n0\r\n' >"$dir/Start.ini"
    cp "$dir/Players.dat" "$WORK/players.before"
    cp "$dir/Start.ini" "$WORK/settings.before"
    start_x
    start_game "$dir"
    expect_main_window
    if [ "$moment" = countdown ]; then
      click "${NEW_GAME[@]}" 1
    else
      spill_first_level
    fi
    stop_pid "$WM_PID"
    { kill -9 "$XVFB_PID" && wait "$XVFB_PID"; } 2>/dev/null || true
    XVFB_PID=""
    wait_for 10 game_ended || fail "the game did not end without its X server ($moment)"
    GAME_PID=""
    same_bytes "$dir/Players.dat" "$WORK/players.before" || fail "Players.dat changed ($moment)"
    same_bytes "$dir/Start.ini" "$WORK/settings.before" || fail "Start.ini changed ($moment)"
    no_leftovers "$dir"
    note "the game ended with its files whole when X went away during the $moment"
  done
}

# --- Records kept against a second copy, unreadable files and killed saves ---

# The name of record n (1-based) of a players file.
record_name() {  # file n
  local length
  length=$(od -An -tu1 -j$((($2 - 1) * 20)) -N1 "$1" | tr -d ' ')
  dd if="$1" bs=1 skip=$((($2 - 1) * 20 + 1)) count="$length" 2>/dev/null
}

record_names() {  # file
  local k
  for k in $(seq 1 $(($(stat -c %s "$1") / 20))); do
    record_name "$1" "$k"
    echo
  done
}

# Enter again in the nickname dialog whose save failed: the dialog closes and
# the name is in the top ten of DIR once; the names are left in $WORK/names.
retry_nickname() {  # dir name
  xdotool windowactivate --sync "$(stats_dialog)"
  click "${NAME_BOX[@]}" 0.3
  xdotool key Return
  sleep 2
  ! stats_dialog >/dev/null || fail "the dialog stayed open after the save"
  record_names "$1/Players.dat" >"$WORK/names"
  [ "$(grep -c "^$2\$" "$WORK/names")" = 1 ] || fail "$2 was not entered once"
}

# Plays the first level of the game shown on top to its spill and enters a
# nickname in the game-over dialog.
spill_and_enter() {  # name
  spill_first_level
  xdotool windowactivate --sync "$(stats_dialog)"
  click "${NAME_BOX[@]}" 0.3
  xdotool type --delay 50 "$1"
  xdotool key Return
}

# Two copies started in one directory, both before either saves: the second
# copy's entry must not wipe out the first's.
scenario_two_copies() {
  local dir first second
  dir=$(new_dir game)
  players_file "$dir/Players.dat" 900 800 700 600 500 400 300 200 -10 -20
  start_game "$dir"
  first=$GAME_PID
  at_exit "stop_pid $first"
  start_game "$dir"
  second=$GAME_PID
  wait_window_of "$second" >/dev/null || fail "the second copy shows no window"
  note "two copies running: $first and $second"

  spill_and_enter "Basia"   # in the second copy, on top
  sleep 2
  ! stats_dialog >/dev/null || fail "the second copy's dialog stayed open"
  end_by_close_label
  GAME_PID=$first
  sleep 1
  spill_and_enter "Ala"     # in the first copy, which read the file before Basia was in it
  sleep 2
  ! stats_dialog >/dev/null || fail "the first copy's dialog stayed open"
  end_by_close_label
  record_names "$dir/Players.dat" >"$WORK/names"
  note "saved: $(tr '\n' ' ' <"$WORK/names")"
  [ "$(sed -n 9p "$WORK/names")" = Basia ] || fail "Basia is not ninth"
  [ "$(sed -n 10p "$WORK/names")" = Ala ] || fail "Ala is not tenth"
  [ "$(grep -c . "$WORK/names")" = 10 ] || fail "not ten records"
}

# The game run by a user whom the files' modes apply to (the tests run as
# root, which no file mode keeps out). That user need not be able to reach the
# build tree: a clone inside a private directory (a home of mode 700, or one
# that `mktemp -d` made) keeps it out. So the binary, which needs nothing else
# from the tree, is copied into this scratch directory, opened for the user to
# pass through.
PLAYER_UID=65534
AS_PLAYER=(setpriv --reuid="$PLAYER_UID" --regid="$PLAYER_UID" --clear-groups)
PLAYER_BIN=$WORK/player/rurmistrz
prepare_player() {
  chmod 711 "$WORK"
  [ -x "$PLAYER_BIN" ] || install -D -m 755 "$GAME_BIN" "$PLAYER_BIN"
  chmod 711 "$WORK/player"
  mkdir -p "$WORK/player/home" && chown "$PLAYER_UID:$PLAYER_UID" "$WORK/player/home"
  "${AS_PLAYER[@]}" test -x "$PLAYER_BIN" ||
    fail "user $PLAYER_UID cannot reach $WORK: set TMPDIR to a directory every user can pass through"
}
start_game_as_player() {
  local dir=$1
  prepare_player
  (cd "$dir" && exec "${AS_PLAYER[@]}" env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy \
    HOME="$WORK/player/home" "$PLAYER_BIN" >>"$WORK/game.log" 2>&1) &
  GAME_PID=$!
  wait_for 20 game_windows || fail "no window of the game appeared"
  sleep 1
}

# A top ten that cannot be read: reported at start-up and left alone; made
# unreadable under the nickname dialog, the save reports it, leaves it byte for
# byte, and enters the nickname once the file can be read again.
scenario_players_unreadable() {
  local dir
  dir=$(new_dir game)
  chown "$PLAYER_UID:$PLAYER_UID" "$dir"
  players_file "$dir/Players.dat" 900 800 700 600 500 400 300 200 100 -10
  chown "$PLAYER_UID:$PLAYER_UID" "$dir/Players.dat"
  cp "$dir/Players.dat" "$WORK/players.before"
  chmod 000 "$dir/Players.dat"
  start_game_as_player "$dir"
  expect_message_box "a top ten that cannot be read"
  expect_main_window
  spill_first_level
  xdotool windowactivate --sync "$(stats_dialog)"
  click "${DIALOG_CLOSE[@]}"
  end_by_close_label
  same_bytes "$dir/Players.dat" "$WORK/players.before" || fail "Players.dat changed (start-up)"
  [ "$(stat -c %a "$dir/Players.dat")" = 0 ] || fail "the mode changed"

  chmod 600 "$dir/Players.dat"
  start_game_as_player "$dir"
  expect_no_message_box 1
  expect_main_window
  spill_first_level
  chmod 000 "$dir/Players.dat"
  xdotool windowactivate --sync "$(stats_dialog)"
  click "${NAME_BOX[@]}" 0.3
  xdotool type --delay 50 "Zosia"
  xdotool key Return
  expect_message_box "saving into a top ten that cannot be read"
  stats_dialog >/dev/null || fail "the nickname dialog closed although nothing was saved"
  same_bytes "$dir/Players.dat" "$WORK/players.before" || fail "Players.dat changed (save)"
  [ "$(stat -c %a "$dir/Players.dat")" = 0 ] || fail "the mode changed"
  no_leftovers "$dir"

  chmod 640 "$dir/Players.dat"
  retry_nickname "$dir" Zosia
  cmp -s <(head -c 180 "$dir/Players.dat") <(head -c 180 "$WORK/players.before") ||
    fail "the nine records above the entry were not kept"
  [ "$(stat -c %a "$dir/Players.dat")" = 640 ] || fail "the save did not keep the mode"
  end_by_close_label
}

# Settings that cannot be read: reported at start-up; the close request
# reports them again rather than write over them, and ends the game. Once the
# file can be read, Alt+F4 ends the game and leaves it as it was, since the
# settings in use did not come from it.
scenario_settings_unreadable() {
  local dir readable
  dir=$(new_dir game)
  chown "$PLAYER_UID:$PLAYER_UID" "$dir"
  printf '0\r\n2\r\n' >"$dir/Start.ini"
  cp "$dir/Start.ini" "$WORK/settings.before"
  chown "$PLAYER_UID:$PLAYER_UID" "$dir/Start.ini"
  for readable in no yes; do
    chmod 000 "$dir/Start.ini"
    start_game_as_player "$dir"
    expect_message_box "settings that cannot be read"
    expect_main_window
    if [ $readable = no ]; then
      close_request
      expect_message_box "saving over settings that cannot be read"
    else
      chmod 600 "$dir/Start.ini"
      close_request
    fi
    expect_close_ends_game
    same_bytes "$dir/Start.ini" "$WORK/settings.before" || fail "Start.ini was written over"
    no_leftovers "$dir"
  done
}

# A read-only start directory (as an ordinary user). Files as the game writes
# them: nothing to write, Alt+F4 ends the game. Settings with line feeds: the
# save fails, is said once, and the game ends; the file stays as it was.
scenario_read_only_directory() {
  local dir
  dir=$(new_dir game)
  players_file "$dir/Players.dat" "${SCORES[@]}"
  printf '1\r\n1\r\n' >"$dir/Start.ini"
  chmod 644 "$dir/Players.dat" "$dir/Start.ini"
  chmod 755 "$dir"
  start_game_as_player "$dir"
  expect_no_message_box 1
  expect_main_window
  touch -d @1000000000 "$dir/Start.ini"   # to see that it is not written
  close_request
  wait_for 10 game_ended || { expect_no_message_box 0; fail "Alt+F4 did not end the game"; }
  GAME_PID=""
  [ "$(stat -c %Y "$dir/Start.ini")" = 1000000000 ] || fail "Start.ini was written"

  printf '1\n1\n' >"$dir/Start.ini"
  cp "$dir/Start.ini" "$WORK/settings.before"
  start_game_as_player "$dir"
  expect_no_message_box 1
  expect_main_window
  close_request
  expect_message_box "saving the settings into a read-only directory"
  expect_close_ends_game
  same_bytes "$dir/Start.ini" "$WORK/settings.before" || fail "Start.ini changed"
}

# --- Links, FIFOs and a held lock standing where the files are ---

# Both files links into a shared directory: the game reads through them, its
# saves land in the shared files and the links stay links.
scenario_linked_files() {
  local dir shared
  dir=$(new_dir game)
  shared=$(new_dir shared)
  players_file "$shared/Players.dat" 900 800 700 600 500 400 300 200 100 -10
  printf '1\n0\n' >"$shared/Start.ini"
  ln -s ../shared/Players.dat "$dir/Players.dat"
  ln -s "$shared/Start.ini" "$dir/Start.ini"
  start_game "$dir"
  expect_no_message_box 1
  spill_and_enter "Zosia"
  sleep 2
  ! stats_dialog >/dev/null || fail "the dialog stayed open after the save"
  close_request
  expect_close_ends_game
  [ "$(readlink "$dir/Players.dat")" = ../shared/Players.dat ] || fail "Players.dat is no longer the link"
  [ "$(readlink "$dir/Start.ini")" = "$shared/Start.ini" ] || fail "Start.ini is no longer the link"
  [ "$(record_name "$shared/Players.dat" 10)" = Zosia ] || fail "the shared top ten did not get the name"
  [ "$(cat "$shared/Start.ini")" = "$(printf '1\r\n0\r\n')" ] || fail "the shared settings were not written"
  [ -e "$shared/Players.dat.lock" ] || fail "the lock is not beside the shared file"
  [ ! -e "$dir/Players.dat.lock" ] || fail "a lock was made beside the link"
  no_leftovers "$dir"
  no_leftovers "$shared"
}

# A FIFO as Start.ini and a link to a device as Players.dat: each is reported,
# the close request ends the game, and both stand as they stood.
scenario_special_files() {
  local dir
  dir=$(new_dir game)
  mkfifo "$dir/Start.ini"
  ln -s /dev/zero "$dir/Players.dat"
  start_game "$dir"
  expect_message_box "a FIFO as Start.ini"
  expect_message_box "a device as Players.dat"
  expect_main_window
  expect_game_plays
  close_request
  expect_message_box "saving the settings into a FIFO"
  expect_close_ends_game
  [ -p "$dir/Start.ini" ] || fail "the FIFO was replaced"
  [ "$(readlink "$dir/Players.dat")" = /dev/zero ] || fail "the link to the device was replaced"
  [ ! -e /dev/zero.lock ] || fail "a lock was made beside the device"
  no_leftovers "$dir"
}

# Holds the lock of a file in another process until stop_pid; the process is
# the one that holds the lock, so stopping it frees the lock.
hold_lock() {  # lock-file
  (exec 9>"$1" && flock 9 && exec sleep 600) >/dev/null 2>&1 &
  LOCK_HOLDER=$!
  at_exit "stop_pid $LOCK_HOLDER"
  wait_for 10 sh -c "! flock -n '$1' true" || fail "the lock was not taken"
}

# Another process holds the top ten's lock: the first start shows its window
# at once and keeps the built-in list in memory; a nickname entered meanwhile
# is reported as not saved and goes in, once, when entered again in the same
# dialog after the lock is free.
scenario_held_lock() {
  local dir started
  dir=$(new_dir first-start)
  hold_lock "$dir/Players.dat.lock"
  started=$SECONDS
  start_game "$dir"
  expect_main_window
  note "the window showed $((SECONDS - started)) s after the start with the lock held"
  expect_no_message_box 0
  [ ! -e "$dir/Players.dat" ] || fail "the top ten was written under a held lock"
  end_by_close_label
  stop_pid "$LOCK_HOLDER"

  dir=$(new_dir nickname)
  players_file "$dir/Players.dat" 900 800 700 600 500 400 300 200 100 -10
  cp "$dir/Players.dat" "$WORK/players.before"
  hold_lock "$dir/Players.dat.lock"
  start_game "$dir"
  expect_no_message_box 0
  spill_and_enter "Zosia"
  expect_message_box "a nickname saved under a held lock"
  stats_dialog >/dev/null || fail "the nickname dialog closed although nothing was saved"
  same_bytes "$dir/Players.dat" "$WORK/players.before" || fail "the top ten was written under a held lock"

  stop_pid "$LOCK_HOLDER"
  retry_nickname "$dir" Zosia
  [ "$(sed -n 10p "$WORK/names")" = Zosia ] || fail "Zosia is not tenth"
  end_by_close_label
}

# A start directory deeper than the system's path limit (4096): the game
# starts there without a message, makes both files, and its close request
# writes the settings.
DEEP_NAME=$(head -c 200 /dev/zero | tr '\0' d)
readonly DEEP_NAME
in_deep_directory() {  # command...: runs it in the deep directory
  (cd "$WORK" && for _ in $(seq 1 25); do cd "$DEEP_NAME" || exit 1; done && "$@")
}
scenario_deep_directory() {
  (cd "$WORK" && for _ in $(seq 1 25); do mkdir "$DEEP_NAME" && cd "$DEEP_NAME" || exit 1; done) ||
    fail "the deep directory could not be made"
  in_deep_directory sh -c 'printf "0\n2\n" >Start.ini'
  # shellcheck disable=SC2016  # $PWD is the deep directory's, inside the shell
  in_deep_directory sh -c '[ ${#PWD} -gt 4096 ]' || fail "the directory is not deep enough"
  (in_deep_directory exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$GAME_BIN" \
    >>"$WORK/game.log" 2>&1) &
  GAME_PID=$!
  wait_for 20 game_windows || fail "no window of the game appeared"
  sleep 1
  expect_no_message_box 1
  expect_main_window
  close_request
  expect_close_ends_game
  [ "$(in_deep_directory stat -c %s Players.dat)" = 200 ] || fail "the top ten was not written"
  [ "$(in_deep_directory cat Start.ini)" = "$(printf '0\r\n2\r\n')" ] ||
    fail "the settings were not written"
  rm -rf "${WORK:?}/$DEEP_NAME"
}

# Games killed at random moments of their start-up saves, then one restart:
# the temporaries the killed saves left are gone, and nothing else.
scenario_killed_saves() {
  local dir i left decoy live whole=0
  dir=$(new_dir game)
  for i in $(seq 1 30); do
    rm -f "$dir/Players.dat" "$dir/Start.ini"
    (cd "$dir" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$GAME_BIN" \
      >>"$WORK/game.log" 2>&1) &
    sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    kill -9 $! 2>/dev/null || true
    wait $! 2>/dev/null || true
    # Each file is there whole or not at all.
    [ ! -e "$dir/Players.dat" ] || [ "$(stat -c %s "$dir/Players.dat")" = 200 ] ||
      fail "a torn Players.dat after kill $i"
    [ ! -e "$dir/Start.ini" ] || [ "$(cat "$dir/Start.ini")" = "$(printf '1\r\n1\r\n')" ] ||
      fail "a torn Start.ini after kill $i"
    [ -e "$dir/Players.dat" ] && whole=$((whole + 1))
  done
  left=$(find "$dir" -name '*.tmp' | grep -c . || true)
  note "$left temporaries left by 30 kills; $whole kills came after the top ten was written"
  # What killed saves leave, in case the kills above hit none; and what looks
  # like it but must stay: a running process's, and another name.
  sleep 0.1 &
  i=$!
  wait "$i"
  : >"$dir/Players.dat.$i-0.tmp"
  : >"$dir/Start.ini.$i-1.tmp"
  sleep 60 &
  live=$!
  at_exit "stop_pid $live"
  : >"$dir/Players.dat.$live-0.tmp"
  decoy="$dir/Players.dat.$i-0.tmp.keep"
  : >"$decoy"
  start_game "$dir"
  expect_main_window
  end_by_close_label
  left=$(find "$dir" -name '*.tmp' ! -name "Players.dat.$live-0.tmp")
  kill "$live" 2>/dev/null || true
  [ -z "$left" ] || fail "temporaries left after a restart: $left"
  [ -e "$dir/Players.dat.$live-0.tmp" ] || fail "a running process's temporary was removed"
  [ -e "$decoy" ] || fail "a file of another name was removed"
}

[ "$SCENARIO" = x-server-gone ] || start_x
case $SCENARIO in
  players-directory) scenario_players_directory ;;
  settings-directory) scenario_settings_directory ;;
  players-damaged) scenario_players_damaged ;;
  settings-damaged) scenario_settings_damaged ;;
  huge-files) scenario_huge_files ;;
  huge-setting-line) scenario_huge_setting_line ;;
  start-directory-removed) scenario_start_directory_removed ;;
  x-server-gone) scenario_x_server_gone ;;
  two-copies) scenario_two_copies ;;
  players-unreadable) scenario_players_unreadable ;;
  read-only-directory) scenario_read_only_directory ;;
  settings-unreadable) scenario_settings_unreadable ;;
  killed-saves) scenario_killed_saves ;;
  linked-files) scenario_linked_files ;;
  special-files) scenario_special_files ;;
  held-lock) scenario_held_lock ;;
  deep-directory) scenario_deep_directory ;;
  *) fail "no such scenario" ;;
esac
echo "PASS [$SCENARIO]"
