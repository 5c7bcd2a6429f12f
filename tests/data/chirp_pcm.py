#!/usr/bin/env python3
# Writes signed 16-bit little-endian PCM: a rising chirp (220 Hz -> 880 Hz) at -12 dBFS.
# Usage: chirp_pcm.py RATE_HZ CHANNELS SECONDS > out.pcm
import math, struct, sys
rate, channels, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
n = int(rate * seconds)
out = bytearray()
phase = 0.0
for i in range(n):
    t = i / n
    freq = 220.0 * (4.0 ** t)
    phase += 2 * math.pi * freq / rate
    s = int(8192 * math.sin(phase))
    out += struct.pack('<h', s) * channels
sys.stdout.buffer.write(out)
