#!/usr/bin/env bash
# Builds every sound clip Zellora plays into assets/sounds/.
#
# Everything is synthesized from scratch with sox (tones, noise, envelopes)
# and espeak-ng (the spoken praise words). No network, no source recordings.
# Output is deterministic: sox runs with -R (fixed random seed), so running
# the script twice gives byte-identical files.
#
# Needs: sox with Ogg Vorbis support and espeak-ng
#   (Debian: apt-get install sox libsox-fmt-all espeak-ng)
#
# Usage: tools/gen_sounds.sh [output-dir]     (default: assets/sounds)

set -euo pipefail
export LC_ALL=C

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/assets/sounds}"

RATE=22050
# Vorbis quality (-1 .. 10). Low on purpose: these are short game effects.
Q_FX=1
Q_MUSIC=3

for tool in sox soxi espeak-ng; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "gen_sounds: '$tool' not found (apt-get install sox libsox-fmt-all espeak-ng)" >&2
        exit 1
    }
done
if ! sox -h 2>/dev/null | grep -q 'AUDIO FILE FORMATS:.* vorbis'; then
    echo "gen_sounds: this sox cannot write Ogg Vorbis (install libsox-fmt-all)" >&2
    exit 1
fi

mkdir -p "$OUT"
TMP="$(mktemp -d "${TMPDIR:-/tmp}/zellora-snd.XXXXXX")"
trap 'rm -rf "$TMP"' EXIT

# sox with a fixed seed, quiet, and our working format for intermediates.
SX=(sox -R -V1)
WAV=(-r "$RATE" -c 1 -b 16)

# tone NAME DUR "synth args..." [extra effects...]  -> $TMP/NAME.wav
tone() {
    local name="$1" dur="$2" synth="$3"
    shift 3
    # shellcheck disable=SC2086
    "${SX[@]}" -n "${WAV[@]}" "$TMP/$name.wav" synth "$dur" $synth "$@"
}

# encode SRC.wav NAME PEAK_DB -> $OUT/NAME.ogg (mono, 22050 Hz, Vorbis)
# The peak level sets how loud each effect sits against the others.
encode() {
    local src="$1" name="$2" peak="$3"
    "${SX[@]}" "$src" -r "$RATE" -c 1 -C "$Q_FX" "$OUT/$name.ogg" gain -n "$peak"
}

# mix OUT.wav IN.wav... : sum the inputs (sox scales each by 1/count so the
# sum cannot clip), then normalise.
mix() {
    local dst="$1"
    shift
    if (($# == 1)); then
        "${SX[@]}" "$1" "$dst" gain -n -1
    else
        "${SX[@]}" -m "$@" "$dst" gain -n -1
    fi
}

# A small bell/chime voice: fundamental with a couple of soft partials and
# a fast decay.  chime NAME FREQ DUR
chime() {
    local name="$1" f="$2" dur="$3"
    local f2 f3
    f2=$(awk -v f="$f" 'BEGIN{printf "%.2f", f*2.0}')
    f3=$(awk -v f="$f" 'BEGIN{printf "%.2f", f*3.01}')
    tone "${name}_a" "$dur" "sine $f" fade q 0.003 "$dur" "$dur" gain -3
    tone "${name}_b" "$dur" "sine $f2" fade q 0.002 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.8}')" gain -12
    tone "${name}_c" "$dur" "sine $f3" fade q 0.001 "$dur" "$(awk -v d="$dur" 'BEGIN{print d*0.95}')" gain -20
    tone "${name}_p" "$dur" "pluck $f" fade l 0.001 "$dur" "$dur" gain -8
    mix "$TMP/$name.wav" "$TMP/${name}_a.wav" "$TMP/${name}_b.wav" \
        "$TMP/${name}_c.wav" "$TMP/${name}_p.wav"
}

# Frequency of a MIDI note number.
hz() { awk -v m="$1" 'BEGIN{printf "%.3f", 440*2^((m-69)/12)}'; }

# ---------------------------------------------------------------------------
# put: short wooden "tock" when a piece lands.
tone put_body 0.10 "sine 520-300" fade q 0.001 0.10 0.095 gain -2
tone put_knock 0.10 "sine 1150-900" fade q 0.0005 0.10 0.085 gain -10
tone put_click 0.012 "brownnoise" highpass 1200 fade q 0 0.012 0.010 gain -6
mix "$TMP/put.wav" "$TMP/put_body.wav" "$TMP/put_knock.wav" "$TMP/put_click.wav"
"${SX[@]}" "$TMP/put.wav" "$TMP/put2.wav" gain -5 lowpass 3500 bass +3 200
encode "$TMP/put2.wav" put -2

# whoosh: filtered noise that swells and sweeps upward (piece picked up).
seg=()
i=0
for c in 500 800 1200 1800 2600; do
    tone "wh$i" 0.05 "pinknoise" sinc "$((c * 2 / 3))-$((c * 3 / 2))" fade q 0.004 0.05 0.004
    seg+=("$TMP/wh$i.wav")
    i=$((i + 1))
done
"${SX[@]}" "${seg[@]}" "$TMP/wh_raw.wav"
"${SX[@]}" "$TMP/wh_raw.wav" "$TMP/whoosh.wav" trim 0 0.22 fade h 0.09 0.22 0.12
encode "$TMP/whoosh.wav" whoosh -4

# back: soft low blip falling in pitch.
tone back_a 0.2 "sine 620-280" fade h 0.01 0.2 0.17
tone back_b 0.2 "triangle 310-140" lowpass 900 fade h 0.01 0.2 0.15 gain -8
mix "$TMP/back.wav" "$TMP/back_a.wav" "$TMP/back_b.wav"
encode "$TMP/back.wav" back -5

# score: bright two-note ding (E6 then A6, overlapping).
chime sc1 "$(hz 88)" 0.7
chime sc2 "$(hz 93)" 0.8
"${SX[@]}" "$TMP/sc2.wav" "$TMP/sc2d.wav" pad 0.07 0
mix "$TMP/score.wav" "$TMP/sc1.wav" "$TMP/sc2d.wav"
encode "$TMP/score.wav" score -3

# no_space: blocked "bzzt-bzzt" - two low, beating square buzzes.
for n in 1 2; do
    tone "ns${n}a" 0.2 "square 98" lowpass 700 fade q 0.005 0.2 0.06
    tone "ns${n}b" 0.2 "square 104" lowpass 700 fade q 0.005 0.2 0.06
    mix "$TMP/ns$n.wav" "$TMP/ns${n}a.wav" "$TMP/ns${n}b.wav"
done
"${SX[@]}" -n "${WAV[@]}" "$TMP/ns_gap.wav" trim 0 0.07
"${SX[@]}" "$TMP/ns1.wav" "$TMP/ns_gap.wav" "$TMP/ns2.wav" "$TMP/no_space.wav" \
    gain -6 bass +4 120 gain -n -3 pad 0 0.03
encode "$TMP/no_space.wav" no_space -5

# lose: four sad descending tones, the last one held with a slow vibrato.
notes=(67 66 65 64)
durs=(0.22 0.22 0.22 0.45)
seg=()
for k in 0 1 2 3; do
    f=$(hz "${notes[$k]}")
    d=${durs[$k]}
    if ((k == 3)); then
        tone "lo$k" "$d" "triangle $f" tremolo 5 25 lowpass 1600 fade h 0.01 "$d" 0.3
    else
        tone "lo$k" "$d" "triangle $f" lowpass 1600 fade h 0.01 "$d" 0.06
    fi
    seg+=("$TMP/lo$k.wav")
done
"${SX[@]}" "${seg[@]}" "$TMP/lose_raw.wav"
"${SX[@]}" "$TMP/lose_raw.wav" "$TMP/lose.wav" gain -4 pad 0 0.15 reverb 30 50 40 gain -n -2
encode "$TMP/lose.wav" lose -3

# revive: rising shimmer - a sweep plus a climbing sparkle arpeggio.
tone rv_sweep 1.2 "sine 330-1320" tremolo 14 35 fade q 0.15 1.2 0.4 gain -6
tone rv_sweep2 1.2 "sine 495-1980" tremolo 17 35 fade q 0.2 1.2 0.45 gain -12
seg=("$TMP/rv_sweep.wav" "$TMP/rv_sweep2.wav")
k=0
for m in 72 76 79 84 88 91 96; do
    chime "rv$k" "$(hz "$m")" 0.35
    "${SX[@]}" "$TMP/rv$k.wav" "$TMP/rv${k}d.wav" pad "$(awk -v k="$k" 'BEGIN{print 0.1 + k*0.12}')" 0 gain -6
    seg+=("$TMP/rv${k}d.wav")
    k=$((k + 1))
done
mix "$TMP/rv_mix.wav" "${seg[@]}"
"${SX[@]}" "$TMP/rv_mix.wav" "$TMP/revive.wav" gain -4 pad 0 0.2 reverb 40 50 60 gain -n -1
encode "$TMP/revive.wav" revive -3

# combo1..combo15: chime notes climbing the G major scale, G4 to G6.
scale=(0 2 4 5 7 9 11)
for n in $(seq 1 15); do
    idx=$((n - 1))
    m=$((67 + 12 * (idx / 7) + scale[idx % 7]))
    chime "cb$n" "$(hz "$m")" 0.28
    encode "$TMP/cb$n.wav" "combo$n" -3
done

# cheer2..cheer6: spoken praise, each a little more excited, over a sparkle.
words=("" "" "Great!" "Amazing!" "Terrific!" "Fantastic!" "Incredible!")
for n in 2 3 4 5 6; do
    pitch=$((52 + 6 * n))   # 64 .. 88
    speed=$((150 + 6 * n))
    espeak-ng -v en+f3 -s "$speed" -p "$pitch" -a 100 -w "$TMP/ch${n}_raw.wav" "${words[$n]}"
    # Trim espeak's leading/trailing silence, brighten a little.
    "${SX[@]}" "$TMP/ch${n}_raw.wav" "${WAV[@]}" "$TMP/ch${n}_v.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse gain -6 \
        highpass 120 treble +3 3000 compand 0.005,0.15 6:-60,-60,-30,-14,0,-4 0 -60 0.02 \
        gain -n -2 pad 0.03 0.1
    # Sparkle: a quick high arpeggio under the word.
    seg=("$TMP/ch${n}_v.wav")
    k=0
    for m in 84 88 91 96; do
        chime "ch${n}s$k" "$(hz $((m + n - 2)))" 0.3
        "${SX[@]}" "$TMP/ch${n}s$k.wav" "$TMP/ch${n}s${k}d.wav" \
            pad "$(awk -v k="$k" 'BEGIN{print k*0.06}')" 0 gain -13
        seg+=("$TMP/ch${n}s${k}d.wav")
        k=$((k + 1))
    done
    mix "$TMP/cheer$n.wav" "${seg[@]}"
    encode "$TMP/cheer$n.wav" "cheer$n" -1
done

# ---------------------------------------------------------------------------
# backGround: calm 24 s loop, C Am F G C Em F G at 80 bpm.
# Each chord lasts one bar (3 s): a soft pad, a bass note, and an eighth-note
# arpeggio of music-box tones. Notes are allowed to ring past their slot; the
# part that runs past the end is folded back onto the start so the file loops
# with no gap or click.
BAR=3
STEP=0.375
LOOP=24
chords=(
    "60 64 67 72 76"
    "57 60 64 69 72"
    "53 57 60 65 69"
    "55 59 62 67 71"
    "60 64 67 72 76"
    "52 55 59 64 67"
    "53 57 60 65 69"
    "55 59 62 67 74"
)
pattern=(0 1 2 3 4 3 2 1)
parts=()
for c in "${!chords[@]}"; do
    read -r -a t <<<"${chords[$c]}"
    start=$((c * BAR))
    # pad: root, third, fifth an octave down, slow swell in and out
    for j in 0 1 2; do
        f=$(hz $((t[j] - 12)))
        tone "bg_p${c}_$j" 3.6 "sine $f" fade h 0.9 3.6 1.4 gain -10
        "${SX[@]}" "$TMP/bg_p${c}_$j.wav" "$TMP/bg_p${c}_${j}d.wav" pad "$start" 0
        parts+=("$TMP/bg_p${c}_${j}d.wav")
    done
    # bass
    f=$(hz $((t[0] - 24)))
    tone "bg_b$c" 3.2 "triangle $f" lowpass 400 fade q 0.02 3.2 2.6 gain -4
    "${SX[@]}" "$TMP/bg_b$c.wav" "$TMP/bg_b${c}d.wav" pad "$start" 0
    parts+=("$TMP/bg_b${c}d.wav")
    # arpeggio
    for s in "${!pattern[@]}"; do
        m=${t[${pattern[$s]}]}
        f=$(hz "$m")
        f2=$(hz $((m + 12)))
        at=$(awk -v a="$start" -v s="$s" -v st="$STEP" 'BEGIN{printf "%.4f", a + s*st}')
        tone "bg_a${c}_${s}x" 1.1 "sine $f" fade q 0.008 1.1 1.08 gain -6
        tone "bg_a${c}_${s}y" 1.1 "sine $f2" fade q 0.004 1.1 0.7 gain -18
        "${SX[@]}" -m -v 1 "$TMP/bg_a${c}_${s}x.wav" -v 1 "$TMP/bg_a${c}_${s}y.wav" \
            "$TMP/bg_a${c}_${s}d.wav" pad "$at" 0
        parts+=("$TMP/bg_a${c}_${s}d.wav")
    done
done
# Mix everything in one pass (sox divides by the input count; normalise after).
"${SX[@]}" -m "${parts[@]}" -b 24 "$TMP/bg_mix.wav" lowpass 5000 gain -n -6
"${SX[@]}" "$TMP/bg_mix.wav" -b 24 "$TMP/bg_rev.wav" pad 0 4 reverb 35 50 70 gain -n -6
"${SX[@]}" "$TMP/bg_rev.wav" -b 24 "$TMP/bg_body.wav" trim 0 "$LOOP"
"${SX[@]}" "$TMP/bg_rev.wav" -b 24 "$TMP/bg_tail.wav" trim "$LOOP"
"${SX[@]}" -m -v 1 "$TMP/bg_body.wav" -v 1 "$TMP/bg_tail.wav" -b 24 "$TMP/bg_loop.wav" \
    trim 0 "$LOOP"
"${SX[@]}" "$TMP/bg_loop.wav" -r "$RATE" -c 1 -C "$Q_MUSIC" "$OUT/backGround.ogg" gain -n -4

# ---------------------------------------------------------------------------
echo "gen_sounds: wrote to $OUT"
for f in "$OUT"/*.ogg; do
    printf '  %-16s %6.2f s  %7d bytes\n' "$(basename "$f")" \
        "$(soxi -D "$f")" "$(stat -c %s "$f")"
done
