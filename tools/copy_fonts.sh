#!/usr/bin/env bash
# Copies the DejaVu Sans fonts the game uses from Debian's fonts-dejavu-core
# package into assets/fonts/, together with their licence text.
#   (Debian: apt-get install fonts-dejavu-core)
# Usage: tools/copy_fonts.sh
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SRC=/usr/share/fonts/truetype/dejavu
DOC=/usr/share/doc/fonts-dejavu-core/copyright
OUT="$ROOT/assets/fonts"

for f in "$SRC/DejaVuSans-Bold.ttf" "$SRC/DejaVuSans.ttf" "$DOC"; do
    [[ -f "$f" ]] || { echo "copy_fonts: missing $f (apt-get install fonts-dejavu-core)" >&2; exit 1; }
done

mkdir -p "$OUT"
install -m 0644 "$SRC/DejaVuSans-Bold.ttf" "$SRC/DejaVuSans.ttf" "$OUT/"
install -m 0644 "$DOC" "$OUT/LICENSE-DejaVu.txt"
echo "copy_fonts: copied DejaVuSans-Bold.ttf, DejaVuSans.ttf and LICENSE-DejaVu.txt to $OUT"
