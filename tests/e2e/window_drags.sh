#!/usr/bin/env bash
# A player's flicks with a real mouse in the game's window: Xvfb for the display, xdotool
# for the X server's own pointer events (2 to 30 motion events ~16 ms apart, let go at
# once or a frame later). Every flick must place its piece exactly where the same path
# places it headless, frame by frame, as a mouse's (the piece under the cursor, no lift). Skips when Xvfb or xdotool is missing.
source "$(dirname "$0")/lib.bash"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
PYTHON=python3
if ! python3 -c 'import PIL' 2>/dev/null && [ -x /usr/bin/python3 ]; then PYTHON=/usr/bin/python3; fi
"$PYTHON" -c 'from PIL import ImageGrab' 2>/dev/null || { echo "skipped: Pillow is not installed"; exit 0; }

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB=$!
GAME=""
# Every step of the clean-up must run even when the game has already gone: a Xvfb left
# behind keeps ctest's output pipe open and the whole test run waits on it.
trap '{ [ -z "$GAME" ] || kill "$GAME"; } 2>/dev/null || true; kill "$XVFB" 2>/dev/null || true; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$WORK/display")"
# On a busy machine the display may take a moment to accept clients after it is named.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy

# Fixed pieces, each flicked from its slot to a free place of the empty board (pointer
# positions on the 1080 x 1920 screen the scripts use; the window shows it at half size).
cat > "$WORK/start.txt" <<'S'
frames 5
tap Play
frames 5
shape 1 11/11
shape 2 1/1/1
shape 3 111
frames 2
dump
S
SLOTS=("190 1520" "540 1520" "890 1520")
# Where the cursor lets go: the pieces' centres, under the cursor.
TARGETS=("308 578" "714 984" "366 1216")

# path SLOT MOVES: the pointer positions of a straight flick, one "x y" per line.
path() {
  "$PYTHON" - "${SLOTS[$1]}" "${TARGETS[$1]}" "$2" <<'PY'
import sys
x0, y0 = map(int, sys.argv[1].split()); x1, y1 = map(int, sys.argv[2].split()); n = int(sys.argv[3])
for i in range(1, n + 1):
    print(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n))
PY
}

# session NAME "MOVES PAUSE_MS" x3: the three flicks headless, then in the window.
session() {
  local name=$1; shift
  mkdir -p "$WORK/$name/headless" "$WORK/$name/window"
  printf '{"HighScore": 1}\n' | tee "$WORK/$name/headless/prefs.json" > "$WORK/$name/window/prefs.json"
  local specs=("$@")
  { cat "$WORK/start.txt"
    for k in 0 1 2; do
      read -r moves _ <<< "${specs[$k]}"
      echo "mouse press ${SLOTS[$k]}"
      path "$k" "$moves" | sed 's/^/mouse move /'
      echo "mouse release ${TARGETS[$k]}"
      echo "frames 3"
    done
    echo dump; } > "$WORK/$name/headless.txt"
  "$ZELLORA" --headless --data-dir "$WORK/$name/headless" --seed 3 --script "$WORK/$name/headless.txt" \
    > "$WORK/$name/dumps.json"

  "$ZELLORA" --data-dir "$WORK/$name/window" --seed 3 --script "$WORK/start.txt" > "$WORK/$name/ready.txt" 2> "$WORK/$name/stderr.txt" &
  GAME=$!
  local win=""
  for _ in $(seq 200); do
    win=$(xdotool search --onlyvisible --name '^Zellora$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    kill -0 "$GAME" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$win" ]; then
    if grep -q "built without the desktop" "$WORK/$name/stderr.txt"; then echo "skipped: no desktop front end"; exit 0; fi
    echo "the game's window did not appear" >&2; cat "$WORK/$name/stderr.txt" >&2; exit 1
  fi
  # The start script ends with a dump: once it is out, the game waits for the mouse.
  for _ in $(seq 400); do
    [ -s "$WORK/$name/ready.txt" ] && break
    kill -0 "$GAME" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$WORK/$name/ready.txt" ] || { echo "the window's start script did not finish" >&2; cat "$WORK/$name/stderr.txt" >&2; exit 1; }
  for k in 0 1 2; do
    read -r moves pause <<< "${specs[$k]}"
    read -r sx sy <<< "${SLOTS[$k]}"
    xdotool mousemove --window "$win" $((sx / 2)) $((sy / 2)); sleep 0.05
    xdotool mousedown 1
    while read -r x y; do
      sleep 0.016
      xdotool mousemove --window "$win" $((x / 2)) $((y / 2))
    done < <(path "$k" "$moves")
    [ "$pause" -gt 0 ] && sleep "0.0$pause"
    xdotool mouseup 1
    sleep 0.4  # the piece lands (or springs back) before the next flick
  done
  eval "$(xdotool getwindowgeometry --shell "$win")"
  "$PYTHON" - "$WORK/$name/dumps.json" "$X" "$Y" "$name" "${specs[@]}" <<'PY'
import json, sys, time
from PIL import ImageGrab
dump = [json.loads(l) for l in open(sys.argv[1]) if l.strip()][-1]
ox, oy, name, specs = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5:]
palette = [(235, 72, 72), (98, 201, 84), (66, 133, 244), (250, 204, 45),
           (160, 95, 230), (255, 150, 40), (255, 110, 190), (40, 200, 170)]
dist = lambda a, b: sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5
placed = [i for i, c in enumerate(dump["board"]) if c is not None]
if dump["score"] != 10 or len(placed) != 10:
    print(f"expected the headless run to place all three pieces (10 cells), got {placed}", file=sys.stderr)
    sys.exit(1)

def compare():
    shot = ImageGrab.grab(xdisplay=None).convert("RGB")
    failures = []
    for i, colour in enumerate(dump["board"]):
        cx, cy = dump["geometry"]["cells"][i]
        got = shot.getpixel((ox + int(cx / 2), oy + int(cy / 2)))
        coloured = max(got) > 150
        if colour is None and coloured:
            failures.append(f"cell {i}: expected free, got {got}")
        if colour is not None and dist(got, palette[colour]) > 90:
            failures.append(f"cell {i}: expected palette colour {colour} {palette[colour]}, got {got}")
    return failures

# A busy machine may draw the last landing late: look again for a few seconds before failing.
deadline = time.monotonic() + 8
while (failures := compare()) and time.monotonic() < deadline:
    time.sleep(0.2)
if failures:
    print(f"{name} (flicks: {', '.join(specs)} as 'moves pause-ms'):", file=sys.stderr)
    print("\n".join("FAILED: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
print(f"{name}: three flicks ({', '.join(specs)}) placed as headless")
PY
  kill "$GAME"; wait "$GAME" 2>/dev/null || true; GAME=""
}

session quick "2 0" "4 0" "8 0"
session mixed "30 0" "2 16" "4 16"
