#!/usr/bin/env python3
"""Writes resources/Sound/Ring.wav, the ring of the caller pop-up.

The sound is our own: a telephone-like ring made of two tones sounded together (440 Hz and 480 Hz,
as in the usual ringback), warbled 20 times a second, in two bursts of 0.4 s with 0.2 s between,
with soft edges; 16-bit mono at 22,050 Hz, about 1 second. Only the Python standard library is used
and the output is the same on every run, so the committed file can be checked with:
    python3 tools/sounds/ring.py && git diff --stat

Usage: python3 tools/sounds/ring.py [output.wav]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
BURSTS = [(0.0, 0.4), (0.6, 0.4)]   # (start in seconds, length in seconds)
TONES = [440.0, 480.0]
WARBLE = 20.0                       # Hz
PEAK = 0.5                          # of full scale


def sample(t):
    for start, length in BURSTS:
        local = t - start
        if 0 <= local <= length:
            edge = min(1.0, local / 0.01, (length - local) / 0.01)
            warble = 0.75 + 0.25 * math.sin(2 * math.pi * WARBLE * local)
            return edge * warble * sum(math.sin(2 * math.pi * f * t) for f in TONES) / len(TONES)
    return 0.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Sound", "Ring.wav")
    total = max(start + length for start, length in BURSTS) + 0.05
    frames = b"".join(struct.pack("<h", int(round(PEAK * sample(i / RATE) * 32767)))
                      for i in range(int(total * RATE)))
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(os.path.normpath(out))


if __name__ == "__main__":
    main()
