#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the ten sound effects as 22050 Hz mono WAV files in OUTDIR: synthesised with sox, the voices
# spoken by espeak-ng's German voice (LANGUAGE de, the default) or its English one (en) and shaped
# with sox. Only the two that say a word differ between the languages (TimeOut and TimeBonus).
#   effects.sh OUTDIR [LANGUAGE]
set -euo pipefail

out=$1
language=${2:-de}
case "$language" in
  de) hurry="Schnell!"; bonus="Zeitbonus!" ;;
  en) hurry="Hurry!"; bonus="Time bonus!" ;;
  *) echo "effects.sh: no voice for language $language" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

R=22050
# Repeatable mode: dither and noise come out the same on every run, so regenerating changes nothing.
sox() { command sox -R "$@"; }
gen() { sox -n -r $R -c 1 -b 16 "$@"; }
# Trims leading and trailing near-silence of a voice take.
trim() { sox "$1" "$2" silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse; }
# Mixes the inputs (each may be delayed with pad) and normalises to -3 dBFS, leaving the mixer room
# for music and other effects at once.
mixdown() { local dest=$1; shift; sox -m "$@" -r $R -c 1 -b 16 "$dest" gain -n -3; }
# Fades a file in and out in place (a separate pass: after bend or tempo sox no longer knows the length).
fades() { sox "$1" "$work/fade.wav" fade t "$2" "$(soxi -D "$1")" "$3"; mv "$work/fade.wav" "$1"; }
voice() { # voice OUT VARIANT PITCH SPEED TEXT
    espeak-ng -a 60 -v "$language+$2" -p "$3" -s "$4" -w "$work/raw.wav" "$5"
    sox "$work/raw.wav" -r $R "$work/raw2.wav" gain -6
    trim "$work/raw2.wav" "$1"
}

# 0 DasGuteAhh: a figure is hit. A cheerful, falling cartoon "Aaah!" with a little cork plop.
voice "$work/ahh.wav" m3 75 80 "Aaaaah!"
sox "$work/ahh.wav" "$work/ahh2.wav" gain -5 bend 0.06,150,0.1 0.04,-600,0.35 tempo 1.1 \
    chorus 0.6 0.8 40 0.4 0.25 2 -t highpass 180 reverb 20 50 40
fades "$work/ahh2.wav" 0.01 0.12
gen "$work/plop.wav" synth 0.09 sine 900-260 fade q 0.002 0.09 0.06 gain -6
mixdown "$out/DasGuteAhh.wav" "$work/plop.wav" "|sox $work/ahh2.wav -p pad 0.03"

# 1 VantFire: the area shot's net lands on someone. The throw's swish, the net's rustle, a soft thump
# and a little sparkle of success.
gen "$work/swish.wav" synth 0.26 pinknoise sinc 400-3200 fade h 0.12 0.26 0.12 gain -2
gen "$work/rustle.wav" synth 0.34 brownnoise tremolo 31 85 sinc 1500-6500 fade q 0.03 0.34 0.2 gain -6
gen "$work/thump.wav" synth 0.22 sine 150-48 fade q 0.003 0.22 0.19 gain -1
gen "$work/spark.wav" synth 0.35 sine 1760 sine 2637 fade q 0.002 0.35 0.32 gain -14
mixdown "$out/VantFire.wav" "$work/swish.wav" "|sox $work/rustle.wav -p pad 0.14" \
    "|sox $work/thump.wav -p pad 0.16" "|sox $work/spark.wav -p pad 0.2"

# 2 VantFireWall: the net catches nothing but scenery. An airy whoosh ending on a dull thud.
gen "$work/whoosh.wav" synth 0.42 pinknoise sinc 300-2500 fade h 0.18 0.42 0.24 gain -3
gen "$work/thud.wav" synth 0.2 sine 110-45 fade q 0.002 0.2 0.17
mixdown "$out/VantFireWall.wav" "$work/whoosh.wav" "|sox $work/thud.wav -p pad 0.2"

# 3 ZekReload: the cork gun is reloaded. Break-open click, a cork pushed in, the lever snaps shut.
gen "$work/click1.wav" synth 0.025 square 1900 gain -10 highpass 1200 fade q 0 0.025 0.022
gen "$work/slide.wav" synth 0.16 brownnoise sinc 800-4000 tremolo 60 70 fade q 0.02 0.16 0.08 gain -8
gen "$work/squeak.wav" synth 0.08 sine 1300-1700 fade q 0.01 0.08 0.05 gain -20
gen "$work/click2.wav" synth 0.04 square 1400 sine 350 gain -10 highpass 300 fade q 0 0.04 0.035
mixdown "$out/ZekReload.wav" "$work/click1.wav" "|sox $work/slide.wav -p pad 0.09" \
    "|sox $work/squeak.wav -p pad 0.12" "|sox $work/click2.wav -p pad 0.3"

# 4 ZekNo: the magazine is empty. The trigger clicks twice against nothing.
gen "$work/dry.wav" synth 0.03 square 2600 gain -10 highpass 1800 fade q 0 0.03 0.027
gen "$work/tock.wav" synth 0.05 sine 520 fade q 0 0.05 0.045 gain -10
mixdown "$out/ZekNo.wav" "$work/dry.wav" "$work/tock.wav" "|sox $work/dry.wav -p pad 0.09" \
    "|sox $work/tock.wav -p pad 0.09"

# 5 ZekFire: a single shot hits someone who should not be shot. The pop, then a sorry "bwaah" horn.
gen "$work/pop.wav" synth 0.07 whitenoise lowpass 4000 fade q 0 0.07 0.06 gain -3
gen "$work/pophit.wav" synth 0.08 sine 300-90 fade q 0 0.08 0.07 gain -3
gen "$work/horn.wav" synth 0.55 sawtooth 330-210 sawtooth 334-212 tremolo 9 40 lowpass 1800 \
    fade q 0.02 0.55 0.2 gain -5
mixdown "$out/ZekFire.wav" "$work/pop.wav" "$work/pophit.wav" "|sox $work/horn.wav -p pad 0.07"

# 6 ZekFireWall: a single shot hits the scenery (also the menu's click). A crisp pop on wood.
gen "$work/pop2.wav" synth 0.05 whitenoise lowpass 5000 fade q 0 0.05 0.045 gain -4
gen "$work/wood.wav" synth 0.1 sine 700 sine 1850 fade q 0 0.1 0.09 gain -6
mixdown "$out/ZekFireWall.wav" "$work/pop2.wav" "|sox $work/wood.wav -p pad 0.015"

# 7 Uiii: a letter falls in. A squeaky "Uiii!" riding on a slide whistle.
voice "$work/uiii.wav" f4 99 130 "Uiii!"
sox "$work/uiii.wav" "$work/uiii2.wav" gain -5 bend 0.02,300,0.3 pitch 300 tempo 1.3 highpass 250
fades "$work/uiii2.wav" 0.01 0.1
gen "$work/whistle.wav" synth 0.55 sine 700-1900 tremolo 6 20 fade q 0.04 0.55 0.12 gain -14
mixdown "$out/Uiii.wav" "$work/uiii2.wav" "$work/whistle.wav"

# 8 TimeOut: the last seconds. A clock's tick and a quick "Schnell!" ("Hurry!").
voice "$work/schnell.wav" m1 60 190 "$hurry"
sox "$work/schnell.wav" "$work/schnell2.wav" gain -5 highpass 150
fades "$work/schnell2.wav" 0.005 0.05
gen "$work/tick.wav" synth 0.05 sine 1400 sine 3100 fade q 0 0.05 0.045 gain -14
mixdown "$out/TimeOut.wav" "$work/tick.wav" "|sox $work/schnell2.wav -p pad 0.06 gain 4"

# 9 TimeBonus: extra seconds. A bright rising chime and "Zeitbonus!" ("Time bonus!").
voice "$work/bonus.wav" m3 60 165 "$bonus"
sox "$work/bonus.wav" "$work/bonus2.wav" gain -5 highpass 150 reverb 15
fades "$work/bonus2.wav" 0.005 0.1
chime=()
delays=(0 0.07 0.14 0.21)
notes=(1047 1319 1568 2093)
for i in 0 1 2 3; do
    gen "$work/chime$i.wav" synth 0.5 pluck ${notes[$i]} fade q 0 0.5 0.45 gain -10
    chime+=("|sox $work/chime$i.wav -p pad ${delays[$i]}")
done
mixdown "$out/TimeBonus.wav" "${chime[@]}" "|sox $work/bonus2.wav -p pad 0.25 gain 9"
