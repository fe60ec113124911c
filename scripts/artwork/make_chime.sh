#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes app/sounds/notification.mp3: a short rising two-tone chime (G5 then C6, bell-like
# partials with a quick decay and a little room), MPEG layer III, 44.1 kHz joint stereo,
# 192 kbit/s. Needs sox and lame (scripts/setup artwork).
# Usage: scripts/artwork/make_chime.sh [output.mp3]
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$top/app/sounds/notification.mp3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=44100
# Repeatable dither, so that the same script always writes the same file.
sox() { command sox -R "$@"; }
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# One bell-like note: fundamental plus two softer partials. sox's logarithmic fade falls at
# a steady number of dB per second over its length, so a long fade cut short gives the
# exponential decay of a struck bell; `ring` sets how long it would take to die away
# completely (higher partials die sooner).
note() { # name frequency ring-seconds
    local name="$1" f="$2" ring="$3"
    partial() { # index frequency ring volume
        sox -n -r "$rate" -b 16 -c 1 "$work/$name-$1.wav" synth "$3" sine "$2" \
            fade l 0.004 "$3" "$3" vol "$4"
    }
    partial 1 "$f" "$ring" 0.60
    partial 2 "$(calc "$f * 2")" "$(calc "$ring * 0.6")" 0.20
    partial 3 "$(calc "$f * 3.01")" "$(calc "$ring * 0.35")" 0.07
    sox -m "$work/$name-1.wav" "$work/$name-2.wav" "$work/$name-3.wav" "$work/$name.wav"
}

note low 783.99 2.2
note high 1046.50 2.8
sox "$work/high.wav" "$work/high-late.wav" pad 0.16 0

# Both notes together, in stereo with a short soft reverb, normalised with headroom,
# cut to 0.9 s with a gentle tail fade.
sox -m "$work/low.wav" "$work/high-late.wav" "$work/mono.wav" trim 0 0.9
sox "$work/mono.wav" -c 2 "$work/room.wav" reverb 30 50 45 100 0 0
sox "$work/room.wav" "$work/chime.wav" gain -n -3 fade t 0 0.9 0.15

mkdir -p "$(dirname "$out")"
lame --silent -m j -b 192 --resample 44.1 "$work/chime.wav" "$out"
echo "make_chime: wrote $out"
