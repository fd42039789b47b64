#!/usr/bin/env bash
# In a wide window the pause panel's shade dims the whole window, not only the game's
# portrait column: the pixels at the window's left and right edges are darker with the
# panel shown than without it.
source "$(dirname "$0")/lib.bash"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
PYTHON=python3
if ! python3 -c 'import PIL' 2>/dev/null && [ -x /usr/bin/python3 ]; then PYTHON=/usr/bin/python3; fi

for name in playing paused; do
  mkdir -p "$WORK/$name"
  printf '{"HighScore": 120}\n' > "$WORK/$name/prefs.json"
  printf 'frames 5\ntap Play\nframes 20\n' > "$WORK/$name.txt"
  [ "$name" = paused ] && echo "tap ShowPause" >> "$WORK/$name.txt"
  "$ZELLORA" --data-dir "$WORK/$name" --seed 7 --script "$WORK/$name.txt" --frames 20 --window 1600x900 \
    --screenshot "$WORK/$name.png" 2> "$WORK/stderr.txt" || { cat "$WORK/stderr.txt" >&2; exit 1; }
  if grep -q "built without the desktop" "$WORK/stderr.txt"; then echo "skipped: no desktop front end"; exit 0; fi
done

"$PYTHON" - "$WORK/playing.png" "$WORK/paused.png" <<'PY'
import sys
from PIL import Image
playing, paused = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
w, h = paused.size
assert (w, h) == (1600, 900), f"expected a 1600x900 picture, got {w}x{h}"
failures = []
for x, y in [(2, 2), (2, h // 2), (w - 3, h // 2), (w - 3, h - 3), (200, 100)]:
    a, b = playing.getpixel((x, y)), paused.getpixel((x, y))
    if not sum(b) < 0.75 * sum(a):
        failures.append(f"at ({x}, {y}) expected the shade to darken {a}, got {b}")
if failures:
    print("\n".join("FAILED: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
print("wide window: the pause shade dims every edge")
PY
