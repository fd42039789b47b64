#!/usr/bin/env bash
# The window's screenshot mode, without a display: a seeded game where one piece is
# dragged onto the board. The picture must show the board, its free cells and the placed
# piece in its palette colour where the headless run of the same script placed it.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/headless" "$WORK/window"
printf '{"HighScore": 12}\n' > "$WORK/headless/prefs.json"
cp "$WORK/headless/prefs.json" "$WORK/window/prefs.json"
cat > "$WORK/place.txt" <<'S'
frames 5
tap Play
frames 20
press 190 1520
move 250 1400
move 350 1200
move 420 1000
frames 10
release 420 1000
frames 30
S
{ cat "$WORK/place.txt"; echo dump; } > "$WORK/headless.txt"
"$ZELLORA" --headless --data-dir "$WORK/headless" --seed 3 --script "$WORK/headless.txt" > "$WORK/dumps.json"

export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
"$ZELLORA" --data-dir "$WORK/window" --seed 3 --script "$WORK/place.txt" --frames 3 \
  --screenshot "$WORK/shot.png" 2> "$WORK/stderr.txt" || { cat "$WORK/stderr.txt" >&2; exit 1; }
if grep -q "built without the desktop" "$WORK/stderr.txt"; then echo "skipped: no desktop front end"; exit 0; fi

# Pillow comes from Debian's python3-pil; a python3 earlier on PATH (pyenv, a venv) may lack it.
PYTHON=python3
if ! python3 -c 'import PIL' 2>/dev/null && [ -x /usr/bin/python3 ]; then PYTHON=/usr/bin/python3; fi
"$PYTHON" - "$WORK/shot.png" "$WORK/dumps.json" <<'PY'
import json, os, sys
from PIL import Image

def read_png(path):
    image = Image.open(path)
    assert image.format == "PNG", f"expected a PNG file, got {image.format}"
    image = image.convert("RGB")
    w, h = image.size
    return w, h, lambda x, y: image.getpixel((int(x), int(y)))

w, h, px = read_png(sys.argv[1])
dump = [json.loads(l) for l in open(sys.argv[2]) if l.strip()][-1]
failures = []
def expect(ok, what):
    if not ok: failures.append(what)

size = os.path.getsize(sys.argv[1])
expect(size < 400_000, f"expected a compressed picture (tens of kilobytes), got {size} bytes")
expect((w, h) == (540, 960), f"expected a 540x960 picture, got {w}x{h}")
s = min(w / 1080, h / 1920)
to_px = lambda v: ((w - 1080 * s) / 2 + v[0] * s, (h - 1920 * s) / 2 + v[1] * s)
palette = [(235, 72, 72), (98, 201, 84), (66, 133, 244), (250, 204, 45),
           (160, 95, 230), (255, 150, 40), (255, 110, 190), (40, 200, 170)]
dist = lambda a, b: sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5

background = px(4, h - 4)
placed = [(i, c) for i, c in enumerate(dump["board"]) if c is not None]
expect(len(placed) >= 3, f"expected the headless run to place a piece, got {placed}")
free = [i for i, c in enumerate(dump["board"]) if c is None]
for i in free[:64:9]:
    got = px(*to_px(dump["geometry"]["cells"][i]))
    expect(dist(got, background) > 6 and max(got) < 120,
           f"expected free cell {i} dark but unlike the background {background}, got {got}")
for i, colour in placed:
    got = px(*to_px(dump["geometry"]["cells"][i]))
    want = palette[colour]
    nearest = min(range(8), key=lambda k: dist([v / max(want) for v in got], [v / max(palette[k]) for v in palette[k]]))
    expect(nearest == colour and dist(got, want) < 90,
           f"expected cell {i} in palette colour {colour} {want}, got {got}")
# The score label is drawn: white glyphs in the top bar's middle (no fonts, no label).
white = sum(1 for x in range(int(w * 0.37), int(w * 0.63)) for y in range(int(h * 0.03), int(h * 0.115))
            if min(px(x, y)) > 230)
expect(white > 50, f"expected the score's white digits in the top bar, got {white} white pixels")
if failures:
    print("\n".join("FAILED: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
print(f"screenshot: {len(placed)} placed and {len(free[:64:9])} free cells as expected")
PY
