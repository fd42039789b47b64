#!/usr/bin/env bash
# The desktop speaks the cues: the window game (offscreen) on the scripted game of
# tests/data/cues-game.txt, through a speech-dispatcher of its own whose voice writes what it
# is given to a file. What it says is the page's and the headless game's words, word for
# word, with the focus ring's control told as well ("Play, button.").
source "$(dirname "$0")/lib.bash"

# libspeechd's client keeps allocations of its own after it is closed, in a library opened at
# run time that LeakSanitizer cannot name: the sanitizer build keeps its other checks here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
spd=$(command -v speech-dispatcher || true)
generic=/usr/lib/speech-dispatcher-modules/sd_generic
if [ -z "$spd" ] || [ ! -x "$generic" ]; then
  echo "spoken: speech-dispatcher is not installed (./setup.sh installs it)" >&2
  exit 1
fi
mkdir -p "$WORK/conf/modules"
cat > "$WORK/conf/speechd.conf" <<C
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
DefaultLanguage "en"
AudioOutputMethod "alsa"
C
cat > "$WORK/conf/modules/record.conf" <<C
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $WORK/said.txt"
AddVoice "en" "MALE1" "en"
C
# No sound card here: the voice's sound goes nowhere.
printf 'pcm.!default { type null }\n' > "$WORK/asoundrc"
export HOME=$WORK ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$WORK/asoundrc SPEECHD_ADDRESS=unix_socket:$WORK/speechd.sock
"$spd" -s -t 60 -C "$WORK/conf" -c unix_socket -S "$WORK/speechd.sock" -L "$WORK" -P "$WORK/speechd.pid" >"$WORK/speechd.out" 2>&1 &
spd_pid=$!
trap 'kill $spd_pid 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 50); do [ -S "$WORK/speechd.sock" ] && break; sleep 0.1; done

{ grep -v '^cues$' "$SRC/tests/data/cues-game.txt"; echo 'wait 1'; } > "$WORK/script.txt"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$ZELLORA" --data-dir "$WORK/data" --seed 7 --script "$WORK/script.txt" \
  --frames 1 --screenshot "$WORK/last.png" > "$WORK/game.out" 2>&1
# The service speaks in its own time: wait until the last words are there.
for _ in $(seq 100); do
  [ "$(tr '\n' ' ' < "$WORK/said.txt" 2>/dev/null | grep -o "Game over" | wc -l)" -ge 2 ] && break
  sleep 0.1
done
python3 - "$WORK/said.txt" "$SRC/tests/data/cues-game.words" <<'PY'
import re, sys
# The voice is handed the text in pieces (a sentence may come in two); compare the words.
said = " ".join(open(sys.argv[1]).read().split())
want = [l.strip() for l in open(sys.argv[2]) if l.strip()]
expected = " ".join(["Play, button."] + want)
if said != expected:
    a, b = said.split(), expected.split()
    i = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
    print(f"spoken words differ at word {i + 1}:\n  expected ...{' '.join(b[max(0, i - 8):i + 8])}\n  got      ...{' '.join(a[max(0, i - 8):i + 8])}", file=sys.stderr)
    sys.exit(1)
print(f"{len(want)} sentences spoken as expected")
PY
