#!/usr/bin/env python3
"""Writes resources/Sound/Message.wav, the chime of the message pop-up.

The sound is our own: two soft bell tones (E6 then A6) made of a sine with two quieter
overtones, each fading out exponentially, 16-bit mono at 22,050 Hz, about 0.7 seconds.
Only the Python standard library is used and the output is the same on every run, so the
committed file can be checked with:  python3 tools/sounds/message_chime.py && git diff --stat

Usage: python3 tools/sounds/message_chime.py [output.wav]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
# (start in seconds, frequency in Hz, length in seconds)
NOTES = [(0.00, 1318.51, 0.45), (0.16, 1760.00, 0.55)]
OVERTONES = [(1.0, 1.0), (2.0, 0.28), (3.0, 0.08)]  # (multiple of the frequency, loudness)
PEAK = 0.55  # of full scale


def sample(t):
    value = 0.0
    for start, freq, length in NOTES:
        local = t - start
        if local < 0 or local > length:
            continue
        attack = min(1.0, local / 0.006)          # a 6 ms rise, no click
        decay = math.exp(-local * 7.0)
        release = min(1.0, (length - local) / 0.03)  # a 30 ms fade at the end
        tone = sum(a * math.sin(2 * math.pi * freq * m * local) for m, a in OVERTONES)
        value += attack * decay * release * tone
    return value


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Sound", "Message.wav")
    total = max(start + length for start, _, length in NOTES)
    count = int(total * RATE)
    raw = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in raw)
    frames = b"".join(struct.pack("<h", int(round(v * scale * 32767))) for v in raw)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(os.path.normpath(out))


if __name__ == "__main__":
    main()
