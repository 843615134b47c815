#!/usr/bin/env bash
# The sounds on the real audio path: the game plays through SDL's own disk audio
# driver into a pipe that a recorder reads, stamping each piece with the time it
# came. A known seed gives a known board; the test refuses clicks, completes the
# first level, spills the second with a score that enters the top ten, and then
# finds each built-in wave in the recording (by correlation, as the device
# plays it) and checks when it started and how much of it was heard. Then: with
# sound off nothing at all is written; with no sound device the game's stderr
# stays empty from start to close.
GAME_TEST=sound
source "$(dirname "$0")/../game/game_lib.sh"
PROBE=${PROBE:?path of sound_probe}

SEED=7
TOLERANCE=100  # ms between an event and the start of its sound
scratch=$(mktemp -d)
HELPERS=()
sound_cleanup() {
  local pid
  for pid in "${HELPERS[@]}"; do stop_pid "$pid"; done
  if [ -n "${KEEP_SCRATCH:-}" ]; then echo "scratch kept: $scratch"; else rm -rf "$scratch"; fi
}
at_exit sound_cleanup

now() { date +%s%3N; }
declare -A plan
clicks=()
while read -r what c r; do
  if [ "$what" = click ]; then clicks+=("$c $r"); else plan[$what]="$c $r"; fi
done < <("$PROBE" plan $SEED) || fail "no plan for seed $SEED"
note "seed $SEED: source ${plan[source]}, outlet ${plan[outlet]}, ${#clicks[@]} clicks to join them"

# Full layout on 1024 x 768.
PX=$(panel_x_on 1024) PY=$(panel_y_on 768)
BX=$((PX + L_BOARD_LEFT)) BY=$((PY + L_BOARD_TOP))
DX=$((PX + L_DIALOG_LEFT)) DY=$((PY + L_DIALOG_TOP))
cell_x() { echo $((BX + L_PITCH * ($1 - 1) + L_PITCH / 2)); }
cell_y() { echo $((BY + L_PITCH * ($2 - 1) + L_PITCH / 2)); }
click_cell() {  # column row [pause]; prints the time the click was made
  # No --sync: it waits for the pointer to move, which it does not when it is
  # there already.
  xdotool mousemove "$(cell_x "$1" "$2")" "$(cell_y "$1" "$2")" click 1
  now
  sleep "${3:-0.25}"
}
# Refused clicks on a cell, PAUSE seconds apart, made by one xdotool so that no
# start-up of another comes between them; prints the times before the first
# and after the last, the window in which the game was given them.
refused_clicks() {  # column row count [pause]
  local before clicks=(click 1) i
  for ((i = 1; i < $3; i++)); do clicks+=(sleep "$4" click 1); done
  before=$(now)
  xdotool mousemove "$(cell_x "$1" "$2")" "$(cell_y "$1" "$2")" "${clicks[@]}"
  echo "$before $(now)"
}
cell_region() { echo $((BX + L_PITCH * ($1 - 1) + 4)) $((BY + L_PITCH * ($2 - 1) + 4)) 37 37; }
# Time of the first change of watched region $1 after time $2 (waits up to $3 s).
change_after() {
  local deadline=$((SECONDS + $3)) t
  while [ $SECONDS -le $deadline ]; do
    t=$(awk -v r="$1" -v after="$2" '$2 == r && $1 > after { print $1; exit }' "$scratch/screen")
    [ -n "$t" ] && { echo "$t"; return 0; }
    sleep 0.1
  done
  return 1
}

start_display 1024 768 wm

# A top ten of zero scores, so any score above nothing enters it.
for _ in $(seq 10); do printf '\001a\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'; done >"$scratch/Players.dat"
printf '1\r\n1\r\n' >"$scratch/Start.ini"
mkfifo "$scratch/audio"
"$PROBE" record "$scratch/audio" "$scratch/capture" &
HELPERS+=($!)

GAME_FILES="$scratch/Players.dat $scratch/Start.ini" GAME_ARGS="--seed $SEED --scale 1" \
  GAME_ENV="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$scratch/audio" start_game
read -r oc or <<<"${plan[outlet]}"
read -r sc sr <<<"${plan[source]}"
read -r lc lr <<<"${plan[last]}"
read -r nc nr <<<"${plan[level2source]}"
# Regions: 0 the outlet, 1 the level's last pipe cell, 2 the second level's
# source, 3 the title of the statistics dialog, beside the panel.
"$PROBE" watch $(cell_region $oc $or) $(cell_region $lc $lr) $(cell_region $nc $nr) \
  $((DX + L_STATS_RANKING_TITLE_X)) $((DY + L_STATS_RANKING_TITLE_Y)) 70 12 "$scratch/screen" &
HELPERS+=($!)

click $(centre NEW_GAME) 1  # Nowa gra
read -r refused_from refused_to < <(refused_clicks $oc $or 1)
sleep 1
# Two refusals meant to come closer together than the sound is long, so that
# the second cuts the first off; how close they reach the game is the
# machine's affair, and the check below takes what it finds.
read -r pair_from pair_to < <(refused_clicks $oc $or 2 0.1)
sleep 1
for c in "${clicks[@]}"; do click_cell $c 0.2 >/dev/null; done
water=$(click_cell $sc $sr 0.1)
outlet_flooded=$(change_after 0 "$water" 60) || fail "the water did not reach the outlet"
note "the outlet flooded $((outlet_flooded - water)) ms after the source was clicked"
wait_for 20 stats_dialog_at "$DX" "$DY" || fail "no level-complete dialog"
sleep 1
read -r x y <<<"$(middle STATS_NEXT_LABEL $((DX + L_STATS_NEXT_PANEL_LEFT)) $((DY + L_STATS_NEXT_PANEL_TOP)))"
xdotool mousemove --sync "$x" "$y" click 1  # Następny poziom
wait_for 10 eval '! stats_dialog_at "$DX" "$DY"' || fail "the next level did not start"
sleep 1
spill=$(click_cell $nc $nr 0.1)
source_flooded=$(change_after 2 "$spill" 10) || fail "the second level's water did not start"
dialog_shown=$(change_after 3 "$source_flooded" 10) || fail "no game-over dialog"
sleep 3
xdotool key Escape
sleep 0.5
game_running || fail "the game ended"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
rm -rf "$GAME_DIR"

# --- What was heard ---------------------------------------------------------------
t0=$refused_from
note "events (ms from the first refusal): refusals 0-$((refused_to - t0)), $((pair_from - t0))-$((pair_to - t0)), water $((water - t0)), outlet $((outlet_flooded - t0)), spill $((spill - t0)), source $((source_flooded - t0)), dialog $((dialog_shown - t0))"
starts() { "$PROBE" find "$ASSETS_DIR/$1.wav" "$scratch/capture"; }
[ -s "$scratch/capture.raw" ] || fail "the disk audio driver wrote nothing"
mapfile -t zrzarte < <(starts Zrzarte)
mapfile -t komplet < <(starts Komplet)
mapfile -t koniec < <(starts KoniecGry)
note "Zrzarte: ${zrzarte[*]/%/;}"
note "Komplet: ${komplet[*]/%/;}"
note "KoniecGry: ${koniec[*]/%/;}"

near() {  # what, start, event
  local d=$(($2 - $3))
  [ "${d#-}" -le $TOLERANCE ] || fail "$1 started $d ms from its event"
  note "$1 started $d ms after its event"
}
within() {  # what, start, from, to: a start while the clicks were made
  [ $(($2 - $3)) -ge -$TOLERANCE ] && [ $(($2 - $4)) -le $TOLERANCE ] ||
    fail "$1 started $(($2 - $3)) ms after its clicks began, which took $(($4 - $3)) ms"
  note "$1 started $(($2 - $3)) ms after its clicks began"
}
# Each start plays on until the next one cuts it off, or to its end. Two
# starts within one device buffer leave only the second to be found (see
# KoniecGry below), so the pair gives one or two.
case ${#zrzarte[@]} in
  3 | 2) ;;
  *) fail "Zrzarte started ${#zrzarte[@]} times, expected 3 for the refused clicks (2 if the last two came within one device buffer)" ;;
esac
read -r start heard full corr <<<"${zrzarte[0]}"
within "Zrzarte 1" "$start" "$refused_from" "$refused_to"
[ "$heard" = "$full" ] || fail "Zrzarte 1 heard for $heard ms of $full"
for ((i = 1; i < ${#zrzarte[@]}; i++)); do
  read -r start heard full corr <<<"${zrzarte[$i]}"
  within "Zrzarte $((i + 1))" "$start" "$pair_from" "$pair_to"
  if ((i + 1 < ${#zrzarte[@]})); then
    read -r next _ <<<"${zrzarte[$((i + 1))]}"
    gap=$((next - start))
  else
    gap=$full  # the last: nothing cuts it off
  fi
  if [ "$gap" -ge "$full" ]; then
    [ "$heard" = "$full" ] || fail "Zrzarte $((i + 1)) heard for $heard ms of $full, the next started $gap ms after it"
  else
    [ "$heard" -lt "$full" ] && [ $((heard - gap)) -le $TOLERANCE ] && [ $((gap - heard)) -le $TOLERANCE ] ||
      fail "Zrzarte $((i + 1)) heard for $heard ms of $full, the next started $gap ms after it"
    note "Zrzarte $((i + 1)) cut off after $heard ms by the next, $gap ms later"
  fi
done

[ ${#komplet[@]} = 1 ] || fail "Komplet started ${#komplet[@]} times, expected once"
read -r start heard full corr <<<"${komplet[0]}"
near Komplet "$start" "$outlet_flooded"
[ "$heard" = "$full" ] || fail "Komplet heard for $heard ms of $full"

# The game over starts it and the dialog's game-over page, drawn right after,
# starts it again. The device takes samples every 46 ms (its buffer); when no
# take falls between the two starts, the first is cut off before any of it is
# played, and only the second can be found.
read -r second heard2 full corr <<<"${koniec[-1]}"
near "KoniecGry with the game-over page" "$second" "$dialog_shown"
[ "$heard2" = "$full" ] || fail "the second KoniecGry heard for $heard2 ms of $full"
case ${#koniec[@]} in
  2)
    read -r first heard1 full corr <<<"${koniec[0]}"
    near "KoniecGry at the game over" "$first" "$dialog_shown"
    gap=$((second - first))
    [ $gap -gt 0 ] && [ "$heard1" -lt "$full" ] && [ $((heard1 - gap)) -le $TOLERANCE ] &&
      [ $((gap - heard1)) -le $TOLERANCE ] ||
      fail "the first KoniecGry was heard for $heard1 ms though the second started after $gap"
    note "KoniecGry started again $gap ms later, cutting the first off"
    ;;
  1) note "the two KoniecGry starts fell within one device buffer: only the second was played" ;;
  *) fail "KoniecGry started ${#koniec[@]} times, expected twice" ;;
esac

# --- Sound off: nothing written ---------------------------------------------------
printf '0\r\n1\r\n' >"$scratch/Start.ini"
GAME_FILES="$scratch/Players.dat $scratch/Start.ini" GAME_ARGS="--seed $SEED --scale 1" \
  GAME_ENV="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$scratch/off.raw" start_game
click $(centre NEW_GAME) 1
click_cell $oc $or 0.5 >/dev/null
click_cell $sc $sr 3 >/dev/null  # the water spills at once: a game over
[ ! -e "$scratch/off.raw" ] || fail "with sound off the driver wrote $(stat -c %s "$scratch/off.raw") bytes"
game_running || fail "the game ended"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""
rm -rf "$GAME_DIR"
note "sound off: nothing written"

# --- No sound device: a clean stderr ----------------------------------------------
if compgen -G '/dev/snd/pcmC*p' >/dev/null || [ -e /dev/dsp ]; then
  note "this machine has a sound device: the no-device run is skipped"
else
  runtime=$(mktemp -d -p "$scratch")
  chmod 700 "$runtime"
  # Under the sanitizers the leak checker's list of used suppressions would
  # reach stderr at the end: it is the test build's, not the game's.
  GAME_ARGS="--seed $SEED --scale 1" GAME_ENV="-u SDL_AUDIODRIVER -u PULSE_SERVER XDG_RUNTIME_DIR=$runtime
    LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" start_game
  click $(centre NEW_GAME) 1
  click_cell $oc $or 0.5 >/dev/null
  click $(centre CLOSE) 0.5  # close
  wait_game_exit 10
  err="$ARTIFACTS/${GAME_TEST}_game.err"
  [ ! -s "$err" ] || fail "stderr with no sound device: $(head -3 "$err")"
  note "no sound device: stderr empty from start to close"
fi
note "passed"
