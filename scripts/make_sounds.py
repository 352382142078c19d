#!/usr/bin/env python3
"""Synthesises the game's interface sounds, effects and music loops into content/sounds/.

Standard library only. 22050 Hz, mono, 16-bit PCM keeps the files small. The output is
deterministic (fixed noise seed), so running it again reproduces the committed files.

    python3 scripts/make_sounds.py [output_dir]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def envelope(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freq, length, volume=0.5, shape="sine", attack=0.005, release=0.05, decay=0.0):
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        phase = (freq * t) % 1.0
        if shape == "sine":
            s = math.sin(TAU * phase)
        elif shape == "square":
            s = 1.0 if phase < 0.5 else -1.0
        elif shape == "triangle":
            s = 4 * abs(phase - 0.5) - 1
        else:  # saw
            s = 2 * phase - 1
        amp = envelope(t, length, attack, release) * (math.exp(-decay * t) if decay else 1.0)
        out.append(s * amp * volume)
    return out


def noise(length, volume, decay, rng, lowpass=0.0):
    out, last = [], 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        s = rng.uniform(-1, 1)
        last = last * lowpass + s * (1 - lowpass)
        out.append(last * volume * math.exp(-decay * t))
    return out


def silence(length):
    return [0.0] * int(length * RATE)


def mix(*tracks):
    out = [0.0] * max(len(t) for t in tracks)
    for track in tracks:
        for i, s in enumerate(track):
            out[i] += s
    return out


def place(track, at, length):
    """`track` starting `at` seconds into a buffer of `length` seconds (wrapping, for loops)."""
    out = [0.0] * int(length * RATE)
    start = int(at * RATE)
    for i, s in enumerate(track):
        out[(start + i) % len(out)] += s
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def music_loop(chords, bpm, bass_shape, lead, rng, beats_per_chord=2):
    """A seamless loop: a pad and bass per chord, a lead line and a soft hi-hat."""
    beat = 60.0 / bpm
    length = beat * beats_per_chord * len(chords)
    layers = []
    for c, chord in enumerate(chords):
        at = c * beat * beats_per_chord
        dur = beat * beats_per_chord
        for n in chord:
            layers.append(place(tone(note(n), dur, 0.08, "triangle", 0.05, 0.1), at, length))
        for b in range(beats_per_chord):
            layers.append(place(tone(note(chord[0] - 12), beat * 0.9, 0.25, bass_shape, 0.005, 0.08), at + b * beat, length))
    for i, n in enumerate(lead):
        if n is not None:
            layers.append(place(tone(note(n), beat * 0.45, 0.12, "sine", 0.01, 0.1, decay=3), i * beat / 2, length))
    for i in range(int(length / (beat / 2))):
        layers.append(place(noise(0.04, 0.05, 80, rng), i * beat / 2, length))
    return mix(*layers)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(20261222)
    sounds = {}

    # Interface.
    sounds["buttonClickSound"] = mix(tone(1800, 0.05, 0.5, "square", 0.001, 0.03, decay=60),
                                     noise(0.02, 0.3, 200, rng))
    sounds["panelActiveSound"] = concat(tone(note(3), 0.08, 0.4, "sine", 0.005, 0.03),
                                        tone(note(10), 0.18, 0.4, "sine", 0.005, 0.12, decay=8))
    sounds["checkpointSound"] = concat(*(tone(note(n), 0.12, 0.4, "triangle", 0.005, 0.04) for n in (3, 7, 10)),
                                       tone(note(15), 0.35, 0.4, "triangle", 0.005, 0.25, decay=4))
    sounds["speedTrapSound"] = concat(tone(note(14), 0.12, 0.4, "square", 0.005, 0.02), silence(0.06),
                                      tone(note(14), 0.12, 0.4, "square", 0.005, 0.02), silence(0.06),
                                      tone(note(19), 0.25, 0.4, "square", 0.005, 0.1))

    # Music loops (a few seconds each, seamless).
    sounds["bgMenuMusic"] = music_loop([[-9, -5, -2], [-4, 0, 3], [-7, -2, 2], [-5, -1, 2]], 96, "triangle",
                                       [3, None, 7, 10, 8, None, 7, 3, 5, None, 2, 5, 7, None, 10, 7], rng)
    sounds["bgCharacterSelectionMusic"] = music_loop([[-7, -3, 0], [-5, -2, 2], [-9, -5, -2], [-4, 0, 3]], 110,
                                                     "saw", [5, 8, 12, 8, 7, 10, 14, 10,
                                                             3, 7, 10, 7, 8, 12, 15, 12], rng)
    sounds["bgLevelSelectionMusic"] = music_loop([[-12, -8, -5], [-10, -7, -3], [-8, -5, -1], [-10, -7, -3]], 100,
                                                 "triangle", [0, None, 3, None, 7, 5, 3, None,
                                                              2, None, 5, None, 8, 7, 5, None], rng)
    sounds["bgLoading"] = music_loop([[-9, -5, -2], [-11, -7, -4]], 80, "sine",
                                     [None, 3, None, 7, None, 5, None, 2], rng)
    sounds["bgGamePlayMusic"] = music_loop([[-14, -11, -7], [-14, -11, -7], [-16, -12, -9], [-13, -10, -6]], 120,
                                           "saw", [2, None, 2, 5, None, 2, 0, None, 2, None, 2, 7,
                                                   None, 5, 3, None], rng)

    # Stingers, played once.
    sounds["levelUpMusic"] = concat(*(tone(note(n), 0.15, 0.4, "square", 0.005, 0.05) for n in (3, 7, 10, 15)),
                                    mix(*(tone(note(n), 1.2, 0.25, "triangle", 0.01, 0.6) for n in (15, 19, 22))))
    sounds["levelFailMusic"] = concat(*(tone(note(n), 0.3, 0.35, "triangle", 0.01, 0.1) for n in (3, 2, 1)),
                                      tone(note(-2), 1.2, 0.35, "triangle", 0.01, 0.8, decay=1.5))

    # Weapon effects.
    sounds["gunShot"] = mix(noise(0.45, 0.9, 12, rng, lowpass=0.3), tone(70, 0.3, 0.6, "sine", 0.001, 0.2, decay=14))
    sounds["reload"] = concat(noise(0.05, 0.6, 60, rng), silence(0.2), mix(noise(0.06, 0.7, 50, rng),
                              tone(600, 0.06, 0.3, "square", 0.001, 0.03, decay=50)), silence(0.15),
                              noise(0.08, 0.8, 40, rng))
    sounds["emptyClick"] = mix(tone(2500, 0.04, 0.4, "square", 0.001, 0.02, decay=80), noise(0.03, 0.3, 150, rng))
    # A round landing: a dull thud and a spray of grit; on a body, a lower, wetter slap.
    sounds["bulletImpact"] = mix(tone(140, 0.18, 0.6, "sine", 0.001, 0.12, decay=25),
                                 noise(0.3, 0.7, 18, rng, lowpass=0.6))
    sounds["bodyHit"] = mix(tone(90, 0.22, 0.7, "sine", 0.001, 0.15, decay=20),
                            noise(0.15, 0.5, 35, rng, lowpass=0.85))
    # The spent case ejected after a shot, ringing twice as it lands on the roof.
    sounds["shellDrop"] = concat(silence(0.35),
                                 mix(tone(3100, 0.12, 0.35, "sine", 0.001, 0.08, decay=40),
                                     tone(4650, 0.1, 0.2, "sine", 0.001, 0.06, decay=55)),
                                 silence(0.08),
                                 mix(tone(3250, 0.1, 0.2, "sine", 0.001, 0.07, decay=50),
                                     noise(0.02, 0.1, 200, rng)))

    for name, samples in sounds.items():
        write(os.path.join(out_dir, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
