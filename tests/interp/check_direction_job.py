#!/usr/bin/env python3
"""Checks the check job's program (torvel --direction-test) through rs274.

    check_direction_job.py --torvel BIN -- [torvel options]

torvel writes the job with the options given; rs274 must accept it. Read
back from rs274's canonical calls, on a machine that turns as the options
say, the feed moves must be: the F on the part, 5 mm above the surface,
seen from the front looking down on the top of the bar (u along +X, v
round the bar away from the viewer, mm on the surface): the stem from
(0, -5) to (0, 5), the long arm to (6, 5), the short arm from (0, 0) to
(4, 0), all at one tool tip speed; then one whole turn 10 mm above the
surface, which LinuxCNC times as the seconds torvel printed (within 0.1 %).
Exit status 0 when every check holds, 1 otherwise, 77 when rs274 is missing.
Standard library only.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_wrap  # noqa: E402

DRAW_ABOVE, LIFT_ABOVE = 5.0, 10.0  # mm above the surface
# (u0, v0, u1, v1): the F as it must lie on the part
LETTER_F = [(0, -5, 0, 5), (0, 5, 6, 5), (0, 0, 4, 0)]
PLACE_TOLERANCE = 0.01  # mm; 3 decimals of a degree are 0.0003 mm on a 40 mm bar
TIME_TOLERANCE = 0.001  # relative


def check(torvel, options, folder):
    """Returns (reason or None, note)."""
    settings = check_wrap.Settings(options)
    path = os.path.join(folder, "check.nc")
    done = subprocess.run([torvel, "--direction-test", path, *options],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          errors="replace", timeout=60)
    if done.returncode != 0:
        return f"torvel exit status {done.returncode}: {done.stderr.strip()}", ""
    printed = re.search(r"The turn takes ([0-9.]+) seconds", done.stdout)
    if not printed:
        return "torvel printed no time for the turn", ""
    with open(path, "r", errors="replace") as f:
        text = f.read()
    run = check_wrap.run_rs274(check_wrap.find_rs274(), text, folder, "job.ngc")
    if not run.accepted:
        return f"rs274 rejects the job: {run.error}", ""

    radius = settings.surface_z - settings.axis_z
    centre = settings.output_axis_z

    def on_part(raw):
        """(u, v, tip radius) of a machine position on a machine turning as set."""
        degrees = raw[settings.rotary_slot] * settings.direction
        return raw[0], -math.radians(degrees) * radius, raw[2] - centre

    feeds = [m for m in check_wrap.moves_of(run).moves if m.kind == "feed"]
    if len(feeds) != len(LETTER_F) + 1:
        return f"{len(feeds)} feed moves, not the F's {len(LETTER_F)} and the turn", ""
    speeds = []
    for i, (stroke, move) in enumerate(zip(LETTER_F, feeds), 1):
        (u0, v0, r0), (u1, v1, r1) = on_part(move.raw_start), on_part(move.raw)
        want = stroke
        if any(abs(a - b) > PLACE_TOLERANCE for a, b in zip((u0, v0, u1, v1), want)):
            return (f"stroke {i} (line {move.line}) runs on the part from ({u0:.4f}, {v0:.4f}) "
                    f"to ({u1:.4f}, {v1:.4f}), not from ({want[0]}, {want[1]}) "
                    f"to ({want[2]}, {want[3]})"), ""
        if abs(r0 - (radius + DRAW_ABOVE)) > PLACE_TOLERANCE or abs(r1 - r0) > PLACE_TOLERANCE:
            return f"stroke {i} (line {move.line}) is not {DRAW_ABOVE} mm above the surface", ""
        tip = math.hypot(u1 - u0, (v1 - v0) * r0 / radius)
        speeds.append(tip / move.duration())
    if max(speeds) > min(speeds) * (1 + TIME_TOLERANCE):
        return f"the strokes' tool tip speeds differ: {speeds}", ""

    turn = feeds[-1]
    turned = turn.raw[settings.rotary_slot] - turn.raw_start[settings.rotary_slot]
    moved = math.sqrt(sum((turn.raw[i] - turn.raw_start[i]) ** 2
                          for i in range(3) if i != settings.rotary_slot))
    if abs(abs(turned) - 360.0) > 1e-3 or moved > 1e-3:
        return f"the last feed move turns {turned} degrees and moves {moved} mm: no whole turn", ""
    if abs(on_part(turn.raw)[2] - (radius + LIFT_ABOVE)) > PLACE_TOLERANCE:
        return f"the turn is not {LIFT_ABOVE} mm above the surface", ""
    seconds = turn.duration() * 60.0
    if abs(seconds / float(printed.group(1)) - 1.0) > TIME_TOLERANCE:
        return (f"LinuxCNC times the turn as {seconds:.4f} s, torvel printed "
                f"{printed.group(1)} s"), ""
    return None, (f"F drawn right way round at {min(speeds):.2f} mm/min; the turn "
                  f"{seconds:.3f} s as printed")


def main(argv):
    own, _, options = check_wrap.split_arguments(argv, {"--torvel"}, set())
    if not check_wrap.find_rs274():
        print("SKIP: rs274 not found (apt-get install --no-install-recommends linuxcnc-uspace)")
        return check_wrap.SKIP
    torvel = own.get("--torvel") or shutil.which("torvel")
    folder = tempfile.mkdtemp(prefix="check_job_")
    try:
        reason, note = check(torvel, options, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if reason:
        print(f"FAIL direction test [{' '.join(options)}]: {reason}")
        return 1
    print(f"OK direction test [{' '.join(options)}]: {note}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
