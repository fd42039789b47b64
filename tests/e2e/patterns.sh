#!/usr/bin/env bash
# Colour patterns seen in grey: the window's screenshot of a board row holding all eight
# palette colours, turned to greyscale. With patterns on, every colour's square carries a
# symbol that stands out of its square in grey and whose outline differs from each other
# colour's; with patterns off the squares are plain. The tray's pieces at their small
# size carry their symbol too.
source "$(dirname "$0")/lib.bash"
cat > "$WORK/row.txt" <<'S'
frames 5
tap Play
frames 3
cells 0 0
cells 1 1
cells 2 2
cells 3 3
cells 4 4
cells 5 5
cells 6 6
cells 7 7
shape 1 1 2
frames 3
S
{ cat "$WORK/row.txt"; echo dump; } > "$WORK/headless.txt"
mkdir -p "$WORK/h" "$WORK/on" "$WORK/off"
printf '{"HighScore": 12}\n' > "$WORK/h/prefs.json"
"$ZELLORA" --headless --data-dir "$WORK/h" --seed 3 --script "$WORK/headless.txt" > "$WORK/dumps.json"
printf '%s\n' '{"HighScore": 12, "zellora_look": "{\"colourPatterns\":true,\"highContrast\":false,\"reducedMotion\":false}"}' \
  > "$WORK/on/prefs.json"
printf '{"HighScore": 12}\n' > "$WORK/off/prefs.json"

export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
for look in on off; do
  "$ZELLORA" --data-dir "$WORK/$look" --seed 3 --script "$WORK/row.txt" --frames 3 \
    --screenshot "$WORK/$look.png" 2> "$WORK/stderr.txt" || { cat "$WORK/stderr.txt" >&2; exit 1; }
  if grep -q "built without the desktop" "$WORK/stderr.txt"; then echo "skipped: no desktop front end"; exit 0; fi
done

PYTHON=python3
if ! python3 -c 'import PIL' 2>/dev/null && [ -x /usr/bin/python3 ]; then PYTHON=/usr/bin/python3; fi
"$PYTHON" - "$WORK/on.png" "$WORK/off.png" "$WORK/dumps.json" <<'PY'
import json, sys
from PIL import Image

dump = [json.loads(l) for l in open(sys.argv[3]) if l.strip()][-1]
failures = []
def expect(ok, what):
    if not ok: failures.append(what)

def masks(path, centres, half):
    """The symbol of each square as a grid of dark-in-its-square pixels, in greyscale."""
    grey = Image.open(path).convert("L")
    w, h = grey.size
    s = min(w / 1080, h / 1920)
    out = []
    for cx, cy in centres:
        x, y = (w - 1080 * s) / 2 + cx * s, (h - 1920 * s) / 2 + cy * s
        r = half * s
        box = grey.crop((round(x - r), round(y - r), round(x + r), round(y + r))).resize((32, 32))
        values = list(box.getdata())
        face = sorted(values)[len(values) * 3 // 4]  # the square's own grey
        out.append([v < face - 45 for v in values])
    return out

cells = dump["geometry"]["cells"][:8]
expect(dump["board"][:8] == list(range(8)), f"expected colours 0-7 on row 0, got {dump['board'][:8]}")
step = cells[1][0] - cells[0][0]
on, off = masks(sys.argv[1], cells, step * 0.3), masks(sys.argv[2], cells, step * 0.3)
names = ["red", "green", "blue", "yellow", "purple", "orange", "pink", "jade"]
for i in range(8):
    area = sum(on[i]) / len(on[i])
    expect(area > 0.08, f"{names[i]}: its symbol covers {area:.0%} of the square's middle in grey (want > 8%)")
    expect(sum(off[i]) / len(off[i]) < 0.02, f"{names[i]}: a plain square shows a mark with patterns off")
for i in range(8):
    for j in range(i + 1, 8):
        a, b = on[i], on[j]
        union = sum(x or y for x, y in zip(a, b))
        differ = sum(x != y for x, y in zip(a, b)) / max(1, union)
        expect(differ > 0.3, f"{names[i]} and {names[j]} look alike in grey ({differ:.0%} of their symbols differ)")
# The tray piece of slot 1 (one blue square) at the tray's size.
tray = masks(sys.argv[1], [dump["geometry"]["slots"][0]], step * 0.3 * 0.55)[0]
expect(sum(tray) / len(tray) > 0.08, "the tray's blue square shows no symbol")
if failures:
    print("\n".join("FAILED: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
print("patterns: 8 colours with 8 distinct symbols in grey")
PY
