#!/usr/bin/env bash
# An installed game finds its data from where its program is (PREFIX/games/zellora reads
# PREFIX/share/games/zellora), from any working folder, and never reads the source tree it
# was built from: a copy of the program with no data beside it says where it looked.
source "$(dirname "$0")/lib.bash"
prefix="$WORK/usr"
mkdir -p "$prefix/games" "$prefix/share/games/zellora" "$WORK/data"
cp "$ZELLORA" "$prefix/games/zellora"
cp -r "$SRC/assets/shapes" "$SRC/assets/sounds" "$SRC/assets/fonts" "$prefix/share/games/zellora/"
printf '{"appIdentifier": "com.example.installed", "adFill": "always", "adBannerUnitId": "ca-app-pub-1111111111111111/1111111111"}\n' \
  > "$prefix/share/games/zellora/zellora.config.json"
printf 'frames 5\ntap Play\nplace 1 3 3\nwait 1.2\ndump\n' > "$WORK/play.txt"
(cd / && "$prefix/games/zellora" --headless --data-dir "$WORK/data" --seed 5 --script "$WORK/play.txt") > "$WORK/out.json"
check "$WORK/out.json" \
  'd[-1]["score"] > 0' \
  'd[-1]["ads"]["banner"] == "shown"' \
  'not any(l["text"].startswith("config:") for l in d[-1]["log"])'

# Without its data the copy stops, naming the installed folder it looked in and not the checkout.
rm -rf "$prefix/share/games/zellora"
if (cd / && "$prefix/games/zellora" --headless --data-dir "$WORK/data" --script "$WORK/play.txt") \
  > /dev/null 2> "$WORK/err.txt"; then
  echo "FAILED: the copy without data started (it read the source tree?)" >&2; exit 1
fi
grep -q "share/games/zellora" "$WORK/err.txt" || { cat "$WORK/err.txt" >&2; exit 1; }
if grep -q "$SRC/assets" "$WORK/err.txt"; then echo "FAILED: the copy looked in the source tree" >&2; exit 1; fi
echo "installed layout: plays from /, settings from the data folder, never the source tree"
