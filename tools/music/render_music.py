#!/usr/bin/env python3
"""Turns one of Folio's scores (tools/music/scores/NAME.score) into a MIDI file and renders it
with FluidSynth and a General MIDI soundfont into the build's music/NAME.ogg, at build time.

    render_music.py --fluidsynth PATH --soundfont SF2 SCORE OUT_DIR

A score is plain text; '#' at the start of a word starts a comment:

    tempo 72            beats per minute
    repeat 2            the whole piece is played this many times in the loop
    part NAME program P volume V velocity VEL
      C4 E4:0.5 G4+C5:2 -:1   notes (name and octave, # or b), chords joined by +, ':' the
                              length in beats (default 1), '-' a rest

Each part gets its own MIDI channel (9, the drums, is skipped). A score with a mistake fails
with a message naming the file and the line; the MIDI file is kept beside the output
(NAME.mid) for anyone who wants to open it in a sequencer.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import midi  # noqa: E402


class ScoreError(Exception):
    pass


def read_score(path):
    tempo, repeat, parts = 100, 1, []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            # A comment starts a line or follows a space: F#4 is a note.
            line = re.sub(r"(^|\s)#.*", "", raw).strip()
            if not line:
                continue
            try:
                words = line.split()
                if words[0] == "tempo":
                    tempo = float(words[1])
                elif words[0] == "repeat":
                    repeat = int(words[1])
                elif words[0] == "part":
                    opts = dict(zip(words[2::2], words[3::2]))
                    parts.append({"name": words[1], "program": int(opts.get("program", 0)),
                                  "volume": int(opts.get("volume", 100)), "velocity": int(opts.get("velocity", 64)),
                                  "events": []})
                else:
                    if not parts:
                        raise ScoreError("notes before any part")
                    part = parts[-1]
                    part["events"] += [(n, b, part["velocity"]) for n, b in midi.parse_line(line)]
            except (KeyError, ValueError, IndexError, ScoreError) as e:
                raise ScoreError(f"{path}:{number}: cannot read '{line}' ({e})") from e
    if not parts:
        raise ScoreError(f"{path}: no parts")
    if not 20 <= tempo <= 300 or not 1 <= repeat <= 16:
        raise ScoreError(f"{path}: tempo 20..300 and repeat 1..16")
    return tempo, repeat, parts


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--fluidsynth", default="fluidsynth")
    ap.add_argument("--soundfont", required=True)
    ap.add_argument("score")
    ap.add_argument("out_dir")
    a = ap.parse_args()
    try:
        tempo, repeat, parts = read_score(a.score)
    except ScoreError as e:
        sys.exit(f"render_music: {e}")
    name = os.path.basename(a.score).rsplit(".", 1)[0]
    os.makedirs(a.out_dir, exist_ok=True)
    mid = os.path.join(a.out_dir, name + ".mid")
    channels = [c for c in range(16) if c != 9]
    midi.write(mid, tempo, [(p["name"], channels[i], p["program"], p["volume"], p["events"] * repeat)
                            for i, p in enumerate(parts)])
    out = os.path.join(a.out_dir, name + ".ogg")
    tmp = out + ".part.ogg"
    subprocess.run([a.fluidsynth, "-ni", "-q", "-g", "2.5", "-r", "44100", "-T", "oga", "-F", tmp,
                    a.soundfont, mid], check=True, stdout=subprocess.DEVNULL)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
