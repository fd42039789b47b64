#!/usr/bin/env bash
# The desktop speaks the cues: the window game (offscreen) on the scripted game of
# tests/data/cues-game.txt, through a speech-dispatcher of its own whose voice writes what it
# is given to a file. What it says is the page's and the headless game's words, word for
# word, with the focus ring's control told as well ("Play, button."); in German too, in the
# German voice.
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
GenericExecuteSynth "printf '%s\\\\n' \\'\$LANGUAGE\\' >> $WORK/languages.txt; printf '%s\\\\n' \\'\$DATA\\' >> $WORK/said.txt"
AddVoice "en" "MALE1" "en"
AddVoice "de" "MALE1" "de"
GenericLanguage "de" "de" "utf-8"
C
# No sound card here: the voice's sound goes nowhere.
printf 'pcm.!default { type null }\n' > "$WORK/asoundrc"
export HOME=$WORK ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$WORK/asoundrc SPEECHD_ADDRESS=unix_socket:$WORK/speechd.sock
"$spd" -s -t 60 -C "$WORK/conf" -c unix_socket -S "$WORK/speechd.sock" -L "$WORK" -P "$WORK/speechd.pid" >"$WORK/speechd.out" 2>&1 &
spd_pid=$!
trap 'kill $spd_pid 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 50); do [ -S "$WORK/speechd.sock" ] && break; sleep 0.1; done

{ grep -v '^cues$' "$SRC/tests/data/cues-game.txt"; echo 'wait 1'; } > "$WORK/script.txt"
# speak LANGUAGE LAST_WORDS: the window game in LANGUAGE on a first run; waits until the
# voice has said LAST_WORDS twice (the game's end, then R saying it again), then leaves what
# was said in said-LANGUAGE.txt and the voices' languages in languages-LANGUAGE.txt.
speak() {
  rm -f "$WORK/said.txt" "$WORK/languages.txt"
  LANGUAGE=$1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$ZELLORA" --data-dir "$WORK/data-$1" --seed 7 \
    --script "$WORK/script.txt" --frames 1 --screenshot "$WORK/last.png" > "$WORK/game.out" 2>&1
  # The service speaks in its own time: wait until the last words are there.
  for _ in $(seq 100); do
    [ "$(tr '\n' ' ' < "$WORK/said.txt" 2>/dev/null | grep -o "$2" | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  mv "$WORK/said.txt" "$WORK/said-$1.txt"
  mv "$WORK/languages.txt" "$WORK/languages-$1.txt"
}
speak en "Game over"
speak de "Spiel vorbei"
# The German words are the headless game's, as its `cues` command prints them.
LANGUAGE=de run_game "$WORK/data-headless" "$SRC/tests/data/cues-game.txt" > "$WORK/cues-de.json"
python3 - "$WORK" "$SRC/tests/data/cues-game.words" <<'PY'
import json, sys
work = sys.argv[1]
english = [l.strip() for l in open(sys.argv[2]) if l.strip()]
german = [c for l in open(work + "/cues-de.json") if l.strip() for c in json.loads(l).get("cues", [])]
bad = False
for code, focus, want in (("en", "Play, button.", english), ("de", "Spielen, Schaltfläche.", german)):
    # The voice is handed the text in pieces (a sentence may come in two); compare the words.
    said = " ".join(open(f"{work}/said-{code}.txt", encoding="utf-8", errors="replace").read().split())
    expected = " ".join([focus] + want)
    if said != expected:
        a, b = said.split(), expected.split()
        i = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
        print(f"{code}: spoken words differ at word {i + 1}:\n  expected ...{' '.join(b[max(0, i - 8):i + 8])}\n  got      ...{' '.join(a[max(0, i - 8):i + 8])}", file=sys.stderr)
        bad = True
    voices = set(open(f"{work}/languages-{code}.txt").read().split())
    if voices != {code}:
        print(f"{code}: spoken in the voices of {sorted(voices)}", file=sys.stderr)
        bad = True
if bad:
    sys.exit(1)
print(f"{len(english)} sentences spoken as expected, and {len(german)} in German")
PY
