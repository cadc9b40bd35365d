# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's five pieces of music, written out as scores and rendered with synth.py.

    /usr/bin/python3 music.py OUTDIR [NAME...]   writes OUTDIR/NAME.wav (44100 Hz stereo)

Intro: the fairground theme, a march in F that modulates to G for its last two strains.
Outro: a carousel waltz to say goodbye. Amb1..Amb3: short jingles heard now and then during a game."""

import os
import sys

import score
import synth

# The theme, written in C; the band transposes it.
THEME_A = ("G4:.5 C5:.5 E5:.5 G5:.5 E5:1 C5:1 | D5:.5 E5:.5 F5:.5 D5:.5 B4:1 G4:1 | "
           "A4:.5 B4:.5 C5:.5 A4:.5 F5:1 E5:.5 D5:.5 | E5:.5 D5:.5 C5:.5 E5:.5 D5:2 | "
           "G4:.5 C5:.5 E5:.5 G5:.5 A5:1 G5:1 | F5:.5 E5:.5 D5:.5 F5:.5 E5:1 C5:1 | "
           "A4:.5 C5:.5 F5:.5 A5:.5 G5:.5 E5:.5 D5:.5 B4:.5 | C5:1 G4:.5 G4:.5 C5:2")
THEME_A_CHORDS = "C | G7 | F | G | C | Dm/Am | F/G7 | C"

THEME_B = ("E5:1.5 D5:.5 C5:1 E5:1 | D5:1.5 C5:.5 B4:1 G4:1 | C5:.5 D5:.5 E5:.5 F5:.5 G5:1 A5:1 | "
           "G5:2 F5:.5 E5:.5 D5:1 | E5:1.5 D5:.5 C5:1 A5:1 | G5:1.5 F5:.5 E5:1 C5:1 | "
           "D5:.5 E5:.5 F#5:.5 A5:.5 G5:.5 F5:.5 E5:.5 D5:.5 | G5:2 G4:.5 A4:.5 B4:.5 D5:.5")
THEME_B_CHORDS = "Am | G | F | G | Am | C | D7/G7 | G"

THEME_C = ("A5:.5 G5:.5 F5:.5 G5:.5 A5:1 C6:1 | Bb5:.5 A5:.5 G5:.5 A5:.5 Bb5:1 D6:1 | "
           "C6:.5 Bb5:.5 A5:.5 G5:.5 F5:1 A5:1 | G5:2 E5:1 C5:1 | "
           "A5:.5 G5:.5 F5:.5 G5:.5 A5:1 C6:1 | D6:.5 C6:.5 Bb5:.5 A5:.5 G5:1 Bb5:1 | "
           "A5:.5 F5:.5 G5:.5 A5:.5 G5:1 E5:1 | D5:.5 E5:.5 F5:.5 D5:.5 B4:1 G4:1")
THEME_C_CHORDS = "F | Gm | C7/F | C7 | F | Bb/Gm | F/C7 | G7"

TAG = "A4:.5 C5:.5 F5:.5 A5:.5 G5:.5 E5:.5 D5:.5 B4:.5 | C5:1 G4:.5 G4:.5 C5:2"

WALTZ_A = ("E5:2 G5:1 | C6:2 B5:1 | A5:2 G5:1 | E5:3 | F5:2 A5:1 | D6:2 C6:1 | B5:2 A5:1 | G5:3 | "
           "E5:2 G5:1 | C6:2 E6:1 | D6:2 C6:1 | A5:3 | G5:2 E5:1 | F5:2 D5:1 | E5:1 D5:1 B4:1 | C5:3")
WALTZ_A_CHORDS = "C | C | F | C | Dm | G7 | G7 | G7 | C | Am | Dm | F | C | G7 | G7 | C"

WALTZ_B = ("A5:1 B5:1 C6:1 | E6:2 C6:1 | B5:1 A5:1 G#5:1 | B5:3 | A5:1 B5:1 C6:1 | F6:2 A5:1 | "
           "G6:2 E6:1 | D6:3 | C6:1 B5:1 A5:1 | G5:2 E5:1 | F5:1 E5:1 D5:1 | G5:2 B5:1 | "
           "C6:1 B5:1 A5:1 | G5:2 C6:1 | B5:2 A5:1 | G5:2 r:1")
WALTZ_B_CHORDS = "Am | Am | E7 | E7 | Am | F | C | G7 | F | C | Dm | G7 | Am | C | G7 | G7"


# The jingles play at full level during a game, under the shots and voices: they stay a little lower.
AmbientPeakDb = -5.0


def bars(text):
    return len(text.split("|"))


def intro():
    bpm = 128
    beat = 60.0 / bpm
    mix = synth.Mix(74 * 4 * beat + 3.0)
    band = score.Band(mix, bpm, 4, seed=11, transpose=5)
    organ, glock, flute = synth.organ, synth.glockenspiel, synth.flute

    # Four bars of vamp; the drummer leads into the tune.
    band.oompah("C | C | G7 | G7", crash=True, light=True)
    band.line("r:2 C5:.5 E5:.5 G5:1 | r:4 | r:2 B4:.5 D5:.5 G5:1 | r:4", glock, pan=0.35, gain=0.8)
    band.snare_fill(band.clock + 14, 2)
    band.advance(4)

    def strain(melody, chords, lead=organ, lead_octave=-1, glock_double=False, counter=False, crash=False,
               fill=True, light=False):
        band.line(melody, lead, octave=lead_octave, pan=-0.1)
        if glock_double:
            band.line(melody, glock, octave=lead_octave + 1, pan=0.35, gain=0.55)
        if counter:
            band.counterline(chords, flute, gain=0.45)
        band.oompah(chords, fill=fill, crash=crash, light=light)
        band.advance(bars(chords))

    strain(THEME_A, THEME_A_CHORDS)
    strain(THEME_A, THEME_A_CHORDS, glock_double=True, counter=True, crash=True)
    strain(THEME_B, THEME_B_CHORDS, counter=True, crash=True)
    strain(THEME_A, THEME_A_CHORDS, glock_double=True, crash=True)
    strain(THEME_C, THEME_C_CHORDS, lead=glock, lead_octave=0, counter=True, light=True, fill=False)
    strain(THEME_C, THEME_C_CHORDS, glock_double=True, counter=True, crash=True)

    # Two bars of break on the new key's dominant, then the last strains a whole tone higher.
    band.transpose = 7
    start = band.clock
    for i, t in enumerate([0, 1.5, 3, 4, 5.5]):
        band.chord_hit("G7", start + t, 0.6, synth.brass, gain=0.55, low=58)
        band.mix.add(band.drums.kick, band.at(start + t), 0.0, 0.8)
    band.bass_note("G2", start, 0.6)
    band.bass_note("G2", start + 1.5, 0.6)
    band.bass_note("G2", start + 3, 0.6)
    band.roll(start + 6, 2, gain=0.7)
    band.advance(2)
    strain(THEME_B, THEME_B_CHORDS, glock_double=True, crash=True)
    strain(THEME_A, THEME_A_CHORDS, glock_double=True, counter=True, crash=True, fill=False)

    # The tag and the final chord.
    band.line(TAG, organ, octave=-1, pan=-0.1)
    band.line(TAG, glock, octave=0, pan=0.35, gain=0.55)
    band.oompah("F/G7 | C", fill=False)
    band.roll(band.clock + 6, 2, gain=0.6)
    band.advance(2)
    end = band.clock
    band.chord_hit("C", end, 5.5, organ, gain=0.7, low=60, pan=-0.1)
    band.chord_hit("C", end, 5.5, synth.brass, gain=0.45, low=55, pan=0.2)
    band.bass_note("C2", end, 5.5)
    band.mix.add(band.drums.crash, band.at(end), -0.3, 1.0, 0.3)
    band.mix.add(band.drums.kick, band.at(end), 0.0, 1.0)
    for i, name in enumerate(["C6", "E6", "G6", "C7"]):
        band.mix.add(glock(synth.midi(name) + 7, 0.3, 0.8), band.at(end + 0.25 * i), 0.35, 0.6, 0.4)
    return mix.render(room=1.6, fade=1.0)


def outro():
    bpm = 144
    beat = 60.0 / bpm
    mix = synth.Mix(72 * 3 * beat + 3.0)
    band = score.Band(mix, bpm, 3, seed=23, transpose=5)
    organ, glock, flute, box = synth.organ, synth.glockenspiel, synth.flute, synth.musicbox

    band.waltz("C | G7 | C | G7", light=True)
    band.line("r:3 | r:3 | r:1 G5:1 B5:1 | D6:2 r:1", box, pan=0.3, gain=0.8)
    band.advance(4)

    band.line(WALTZ_A, box, octave=0, pan=0.2)
    band.counterline(WALTZ_A_CHORDS, flute, gain=0.35, octave_low=60)
    band.waltz(WALTZ_A_CHORDS, light=True)
    band.advance(16)

    band.line(WALTZ_A, organ, octave=-1, pan=-0.1)
    band.line(WALTZ_A, glock, octave=0, pan=0.35, gain=0.45)
    band.waltz(WALTZ_A_CHORDS, crash=True)
    band.advance(16)

    band.line(WALTZ_B, organ, octave=-1, pan=-0.1)
    band.counterline(WALTZ_B_CHORDS, flute, gain=0.4, octave_low=60)
    band.waltz(WALTZ_B_CHORDS)
    band.advance(16)

    band.line(WALTZ_A, organ, octave=-1, pan=-0.1)
    band.line(WALTZ_A, box, octave=0, pan=0.35, gain=0.55)
    band.counterline(WALTZ_A_CHORDS, flute, gain=0.35, octave_low=60)
    band.waltz(WALTZ_A_CHORDS, crash=True)
    band.advance(16)

    end = band.clock
    band.chord_hit("C", end, 7.5, organ, gain=0.6, low=55, pan=-0.1)
    band.bass_note("C2", end, 7.5, gain=0.9)
    band.mix.add(band.drums.triangle, band.at(end), 0.4, 1.0, 0.4)
    for i, name in enumerate(["C5", "E5", "G5", "C6", "E6", "G6"]):
        band.mix.add(box(synth.midi(name) + 5, 0.3, 0.7), band.at(end + 0.5 * i), 0.3, 0.7, 0.4)
    return mix.render(room=1.8, fade=1.0)


def amb1():
    bpm = 132
    beat = 60.0 / bpm
    mix = synth.Mix(18 * beat + 0.6)
    band = score.Band(mix, bpm, 4, seed=31, transpose=7)
    melody = ("C5:.5 E5:.5 G5:.5 C6:.5 B5:.5 G5:.5 A5:1 | F5:.5 A5:.5 C6:.5 A5:.5 G5:1 E5:1 | "
              "F5:.5 E5:.5 D5:.5 F5:.5 E5:.5 D5:.5 C5:.5 B4:.5 | C5:1 G4:1 C5:1.5 r:.5")
    chords = "C | F/C | Dm/G7 | C"
    band.line(melody, synth.organ, octave=-1, pan=-0.1)
    band.line(melody, synth.glockenspiel, octave=0, pan=0.35, gain=0.5)
    band.oompah(chords, crash=True)
    band.advance(4)
    band.chord_hit("C", band.clock, 1.6, synth.organ, gain=0.55, low=55)
    band.bass_note("C2", band.clock, 1.6)
    band.mix.add(band.drums.crash, band.at(band.clock), -0.3, 0.6, 0.3)
    return mix.render(room=1.3, fade=0.5, peak_db=AmbientPeakDb)


def amb2():
    bpm = 150
    beat = 60.0 / bpm
    mix = synth.Mix(6 * 3 * beat + 0.6)
    band = score.Band(mix, bpm, 3, seed=37, transpose=2)
    melody = "E5:1 F5:1 G5:1 | C6:2 G5:1 | A5:1 F5:1 D5:1 | E5:1 D5:1 B4:1 | C5:1 E5:1 G5:1 | C6:2 r:1"
    chords = "C | C | F | G7 | C"
    band.line(melody, synth.musicbox, octave=0, pan=0.2)
    band.line(melody, synth.flute, octave=-1, pan=-0.25, gain=0.6)
    band.waltz(chords, light=True)
    band.advance(5)
    band.bass_note("C2", band.clock, 2.0, gain=0.8)
    band.chord_hit("C", band.clock, 2.0, synth.reeds, gain=1.2, low=55, pan=0.3)
    band.mix.add(band.drums.triangle, band.at(band.clock), 0.4, 1.0, 0.4)
    return mix.render(room=1.2, fade=0.5, peak_db=AmbientPeakDb)


def amb3():
    bpm = 120
    beat = 60.0 / bpm
    mix = synth.Mix(8 * beat + 1.0)
    band = score.Band(mix, bpm, 4, seed=41, transpose=5)
    band.roll(0, 2, gain=0.55)
    band.line("r:2 G4:.33 G4:.33 G4:.34 C5:1 | E5:.5 G5:.5 C6:2.5", synth.brass, pan=-0.1, gain=1.1,
              accent_beats=False)
    band.line("r:2 E4:.33 E4:.33 E4:.34 G4:1 | C5:.5 E5:.5 G5:2.5", synth.brass, pan=0.25, gain=0.8,
              accent_beats=False)
    band.bass_note("C2", 3, 0.9)
    band.mix.add(band.drums.kick, band.at(3), 0.0, 0.8)
    band.chord_hit("C", 5, 2.5, synth.organ, gain=0.45, low=55)
    band.bass_note("C2", 5, 2.5)
    band.mix.add(band.drums.crash, band.at(5), -0.3, 0.9, 0.3)
    band.mix.add(band.drums.kick, band.at(5), 0.0, 1.0)
    for i, name in enumerate(["C6", "E6", "G6", "C7"]):
        band.mix.add(synth.glockenspiel(synth.midi(name) + 5, 0.2, 0.8), band.at(5 + 0.25 * i), 0.35, 0.5, 0.4)
    return mix.render(room=1.2, fade=0.6, peak_db=AmbientPeakDb)


PIECES = {"Intro": intro, "Outro": outro, "Amb1": amb1, "Amb2": amb2, "Amb3": amb3}


def main():
    out_dir = sys.argv[1]
    names = sys.argv[2:] or list(PIECES)
    for name in names:
        synth.write_wav(os.path.join(out_dir, name + ".wav"), PIECES[name]())


if __name__ == "__main__":
    main()
