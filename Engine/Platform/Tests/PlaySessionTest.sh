#!/usr/bin/env bash
# PlaySessionTest.sh <tessaron> <content> <scratch>: a scripted session in the real window under
# Xvfb, driven through X like a player (xdotool): a click on the map, the clock started with its
# key, a quick save with F5 and a quick load with F9. The session must keep running, the clock must
# have moved on, and the save must be on disk and load back to a campaign that takes keys again. Skipped (77) without Xvfb or xdotool.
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
trap 'kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null' EXIT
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
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
quick_save "the campaign standing"
xdotool mousemove --window "$window" 400 300 click 1; alive "a click on the map"
xdotool key --window "$window" 2; alive "the clock's double speed"
sleep 3
quick_save "a quick save while the clock runs"
xdotool key --window "$window" F9; alive "quick load"
# The loaded campaign stands once it takes a quick save again.
sleep 1
quick_save "the loaded campaign standing"
kill -TERM "$game"
wait "$game"
rc=$?
game=""
[ "$rc" -eq 0 ] || fail "closing the window: exit code $rc: $(cat "$scratch/err.txt")"
start="$("$bin" --content "$content" --saved "$scratch/start" --headless --frames 300 | grep -o "campaign date [0-9-]*")"
[ -n "$start" ] || fail "the headless run told no start date"
end="$(grep -o "campaign date [0-9-]*" "$scratch/out.txt")"
[ -n "$end" ] || fail "the window run told no campaign date: $(cat "$scratch/out.txt")"
[[ "$end" > "$start" ]] || fail "the clock did not run: started at $start, ended at $end"
echo "clicked, ran the clock from $start to $end, saved with F5 and loaded with F9 in the window"
