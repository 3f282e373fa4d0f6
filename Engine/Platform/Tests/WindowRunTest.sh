#!/usr/bin/env bash
# WindowRunTest.sh <tessaron> <content> <scratch> [check-golden|skip-golden]: the windowed run of
# the real binary. Without a display it refuses with a message; under Xvfb (skipped when Xvfb is
# not installed) the window opens at the user settings' resolution, closing it ends the run with
# exit code 0, a game whose display goes away ends within the grace time of a terminate signal,
# and the screenshot of the campaign map, the frame the window presented, matches the
# golden image unless skip-golden is given (TESSARON_REGENERATE_GOLDEN=1 rewrites it).
set -u
bin="$1"; content="$2"; scratch="$3"; golden_check="${4:-check-golden}"
rm -rf "$scratch"
mkdir -p "$scratch/saved/Config"
fail() { echo "FAIL: $*"; exit 1; }

# A headless run must not need SDL: the binary does not link it, only the front end module does.
if ldd "$bin" | grep -q "libSDL2"; then fail "tessaron links SDL: $(ldd "$bin" | grep libSDL2)"; fi

# No display: nothing set, a display that is not there (SDL then falls back on its invisible
# offscreen driver), a video driver SDL does not have. Exit code 1, a message naming --headless.
no_display() {
  local name="$1"; shift
  local out="$scratch/nodisplay-$name.txt"
  # SDL's offscreen fallback starts D-Bus, which keeps its allocations to the end (see below).
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --content "$content" --saved "$scratch/saved" --frames 1 >"$out" 2>&1 </dev/null
  local rc=$?
  [ "$rc" -eq 1 ] || fail "no display ($name): exit code $rc: $(cat "$out")"
  grep -q -- "pass --headless" "$out" || fail "no display ($name): no word of --headless: $(cat "$out")"
}
no_display unset
no_display missing-server DISPLAY=:4711
no_display bad-driver SDL_VIDEODRIVER=nosuchdriver

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: the window test is skipped"
  exit 77
fi
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$scratch/xvfb.txt" 2>&1 &
xvfb=$!
exec 3>&-
lost=""
trap 'kill "$xvfb" $lost 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.txt")"
display=":$(head -n1 "$scratch/display")"

cat >"$scratch/saved/Config/GameUserSettings.ini" <<'INI'
[/Script/BasicSettings.VerdanholmUserSettings]
ResolutionSizeX=800
ResolutionSizeY=600
FullscreenMode=Windowed
INI
# Under the sanitizers: X11, D-Bus and the GL driver keep allocations to the end of the process,
# and SDL unloads them before the leak check can name them; the engine's own leaks are checked
# by every other run.
# start_game DISPLAY OUT ERR: the game in a window on DISPLAY, its pid in $game once it says so.
start_game() {
  DISPLAY="$1" SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --content "$content" --saved "$scratch/saved" \
    >"$2" 2>"$3" </dev/null &
  game=$!
  for _ in $(seq 300); do
    grep -q "window" "$2" && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
}
start_game "$display" "$scratch/out.txt" "$scratch/err.txt"
grep -q "tessaron: window 800 x 600, windowed" "$scratch/out.txt" ||
  { kill "$game" 2>/dev/null; fail "window not opened at 800 x 600: $(cat "$scratch/out.txt" "$scratch/err.txt")"; }
# Let it play some frames; the game must still run.
sleep 1
kill -0 "$game" 2>/dev/null || fail "the game ended by itself: $(cat "$scratch/out.txt" "$scratch/err.txt")"
# The terminate signal ends the game as closing the window does.
kill -TERM "$game"
wait "$game"
rc=$?
[ "$rc" -eq 0 ] || fail "closing the window: exit code $rc: $(cat "$scratch/err.txt")"
grep -Eq "tessaron: [1-9][0-9]* frames" "$scratch/out.txt" || fail "no frame ran: $(cat "$scratch/out.txt")"

# A display that goes away under the game: the game ends, by itself or at the latest when the
# terminate signal's grace time (10 s) is over.
exec 3>"$scratch/lost-display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$scratch/lost-xvfb.txt" 2>&1 &
lost=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$scratch/lost-display" ] && break
  sleep 0.1
done
[ -s "$scratch/lost-display" ] || fail "the second Xvfb did not start: $(cat "$scratch/lost-xvfb.txt")"
start_game ":$(head -n1 "$scratch/lost-display")" "$scratch/lost-out.txt" "$scratch/lost-err.txt"
grep -q "tessaron: window" "$scratch/lost-out.txt" || { kill -KILL "$game" 2>/dev/null; fail "no window on the second display: $(cat "$scratch/lost-err.txt")"; }
sleep 1
kill "$lost"; wait "$lost" 2>/dev/null; lost=""
sleep 0.5
kill -TERM "$game" 2>/dev/null
for _ in $(seq 150); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
  kill -KILL "$game"
  fail "the game did not end once its display was gone: $(tail -n 3 "$scratch/lost-err.txt")"
fi
wait "$game" 2>/dev/null

# The campaign map once the camera has come down to its start height: the window's screenshot
# is the frame it presented. The start takes some 25 frames, each counted at most a quarter of a
# second, so a busy machine spends up to 6 s of the run on it before the camera's 3 s begin.
here="$(cd "$(dirname "$0")" && pwd)"
golden="$here/Golden/CampaignMapWindow.png"
DISPLAY="$display" SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --content "$content" --saved "$scratch/saved" \
  --seconds 9 --screenshot "$scratch/map.png" >"$scratch/shot.txt" 2>&1 </dev/null ||
  fail "the screenshot run: $(cat "$scratch/shot.txt")"
if [ "${TESSARON_REGENERATE_GOLDEN:-}" = "1" ]; then
  mkdir -p "$(dirname "$golden")" && cp "$scratch/map.png" "$golden"
  echo "golden image written to $golden"
  exit 77
fi
[ -s "$scratch/map.png" ] || fail "no screenshot was written"
if [ "$golden_check" = "skip-golden" ]; then
  echo "window opened at 800 x 600 and closed with exit code 0; the golden image is checked by the normal build"
  exit 0
fi
python3 "$here/CompareImages.py" "$scratch/map.png" "$golden" || fail "the map differs from $golden: see $scratch/map.png"
echo "window opened at 800 x 600 and closed with exit code 0; the map matches its golden image"
