#!/usr/bin/env python3
"""The share of feed moves whose tool tip runs at the programmed feed, within
0.1 %, when each machine's controller times the output by its own rule.

    scripts/feed-share.py FOLDER [--torvel PATH] [--machines a,b,...] [torvel options...]

Each program is converted twice for each machine: with F as written (whose
F words give every move's programmed feed, in mm/min) and in the machine's
own feed mode (its default, or --feed when given). The two outputs hold the
same moves in the same order; the second is timed by the controller's rule:

  inverse time (G93)  1 / F minutes; LinuxCNC runs no slower a rate than
                      0.1 units/min over the X, Y, Z length (degrees when
                      they stay); Haas reads no F above 9999.99
  per minute (G94)    LinuxCNC: F along X, Y, Z, else degrees/min; grbl,
                      Mach3, Haas: F along one length of mm and degrees

A move from a place the output has not given yet (or after G28, G30, G53,
an offset or G91) is not timed, nor is a turn with the tip on the
centreline, nor a move no F comes before (the controller refuses it). Prints one line per machine: timed feed moves, the
share within 0.1 %, the worst ratio. For a person to run over a corpus of
real programs; the test suite does not. Standard library only.
"""

import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# machine: (rotary letter, per minute along X, Y, Z first, least G93 rate, largest G93 F)
CONTROLLERS = {
    "generic": ("A", True, 0.1, 0.0),  # read by LinuxCNC, the reference
    "linuxcnc": ("A", True, 0.1, 0.0),
    "grbl": ("A", False, 0.0, 0.0),
    "grbl-y-port": ("Y", False, 0.0, 0.0),
    "mach3": ("A", False, 0.0, 0.0),
    "haas": ("A", False, 0.0, 9999.99),
}
WORD = re.compile(r"([A-Z])\s*([-+]?(?:\d+\.?\d*|\.\d+))")


def blocks(text):
    for line in text.splitlines():
        out, depth = [], 0
        for ch in line:
            if ch == ";" and depth == 0:
                break
            if ch == "(":
                depth += 1
            if depth == 0:
                out.append(ch)
            if ch == ")" and depth > 0:
                depth -= 1
        yield [(m.group(1), float(m.group(2))) for m in WORD.finditer("".join(out).upper())]


def moves(text, rotary):
    """(kind, start, end, inverse, f) of each block that moves, places
    (x, z, degrees) or None where not known."""
    at = {}
    motion, inverse, f, relative = 0, False, 0.0, False
    for words in blocks(text):
        to = dict(at)
        moved = False
        lost = False
        for letter, value in words:
            if letter == "G":
                code = round(value, 1)
                if code in (0, 1, 2, 3):
                    motion = int(code)
                elif code == 93:
                    inverse = True
                elif code == 94:
                    inverse = False
                elif code == 91:
                    relative = True
                elif code == 90:
                    relative = False
                elif code in (28, 30, 53, 92, 10, 52) or 54 <= code <= 59.3:
                    lost = True
            elif letter == "F":
                f = value
            elif letter in ("X", "Z", rotary):
                moved = True
                to[letter] = to.get(letter, 0.0) + value if relative else value
        if lost or relative:
            at = {}
            continue
        if moved:
            start = tuple(at.get(k) for k in ("X", "Z", rotary))
            end = tuple(to.get(k) for k in ("X", "Z", rotary))
            # A move to where the tool stands (its words rounded to the
            # same place) takes no time anywhere.
            if start != end:
                yield motion, start, end, inverse, f
            at = to


def tip_length(start, end, axis_z):
    (x0, z0, a0), (x1, z1, a1) = start, end
    dx, r0, dr = x1 - x0, z0 - axis_z, z1 - z0
    dt = math.radians(a1 - a0)
    n = 64
    def speed(t):
        r = r0 + dr * t
        return math.sqrt(dx * dx + dr * dr + r * r * dt * dt)
    s = speed(0) + speed(1) + sum(speed(i / n) * (4 if i % 2 else 2) for i in range(1, n))
    return s / (3 * n)


def minutes(rule, start, end, inverse, f):
    _, xyz_first, least, largest = rule
    xyz = math.hypot(end[0] - start[0], end[1] - start[1])
    degrees = abs(end[2] - start[2])
    if f <= 0:
        return None
    if inverse:
        if largest and f > largest:
            return None  # refused by the controller
        counted = xyz if xyz > 0 else degrees
        return counted / max(counted * f, least) if counted > 0 else 1 / f
    length = (xyz if xyz > 0 else degrees) if xyz_first else math.hypot(xyz, degrees)
    return length / f


def option(args, name, default):
    if name in args:
        i = args.index(name)
        value = args[i + 1]
        del args[i:i + 2]
        return value
    return default


def main(argv):
    args = list(argv)
    folder = args.pop(0)
    torvel = option(args, "--torvel", os.path.join(ROOT, "build", "torvel"))
    machines = option(args, "--machines", ",".join(CONTROLLERS)).split(",")
    feed = option(args, "--feed", None)
    axis_z = float(option(list(args), "--output-axis-z", option(list(args), "--axis-z", "0")))
    programs = sorted(os.path.join(folder, n) for n in os.listdir(folder)
                      if not n.endswith((".md", ".txt")))
    with tempfile.TemporaryDirectory() as tmp:
        for machine in machines:
            rule = CONTROLLERS[machine]
            timed = within = unfed = 0
            worst = (0.0, 1.0, "")  # |log ratio|, ratio, program
            for program in programs:
                outs = []
                for mode in ("as-written", feed):
                    out = os.path.join(tmp, f"{len(outs)}.nc")
                    if os.path.exists(out):
                        os.remove(out)
                    cmd = [torvel, program, out, "-q", "--machine", machine] + args
                    if mode:
                        cmd += ["--feed", mode]
                    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    outs.append(open(out, newline="").read() if os.path.exists(out) else "")
                flat = [m for m in moves(outs[0], rule[0])]
                wrapped = [m for m in moves(outs[1], rule[0])]
                if len(flat) != len(wrapped):
                    print(f"  {os.path.basename(program)}: {len(flat)} and {len(wrapped)} moves; "
                          "not paired", file=sys.stderr)
                    continue
                for (kind, s0, e0, _, programmed), (kind1, s, e, inverse, f) in zip(flat, wrapped):
                    if kind != 1 or None in s or None in e or s == e:
                        continue
                    if programmed <= 0:
                        unfed += 1  # no F before it: the controller refuses the move
                        continue
                    t = minutes(rule, s, e, inverse, f)
                    tip = tip_length(s, e, axis_z)
                    if tip < 1e-9:
                        continue  # a turn with the tip on the centreline: no tip speed
                    timed += 1
                    ratio = tip / t / programmed if t and programmed > 0 else math.inf
                    if abs(ratio - 1) <= 0.001:
                        within += 1
                    badness = abs(math.log(ratio)) if 0 < ratio < math.inf else math.inf
                    if badness > worst[0]:
                        worst = (badness, ratio, os.path.basename(program))
            share = 100.0 * within / timed if timed else 0.0
            print(f"{machine}: {timed} feed moves timed, {share:.2f} % within 0.1 %"
                  f"; worst {worst[1]:.6f} x ({worst[2] or '-'}); {unfed} without an F")


if __name__ == "__main__":
    main(sys.argv[1:])
