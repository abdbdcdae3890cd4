"""A small Standard MIDI File writer for Folio's scores (format 1, one track per part)."""

import struct

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
TICKS = 480  # per beat


def note_number(name):
    """'C4' is 60, 'F#3' 54, 'Bb2' 46."""
    pitch = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def parse_line(line):
    """'C4 E4 G4:2 -:1 C4+E4+G4:4' -> [(notes, beats)], a beat by default; '-' rests."""
    events = []
    for word in line.split():
        chord, _, beats = word.partition(":")
        length = float(beats) if beats else 1.0
        notes = [] if chord == "-" else [note_number(n) for n in chord.split("+")]
        events.append((notes, length))
    return events


def track_bytes(events, channel, program, volume, name):
    """events: [(notes, beats, velocity)] in order."""
    data = bytearray()
    data += _varlen(0) + b"\xff\x03" + _varlen(len(name)) + name.encode("ascii")
    data += _varlen(0) + bytes([0xC0 | channel, program])
    data += _varlen(0) + bytes([0xB0 | channel, 7, volume])
    pending = 0
    for notes, beats, velocity in events:
        ticks = int(round(beats * TICKS))
        if not notes:
            pending += ticks
            continue
        for i, n in enumerate(notes):
            data += _varlen(pending if i == 0 else 0) + bytes([0x90 | channel, n, velocity])
        pending = 0
        # A touch short of the full length, so repeated notes are heard as two.
        held = max(1, ticks - TICKS // 16)
        for i, n in enumerate(notes):
            data += _varlen(held if i == 0 else 0) + bytes([0x80 | channel, n, 0])
        pending = ticks - held
    data += _varlen(pending) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write(path, tempo_bpm, parts):
    """parts: [(name, channel, program, volume, events)]."""
    tempo = bytearray()
    tempo += _varlen(0) + b"\xff\x51\x03" + struct.pack(">I", int(60_000_000 / tempo_bpm))[1:]
    tempo += _varlen(0) + b"\xff\x58\x04\x04\x02\x18\x08"
    tempo += _varlen(0) + b"\xff\x2f\x00"
    tracks = [b"MTrk" + struct.pack(">I", len(tempo)) + bytes(tempo)]
    for name, channel, program, volume, events in parts:
        tracks.append(track_bytes(events, channel, program, volume, name))
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS))
        for t in tracks:
            f.write(t)
