#!/usr/bin/env bash
# PlaySessionTest.sh <tessaron> <content> <scratch>: a scripted session in the real window under
# Xvfb, driven through X like a player (xdotool): a click on the map, a member of the house
# selected by a click on its button and sent on a visit through the delegation panel (a seat, the
# kind, the confirmation's Send), the house's waiting events answered in the event window, the
# clock started with the map screen's speed button and with its key, a map mode turned on and off with its button, a quick save with F5 and a quick load with F9, then a save, a load and the end of
# the game from the main menu opened with Escape. The session must keep running, the
# selected member's name must turn gold and the clock's line must change in the window's own
# screenshots (F12), the visit must be in the quick save and off its seat once the clock ran, and
# each save must be on disk and load back to a campaign that takes keys again. Skipped
# (77) without Xvfb or xdotool.
set -u
bin="$1"; content="$2"; scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch/saved/Config"
fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: the play session is skipped"; exit 77; }
done
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$scratch/xvfb.txt" 2>&1 &
xvfb=$!
exec 3>&-
# The game goes before its display, so that it ends in order rather than on a lost display.
trap '[ -n "$game" ] && { kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; }; kill "$xvfb" 2>/dev/null; wait 2>/dev/null' EXIT
game=""
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.txt")"
export DISPLAY=":$(head -n1 "$scratch/display")"

cat >"$scratch/saved/Config/GameUserSettings.ini" <<'INI'
[/Script/BasicSettings.VerdanholmUserSettings]
ResolutionSizeX=800
ResolutionSizeY=600
FullscreenMode=Windowed
INI
SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --content "$content" --saved "$scratch/saved" \
  >"$scratch/out.txt" 2>"$scratch/err.txt" </dev/null &
game=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --pid "$game" --name Tessaron 2>/dev/null | head -n1)"
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || fail "the game ended before its window opened: $(cat "$scratch/out.txt" "$scratch/err.txt")"
  sleep 0.1
done
[ -n "$window" ] || fail "no window of the game's: $(cat "$scratch/out.txt" "$scratch/err.txt")"
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended during the session ($1): $(cat "$scratch/err.txt")"; }
save="$scratch/saved/SaveGames/QuickSave.sav"
# F5 until a quick save appears: keys are ignored until the campaign stands, however long the
# loading stages take on a busy machine.
quick_save() {
  rm -f "$save"
  for _ in $(seq 240); do
    xdotool key --window "$window" F5; alive "$1"
    sleep 0.5
    [ -s "$save" ] && return 0
  done
  fail "F5 wrote no quick save ($1): $(ls -R "$scratch/saved")"
}
# The event window at 800x600 stands at the bottom middle, its last choice just above its lower
# edge whatever the event. answer_event WHY: when the quick save just written has an event waiting
# for the player (caravans stand while one waits), the shown one's last choice is clicked.
event_choice="400 560"
answered=0
answer_event() {
  [ "$(python3 "$(dirname "$0")/SavedPlayerEvents.py" "$save")" -eq 0 ] && return 0
  xdotool mousemove --window "$window" $event_choice sleep 0.2 click 1; alive "$1"
  answered=$((answered + 1))
}
# F12 until a new screenshot of the window is on disk; prints its path.
shots="$scratch/saved/Screenshots"
screenshot() {
  local before after
  before="$(ls "$shots" 2>/dev/null | wc -l)"
  for _ in $(seq 40); do
    xdotool key --window "$window" F12; alive "$1"
    sleep 0.5
    after="$(ls "$shots" 2>/dev/null | wc -l)"
    [ "$after" -gt "$before" ] && { ls -d "$shots"/* | sort | tail -n1; return 0; }
  done
  fail "F12 wrote no screenshot ($1)"
}
# until_box BOX REFERENCE changed|same WHAT: screenshots until the box differs from (or equals) the
# reference's; prints the last one. A busy machine may draw the change some frames late.
until_box() {
  local box="$1" reference="$2" want="$3" shot
  for _ in $(seq 20); do
    shot="$(screenshot "$4")"
    if [ "$(pixels "$reference" $box dump)" = "$(pixels "$shot" $box dump)" ]; then
      [ "$want" = "same" ] && { echo "$shot"; return 0; }
    else
      [ "$want" = "changed" ] && { echo "$shot"; return 0; }
    fi
    sleep 0.25
  done
  echo "$shot"
}
# pixels IMAGE X0 Y0 X1 Y1 KIND: how many pixels of the box are gold (KIND gold) or the box's
# pixels as one line (KIND dump), to compare two frames.
pixels() {
  python3 - "$(dirname "$0")" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from CompareImages import read_png
width, height, channels, rows = read_png(sys.argv[2])
x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
box = [rows[y][x * channels:x * channels + 3] for y in range(y0, y1) for x in range(x0, x1)]
if sys.argv[7] == "gold":
    print(sum(1 for r, g, b in box if r > 200 and g > 140 and r - b > 70))
else:
    print(bytes(v for px in box for v in px).hex())
PY
}
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
quick_save "the campaign standing"
xdotool mousemove --window "$window" 400 300 click 1; alive "a click on the map"
# The map screen at 800x600: the house's second member's button at the top left, the clock's
# date, its speed and its speed buttons (pause, 1, 2, 3) at the top right.
member_box="10 58 155 80"
clock_box="395 8 710 30"
before="$(screenshot "before a member is selected")"
[ "$(pixels "$before" $member_box gold)" -eq 0 ] || fail "a member shows selected before any click"
xdotool mousemove --window "$window" 82 68 sleep 0.2 click 1; alive "a click on a member of the house"
sleep 0.5
selected="$(screenshot "a member selected")"
[ "$(pixels "$selected" $member_box gold)" -gt 20 ] || fail "the clicked member's name did not turn gold"
# The delegation panel at 800x600, right of the house, opens for the selected member: its Back
# under the title, then its choices, first the first other house's seat, then the first kind
# offered there; the confirmation's Send is under its three lines. The house's first events may
# already wait in the event window at the bottom middle, clear of these places.
first_choice="280 96"; send_button="195 163"
# Each click's new buttons are laid out by the next frame: a screenshot waits for one.
xdotool mousemove --window "$window" $first_choice sleep 0.2 click 1; alive "a click on a seat in the delegation panel"
screenshot "the kinds offered at the seat" >/dev/null
xdotool mousemove --window "$window" $first_choice sleep 0.2 click 1; alive "a click on the visit"
screenshot "the visit's confirmation" >/dev/null
xdotool mousemove --window "$window" $send_button sleep 0.2 click 1; alive "the confirmation's Send"
quick_save "a visit sent"
sent="$(python3 "$(dirname "$0")/SavedVisits.py" "$save" Reginald)"
[ -n "$sent" ] || fail "the selected member leads no visit after Send"
xdotool mousemove --window "$window" 761 18 sleep 0.2 click 1; alive "the double speed button"
# Quick saves until the visit's caravan is on the road out of its seat or past it: a round trip
# takes days, a quick save half a second. The house's first events open within its first days and
# hold every caravan until they are answered.
read -r record seat _ <<<"$sent"
on_road=""
for _ in $(seq 40); do
  quick_save "the visit on its way"
  on_road="$(python3 "$(dirname "$0")/SavedVisits.py" "$save" Reginald)"
  read -r now node distance <<<"$on_road"
  [ "$now" = "$record" ] || fail "the visit ($sent) ended before it was seen on the road: $on_road"
  [ "$node" != "$seat" ] || [ "$distance" != "0" ] && break
  on_road=""
  answer_event "an event waiting while the visit is on its way"
done
[ -n "$on_road" ] || fail "the visit did not leave its seat: $sent"
running="$(until_box "$clock_box" "$selected" changed "the clock running")"
[ "$(pixels "$selected" $clock_box dump)" != "$(pixels "$running" $clock_box dump)" ] ||
  fail "the clock's date and speed did not change after the double speed button"
# The map-mode buttons under the clock: "Safety" colours the provinces by their fiefdoms' safety,
# and a second click takes the plain colour back.
province_box="240 140 270 170"
xdotool mousemove --window "$window" 759 43 sleep 0.2 click 1; alive "the Safety map mode's button"
coloured="$(until_box "$province_box" "$running" changed "the Safety map mode")"
[ "$(pixels "$running" $province_box dump)" != "$(pixels "$coloured" $province_box dump)" ] ||
  fail "the provinces kept their colour in the Safety map mode"
xdotool mousemove --window "$window" 759 43 sleep 0.2 click 1; alive "the Safety map mode's button again"
plain="$(until_box "$province_box" "$running" same "no map mode")"
[ "$(pixels "$running" $province_box dump)" = "$(pixels "$plain" $province_box dump)" ] ||
  fail "the provinces did not take their plain colour back when the map mode was turned off"
# The key of the running speed pauses; the fourfold key runs the clock again.
xdotool key --window "$window" 2; alive "the clock's double speed key"
xdotool key --window "$window" 3; alive "the clock's fourfold speed key"
sleep 2
quick_save "a quick save while the clock runs"
xdotool key --window "$window" F9; alive "quick load"
# The loaded campaign stands once it takes a quick save again.
sleep 1
quick_save "the loaded campaign standing"
# The main menu at 800x600: Escape opens it in the middle of the screen over the paused map; its
# Save writes the menu's slot, its Load loads it back, and its Quit ends the game.
menu_save="$scratch/saved/SaveGames/SaveGame.sav"
menu_x=400; save_y=284; load_y=314; quit_y=345
# A click goes to the menu only once it is drawn: until then it would land on the map.
menu_box="380 280 420 350"
open_menu() {
  local closed
  closed="$(screenshot "$1, before")"
  xdotool key --window "$window" Escape; alive "$1"
  until_box "$menu_box" "$closed" changed "$1" >/dev/null
}
open_menu "Escape opening the menu"
xdotool mousemove --window "$window" $menu_x $save_y sleep 0.2 click 1; alive "the menu's Save"
for _ in $(seq 20); do
  [ -s "$menu_save" ] && break
  sleep 0.25
done
[ -s "$menu_save" ] || fail "the menu's Save wrote no slot: $(ls -R "$scratch/saved")"
xdotool mousemove --window "$window" $menu_x $load_y sleep 0.2 click 1; alive "the menu's Load"
sleep 1
quick_save "the campaign loaded from the menu standing"
open_menu "Escape opening the loaded campaign's menu"
xdotool mousemove --window "$window" $menu_x $quit_y sleep 0.2 click 1
for _ in $(seq 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the menu's Quit did not end the game"
wait "$game"
rc=$?
game=""
[ "$rc" -eq 0 ] || fail "the menu's Quit: exit code $rc: $(cat "$scratch/err.txt")"
start="$("$bin" --content "$content" --saved "$scratch/start" --headless --frames 300 | grep -o "campaign date [0-9-]*")"
[ -n "$start" ] || fail "the headless run told no start date"
end="$(grep -o "campaign date [0-9-]*" "$scratch/out.txt")"
[ -n "$end" ] || fail "the window run told no campaign date: $(cat "$scratch/out.txt")"
[[ "$end" > "$start" ]] || fail "the clock did not run: started at $start, ended at $end"
echo "clicked, selected a member and sent him on a visit that left ${seat##*.} (now ${distance} on from ${node##*.}), answered $answered waiting events, ran the clock from $start to $end with its button and keys, coloured the map by a map mode and back, saved with F5 and loaded with F9, saved, loaded and quit from the main menu in the window"
