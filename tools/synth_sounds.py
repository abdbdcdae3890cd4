#!/usr/bin/env python3
"""Renders one sound recipe of Folio into a 16-bit mono WAV.

    synth_sounds.py RECIPE.json OUT_DIR

writes OUT_DIR/NAME.wav, NAME being the recipe's file name without ".json". A recipe sums
layers over a fixed length, scales the mix so its peak is `peak`, and writes it at `rate`:

    {"length": 0.14, "rate": 22050, "peak": 0.7, "seed": 3, "loop": false,
     "layers": [
       {"source": "noise", "gain": 1, "lowpass": 1800, "highpass": 300,
        "attack": 0.004, "decay": 0.05},
       {"source": "tone", "frequency": 180, "to": 90, "gain": 0.6,
        "partials": [1, 2.76], "attack": 0.001, "decay": 0.03}]}

Sources: "noise" (white noise from the recipe's seed, so a render is the same every time)
and "tone" (sines at frequency x each partial, gliding to `to` x partial over the length).
Each layer may pass through one-pole `lowpass` / `highpass` filters (Hz, two poles each) and
gets a linear attack followed by an exponential decay with time constant `decay` (seconds;
omitted means it holds). A loop recipe fades 5 ms in and out so its ends meet without a click.
"""

import json
import math
import os
import random
import struct
import sys
import wave


def one_pole(samples, cutoff, rate, high):
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / rate)
    out, state = [], 0.0
    for s in samples:
        state += alpha * (s - state)
        out.append(s - state if high else state)
    return out


def source(layer, count, rate, rng):
    if layer["source"] == "noise":
        return [rng.uniform(-1.0, 1.0) for _ in range(count)]
    if layer["source"] == "tone":
        start, end = layer["frequency"], layer.get("to", layer["frequency"])
        partials = layer.get("partials", [1])
        phases = [0.0] * len(partials)
        out = []
        for i in range(count):
            f = start + (end - start) * i / count
            value = 0.0
            for k, p in enumerate(partials):
                phases[k] += 2.0 * math.pi * f * p / rate
                value += math.sin(phases[k]) / (k + 1)
            out.append(value)
        return out
    raise ValueError("unknown source " + repr(layer["source"]))


def envelope(layer, count, rate):
    attack = max(layer.get("attack", 0.0) * rate, 1.0)
    decay = layer.get("decay")
    out = []
    for i in range(count):
        rise = min(i / attack, 1.0)
        fall = math.exp(-max(i - attack, 0.0) / (decay * rate)) if decay else 1.0
        out.append(rise * fall)
    return out


def render_layer(layer, count, rate, rng):
    samples = source(layer, count, rate, rng)
    for key, high in (("lowpass", False), ("highpass", True)):
        if key in layer:
            for _ in range(2):
                samples = one_pole(samples, layer[key], rate, high)
    gain = layer.get("gain", 1.0)
    return [s * e * gain for s, e in zip(samples, envelope(layer, count, rate))]


def render(recipe):
    rate = recipe.get("rate", 22050)
    count = int(recipe["length"] * rate)
    rng = random.Random(recipe.get("seed", 1))
    mix = [0.0] * count
    for layer in recipe["layers"]:
        mix = [a + b for a, b in zip(mix, render_layer(layer, count, rate, rng))]
    if recipe.get("loop"):
        fade = int(0.005 * rate)
        for i in range(fade):
            mix[i] *= i / fade
            mix[-1 - i] *= i / fade
    peak = max((abs(s) for s in mix), default=0.0) or 1.0
    scale = recipe.get("peak", 0.7) / peak
    return rate, [s * scale for s in mix]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source_path, out_dir = sys.argv[1], sys.argv[2]
    try:
        with open(source_path, encoding="utf-8") as f:
            rate, samples = render(json.load(f))
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit(f"{source_path}: {e}")
    os.makedirs(out_dir, exist_ok=True)
    name = os.path.splitext(os.path.basename(source_path))[0]
    with wave.open(os.path.join(out_dir, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    main()
