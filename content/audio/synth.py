# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A small additive synthesiser for the game's music: instruments, a stereo mix bus, a room reverb
and the master stage. Everything is deterministic: the same score always renders the same samples."""

import wave

import numpy as np

SR = 44100

NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb5' -> 82."""
    step = NOTE_OFFSETS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


def hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def times(n):
    return np.arange(n) / SR


def adsr(n, attack, decay, sustain, release, gate):
    """Envelope of n samples; the note is held for gate seconds, then released."""
    t = times(n)
    env = np.where(t < attack, t / max(attack, 1e-6), 1.0)
    after = np.clip(t - attack, 0.0, None)
    env = np.where(t >= attack, sustain + (1.0 - sustain) * np.exp(-after / max(decay, 1e-6)), env)
    level_at_gate = sustain + (1.0 - sustain) * np.exp(-max(gate - attack, 0.0) / max(decay, 1e-6))
    if gate < attack:
        level_at_gate = gate / max(attack, 1e-6)
    tail = np.clip(t - gate, 0.0, None)
    env = np.where(t >= gate, level_at_gate * np.exp(-tail / max(release, 1e-6)), env)
    return env


def additive(f, n, partials, phase_mod=None):
    """Sum of sine partials (ratio, amplitude) at base frequency f, skipping those above 16 kHz."""
    t = times(n)
    out = np.zeros(n)
    base = 2 * np.pi * f * t
    if phase_mod is not None:
        base = base + phase_mod
    for ratio, amp in partials:
        if f * ratio < 16000 and amp != 0.0:
            out += amp * np.sin(ratio * base)
    return out


def vibrato(n, rate, depth, delay, f):
    """Phase modulation for a vibrato of depth (fraction of the frequency) fading in after delay."""
    t = times(n)
    fade = np.clip((t - delay) / 0.25, 0.0, 1.0)
    return fade * depth * f / rate * np.sin(2 * np.pi * rate * t)


def filtered_noise(n, low, high, rng):
    """White noise limited to the band low..high Hz (a soft-edged FFT mask)."""
    noise = rng.standard_normal(n)
    spectrum = np.fft.rfft(noise)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    mask = 1.0 / (1.0 + (low / np.maximum(f, 1.0)) ** 4) / (1.0 + (f / high) ** 4)
    return np.fft.irfft(spectrum * mask, n)


def lowpass(signal, cutoff, order=2):
    n = len(signal)
    spectrum = np.fft.rfft(signal)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    return np.fft.irfft(spectrum / (1.0 + (f / cutoff) ** (2 * order)), n)


# ---------------------------------------------------------------------------------------------
# Instruments: each takes a MIDI note, a gate in seconds and a velocity, and returns mono samples.

def held_note(note, gate, release):
    """Frequency, sample count and time axis of a held note: the gate plus five release times."""
    n = int((gate + release * 5) * SR)
    return hz(note), n, times(n)


def organ(note, gate, vel=1.0):
    """Fairground organ pipe rank: flute and violin pipes together, with chiff and tremolo."""
    release = 0.09
    f, n, t = held_note(note, gate, release)
    pm = vibrato(n, 5.6, 0.0035, 0.18, f)
    partials = [(1, 1.0), (2, 0.55), (3, 0.38), (4, 0.22), (5, 0.16), (6, 0.10), (7, 0.05), (8, 0.04)]
    tone = additive(f, n, partials, pm) + 0.5 * additive(f * 1.0025, n, partials[:4], pm)
    env = adsr(n, 0.012, 0.25, 0.82, release, gate)
    trem = 1.0 + 0.06 * np.sin(2 * np.pi * 6.2 * times(n))
    chiff = filtered_noise(n, 1500, 6000, np.random.default_rng(note)) * np.exp(-times(n) / 0.015) * 0.08
    return vel * 0.30 * (tone * env * trem + chiff)


def flute(note, gate, vel=1.0):
    """A soft whistling flute pipe for countermelodies."""
    release = 0.08
    f, n, t = held_note(note, gate, release)
    pm = vibrato(n, 5.0, 0.005, 0.12, f)
    tone = additive(f, n, [(1, 1.0), (2, 0.12), (3, 0.06)], pm)
    breath = filtered_noise(n, f * 0.8, f * 3, np.random.default_rng(note + 7)) * 0.05
    env = adsr(n, 0.04, 0.3, 0.9, release, gate)
    return vel * 0.32 * (tone + breath) * env


def glockenspiel(note, gate, vel=1.0):
    """Struck metal bar: inharmonic partials that ring on after the gate."""
    f = hz(note)
    n = int(2.4 * SR)
    t = times(n)
    out = np.zeros(n)
    for ratio, amp, decay in [(1.0, 1.0, 0.9), (2.756, 0.35, 0.35), (5.404, 0.18, 0.16), (8.933, 0.08, 0.08)]:
        if f * ratio < 16000:
            out += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t / decay)
    attack = np.clip(t / 0.002, 0.0, 1.0)
    return vel * 0.22 * out * attack


def tuba(note, gate, vel=1.0):
    """Round brass bass for the oom of the oom-pah; brighter at the start of each note."""
    release = 0.07
    f, n, t = held_note(note, gate, release)
    env = adsr(n, 0.022, 0.18, 0.7, release, gate)
    bright = 0.35 + 0.65 * np.exp(-t / 0.12)
    out = np.zeros(n)
    for k, amp in enumerate([1.0, 0.55, 0.35, 0.22, 0.12, 0.07], start=1):
        out += amp * (bright ** (k - 1)) * np.sin(2 * np.pi * f * k * t)
    return vel * 0.42 * out * env


def reeds(note, gate, vel=1.0):
    """Accordion-like reeds, two slightly detuned voices, for the pah chords."""
    release = 0.06
    f, n, t = held_note(note, gate, release)
    partials = [(k, 1.0 / k * (0.85 ** k)) for k in range(1, 11)]
    tone = additive(f * 0.9965, n, partials) + additive(f * 1.0035, n, partials)
    env = adsr(n, 0.015, 0.12, 0.55, release, gate)
    return vel * 0.15 * tone * env


def brass(note, gate, vel=1.0):
    """Trumpet-ish fanfare voice: the brightness opens with the attack."""
    release = 0.08
    f, n, t = held_note(note, gate, release)
    env = adsr(n, 0.03, 0.2, 0.8, release, gate)
    opening = np.clip(t / 0.06, 0.0, 1.0)
    pm = vibrato(n, 5.5, 0.004, 0.25, f)
    out = np.zeros(n)
    for k in range(1, 10):
        if f * k < 16000:
            out += (0.9 ** k) / k ** 0.6 * (opening ** (0.5 * k)) * np.sin(k * (2 * np.pi * f * t + pm))
    return vel * 0.18 * out * env


def musicbox(note, gate, vel=1.0):
    """Plucked comb tine: a bright click and a pure decaying tone."""
    f = hz(note)
    n = int(2.0 * SR)
    t = times(n)
    out = np.sin(2 * np.pi * f * t) * np.exp(-t / 0.6) + 0.25 * np.sin(2 * np.pi * f * 3.01 * t) * np.exp(-t / 0.12)
    out += 0.15 * np.sin(2 * np.pi * f * 5.2 * t) * np.exp(-t / 0.03)
    return vel * 0.24 * out * np.clip(t / 0.001, 0.0, 1.0)


# ---------------------------------------------------------------------------------------------
# Drums: fixed samples, made once per piece with a fixed seed.

class Drums:
    def __init__(self, seed=1):
        rng = np.random.default_rng(seed)
        self.kick = self._kick()
        self.snare = self._snare(rng)
        self.hat = self._hat(rng, 0.035)
        self.open_hat = self._hat(rng, 0.16)
        self.crash = self._crash(rng)
        self.block = self._block()
        self.triangle = self._triangle()

    @staticmethod
    def _kick():
        n = int(0.45 * SR)
        t = times(n)
        sweep = 48 + 95 * np.exp(-t / 0.035)
        phase = 2 * np.pi * np.cumsum(sweep) / SR
        return 0.9 * np.sin(phase) * np.exp(-t / 0.16) * np.clip(t / 0.002, 0, 1)

    @staticmethod
    def _snare(rng):
        n = int(0.3 * SR)
        t = times(n)
        rattle = filtered_noise(n, 1200, 7000, rng) * np.exp(-t / 0.07)
        rattle /= np.max(np.abs(rattle))
        body = np.sin(2 * np.pi * 185 * t) * np.exp(-t / 0.04)
        return 0.55 * (0.75 * rattle + 0.5 * body)

    @staticmethod
    def _hat(rng, decay):
        n = int((decay * 6) * SR)
        t = times(n)
        noise = filtered_noise(n, 7000, 15000, rng)
        noise /= np.max(np.abs(noise))
        return 0.22 * noise * np.exp(-t / decay)

    @staticmethod
    def _crash(rng):
        n = int(2.2 * SR)
        t = times(n)
        noise = filtered_noise(n, 3500, 14000, rng)
        noise /= np.max(np.abs(noise))
        return 0.3 * noise * np.exp(-t / 0.55) * np.clip(t / 0.003, 0, 1)

    @staticmethod
    def _block():
        n = int(0.15 * SR)
        t = times(n)
        return 0.45 * (np.sin(2 * np.pi * 880 * t) + 0.4 * np.sin(2 * np.pi * 2310 * t)) * np.exp(-t / 0.025)

    @staticmethod
    def _triangle():
        n = int(1.5 * SR)
        t = times(n)
        out = sum(a * np.sin(2 * np.pi * f * t) * np.exp(-t / d)
                  for f, a, d in [(2637, 1.0, 0.6), (5311, 0.5, 0.4), (7930, 0.3, 0.25)])
        return 0.07 * out


# ---------------------------------------------------------------------------------------------
# The mix bus.

class Mix:
    """A stereo bus with a dry and a reverb send, filled by placing mono sounds at times."""

    def __init__(self, seconds):
        self.n = int(seconds * SR)
        self.dry = np.zeros((2, self.n))
        self.wet = np.zeros((2, self.n))

    def add(self, sound, at, pan=0.0, gain=1.0, send=0.25):
        start = int(round(at * SR))
        if start >= self.n or start < 0:
            return
        end = min(self.n, start + len(sound))
        piece = sound[: end - start] * gain
        # Ringing sounds are cut at their buffer's end: a raised-cosine tail makes the cut inaudible.
        tail = min(int(0.3 * SR), len(piece) // 4)
        if tail > 0:
            piece[-tail:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, tail))
        angle = (pan + 1.0) * np.pi / 4
        left, right = np.cos(angle), np.sin(angle)
        self.dry[0, start:end] += piece * left
        self.dry[1, start:end] += piece * right
        if send:
            self.wet[0, start:end] += piece * left * send
            self.wet[1, start:end] += piece * right * send

    def render(self, room=1.4, peak_db=-1.0, fade=0.01):
        out = self.dry + reverb(self.wet, room)
        # Gentle high-shelf softening and a soft knee keep the organ from sounding harsh.
        peak = np.max(np.abs(out))
        out = out / peak
        out = np.tanh(out * 1.2) / np.tanh(1.2)
        # The piece ends on a smooth fade so that a cut reverb tail never clicks.
        length = int(fade * SR)
        out[:, -length:] *= 0.5 + 0.5 * np.cos(np.linspace(0.0, np.pi, length))
        return out * 10 ** (peak_db / 20)


def reverb(stereo, seconds):
    """A small hall: decaying noise impulse responses, different per side for width."""
    rng = np.random.default_rng(99)
    n_ir = int(seconds * SR)
    t = times(n_ir)
    out = np.zeros_like(stereo)
    size = 1
    while size < stereo.shape[1] + n_ir:
        size *= 2
    for ch in range(2):
        ir = rng.standard_normal(n_ir) * np.exp(-t / (seconds / 6.9)) * np.clip((t - 0.012) / 0.01, 0, 1)
        ir = lowpass(ir, 5000, 1)
        ir /= np.sqrt(np.sum(ir ** 2))
        wet = np.fft.irfft(np.fft.rfft(stereo[ch], size) * np.fft.rfft(ir, size), size)
        out[ch] = wet[: stereo.shape[1]]
    return out


def write_wav(path, stereo, rate=SR):
    data = np.clip(np.round(stereo * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(stereo.shape[0])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.T.tobytes())
