#!/usr/bin/env python3
# Writes signed 16-bit little-endian stereo PCM at 44100 Hz: stretches of a 440 Hz tone
# at -12 dBFS and of digital silence, given as seconds, starting with silence.
# Usage: pauses_pcm.py SILENCE TONE SILENCE TONE ... > out.pcm
import math, struct, sys
rate = 44100
out = bytearray()
n = 0
for index, seconds in enumerate(float(word) for word in sys.argv[1:]):
    for _ in range(round(seconds * rate)):
        s = 0 if index % 2 == 0 else int(8192 * math.sin(2 * math.pi * 440 * n / rate))
        out += struct.pack('<hh', s, s)
        n += 1
sys.stdout.buffer.write(out)
