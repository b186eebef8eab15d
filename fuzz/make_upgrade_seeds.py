#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_upgrade (run once by hand; the seeds are
committed): two records of plausible values for each old layout, as record
bytes under the target's own header, as the work file of an interrupted
upgrade, for the whole start-up check, and as a whole old table file."""
import os, re, struct

root = os.path.dirname(os.path.abspath(__file__))
src = open(os.path.join(root, "..", "src", "db", "tables.cpp")).read()

def layout(name):
    body = src[src.index(f"{name}_fields()"):]
    body = body[:body.index("};")]
    return [(n, t, int(w), int(d or 0))
            for n, t, w, d in re.findall(r'\{"(\w+)", ([CNDLM]), (\d+)(?:, (\d+))?\}', body)]

# The target's order of tables and old field counts.
choices = [("bowler", 22), ("bowler", 23), ("team", 10), ("scores", 11), ("tscores", 10),
           ("rules", 8), ("rules", 13), ("rules", 16)]

def value(t, w, d, k):
    if t == "C": return ("NAME %d" % k)[:w].ljust(w)
    if t == "D": return "2026122%d" % k
    if t == "L": return "T" if k % 2 else "F"
    v = ("%.*f" % (d, k + 1)) if d else str(k + 1)
    return v.rjust(w)[-w:]

def records(fields):
    return b"".join((b"*" if k == 2 else b" ") +
                    "".join(value(t, w, d, k) for _, t, w, d in fields).encode() for k in (1, 2))

def table(fields, recs):
    reclen = 1 + sum(f[2] for f in fields)
    head = struct.pack("<BBBBIHH20x", 3, 126, 12, 22, len(recs) // reclen, 32 + 32 * len(fields) + 1, reclen)
    for n, t, w, d in fields:
        head += n.encode().ljust(11, b"\0") + t.encode() + b"\0" * 4 + bytes([w, d]) + b"\0" * 14
    return head + b"\r" + recs + b"\x1a"

out = os.path.join(root, "corpus", "fuzz_upgrade")
os.makedirs(out, exist_ok=True)
for i, (name, n) in enumerate(choices):
    fields = layout(name)[:n]
    recs = records(fields)
    for how, tag in ((0, "records"), (0x20, "workfile"), (0x40, "startup")):
        open(os.path.join(out, f"{name}{n}-{tag}"), "wb").write(bytes([i | how]) + recs)
    open(os.path.join(out, f"{name}{n}-file"), "wb").write(bytes([i | 0x10 | 0x40]) + table(fields, recs))
