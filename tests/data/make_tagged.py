#!/usr/bin/env python3
"""Writes the ID3v2-tagged test files: mpeg1-44k-stereo.mp3 behind hand-built tags.

  tagged-v24.mp3      ID3v2.4: a long UTF-8 title, a picture, five chapters and a table
                      of contents, synchronised lyrics, event timing, and frames that
                      describe the whole file (TLEN, MLLT, track gain and volume)
  tagged-v23.mp3      ID3v2.3: a UTF-16 title, a picture, TYER, TLEN, RVAD, two chapters
  tagged-damaged.mp3  ID3v2.3 whose second frame claims more bytes than the tag holds

Chapters lie at 0-250, 200-500, 400-600, 650-1000 and 800-1000 ms, so that a cut of
300-700 ms has them outside, across its start, inside, across its end and outside.
Run from this folder: python3 make_tagged.py
"""
import struct

AUDIO = open("mpeg1-44k-stereo.mp3", "rb").read()
# A picture of 2 KiB whose bytes differ, so that a changed byte shows.
PICTURE = b"\x89PNG\r\n\x1a\n" + bytes((i * 37 + 11) % 256 for i in range(2040))


def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(version, fid, body, flags=b"\0\0"):
    size = synchsafe(len(body)) if version == 4 else struct.pack(">I", len(body))
    return fid.encode() + size + flags + body


def tag(version, frames, padding=64):
    body = b"".join(frames) + bytes(padding)
    return b"ID3" + bytes([version, 0, 0]) + synchsafe(len(body)) + body


def text(version, fid, value, encoding=None):
    if encoding is None:
        encoding = 3 if version == 4 else 0
    if encoding == 0:
        data = value.encode("latin-1")
    elif encoding == 1:
        data = b"\xff\xfe" + value.encode("utf-16-le")
    else:
        data = value.encode("utf-8")
    return frame(version, fid, bytes([encoding]) + data)


def chapter(version, element, start, end, title):
    body = element + b"\0" + struct.pack(">IIII", start, end, 0xFFFFFFFF, 0xFFFFFFFF)
    return frame(version, "CHAP", body + text(version, "TIT2", title))


def toc(version, element, children):
    body = element + b"\0" + bytes([0x03, len(children)]) + b"".join(c + b"\0" for c in children)
    return frame(version, "CTOC", body)


def picture(version):
    return frame(version, "APIC", b"\0image/png\0" + bytes([3]) + b"Cover\0" + PICTURE)


CHAPTERS = [(b"c1", 0, 250, "Opening"), (b"c2", 200, 500, "Second: part/one"),
            (b"c3", 400, 600, "Third"), (b"c4", 650, 1000, "Fourth"), (b"c5", 800, 1000, "Fifth")]

v24 = tag(4, [
    text(4, "TIT2", "Привет, мир: a title much longer than the thirty bytes of ID3v1"),
    text(4, "TPE1", "Clipvane Tests"),
    text(4, "TALB", "Fixtures"),
    text(4, "TDRC", "2026"),
    text(4, "TRCK", "3/9"),
    text(4, "TCON", "Pop"),
    text(4, "TLEN", "1000"),
    frame(4, "COMM", b"\0eng\0A comment"),
    picture(4),
    *[chapter(4, *c) for c in CHAPTERS],
    toc(4, b"toc", [c[0] for c in CHAPTERS]),
    frame(4, "SYLT", b"\0eng\x02\x01\0" + b"".join(
        t.encode() + b"\0" + struct.pack(">I", ms) for t, ms in
        [("one", 0), ("two", 250), ("three", 450), ("four", 900)])),
    frame(4, "ETCO", b"\x02" + b"".join(bytes([kind]) + struct.pack(">I", ms) for kind, ms in
                                        [(2, 100), (3, 500), (4, 900)])),
    frame(4, "MLLT", bytes([0, 1, 0, 1, 161, 0, 0, 26, 8, 8])),
    frame(4, "TXXX", b"\0REPLAYGAIN_TRACK_GAIN\0-6.50 dB"),
    frame(4, "TXXX", b"\0REPLAYGAIN_ALBUM_GAIN\0-7.00 dB"),
    frame(4, "RVA2", b"track\0\x01\xf3\x00\x00"),
    frame(4, "PRIV", b"org.example.clipvane\0\x01\x02\x03"),
])

v23 = tag(3, [
    text(3, "TIT2", "日本語のタイトル", encoding=1),
    text(3, "TPE1", "Clipvane Tests"),
    text(3, "TYER", "2025"),
    text(3, "TLEN", "1000"),
    picture(3),
    chapter(3, b"a", 0, 500, "First half"),
    chapter(3, b"b", 500, 1000, "Second half"),
    toc(3, b"toc", [b"a", b"b"]),
    frame(3, "RVAD", bytes([3, 16, 0, 10, 0, 10])),
])

good = text(3, "TIT2", "Damaged")
lying = b"TPE1" + struct.pack(">I", 5000) + b"\0\0" + b"\0Artist"
damaged = b"ID3\x03\0\0" + synchsafe(len(good) + len(lying) + 16) + good + lying + bytes(16)

for name, data in [("tagged-v24.mp3", v24), ("tagged-v23.mp3", v23), ("tagged-damaged.mp3", damaged)]:
    with open(name, "wb") as out:
        out.write(data + AUDIO)
