#!/usr/bin/env python3
"""Generate src/world/spurt_rank_table.cpp: the spurt value of each of the 1600
ranks of entrance 5000 m time (rank 0 = fastest).

    python3 tools/gen_spurt/gen_spurt.py            # rewrite the table
    python3 tools/gen_spurt/gen_spurt.py --check    # exit 1 if the file differs

The first and last twelve ranks are fixed. Every block of 100 ranks has a
given mean, median, lowest and highest value; over the whole table sixteen
values are 99 and ninety-six are 5 or less. The free values are drawn from a
skewed curve through each block's lowest, median and highest value, repaired
until the block meets its figures exactly, and laid out falling with the rank
plus noise. The seed is fixed, so every run writes the same table.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "src", "world", "spurt_rank_table.cpp"))

SEED = 5000
SPREAD = 80.0  # standard deviation, in places, of the noise on each value's place in its block

# mean, median, lowest, highest of each block of 100 ranks
BLOCKS = [
    (94.5, 96, 84, 99), (85.3, 87, 50, 98), (78.2, 80, 26, 99), (71.8, 74, 25, 97),
    (63.5, 69, 2, 99), (58.3, 61, 1, 96), (52.8, 53, 8, 94), (51.2, 49, 8, 90),
    (43.1, 42, 1, 98), (38.4, 38, 1, 89), (32.0, 26, 1, 94), (31.7, 28, 1, 81),
    (25.4, 19, 1, 74), (24.9, 17, 1, 88), (21.9, 14, 1, 88), (19.2, 12, 1, 88),
]
# values of 99 and values of 5 or less per block: 16 and 96 in all
TOP_COUNT = [11, 0, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
LOW_COUNT = [0, 0, 0, 0, 1, 1, 0, 0, 2, 3, 7, 6, 11, 14, 22, 29]
HEAD = [99, 98, 99, 99, 97, 99, 99, 98, 99, 97, 99, 98]
TAIL = [26, 26, 3, 2, 3, 3, 1, 11, 33, 3, 1, 2]
FIXED = {**{k: v for k, v in enumerate(HEAD)}, **{1588 + k: v for k, v in enumerate(TAIL)}}

assert sum(TOP_COUNT) == 16 and sum(LOW_COUNT) == 96


def curve(p, med, lo, hi, w, a, c):
    """Quantile p of a block: med at p = 0.5, lo at 0 and hi at 1. Each side
    leaves the median as a straight line (weight w) plus a power (a below, c
    above), so that values spread around the median and thin out into a tail."""
    if p < 0.5:
        t = (0.5 - p) / 0.5
        return med - (med - lo) * (w * t + (1 - w) * t ** a)
    t = (p - 0.5) / 0.5
    return med + (hi - med) * (w * t + (1 - w) * t ** c)


def fit_curve(b):
    """The curve parameters that give about the block's mean and counts of 99
    and of 5 or less, with tails close to straight and few ties at the median."""
    mean, med, lo, hi = BLOCKS[b]
    grid = [math.exp(x / 8.0) for x in range(-12, 25)]  # 0.22 .. 20
    best = None
    for w in (0.0, 0.1, 0.2, 0.3, 0.4):
        for a in grid:
            for c in grid:
                q = [curve((i + 0.5) / 100, med, lo, hi, w, a, c) for i in range(100)]
                err = 400.0 * (sum(q) / 100 - mean) ** 2
                err += (sum(v < 5.5 for v in q) - LOW_COUNT[b]) ** 2
                err += (sum(v >= 98.5 for v in q) - TOP_COUNT[b]) ** 2
                err += max(0, sum(abs(v - med) < 0.5 for v in q) - 5) ** 2
                err += 0.5 * (math.log(a) ** 2 + math.log(c) ** 2)
                if best is None or err < best[0]:
                    best = (err, w, a, c)
    return best[1:]


def block_ok(b, vals):
    mean, med, lo, hi = BLOCKS[b]
    s = sorted(vals)
    return (len(s) == 100 and sum(s) == round(mean * 100) and s[49] + s[50] == 2 * med
            and s[0] == lo and s[-1] == hi and s.count(99) == TOP_COUNT[b]
            and sum(v <= 5 for v in s) == LOW_COUNT[b])


def make_block(b, fixed, rng):
    """The block's free values (100 - len(fixed) of them), in no order."""
    mean, med, lo, hi = BLOCKS[b]
    w, a, c = fit_curve(b)
    # stratified draw of 100 quantiles; each fixed value takes the place of the nearest one
    pool = [round(curve((i + rng.random()) / 100, med, lo, hi, w, a, c)) for i in range(100)]
    for f in fixed:
        pool.remove(min(pool, key=lambda v: (abs(v - f), v)))
    free = [min(hi, max(lo, v)) for v in pool]
    n = len(free)

    def union():
        return free + fixed

    # the lowest and highest value: held by one free value each unless fixed
    anchors = set()
    if lo not in union():
        i = min(range(n), key=lambda k: free[k])
        free[i] = lo
    if lo not in fixed:
        anchors.add(next(k for k in range(n) if free[k] == lo))
    if hi not in union():
        i = max((k for k in range(n) if k not in anchors), key=lambda k: free[k])
        free[i] = hi
    if hi not in fixed:
        anchors.add(next(k for k in range(n) if free[k] == hi and k not in anchors))
    movable = [k for k in range(n) if k not in anchors]

    # values of 99
    while union().count(99) > TOP_COUNT[b]:
        i = next(k for k in movable if free[k] == 99)
        free[i] = 98 - int(rng.random() * 2)
    while union().count(99) < TOP_COUNT[b]:
        i = max((k for k in movable if free[k] != 99), key=lambda k: free[k])
        free[i] = 99
    # values of 5 or less
    while sum(v <= 5 for v in union()) > LOW_COUNT[b]:
        i = max((k for k in movable if free[k] <= 5), key=lambda k: free[k])
        free[i] = 6 + int(rng.random() * 3)
    while sum(v <= 5 for v in union()) < LOW_COUNT[b]:
        i = min((k for k in movable if free[k] > 5), key=lambda k: free[k])
        free[i] = max(lo, 5 - int(rng.random() * 5))
    # median: at most 49 values on either side of it
    while sum(v < med for v in union()) > 49:
        i = max((k for k in movable if free[k] < med), key=lambda k: free[k])
        free[i] = med
    while sum(v > med for v in union()) > 49:
        i = min((k for k in movable if free[k] > med), key=lambda k: free[k])
        free[i] = med

    # sum: steps of one that keep every figure above
    def side(v):
        return (v > med) - (v < med)

    target = round(mean * 100)
    for _ in range(200000):
        if sum(union()) == target:
            break
        step = 1 if sum(union()) < target else -1
        i = movable[int(rng.random() * len(movable))]
        v, w = free[i], free[i] + step
        if v == med or not lo <= w <= hi or (v == 99) != (w == 99):
            continue
        if (v <= 5) != (w <= 5) or side(w) not in (side(v), 0):
            continue
        free[i] = w
    assert block_ok(b, union()), b
    return free


def generate():
    rng = random.Random(SEED)
    table = [0] * 1600
    for b in range(16):
        ranks = range(b * 100, b * 100 + 100)
        fixed = [FIXED[k] for k in ranks if k in FIXED]
        free = sorted(make_block(b, fixed, rng), reverse=True)
        # falling with the rank, each value moved by noise on its place
        keys = [j + rng.gauss(0.0, SPREAD) for j in range(len(free))]
        order = sorted(range(len(free)), key=lambda j: keys[j])
        places = [k for k in ranks if k not in FIXED]
        for k, j in zip(places, order):
            table[k] = free[j]
        for k in ranks:
            if k in FIXED:
                table[k] = FIXED[k]
        assert block_ok(b, table[b * 100:b * 100 + 100]), b
    assert table.count(99) == 16 and sum(v <= 5 for v in table) == 96
    return table


def render(table):
    lines = [
        "// Spurt values by rank of entrance 5000 m time (rank 0 = fastest): they fall",
        "// with the rank, not monotonically, block by block of 100 ranks.",
        "// Written by tools/gen_spurt/gen_spurt.py.",
        '#include "world/save_load.h"',
        "",
        "const int32_t spurt_rank_table[1600] = {",
    ]
    for r in range(0, 1600, 20):
        lines.append("    " + " ".join(f"{v:2d}," for v in table[r:r + 20]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    text = render(generate())
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as f:
            same = f.read() == text
        print("up to date" if same else "differs: " + OUT)
        return 0 if same else 1
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("wrote " + OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
