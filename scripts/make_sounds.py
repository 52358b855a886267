#!/usr/bin/env python3
"""Makes the game's sounds, assets/sounds/*.wav, from nothing but arithmetic.

Every sound is synthesised here (sine and square tones, filtered noise, envelopes), with a
fixed random seed, so running the script again writes the same bytes. 16-bit mono at
22.05 kHz: the engine converts to its mixing rate when it reads them.

    scripts/make_sounds.py            # writes assets/sounds/
    scripts/make_sounds.py --check    # exits 1 when a file differs from what it would write
"""

import argparse
import io
import math
import pathlib
import random
import struct
import sys
import wave

RATE = 22050
ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "sounds"


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = names[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12)


def envelope(i, n, attack, release):
    """Linear attack and release over sample counts, 1 in between."""
    if i < attack:
        return i / attack
    if i > n - release:
        return max(0.0, (n - i) / release)
    return 1.0


def tone(hz, seconds, shape="sine", attack=0.005, release=0.05, decay=0.0):
    n = int(round(seconds * RATE))
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        phase += hz / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            # A square with its edges rounded off, softer than a hard one.
            v = math.tanh(4 * math.sin(2 * math.pi * p)) * 0.7
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        else:
            raise ValueError(shape)
        gain = envelope(i, n, a, r)
        if decay:
            gain *= math.exp(-decay * i / RATE)
        out.append(v * gain)
    return out


def sweep(start_hz, end_hz, seconds, decay, release=0.03):
    n = int(round(seconds * RATE))
    r = max(1, int(release * RATE))
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        hz = start_hz * (end_hz / start_hz) ** t
        phase += hz / RATE
        out.append(math.sin(2 * math.pi * phase) * math.exp(-decay * i / RATE) * envelope(i, n, 1, r))
    return out


def noise(seconds, rng, smooth=0.0):
    """White noise, or with `smooth` in 0..1 a one-pole low-passed noise (darker)."""
    out, last = [], 0.0
    for _ in range(int(round(seconds * RATE))):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last)
    return out


def shaped(samples, shape):
    n = len(samples)
    return [s * shape(i / n) for i, s in enumerate(samples)]


def mix(*tracks):
    """Sums tracks, each (offset seconds, samples, gain)."""
    length = max(int(round(o * RATE)) + len(s) for o, s, _ in tracks)
    out = [0.0] * length
    for offset, samples, gain in tracks:
        start = int(round(offset * RATE))
        for i, s in enumerate(samples):
            out[start + i] += s * gain
    return out


def wav_bytes(samples, peak=0.6):
    """16-bit mono; the loudest sample is scaled to `peak` of full scale."""
    top = max((abs(s) for s in samples), default=0.0) or 1.0
    scale = peak / top * 32767
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * scale))))) for s in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return buffer.getvalue()


def tap(rng):
    click = tone(1400, 0.045, attack=0.001, release=0.01, decay=70)
    tick = shaped(noise(0.012, rng), lambda t: (1 - t) ** 3)
    return mix((0, click, 1.0), (0, tick, 0.35))


def pickup(rng):
    return mix((0, tone(note_hz("E6"), 0.06, "square", release=0.02), 0.6),
               (0.055, tone(note_hz("B6"), 0.11, "square", release=0.06, decay=12), 0.6))


def hit(rng):
    thud = sweep(220, 45, 0.42, decay=7)
    crunch = shaped(noise(0.3, rng, smooth=0.55), lambda t: (1 - t) ** 2)
    return mix((0, thud, 1.0), (0, crunch, 0.8))


def near_miss(rng):
    # Air rushing past: dark noise swelling and fading, with a falling whistle under it.
    rush = shaped(noise(0.32, rng, smooth=0.8), lambda t: math.sin(math.pi * t) ** 2)
    whistle = shaped(sweep(1500, 700, 0.32, decay=0), lambda t: math.sin(math.pi * t) ** 3)
    return mix((0, rush, 1.0), (0, whistle, 0.25))


def new_best(rng):
    notes = ["C5", "E5", "G5", "C6"]
    tracks = [(0.09 * i, tone(note_hz(n), 0.12, "square", release=0.04), 0.5) for i, n in enumerate(notes[:3])]
    tracks.append((0.27, tone(note_hz("C6"), 0.45, "square", release=0.3, decay=3), 0.5))
    tracks.append((0.27, tone(note_hz("G5"), 0.45, "sine", release=0.3, decay=3), 0.35))
    return mix(*tracks)


def music(rng):
    """Four bars at 150 beats a minute, made to loop: every note ends inside the loop."""
    beat = 60 / 150
    bars = 4
    length = bars * 4 * beat
    tracks = []
    # Bass: a root per bar on each beat, the fifth on the off-beats.
    roots = ["A2", "F2", "C3", "G2"]
    fifths = ["E3", "C3", "G3", "D3"]
    for bar in range(bars):
        for b in range(4):
            at = (bar * 4 + b) * beat
            tracks.append((at, tone(note_hz(roots[bar]), beat * 0.45, "triangle", release=0.05), 0.55))
            tracks.append((at + beat / 2, tone(note_hz(fifths[bar]), beat * 0.3, "triangle", release=0.04), 0.35))
    # Lead: a short phrase of eighth notes, a rest every other bar.
    phrase = ["A4", "C5", "E5", "C5", "D5", "C5", "B4", "G4"]
    answer = ["F4", "A4", "C5", "A4", "E5", "D5", "C5", "B4"]
    for bar, notes in enumerate([phrase, answer, phrase, ["G4", "B4", "D5", "B4", "C5", "B4", "A4", "E4"]]):
        for i, n in enumerate(notes):
            at = bar * 4 * beat + i * beat / 2
            tracks.append((at, tone(note_hz(n), beat * 0.4, "square", release=0.06, decay=4), 0.16))
    # Hats on the off-beats.
    for step in range(bars * 8):
        if step % 2:
            tracks.append((step * beat / 2, shaped(noise(0.04, rng), lambda t: (1 - t) ** 4), 0.12))
    out = mix(*tracks)
    n = int(round(length * RATE))
    return (out + [0.0] * n)[:n]


SOUNDS = {
    "tap": (tap, 0.5),
    "pickup": (pickup, 0.5),
    "hit": (hit, 0.7),
    "near_miss": (near_miss, 0.5),
    "new_best": (new_best, 0.6),
    "music": (music, 0.45),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    differ = []
    for name, (make, peak) in SOUNDS.items():
        data = wav_bytes(make(random.Random(name)), peak)
        path = OUT / f"{name}.wav"
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                differ.append(path.name)
        else:
            path.write_bytes(data)
            print(f"{path.relative_to(ROOT)}: {len(data)} bytes")
    if differ:
        print("differ from what scripts/make_sounds.py makes: " + ", ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
