#!/usr/bin/env python3
"""Checks a wrapped program against its flat original through LinuxCNC's rs274.

    check_wrap.py [--torvel BIN] [--expect-exit N] [--accept-only]
                  [--feed-check] [--feed-report] PROGRAM [torvel options]

Both programs are run through rs274 (canonical calls), the wrapped moves are
unrolled back onto the flat sheet and must trace the flat path, in order:
every wrapped move ends on the flat move being traced (within TOLERANCE mm),
with the same kind (rapid, feed, probe); a flat move is passed when its end is
reached; straight flat moves are not subdivided, arcs may be (each piece
within --max-segment along the arc and --max-angle about the centre).
Positions are compared in machine coordinates (offsets, units applied).
rs274 runs on numbered copies (N = line number, for the diagnosis); the flat
copy starts with G90.1 or G91.1 as --arc-centres says, since torvel and
LinuxCNC differ in their default (detect: G90.1, or G91.1 when rs274
refuses the arcs as absolute or torvel's header says it read them as
relative). What rs274 alone refuses in the flat copy is supplied and said:
M2 at the end, F100 at the start, M codes it does not know made comments.
--accept-only checks only that rs274 accepts both programs and torvel's exit
status.

--feed-check (on when torvel is given --feed inverse-time) also times every
wrapped feed move as LinuxCNC would (its length over rs274's feed rate) and
wants its tool tip, running on the cylinder, at the feed rate of the flat
move it traces, within 0.1 %; with --feed inverse-time every feed move must
be under G93 and the program must end under G94. --feed-report only gives
the time-weighted tip speed over the programmed feed, for F as written.
Given torvel's --tolerance (after "--": the checker's own --tolerance is its
end-point tolerance), arc pieces keep --max-segment and --max-angle only when
they are given, and each must stay within the tolerance of the flat arc
between its ends (plus the 4-decimal prints); the worst such distance is
noted either way ("worst chord").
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

TOLERANCE = 0.003  # mm, on the flat sheet
ZERO_LENGTH = 0.001  # mm; shorter moves are rounding noise
INCH = 25.4
# rs274 prints 4 decimals of the program's unit: a point may be off by half a
# digit in each of three axes (0.0022 mm in inches, noise in millimetres)
PRINT_ROUNDING = 0.00005 * math.sqrt(3)
RS274_TIMEOUT = 600  # s; the largest corpus programs take a few seconds
SKIP = 77  # ctest's SKIP_RETURN_CODE

# torvel's options that take a value, and their defaults (README "Command line").
TORVEL_VALUE_OPTIONS = {
    "--max-segment": "1.0",
    "--max-angle": "10",
    "--axis-z": "0.0",
    "--surface-z": "7.5",
    "--output-axis-z": None,  # follows --axis-z
    "--wrap": "Y",
    "--rotary": "A",
    "--arc-centres": "detect",
    "--feed": None,  # "inverse-time": G93 with F = 1 / minutes on every feed move
    "--machine": "generic",  # grbl-y-port writes the rotary as Y
    "--rotary-direction": None,  # "reversed": the rotary words turn the other way
    "--tolerance": None,  # mm: each arc segment within it of its arc; the limits only when given
}


class Settings:
    """The torvel settings the unrolling needs, read from its options."""

    def __init__(self, options):
        values = dict(TORVEL_VALUE_OPTIONS)
        given = set()
        i = 0
        while i < len(options):
            name, _, inline = options[i].partition("=")
            if name in values:
                given.add(name)
                if inline:
                    values[name] = inline
                elif i + 1 < len(options):
                    i += 1
                    values[name] = options[i]
            i += 1
        self.wrap = values["--wrap"].upper()
        self.rotary = values["--rotary"].upper()
        self.axis_z = float(values["--axis-z"])
        self.surface_z = float(values["--surface-z"])
        out = values["--output-axis-z"]
        self.output_axis_z = self.axis_z if out is None else float(out)
        self.max_segment = float(values["--max-segment"])
        self.max_angle = float(values["--max-angle"])
        # beside a tolerance only the limits given hold; no segment turns past 90 degrees
        self.chord_tolerance = None
        if values["--tolerance"] is not None:
            self.chord_tolerance = float(values["--tolerance"])
            if "--max-segment" not in given:
                self.max_segment = math.inf
            if "--max-angle" not in given:
                self.max_angle = 90.0
        self.arc_centres = values["--arc-centres"].lower()
        self.inverse_time = (values["--feed"] or "").lower() == "inverse-time"
        # where the rotary's position stands among rs274's six, and its sense
        self.machine = values["--machine"].lower()
        self.y_port = self.machine == "grbl-y-port"
        self.rotary_slot = 1 if self.y_port else 3 + "ABC".index(self.rotary)
        self.direction = -1 if (values["--rotary-direction"] or "").lower() == "reversed" else 1
        # mm of wrapped travel per degree; a positive Y travel turns the other way
        self.k = (self.surface_z - self.axis_z) * math.pi / 180.0
        if self.wrap == "Y":
            self.k = -self.k

    def unroll(self, machine):
        """Wrapped machine position (x, y, z, a, b, c) -> flat (x, y, z) in mm."""
        rotary = machine[self.rotary_slot] * self.direction
        other = machine[0]
        z = machine[2] - (self.output_axis_z - self.axis_z)
        if self.wrap == "X":
            return (rotary * self.k, other, z)
        return (other, rotary * self.k, z)


def split_arguments(argv, own_values, own_flags):
    """Splits argv into this script's options, positionals and torvel's options.

    torvel's value options take the next word even when it looks like a
    negative number ("--axis-z -20"); "--" ends this script's options."""
    own, positionals, torvel = {}, [], []
    i = 0
    passthrough = False
    while i < len(argv):
        word = argv[i]
        name, eq, inline = word.partition("=")
        if word == "--" and not passthrough:
            passthrough = True
        elif not passthrough and name in own_values:
            if eq:
                own[name] = inline
            else:
                i += 1
                if i >= len(argv):
                    raise SystemExit(f"{name} needs a value")
                own[name] = argv[i]
        elif not passthrough and word in own_flags:
            own[word] = True
        elif name in TORVEL_VALUE_OPTIONS and not eq:
            torvel.append(word)
            if i + 1 < len(argv):
                i += 1
                torvel.append(argv[i])
        elif word.startswith("-") and len(word) > 1:
            torvel.append(word)
        else:
            positionals.append(word)
        i += 1
    return own, positionals, torvel


# ---------------------------------------------------------------- rs274 runs

def find_rs274(explicit=None):
    return explicit or shutil.which("rs274")


def write_tool_table(folder):
    """Tools 1..99 with no length offset, so tool changes and G43 run.

    rs274 reads the table in inches: D0.0625 is a 1.59 mm cutter (G41/G42)."""
    path = os.path.join(folder, "tools.tbl")
    with open(path, "w") as f:
        for t in range(1, 100):
            f.write(f"T{t} P{t} D0.0625 Z0\n")
    return path


def source_lines(text):
    """Lines as rs274 counts them: split at line feeds only."""
    return [line.rstrip("\r") for line in text.split("\n")]


_N_WORD = re.compile(r"^(\s*(?:/\s*)?)[Nn]\s*\d+(?:\.\d*)?\s*")
_FIRST_WORD = re.compile(r"^\s*(?:/\s*)?([A-Za-z%(;#]|$)")


def numbered(text, prelude=(), postlude=()):
    """The program with each block's N word set to its line number.

    rs274 prints a block's N word beside its calls, which then names the
    source line. Lines that carry no block (blank, %, o-words, parameter
    assignments) are left alone. prelude lines go after a leading % line,
    or first; postlude lines go last; neither carries a number."""
    lines = source_lines(text)
    out = []
    for number, line in enumerate(lines, start=1):
        m = _FIRST_WORD.match(line)
        first = m.group(1) if m else ""
        if first in ("", "%", "#") or first.upper() == "O":
            out.append(line)
            continue
        rest = _N_WORD.sub(r"\1", line, count=1)
        lead = re.match(r"^\s*(?:/\s*)?", rest).group(0)
        out.append(f"{lead}N{number} {rest[len(lead):]}")
    at = 0
    for i, line in enumerate(out):
        if line.strip():
            at = i + 1 if line.strip().startswith("%") else i
            break
    out[at:at] = list(prelude)
    return "\n".join(out + list(postlude)) + "\n"


PRELUDE_LINE = 0  # N word of a move the checker adds; source lines count from 1

# rs274 refuses programs that other controls run: (its message, lines to add
# first, lines to add last, a note for the report).
LINUXCNC_ONLY = [
    ("File ended with no percent sign or program end", [], ["M2"], "M2 added at the end for rs274"),
    ("with zero feed rate", ["F100"], [], "F100 added at the start for rs274"),
]


# rs274 refuses M codes it does not know, which other controls run (part
# counters, 3D-printer codes); torvel writes them as comments
_UNKNOWN_M = re.compile(r"(?:Unknown m code used|M-code greater than 199): M(\d+)")


def m_words_as_comments(text, number):
    """text with every M<number> word outside comments made a comment:
    (new text, source lines changed). Blanks inside a word count as rs274
    reads them (M 31); M31.5 and M310 are other words."""
    out_lines, changed = [], []
    for line_number, line in enumerate(source_lines(text), start=1):
        out, i, n = [], 0, len(line)
        while i < n:
            c = line[i]
            if c == "(":
                end = line.find(")", i)
                end = n if end < 0 else end + 1
                out.append(line[i:end])
                i = end
            elif c == ";":
                out.append(line[i:])
                i = n
            elif c == "<":  # o-word and parameter names
                end = line.find(">", i)
                end = n if end < 0 else end + 1
                out.append(line[i:end])
                i = end
            elif c in "Mm":
                j = i + 1
                while j < n and line[j] in " \t":
                    j += 1
                k, digits = j, ""
                while k < n and (line[k].isdigit() or (digits and line[k] in " \t")):
                    if line[k].isdigit():
                        digits += line[k]
                    k += 1
                rest = line[k:].lstrip(" \t")
                if digits and int(digits) == number and not rest.startswith("."):
                    word = line[i:k].rstrip(" \t")
                    out.append(f"(M{number})" + line[i + len(word):k])
                    if line_number not in changed:
                        changed.append(line_number)
                else:
                    out.append(line[i:j])
                    k = j
                i = k
            else:
                out.append(c)
                i += 1
        out_lines.append("".join(out))
    return "\n".join(out_lines), changed


def _lines_note(lines, shown=5):
    words = ", ".join(str(n) for n in lines[:shown])
    more = f" and {len(lines) - shown} more" if len(lines) > shown else ""
    return f"line{'s' if len(lines) > 1 else ''} {words}{more}"


ARC_OFF_CIRCLE = "Radius to end of arc differs from radius to start"


class Run:
    """One rs274 run: its calls [(line, name, args)] and its verdict."""

    def __init__(self, source_lines):
        self.calls = []
        self.error = None
        self.source_lines = source_lines

    @property
    def accepted(self):
        return self.error is None

    def source(self, line):
        if line is None or not 1 <= line <= len(self.source_lines):
            return ""
        return self.source_lines[line - 1].strip()


# "   12 N0025  STRAIGHT_FEED(...)"; N..... when the block has no N word; a
# six-digit N runs into the call's name
_CALL = re.compile(r"^\s*\d+\s+N(\.+|\d+)\s*([A-Z_][A-Z_0-9]*)\((.*)\)\s*$")


def run_rs274(rs274, program_text, folder, name, prelude=(), postlude=()):
    """Runs rs274 on a numbered copy of program_text written into folder."""
    run = Run(source_lines(program_text))
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(numbered(program_text, prelude, postlude))
    tools = write_tool_table(folder)
    try:
        # rs274 maps its tool table into $HOME/.tool.mmap: runs side by side
        # sharing one HOME crash each other (SIGBUS)
        done = subprocess.run(
            [rs274, "-g", "-t", tools, path], stdin=subprocess.DEVNULL,
            env=dict(os.environ, HOME=folder), capture_output=True, text=True,
            errors="replace", timeout=RS274_TIMEOUT)
    except subprocess.TimeoutExpired:
        run.error = f"rs274 ran over {RS274_TIMEOUT} s"
        return run
    for text in done.stdout.splitlines():
        m = _CALL.match(text)
        if m:
            digits = m.group(1).strip(".")
            line = int(digits) if digits.isdigit() else None
            run.calls.append((line, m.group(2), m.group(3)))
    # rs274 prints "executing" on stderr, then the message and the block on error
    messages = [t for t in done.stderr.splitlines()
                if t.strip() and t.strip() != "executing"]
    if done.returncode != 0 or messages:
        # the echoed block carries the N word added above
        messages = [_N_WORD.sub(r"\1", t, count=1).strip() for t in messages]
        status = (f"rs274 killed by signal {-done.returncode}" if done.returncode < 0
                  else f"rs274 exit status {done.returncode}")
        run.error = " / ".join(messages) or status
    return run


# ---------------------------------------------------------------- moves

def _numbers(args):
    return [float(v) for v in re.split(r"[,\s]+", args.strip()) if v]


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _dist(a, b):
    return math.sqrt(_dot(_sub(a, b), _sub(a, b)))


def _segment_distance(p, a, b):
    ab = _sub(b, a)
    length2 = _dot(ab, ab)
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, _dot(_sub(p, a), ab) / length2))
    return _dist(p, (a[0] + ab[0] * t, a[1] + ab[1] * t, a[2] + ab[2] * t)), t


class Frame:
    """Program-to-machine frame from the offsets rs274 reports.

    machine = rotate(program * units + G92) + G5x + tool, lengths in mm;
    rs274 prints positions and offsets in the units in force at the call."""

    def __init__(self):
        self.scale = 1.0
        self.g5x = [0.0] * 6
        self.g92 = [0.0] * 6
        self.tool = [0.0] * 6
        self.rotation = 0.0  # degrees about Z
        self.printed = {}  # offset name: the unit it was printed in

    def offset(self, values, name):
        self.printed[name] = self.scale
        return [v * (self.scale if i < 3 else 1.0) for i, v in enumerate(values[:6])]

    def print_step(self):
        """(coarsest unit, mixed): the coarsest unit among the printed
        values a position is made of now, and whether an offset in force was
        printed in another unit than the positions."""
        units = [self.printed[name] for name in ("g5x", "g92", "tool")
                 if name in self.printed and any(getattr(self, name)[:3])]
        return max([self.scale] + units), any(u != self.scale for u in units)

    def to_machine(self, p):
        lin = [p[i] * self.scale + self.g92[i] for i in range(3)]
        c, s = math.cos(math.radians(self.rotation)), math.sin(math.radians(self.rotation))
        lin[0], lin[1] = c * lin[0] - s * lin[1], s * lin[0] + c * lin[1]
        out = [lin[i] + self.g5x[i] + self.tool[i] for i in range(3)]
        out += [p[i] + self.g92[i] + self.g5x[i] + self.tool[i] for i in range(3, 6)]
        return tuple(out)

    def direction(self, axis):
        """Machine direction of a program axis (0, 1, 2)."""
        c, s = math.cos(math.radians(self.rotation)), math.sin(math.radians(self.rotation))
        return [(c, s, 0.0), (-s, c, 0.0), (0.0, 0.0, 1.0)][axis]


# ARC_FEED(first_end, second_end, first_centre, second_centre, rotation,
# axis_end, ...): the plane's (first, second, normal) program axes.
PLANE_AXES = {"XY": (0, 1, 2), "XZ": (2, 0, 1), "YZ": (1, 2, 0)}


class Arc:
    """An arc or helix in machine mm: centre, in-plane unit vectors u (first
    axis) and v (second axis), normal w; positive sweep turns from u to v."""

    def __init__(self, start, end, centre, u, v, w, rotation, coincide=1e-5, print_step=1e-4):
        self.centre, self.u, self.v, self.w = centre, u, v, w
        s, e = _sub(start, centre), _sub(end, centre)
        self.r0 = math.hypot(_dot(s, u), _dot(s, v))
        self.r1 = math.hypot(_dot(e, u), _dot(e, v))
        self.h0, self.h1 = _dot(s, w), _dot(e, w)
        self.theta0 = math.atan2(_dot(s, v), _dot(s, u))
        theta1 = math.atan2(_dot(e, v), _dot(e, u))
        turn = 2 * math.pi
        if rotation > 0:
            sweep = (theta1 - self.theta0) % turn
        else:
            sweep = (self.theta0 - theta1) % turn
        chord = math.hypot(_dot(s, u) - _dot(e, u), _dot(s, v) - _dot(e, v))
        # Start and end coincide in the plane: a full turn (`coincide`: what
        # the printing of the two ends may put between them).
        if chord < coincide or sweep < 1e-12:
            sweep = turn
        # The interpreter makes a full turn only of ends that meet to 1e-8;
        # ends printed closer than a printing step may or may not meet.
        self.undecidable = chord < 1.5 * print_step
        sweep += turn * (abs(rotation) - 1)
        self.sweep = sweep if rotation > 0 else -sweep
        planar = max(self.r0, self.r1) * abs(self.sweep)
        self.length = math.hypot(planar, self.h1 - self.h0)

    def distance(self, p, t):
        """Distance from p to the arc's point at t, any radius between the
        start's and the end's counting as on it (rs274 accepts ends a little
        off the circle; one reading keeps the start's radius, another blends)."""
        d = _sub(p, self.centre)
        radial = math.hypot(_dot(d, self.u), _dot(d, self.v))
        r = min(max(radial, min(self.r0, self.r1)), max(self.r0, self.r1))
        a = self.theta0 + self.sweep * t
        h = self.h0 + (self.h1 - self.h0) * t
        q = tuple(self.centre[i] + r * (math.cos(a) * self.u[i] + math.sin(a) * self.v[i])
                  + h * self.w[i] for i in range(3))
        return _dist(p, q)

    def point(self, t):
        """The arc's point at t, its radius running from the start's to the end's."""
        r = self.r0 + (self.r1 - self.r0) * t
        a = self.theta0 + self.sweep * t
        h = self.h0 + (self.h1 - self.h0) * t
        return tuple(self.centre[i] + r * (math.cos(a) * self.u[i] + math.sin(a) * self.v[i])
                     + h * self.w[i] for i in range(3))

    def chord_distance(self, t0, t1, a, b, samples=64):
        """The largest distance of the arc between t0 and t1 from the segment a-b."""
        return max(_segment_distance(self.point(t0 + (t1 - t0) * k / samples), a, b)[0]
                   for k in range(samples + 1))

    def candidates(self, p):
        """Parameters t in [0, 1] at p's angle about the centre, and the ends."""
        d = _sub(p, self.centre)
        phi = math.atan2(_dot(d, self.v), _dot(d, self.u))
        turn = 2 * math.pi
        base = ((phi - self.theta0) if self.sweep > 0 else (self.theta0 - phi)) % turn
        ts = [0.0, 1.0]
        span = abs(self.sweep)
        t = base
        while t <= span + 1e-12:
            ts.append(min(1.0, t / span))
            t += turn
        return sorted(ts)


# Machines whose controller reads an F per minute along one length of
# millimetres and degrees together (grbl, Mach3, Fanuc-style controls).
DEGREES_AS_MM = ("grbl", "grbl-y-port", "mach3", "haas")
# torvel's header line of an output whose feed moves are in inverse time
INVERSE_TIME_HEADER = "(Feed moves in inverse time"


class Feed:
    """The feed in force for a move, as rs274 hands it to the motion planner.

    rs274 prints G93 and G94 alike as SET_FEED_MODE(0, 0): only its comment
    "interpreter: feed mode set to inverse time" tells them apart. Under G93
    it prints SET_FEED_RATE(length * F), length being the move's XYZ length
    (the arc's for arcs), or its ABC length when XYZ stays, in the units in
    force, and at least 0.1. So under G93 and G94 alike the move takes
    length / rate minutes."""

    def __init__(self, mode="units per minute", rate=0.0, scale=1.0, spindle=0.0):
        self.mode = mode  # "inverse time", "units per minute", "units per revolution"
        self.rate = rate  # as printed
        self.scale = scale  # mm per unit when the rate was set (the planner converts then)
        self.spindle = spindle  # rev/min

    @property
    def inverse_time(self):
        return self.mode == "inverse time"

    def per_minute(self):
        """Rate per minute as printed: units (or degrees) per minute."""
        return self.rate * (self.spindle if self.mode == "units per revolution" else 1.0)

    def linear(self):
        """mm/min along X, Y, Z."""
        return self.per_minute() * self.scale


class Move:
    def __init__(self, kind, start, end, line, raw, arc=None, rounding=0.0,
                 raw_start=None, feed=None):
        self.kind = kind  # "rapid", "feed" or "probe"
        self.rounding = rounding  # mm; how far rs274's rounding may put the move
        self.start, self.end = start, end  # machine (x, y, z) mm
        self.line = line  # source line (from the N word), or None
        self.raw = raw  # machine (x, y, z mm, a, b, c degrees) at the end
        self.raw_start = raw_start  # the same at the start
        self.arc = arc
        self.feed = feed  # Feed in force

    @property
    def length(self):
        return self.arc.length if self.arc else _dist(self.start, self.end)

    def duration(self):
        """Minutes LinuxCNC takes: XYZ length over the linear rate, or the
        rotary axes' length (degrees) over the same rate as degrees/min;
        None without a rate."""
        rate = self.feed.per_minute() if self.feed else 0.0
        if rate <= 0.0:
            return None
        if self.length > 1e-7:
            return self.length / (rate * self.feed.scale)
        turn = math.sqrt(sum((self.raw[i] - self.raw_start[i]) ** 2 for i in range(3, 6)))
        return turn / rate


class Stream:
    """Moves, dwells and untraceable calls of one rs274 run."""

    def __init__(self):
        self.moves = []
        self.dwells = []
        self.untraceable = []  # (line, call name)
        self.start = (0.0,) * 6  # machine position before the first move
        self.units_seen = set()
        self.end_feed_mode = None  # feed mode at the program end (before M2 resets it)


MOTION_KINDS = {"STRAIGHT_TRAVERSE": "rapid", "STRAIGHT_FEED": "feed", "STRAIGHT_PROBE": "probe"}


def moves_of(run):
    """Turns rs274's canonical calls into moves in machine coordinates."""
    stream = Stream()
    frame = Frame()
    plane = "XY"
    position = frame.to_machine((0.0,) * 6)
    position_step = frame.print_step()  # the units `position` was printed in
    feed = Feed()
    for line, name, args in run.calls:
        if name == "COMMENT" and args.startswith('"interpreter: feed mode set to '):
            mode = args.strip('"')[len("interpreter: feed mode set to "):]
            feed = Feed(mode, feed.rate, feed.scale, feed.spindle)
        elif name == "SET_FEED_RATE":
            feed = Feed(feed.mode, _numbers(args)[0], frame.scale, feed.spindle)
        elif name == "SET_SPINDLE_SPEED":
            feed = Feed(feed.mode, feed.rate, feed.scale, _numbers(args)[-1])
        elif name == "PROGRAM_END" and stream.end_feed_mode is None:
            stream.end_feed_mode = feed.mode
        elif name == "USE_LENGTH_UNITS":
            frame.scale = INCH if "INCHES" in args else (10.0 if "CM" in args else 1.0)
            stream.units_seen.add(args.strip())
        elif name == "SET_G5X_OFFSET":
            frame.g5x = frame.offset(_numbers(args)[1:], "g5x")
        elif name == "SET_G92_OFFSET":
            frame.g92 = frame.offset(_numbers(args), "g92")
        elif name == "USE_TOOL_LENGTH_OFFSET":
            frame.tool = frame.offset(_numbers(args), "tool")
        elif name == "SET_XY_ROTATION":
            frame.rotation = _numbers(args)[0]
        elif name == "SELECT_PLANE":
            plane = args.strip().rsplit("_", 1)[-1]
        elif name == "DWELL":
            stream.dwells.append((line, _numbers(args)[0]))
        elif name in MOTION_KINDS and line == PRELUDE_LINE:
            position = stream.start = frame.to_machine(_numbers(args)[:6])
            position_step = frame.print_step()
        elif name in MOTION_KINDS:
            end = frame.to_machine(_numbers(args)[:6])
            stream.moves.append(Move(MOTION_KINDS[name], position[:3], end[:3], line, end,
                                     rounding=PRINT_ROUNDING * frame.scale,
                                     raw_start=position, feed=feed))
            position = end
            position_step = frame.print_step()
        elif name == "ARC_FEED":
            n = _numbers(args)
            first, second, normal = PLANE_AXES[plane]
            prog_end, prog_centre = [0.0] * 6, [0.0] * 6
            prog_end[first], prog_end[second], prog_end[normal] = n[0], n[1], n[5]
            prog_end[3:6] = n[6:9]
            prog_centre[first], prog_centre[second] = n[2], n[3]
            end = frame.to_machine(prog_end)
            centre = frame.to_machine(prog_centre)[:3]
            u, v, w = (frame.direction(a) for a in (first, second, normal))
            # the centre's normal coordinate is arbitrary: Arc measures along w
            # rs274 prints 4 decimals of the unit in force: ends printed in mm
            # and in inches (a G20 between them, or an offset printed in the
            # other unit) may lie up to a printing step of each apart
            step = frame.print_step()
            coincide = 1e-5 if position_step == step and not step[1] else 1.5 * 0.0001 * max(
                position_step[0], step[0])
            arc = Arc(position[:3], end[:3], centre, u, v, w, int(n[4]), coincide,
                      0.0001 * max(position_step[0], step[0]))
            stream.moves.append(Move("feed", position[:3], end[:3], line, end, arc,
                                     rounding=PRINT_ROUNDING * frame.scale,
                                     raw_start=position, feed=feed))
            position = end
            position_step = frame.print_step()
        elif any(k in name for k in ("FEED", "TRAVERSE", "PROBE", "TAP", "NURBS", "SPLINE")):
            # M48 to M53 switch overrides and hold, not motion
            if (name not in ("SET_FEED_RATE", "SET_FEED_MODE", "SET_FEED_REFERENCE",
                             "SET_TRAVERSE_RATE", "TURN_PROBE_ON", "TURN_PROBE_OFF")
                    and not name.endswith(("_FEED_OVERRIDE", "_FEED_HOLD"))):
                stream.untraceable.append((line, name))
    if stream.end_feed_mode is None:
        stream.end_feed_mode = feed.mode
    return stream


# ---------------------------------------------------------------- matching

def _fmt(p):
    return "X%.4f Y%.4f Z%.4f" % p


class Tracer:
    """Walks the unrolled wrapped moves along the flat moves, in order."""

    def __init__(self, flat_run, flat, wrapped_run, wrapped, settings, tolerance):
        self.flat_run, self.wrapped_run = flat_run, wrapped_run
        self.flat = [m for m in flat.moves if m.length >= ZERO_LENGTH]
        self.wrapped = wrapped.moves
        self.wrapped_start = wrapped.start
        self.settings = settings
        self.tol = tolerance
        self.flat_of = {}  # wrapped move index -> index of the flat move it traces
        self.worst_chord = 0.0  # mm: the most a wrapped move strays from the flat arc it cuts

    def tolerance(self, i):
        """The tolerance about flat move i, widened by rs274's rounding."""
        return self.tol + self.flat[i].rounding

    def describe_flat(self, i):
        m = self.flat[i]
        what = "arc" if m.arc else m.kind
        src = self.flat_run.source(m.line)
        where = f"line {m.line}: {src}" if m.line else "no line number"
        return f"flat move #{i + 1} ({what} to {_fmt(m.end)} mm; {where})"

    def describe_wrapped(self, m):
        src = self.wrapped_run.source(m.line)
        where = f"line {m.line}: {src}" if m.line else "no line number"
        return f"wrapped {m.kind} ({where})"

    def on_move(self, i, p, kind, t_from):
        """(distance, t, at_end) of p against flat move i, or None if off it."""
        f = self.flat[i]
        tol = self.tolerance(i)
        if f.kind != kind:
            return None
        if f.arc is None:
            d, t = _segment_distance(p, f.start, f.end)
            at_end = _dist(p, f.end) <= tol
            return (d, t, at_end) if d <= tol else None
        arc = f.arc
        slack = tol / max(arc.length, 1e-9)
        best = None
        for t in arc.candidates(p):
            if t < t_from - slack:
                continue
            d = arc.distance(p, t)
            if d <= tol:
                best = (d, t)
                break
        if best is None:
            return None
        d, t = best
        at_end = _dist(p, f.end) <= tol and (1.0 - t) * arc.length <= tol
        return d, t, at_end

    def nearest(self, i, p):
        f = self.flat[i]
        if f.arc is None:
            return _segment_distance(p, f.start, f.end)[0]
        ts = f.arc.candidates(p) + [k / 720.0 for k in range(721)]
        return min(f.arc.distance(p, t) for t in ts)

    def check_arc_step(self, i, t_prev, t, w):
        """A piece of a flat arc keeps within --max-segment and --max-angle."""
        arc = self.flat[i].arc
        step = abs(t - t_prev) * abs(arc.sweep)
        radius = max(arc.r0, arc.r1, 1e-9)
        degrees = math.degrees(step)
        length = step * radius
        s = self.settings
        if degrees > s.max_angle + math.degrees(2 * self.tol / radius) + 1e-6:
            return (f"{self.describe_wrapped(w)} turns {degrees:.3f} degrees about the centre of "
                    f"{self.describe_flat(i)}, over --max-angle {s.max_angle:g}")
        if length > s.max_segment + 2 * self.tol:
            return (f"{self.describe_wrapped(w)} covers {length:.4f} mm of "
                    f"{self.describe_flat(i)}, over --max-segment {s.max_segment:g}")
        return None

    def lost(self, i, t):
        arc = self.flat[i].arc
        if arc is None or t <= 0.0:
            return "is lost"
        sweep = math.degrees(abs(arc.sweep))
        return f"is cut short after {t * sweep:.1f} of its {sweep:.1f} degrees"

    def check_chord(self, i, t_prev, t, a, p, w):
        """A piece of a flat arc stays within torvel's --tolerance of the arc
        between its ends (the chord measurement); the worst is kept."""
        arc = self.flat[i].arc
        straying = arc.chord_distance(t_prev, t, a, p)
        self.worst_chord = max(self.worst_chord, straying)
        limit = self.settings.chord_tolerance
        # both ends printed to 4 decimals, by torvel and by rs274
        if limit is not None and straying > limit + 2 * self.flat[i].rounding + 0.0001:
            return (f"{self.describe_wrapped(w)} strays {straying:.5f} mm from "
                    f"{self.describe_flat(i)}, over --tolerance {limit:g}")
        return None

    def advance(self, i, t_cur, p, w, hit, a=None):
        """Moves along flat move i to p (from a): (i, t) after it, or a diagnosis."""
        d, t, at_end = hit
        f = self.flat[i]
        if f.arc is not None:
            problem = self.check_arc_step(i, t_cur, t, w)
            if problem is None and a is not None:
                problem = self.check_chord(i, t_cur, 1.0 if at_end else t, a, p, w)
            if problem:
                return problem
        if at_end:
            return i + 1, 0.0
        if f.arc is not None:
            return i, max(t_cur, t)
        if _dist(p, f.start) > self.tolerance(i):
            return (f"{self.describe_flat(i)} is split: {self.describe_wrapped(w)} "
                    f"stops on it at {_fmt(p)} mm, {_dist(p, f.end):.4f} mm before its end")
        return i, t_cur

    def merged(self, i, a, b):
        """Index of the first flat move after i's run of moves shorter than the
        tolerance whose ends all lie on the wrapped move a-b, or i."""
        j = i
        while (j < len(self.flat) and self.flat[j].length < self.tolerance(j)
               and _segment_distance(self.flat[j].end, a, b)[0] <= self.tolerance(j)):
            j += 1
        return j

    def trace(self):
        """Returns None when the wrapped moves trace the flat path, else a diagnosis."""
        s = self.settings
        i, t_cur = 0, 0.0
        previous = s.unroll(self.wrapped_start)
        last = None  # the flat move traced last
        for n, w in enumerate(self.wrapped):
            if last is not None:
                self.flat_of[n] = last
            if not s.y_port and abs(w.raw[1]) > self.tol:
                return f"{self.describe_wrapped(w)} moves the output's Y axis to {w.raw[1]:.4f}"
            p = s.unroll(w.raw)
            if _dist(p, previous) < ZERO_LENGTH:
                continue
            a, previous = previous, p
            hit = self.on_move(i, p, w.kind, t_cur) if i < len(self.flat) else None
            # moves shorter than the tolerance can pair up differently on the two
            # sides (inch rounding, rounding to zero): a wrapped move may cover
            # several tiny flat ones, or stay at the end just passed
            if hit is None and t_cur == 0.0:
                j = self.merged(i, a, p)
                if j > i and j == len(self.flat):
                    i = j
                    self.flat_of[n] = last = j - 1
                    continue
                if j > i:
                    hit = self.on_move(j, p, w.kind, 0.0)
                    if hit is not None:
                        i = j
            if (hit is None and i > 0 and t_cur == 0.0 and self.flat[i - 1].kind == w.kind
                    and _dist(p, self.flat[i - 1].end) <= self.tolerance(i - 1)):
                self.flat_of[n] = last = i - 1
                continue
            if i >= len(self.flat):
                return (f"{self.describe_wrapped(w)} added after the last flat move: "
                        f"it goes to {_fmt(p)} mm on the flat sheet")
            if hit is not None:
                self.flat_of[n] = last = i
                step = self.advance(i, t_cur, p, w, hit, a)
                if isinstance(step, str):
                    return step
                i, t_cur = step
                continue
            # off the move being traced: a lost flat move, a rapid for a feed, or off the path
            for j in range(i + 1, min(i + 200, len(self.flat))):
                if self.on_move(j, p, w.kind, 0.0) is not None:
                    lost = j - i
                    more = f" (and {lost - 1} more after it)" if lost > 1 else ""
                    return (f"{self.describe_flat(i)} {self.lost(i, t_cur)}{more}: the next "
                            f"{self.describe_wrapped(w)} goes on to flat move #{j + 1}")
            f = self.flat[i]
            d = self.nearest(i, p)
            if f.kind != w.kind and d <= self.tolerance(i):
                return (f"{self.describe_wrapped(w)} is a {w.kind} where "
                        f"{self.describe_flat(i)} is a {f.kind}")
            unfinished = (f"; the wrapped segments on it stopped {_dist(a, f.end):.4f} mm "
                          f"short of its end" if f.arc is not None and t_cur > 0.0 else "")
            return (f"{self.describe_wrapped(w)} is off the path: it ends at {_fmt(p)} mm "
                    f"on the flat sheet, {d:.4f} mm from {self.describe_flat(i)}{unfinished}")
        if i < len(self.flat):
            more = len(self.flat) - i - 1
            tail = f" (and {more} more after it)" if more else ""
            return (f"{self.describe_flat(i)} {self.lost(i, t_cur)}{tail}: "
                    f"the wrapped program ends before its end")
        return None


# ---------------------------------------------------------------- feed

FEED_TOLERANCE = 0.001  # relative, on the tool tip's speed
RATE_ROUNDING = 0.00005  # rs274 prints rates with 4 decimals
ANGLE_ROUNDING = math.radians(0.00005)  # and angles


# Gauss-Legendre, 5 points on [-1, 1]
_GL_NODES = (0.0, -0.5384693101056831, 0.5384693101056831,
             -0.9061798459386640, 0.9061798459386640)
_GL_WEIGHTS = (0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
               0.2369268850561891, 0.2369268850561891)


def spiral_length(dx, r0, dr, dtheta, relative=1e-10):
    """Length of t -> (x0 + dx t, r(t) cos(theta0 + dtheta t), r(t) sin(...)),
    r(t) = r0 + dr t, t in [0, 1]: the integral of
    sqrt(dx^2 + dr^2 + r(t)^2 dtheta^2), by adaptive Gauss-Legendre quadrature.

    The closed form (asinh) cancels badly when dr * dtheta is small; the
    integrand is smooth (r changes only when dr^2 > 0 keeps it off zero), so
    halving converges fast. Error below `relative` of the length."""
    c2 = dx * dx + dr * dr

    def f(t):
        r = (r0 + dr * t) * dtheta
        return math.sqrt(c2 + r * r)

    def panel(a, b):
        m, h = 0.5 * (a + b), 0.5 * (b - a)
        return h * sum(w * f(m + h * x) for x, w in zip(_GL_NODES, _GL_WEIGHTS))

    scale = math.sqrt(c2) + max(abs(r0), abs(r0 + dr)) * abs(dtheta)
    if scale == 0.0:
        return 0.0
    total = 0.0
    stack = [(0.0, 1.0, panel(0.0, 1.0), 0)]
    while stack:
        a, b, whole, depth = stack.pop()
        m = 0.5 * (a + b)
        left, right = panel(a, m), panel(m, b)
        # Gauss-Legendre(5) errors fall 2^10-fold a halving: the difference
        # bounds the error of the halves
        if abs(left + right - whole) <= relative * scale * (b - a) or depth >= 30:
            total += left + right
        else:
            stack += [(a, m, left, depth + 1), (m, b, right, depth + 1)]
    return total


def tip_length(move, settings):
    """mm the tool tip runs in a straight wrapped move: X, the rotary angle
    and the radius about the output centreline go linearly."""
    rotary = settings.rotary_slot
    a, b = move.raw_start, move.raw
    r0 = a[2] - settings.output_axis_z
    return spiral_length(b[0] - a[0], r0, b[2] - a[2], math.radians(b[rotary] - a[rotary]))


def axes_given_before(lines, letters):
    """For each 1-based line number, the letters of `letters` that a word
    of an earlier line gives (comments left out)."""
    given, seen = [frozenset()], set()
    for line in lines:
        given.append(frozenset(seen))
        text = re.sub(r"\([^)]*\)|;.*", "", line.upper())
        seen.update(c for c in letters if re.search(c + r"\s*[-+.\d]", text))
    given.append(frozenset(seen))
    return given


def check_feed(tracer, wrapped, strict, inverse_time):
    """Tool tip speed of every wrapped feed move against the feed rate of the
    flat move it traces: (diagnosis or None, time-weighted speed ratio or
    None, feed moves counted). strict: a move off by more than
    FEED_TOLERANCE is a diagnosis; inverse_time: every feed move must be
    under G93 and the program must end under G94."""
    s = tracer.settings
    flat_time = wrapped_time = 0.0
    count = 0
    rotary_letter = "Y" if s.y_port else s.rotary
    given = axes_given_before(tracer.wrapped_run.source_lines or [], "XZ" + rotary_letter)
    for n, w in enumerate(wrapped.moves):
        i = tracer.flat_of.get(n)
        if w.kind != "feed" or i is None:
            continue
        f = tracer.flat[i]
        where = f"{tracer.describe_wrapped(w)}, on {tracer.describe_flat(i)}"
        # From where the controller happens to be (an axis the wrapped
        # program has not given yet, or a turn at a Z not given) torvel
        # cannot time a move: it keeps its F per minute, which rs274's start
        # at 0 does not judge.
        turns = w.raw[s.rotary_slot] != w.raw_start[s.rotary_slot]
        moving = {"X": w.raw[0] != w.raw_start[0], "Z": w.raw[2] != w.raw_start[2] or turns,
                  rotary_letter: turns}
        if (inverse_time and not w.feed.inverse_time and w.line is not None
                and w.line < len(given)
                and any(m and c not in given[w.line] for c, m in moving.items())):
            continue
        # LinuxCNC runs an inverse-time move at no less than 0.1 units/min
        # over its length, Haas reads no F above 9999.99: torvel writes a
        # move they would mistime in units per minute, timed below by the
        # controller's own rule.
        per_minute_allowed = (s.machine in ("linuxcnc", "haas")
                              and w.feed.mode == "units per minute")
        if inverse_time and not w.feed.inverse_time and not per_minute_allowed:
            return f"feed: {where}, is fed in {w.feed.mode} (not G93)", None, count
        if w.arc is not None:
            if strict:
                return f"feed: {where}, is an arc, whose tip speed is not worked out", None, count
            continue
        flat_feed = f.feed.linear() if f.feed else 0.0
        duration = w.duration()
        if s.machine in DEGREES_AS_MM and w.feed.inverse_time:
            # grbl, Mach3 and Haas take 1 / F minutes, with no least rate:
            # the F as written, which rs274's clamped rate may not tell
            written = re.search(r"F\s*([-+]?[\d.]+)", tracer.wrapped_run.source(w.line) or "")
            if written and float(written.group(1)) > 0:
                duration = 1.0 / float(written.group(1))
        if s.machine in DEGREES_AS_MM and not w.feed.inverse_time and w.feed.linear() > 0:
            # F per minute along one length of millimetres and degrees
            turn = math.sqrt(sum((w.raw[i] - w.raw_start[i]) ** 2 for i in range(3, 6)))
            duration = math.hypot(w.length, turn) / w.feed.linear()
        if flat_feed <= 0.0 or duration is None:
            if strict:
                what = "the flat move" if flat_feed <= 0.0 else "it"
                return f"feed: {where}: {what} has no feed rate to compare", None, count
            continue
        tip = tip_length(w, s)
        if tip < ZERO_LENGTH and w.length < ZERO_LENGTH:
            continue  # a turn with the tip on the centreline: no tip speed to judge
        # rs274 prints positions, angles and rates rounded
        radius = max(abs(w.raw_start[2] - s.output_axis_z), abs(w.raw[2] - s.output_axis_z))
        slack = (2 * (w.rounding + radius * ANGLE_ROUNDING)
                 + tip * RATE_ROUNDING * (1 / w.feed.per_minute() + 1 / f.feed.per_minute()))
        expected = tip / flat_feed
        if strict and abs(duration * flat_feed - tip) > FEED_TOLERANCE * tip + slack:
            speed = tip / duration if duration > 0 else math.inf
            inverse = (f" (F{1 / duration:.6g} inverse time)"
                       if w.feed.inverse_time and duration > 0 else "")
            floor = (" (rs274 raised the rate to its least, 0.1: F times the move's "
                     "length was below)" if w.feed.inverse_time and w.feed.rate <= 0.1 else "")
            return (f"feed: {where}: its tool tip runs {tip:.6f} mm in {duration:.6g} min"
                    f"{inverse}, {speed:.4f} mm/min, where the flat feed is {flat_feed:.4f} mm/min "
                    f"({speed / flat_feed:.5f} x){floor}"), None, count
        flat_time += expected
        wrapped_time += duration
        count += 1
    if inverse_time and wrapped.end_feed_mode == "inverse time":
        return "feed: the wrapped program ends in inverse time: no G94 before its end", None, count
    return None, (flat_time / wrapped_time if wrapped_time > 0 else None), count


# ---------------------------------------------------------------- the check

class Result:
    """What one check found; reason is None when everything holds."""

    def __init__(self):
        self.flat_accepted = None
        self.flat_error = None
        self.torvel_exit = None
        self.torvel_stderr = ""
        self.wrapped_accepted = None
        self.wrapped_error = None
        self.traced = None
        self.reason = None
        self.notes = []
        self.remedies = []  # what the flat copy was given for rs274
        self.tip_ratio = None  # time-weighted tool tip speed / flat feed
        self.worst_chord = None  # mm, the most an arc's piece strays from it

    def fail(self, reason):
        if self.reason is None:
            self.reason = reason
        return self


# said of a failure at a flat arc whose print cannot tell a full turn from a
# tiny arc (or P turns from P turns and a little)
UNDECIDABLE_ARC = "(full turn or tiny arc: undecidable from the print)"

# the header line of an output whose arcs torvel read as relative
DETECTED_RELATIVE = "(Arc centres read as relative to the arc start, detected)"


def check(program, torvel, options, expect_exit=0, accept_only=False,
          dwells=True, tolerance=TOLERANCE, rs274=None, keep=None,
          feed_check=None, feed_report=False):
    """Runs the whole check on one flat program; returns a Result.

    feed_check (default: when torvel is given --feed inverse-time) fails on
    a feed move whose tool tip is off the flat feed rate; feed_report only
    works out the time-weighted ratio."""
    result = Result()
    settings = Settings(options)
    feed_check_default = feed_check is None
    if feed_check is None:
        feed_check = settings.inverse_time
    rs274 = find_rs274(rs274)
    with open(program, "r", errors="replace") as f:
        flat_text = original_text = f.read()
    folder = tempfile.mkdtemp(prefix="check_wrap_")
    try:
        # rs274 reads I, J, K as torvel is told to, whatever LinuxCNC's default;
        # detection is left to rs274: absolute, or relative if it refuses that
        prelude = ["G91.1" if settings.arc_centres == "incremental" else "G90.1"]
        postlude = []
        flat_run = run_rs274(rs274, flat_text, folder, "flat.ngc", prelude)
        # what LinuxCNC alone insists on is supplied, to both programs alike;
        # M codes it does not know become comments in the flat copy only
        remedies = list(LINUXCNC_ONLY)
        commented = set()
        while flat_run.error:
            unknown = _UNKNOWN_M.search(flat_run.error)
            if unknown and int(unknown.group(1)) not in commented:
                number = int(unknown.group(1))
                commented.add(number)
                flat_text, lines = m_words_as_comments(flat_text, number)
                if not lines:
                    break
                result.remedies.append(f"M{number} made a comment for rs274 ({_lines_note(lines)})")
            elif (settings.arc_centres == "detect" and prelude[0] == "G90.1"
                  and ARC_OFF_CIRCLE in flat_run.error):
                prelude[0] = "G91.1"
                result.remedies.append("I, J, K read as relative to the arc start "
                                       "(rs274 refuses them as absolute)")
            else:
                found = [r for r in remedies if r[0] in flat_run.error]
                if not found:
                    break
                symptom, pre, post, note = found[0]
                remedies.remove(found[0])
                prelude, postlude = prelude + pre, postlude + post
                result.remedies.append(note)
            flat_run = run_rs274(rs274, flat_text, folder, "flat.ngc", prelude, postlude)
        # diagnoses quote the program as written
        flat_run.source_lines = source_lines(original_text)
        result.flat_accepted = flat_run.accepted
        result.flat_error = flat_run.error

        output = os.path.join(folder, "out", os.path.basename(program) + " Wrapped.nc")
        os.mkdir(os.path.dirname(output))
        quiet = [] if ("-q" in options or "--quiet" in options) else ["-q"]
        done = subprocess.run([torvel, *quiet, *options, program, output],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              errors="replace", timeout=RS274_TIMEOUT)
        result.torvel_exit = done.returncode
        result.torvel_stderr = done.stderr.strip()
        if not os.path.exists(output):
            result.fail(f"torvel exit status {done.returncode} and no output: "
                        f"{_first_lines(done.stderr)}")
        else:
            with open(output, "r", errors="replace") as f:
                wrapped_text = f.read()
            # a machine's own feed mode, when --feed does not say
            if INVERSE_TIME_HEADER in wrapped_text and not settings.inverse_time:
                settings.inverse_time = True
                feed_check = feed_check or feed_check_default
            # arcs that fit both readings are read as torvel says it read them
            if (settings.arc_centres == "detect" and prelude[0] == "G90.1"
                    and DETECTED_RELATIVE in wrapped_text):
                prelude[0] = "G91.1"
                result.remedies.append("I, J, K read as relative to the arc start, "
                                       "as torvel detected")
                flat_run = run_rs274(rs274, flat_text, folder, "flat.ngc", prelude, postlude)
                flat_run.source_lines = source_lines(original_text)
                result.flat_accepted = flat_run.accepted
                result.flat_error = flat_run.error
            # both start from one place on the part: the flat Z 0 is the
            # output's Z of the shifted centreline; G80 leaves no motion mode
            shift = settings.output_axis_z - settings.axis_z
            start = [f"N{PRELUDE_LINE} G0 Z{shift:.6f}", f"N{PRELUDE_LINE} G80"] if shift else []
            wrapped_run = run_rs274(rs274, wrapped_text, folder, "wrapped.ngc",
                                    start + prelude[1:], postlude)
            result.wrapped_accepted = wrapped_run.accepted
            result.wrapped_error = wrapped_run.error
        if expect_exit is not None and done.returncode != expect_exit:
            result.fail(f"torvel exit status {done.returncode}, expected {expect_exit}: "
                        f"{_first_lines(done.stderr)}")
        if not flat_run.accepted:
            result.fail(f"flat program rejected by rs274: {flat_run.error}")
        if result.wrapped_accepted is False:
            result.fail(f"wrapped program rejected by rs274: {wrapped_run.error}")
        if accept_only or result.reason is not None:
            return result

        flat = moves_of(flat_run)
        wrapped = moves_of(wrapped_run)
        if flat.untraceable:
            line, name = flat.untraceable[0]
            result.traced = False
            return result.fail(f"flat program uses {name} (line {line}), which is not traced")
        if wrapped.untraceable:
            line, name = wrapped.untraceable[0]
            result.traced = False
            return result.fail(f"wrapped program uses {name} (line {line}), which is not traced")
        if any("MM" not in u for u in wrapped.units_seen):
            result.notes.append("wrapped program switches to inches")
        tracer = Tracer(flat_run, flat, wrapped_run, wrapped, settings, tolerance)
        reason = tracer.trace()
        result.traced = reason is None
        if reason:
            at = re.search(r"flat move #(\d+)", reason)
            arc = tracer.flat[int(at.group(1)) - 1].arc if at else None
            if arc is not None and arc.undecidable:
                reason += (f" {UNDECIDABLE_ARC}: its start and end lie within rs274's "
                           "4-decimal print of each other")
            return result.fail(reason)
        if dwells:
            a = [d for _, d in flat.dwells]
            b = [d for _, d in wrapped.dwells]
            if len(a) != len(b) or abs(sum(a) - sum(b)) > 1e-3:
                return result.fail(f"dwells differ: flat {len(a)} totalling {sum(a):g} s, "
                                   f"wrapped {len(b)} totalling {sum(b):g} s")
        result.notes.append(f"{len(flat.moves)} flat moves traced by {len(wrapped.moves)} wrapped moves")
        result.worst_chord = tracer.worst_chord
        if tracer.worst_chord > 0.0:
            result.notes.append(f"worst chord {tracer.worst_chord:.5f} mm from its arc")
        if feed_check or feed_report:
            reason, ratio, count = check_feed(tracer, wrapped, feed_check,
                                              feed_check and settings.inverse_time)
            if reason:
                return result.fail(reason)
            result.tip_ratio = ratio
            how = ("each within 0.1 %" if feed_check else "F as LinuxCNC reads it")
            if ratio is None:
                result.notes.append("tip speed: no feed move to time")
            else:
                result.notes.append(f"tip speed {ratio:.4f} x programmed (time-weighted over "
                                    f"{count} feed moves, {how})")
        return result
    finally:
        if keep:
            os.makedirs(keep, exist_ok=True)
            for name in os.listdir(folder):
                src = os.path.join(folder, name)
                if os.path.isdir(src):
                    shutil.copytree(src, os.path.join(keep, name), dirs_exist_ok=True)
                else:
                    shutil.copy(src, keep)
        shutil.rmtree(folder, ignore_errors=True)


def _first_lines(text, count=3):
    lines = [t.strip() for t in text.splitlines() if t.strip()]
    return " / ".join(lines[:count]) or "(nothing on stderr)"


def main(argv):
    own, positionals, options = split_arguments(
        argv, {"--torvel", "--expect-exit", "--tolerance", "--rs274", "--keep"},
        {"--accept-only", "--ignore-dwells", "--feed-check", "--feed-report", "-h", "--help"})
    if "-h" in own or "--help" in own or len(positionals) != 1:
        print(__doc__.strip())
        print("\noptions: --torvel BIN (default: torvel on PATH), --expect-exit N (default 0),\n"
              "  --accept-only, --ignore-dwells, --tolerance MM, --rs274 BIN, --keep DIR,\n"
              "  --feed-check (on with --feed inverse-time), --feed-report\n"
              "  everything else (or after --) goes to torvel")
        return 0 if ("-h" in own or "--help" in own) else 2
    if not find_rs274(own.get("--rs274")):
        print("SKIP: rs274 not found (apt-get install --no-install-recommends linuxcnc-uspace)")
        return SKIP
    torvel = own.get("--torvel") or shutil.which("torvel")
    if not torvel:
        print("torvel not found: give --torvel BIN")
        return 2
    result = check(positionals[0], torvel, options,
                   expect_exit=int(own.get("--expect-exit", 0)),
                   accept_only="--accept-only" in own,
                   dwells="--ignore-dwells" not in own,
                   tolerance=float(own.get("--tolerance", TOLERANCE)),
                   rs274=own.get("--rs274"), keep=own.get("--keep"),
                   feed_check=True if "--feed-check" in own else None,
                   feed_report="--feed-report" in own)
    name = os.path.basename(positionals[0])
    if result.reason:
        print(f"FAIL {name} [{' '.join(options)}]: {result.reason}"
              + (f" [{'; '.join(result.remedies)}]" if result.remedies else ""))
        return 1
    what = "accepted" if "--accept-only" in own else "traced"
    notes = "; ".join(result.remedies + result.notes)
    print(f"OK {name} [{' '.join(options)}]: {what}, torvel exit {result.torvel_exit}"
          + (f"; {notes}" if notes else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
