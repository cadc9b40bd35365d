# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Scores for the synthesiser: melodies written as 'note:beats' tokens, chords per bar, and the band
that plays them (lead, counterline, oom-pah or waltz accompaniment, drums)."""

import numpy as np

import synth

CHORD_INTERVALS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "6": (0, 4, 7, 9), "dim": (0, 3, 6), "sus4": (0, 5, 7),
}


def parse_melody(text):
    """'E5:1.5 D5:.5 r:1 C5:1~' -> [(midi or None, beats, legato)]."""
    notes = []
    for token in text.split():
        if token == "|":
            continue
        name, beats = token.split(":")
        legato = beats.endswith("~")
        beats = float(beats.rstrip("~"))
        notes.append((None if name == "r" else synth.midi(name), beats, legato))
    return notes


def parse_chord(symbol):
    """'F#m7' -> (root pitch class, intervals)."""
    root = symbol[0]
    rest = symbol[1:]
    pc = synth.NOTE_OFFSETS[root]
    if rest[:1] in ("#", "b"):
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pc % 12, CHORD_INTERVALS[rest]


def parse_bars(text):
    """'C | G7 | F/G7 | C' -> one list of chord symbols per bar (a bar may split in halves)."""
    return [bar.strip().split("/") for bar in text.split("|")]


def voicing(pc, intervals, low=55):
    """Close chord position with every tone in low .. low + 11."""
    tones = []
    for iv in intervals:
        p = (pc + iv) % 12
        note = low + ((p - low) % 12)
        tones.append(note)
    return sorted(tones)


class Band:
    """Renders sections of a song onto a Mix, keeping a running clock in beats."""

    def __init__(self, mix, bpm, beats_per_bar, seed=5, transpose=0):
        self.mix = mix
        self.beat = 60.0 / bpm
        self.bar_beats = beats_per_bar
        self.clock = 0.0  # beats
        self.rng = np.random.default_rng(seed)
        self.drums = synth.Drums(seed)
        self.transpose = transpose
        self.counter_last = None

    def at(self, beats):
        """Seconds of a beat position, with a few milliseconds of human looseness."""
        return beats * self.beat + self.rng.normal(0.0, 0.003)

    def human(self):
        return 1.0 + self.rng.normal(0.0, 0.06)

    # -- melodic lines ------------------------------------------------------------------------

    def line(self, text, instrument, start=None, octave=0, pan=0.0, gain=1.0, send=0.25, gate=0.88,
             accent_beats=True):
        """Plays a melody from start (beats; default: the clock) and returns its length in beats."""
        pos = self.clock if start is None else start
        begin = pos
        for note, beats, legato in parse_melody(text):
            if note is not None:
                length = beats * self.beat * (1.02 if legato else gate)
                vel = self.human()
                if accent_beats and abs(pos - round(pos)) < 1e-6 and int(round(pos)) % self.bar_beats == 0:
                    vel *= 1.12
                sound = instrument(note + 12 * octave + self.transpose, length, vel)
                self.mix.add(sound, self.at(pos), pan, gain, send)
            pos += beats
        return pos - begin

    # -- accompaniment ------------------------------------------------------------------------

    def _chords_in_bar(self, bar):
        half = self.bar_beats / len(bar)
        return [(i * half, half, parse_chord(sym)) for i, sym in enumerate(bar)]

    def oompah(self, bars, start=None, bass_gain=1.0, chord_gain=1.0, drums=True, hats=True, fill=False,
               crash=False, light=False):
        """4/4 march: bass on 1 and 3 (root, fifth), reeds chords on 2 and 4, drums with them."""
        pos = self.clock if start is None else start
        d = self.drums
        for index, bar in enumerate(parse_bars(bars)):
            chords = self._chords_in_bar(bar)
            for beat in range(self.bar_beats):
                offset, _, (pc, ivs) = [c for c in chords if c[0] <= beat][-1]
                t = pos + beat
                root = 36 + ((pc + self.transpose - 36) % 12)
                if root > 45:
                    root -= 12
                if beat % 2 == 0:
                    alt = beat == 2 and len(chords) == 1
                    note = root + (7 if alt else 0)
                    if note > 47:
                        note -= 12
                    self.mix.add(synth.tuba(note, self.beat * 0.55, self.human()), self.at(t), 0.0,
                                 bass_gain, 0.12)
                    if drums and not light:
                        self.mix.add(d.kick, self.at(t), 0.0, 0.7 * self.human(), 0.05)
                else:
                    for tone in voicing((pc + self.transpose) % 12, ivs):
                        self.mix.add(synth.reeds(tone, self.beat * 0.38, self.human()), self.at(t), 0.3,
                                     chord_gain, 0.3)
                    if drums:
                        self.mix.add(d.snare, self.at(t), -0.1, (0.35 if light else 0.55) * self.human(), 0.2)
                if drums and hats:
                    self.mix.add(d.hat, self.at(t), 0.25, 0.4 * self.human(), 0.1)
                    self.mix.add(d.hat, self.at(t + 0.5), 0.25, 0.65 * self.human(), 0.1)
            if crash and index == 0:
                self.mix.add(d.crash, self.at(pos), -0.3, 0.9, 0.3)
            pos += self.bar_beats
        if fill and drums:
            self.snare_fill(pos - 2, 2)
        return pos

    def waltz(self, bars, start=None, bass_gain=1.0, chord_gain=1.0, drums=True, crash=False, light=False):
        """3/4: bass on 1 (root, then fifth in every second bar), chords on 2 and 3."""
        pos = self.clock if start is None else start
        d = self.drums
        for index, bar in enumerate(parse_bars(bars)):
            chords = self._chords_in_bar(bar)
            pc, ivs = chords[0][2]
            root = 36 + ((pc + self.transpose - 36) % 12)
            if root > 45:
                root -= 12
            note = root + (7 if index % 2 == 1 else 0)
            if note > 47:
                note -= 12
            self.mix.add(synth.tuba(note, self.beat * 0.8, self.human()), self.at(pos), 0.0, bass_gain, 0.12)
            if drums and not light:
                self.mix.add(d.kick, self.at(pos), 0.0, 0.55 * self.human(), 0.05)
            for beat in (1, 2):
                pc2, ivs2 = [c for c in chords if c[0] <= beat][-1][2]
                for tone in voicing((pc2 + self.transpose) % 12, ivs2):
                    self.mix.add(synth.reeds(tone, self.beat * 0.4, self.human()), self.at(pos + beat), 0.3,
                                 chord_gain * (0.85 if beat == 2 else 1.0), 0.3)
                if drums:
                    self.mix.add(d.hat, self.at(pos + beat), 0.25, 0.55 * self.human(), 0.1)
            if drums and index % 4 == 3 and not light:
                self.mix.add(d.triangle, self.at(pos), 0.4, 0.8, 0.3)
            if crash and index == 0:
                self.mix.add(d.crash, self.at(pos), -0.3, 0.7, 0.3)
            pos += self.bar_beats
        return pos

    def counterline(self, bars, instrument, start=None, octave_low=67, pan=-0.35, gain=0.6):
        """A sustained second voice on the chord tones, moving to the nearest tone of each chord."""
        pos = self.clock if start is None else start
        for bar in parse_bars(bars):
            for offset, length, (pc, ivs) in self._chords_in_bar(bar):
                choices = voicing((pc + self.transpose) % 12, ivs[:3], octave_low)
                if self.counter_last is None:
                    target = choices[1]
                else:
                    target = min(choices, key=lambda n: (abs(n - self.counter_last), n))
                self.counter_last = target
                sound = instrument(target, length * self.beat * 0.96, 0.9)
                self.mix.add(sound, self.at(pos + offset), pan, gain, 0.35)
            pos += self.bar_beats
        return pos

    def snare_fill(self, start, beats):
        """A sixteenth-note roll rising in level, leading into the next section."""
        steps = int(beats * 4)
        for i in range(steps):
            level = 0.25 + 0.55 * i / max(steps - 1, 1)
            self.mix.add(self.drums.snare, self.at(start + i * 0.25), -0.1, level, 0.2)

    def roll(self, start, beats, gain=0.6):
        """A snare roll in thirty-seconds (the drummer's fanfare roll)."""
        steps = int(beats * 8)
        for i in range(steps):
            level = gain * (0.35 + 0.65 * i / max(steps - 1, 1))
            self.mix.add(self.drums.snare, self.at(start + i * 0.125), -0.1, level, 0.2)

    def chord_hit(self, symbol, start, beats, instrument, gain=1.0, low=60, pan=0.0):
        pc, ivs = parse_chord(symbol)
        for tone in voicing((pc + self.transpose) % 12, ivs, low):
            self.mix.add(instrument(tone, beats * self.beat, 1.0), self.at(start), pan, gain, 0.35)

    def bass_note(self, name, start, beats, gain=1.0):
        self.mix.add(synth.tuba(synth.midi(name) + self.transpose, beats * self.beat, 1.0), self.at(start), 0.0,
                     gain, 0.15)

    def advance(self, bars):
        self.clock += bars * self.bar_beats
