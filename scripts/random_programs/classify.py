"""Sorts a failed check into a class: what torvel said (its exit status
and whether its report names the cause), what the checker found (the kind
of its diagnosis) and the line it found it at (the motion there).

torvel's answer:
  silent          exit 0: nothing reported (the worst)
  reported        exit 3 and the report names the failing line
  reported before exit 3 and the report names an earlier line only, or a
                  problem of the whole program
  unexplained     exit 3 but the report names only later lines
  reported, line unknown  exit 3 where the diagnosis names no flat line
  undecidable     exit 0 at a flat arc whose ends rs274 prints within a
                  printing step of each other: the print cannot say whether
                  the controller turns a full circle or a tiny arc, so the
                  failure may be the checker's (not counted as silent)
  exit N / signal N  anything else"""

import re

from .words import code, pieces

SILENT, REPORTED, REPORTED_BEFORE, UNEXPLAINED = "silent", "reported", "reported before", "unexplained"
REPORTED_SOMEWHERE = "reported, line unknown"
UNDECIDABLE = "undecidable"
# check_wrap's words for a failure at such an arc
_UNDECIDABLE_MARK = "undecidable from the print"

# (pattern of check_wrap's diagnosis, kind), first match wins
KINDS = [
    (r"^flat program rejected by rs274", "flat rejected"),
    (r"^torvel exit status -?\d+ and no output", "no output"),
    (r"^torvel exit status", "exit status"),
    (r"^wrapped program rejected by rs274", "rejected"),
    (r"^flat program uses", "flat untraceable"),
    (r"^wrapped program uses", "wrapped untraceable"),
    (r"moves the output's Y axis", "Y axis moved"),
    (r"over --max-angle", "over max-angle"),
    (r"over --max-segment", "over max-segment"),
    (r" is split: ", "split"),
    (r" is cut short after .*goes on to", "arc cut short"),
    (r" is lost.*goes on to", "lost move"),
    (r"the wrapped program ends before its end", "lost at the end"),
    (r"added after the last flat move", "added move"),
    (r"is a rapid where .* is a feed", "rapid for feed"),
    (r"is a feed where .* is a rapid", "feed for rapid"),
    (r"is a \w+ where", "kind differs"),
    (r"is off the path", "off path"),
    (r"^dwells differ", "dwells differ"),
    (r"^feed: ", "feed"),
]

_FLAT_LINE = re.compile(r"flat move #\d+ \([^;]*; line (\d+):")
_REPORT_LINE = re.compile(r"^line (\d+): (.*)$")
_RS274_MESSAGE = re.compile(r"^wrapped program rejected by rs274: ([^/]*)")


def kind_of(reason):
    for pattern, kind in KINDS:
        if re.search(pattern, reason):
            if kind == "rejected":
                m = _RS274_MESSAGE.match(reason)
                # numbers of places vary; code numbers in the message do not
                message = re.sub(r"-?\d*\.\d{3,}", "#", m.group(1).strip()) if m else ""
                return f"rejected: {message}"
            return kind
    return "other"


def failing_line(reason):
    """The flat program's line the diagnosis names first, or None."""
    m = _FLAT_LINE.search(reason or "")
    return int(m.group(1)) if m else None


def report(stderr):
    """({line: [messages]}, kinds that name no line) of torvel's report."""
    lines, kinds = {}, []
    for text in stderr.splitlines():
        if text.startswith("\t"):
            kinds.append(text.strip())
            continue
        m = _REPORT_LINE.match(text.strip())
        if m:
            lines.setdefault(int(m.group(1)), []).append(m.group(2))
    named = {message for messages in lines.values() for message in messages}
    return lines, [k for k in kinds if k not in named]


def status_of(exit_status, stderr, line, reason=""):
    if exit_status is None:
        return "not run"
    if exit_status < 0:
        return f"signal {-exit_status}"
    if exit_status == 0:
        return UNDECIDABLE if _UNDECIDABLE_MARK in (reason or "") else SILENT
    if exit_status != 3:
        return f"exit {exit_status}"
    lines, general = report(stderr)
    if line is None:
        return REPORTED_SOMEWHERE
    if line in lines:
        return REPORTED
    if general or any(n < line for n in lines):
        return REPORTED_BEFORE
    return UNEXPLAINED


MOTION_CODES = {"G0", "G1", "G2", "G3", "G33", "G38.2", "G38.3", "G38.4", "G38.5", "G73",
                "G76", "G80", "G81", "G82", "G83", "G84", "G85", "G86", "G87", "G88", "G89"}


def motion_at(text, line):
    """What the line does, as the motion in force there: "G2 R", "G3 IJK P",
    "G2 centre only", "G81 continued", "G1" ..., "/" first under block
    delete; "-" when line is None."""
    if line is None:
        return "-"
    motion = None
    for n, source in enumerate(text.split("\n"), start=1):
        parts = pieces(source.rstrip("\r"))
        ws = [(p.letter, p.number) for p in parts if p.kind == "word"]
        here = [code(l, v) for l, v in ws if l == "G" and code(l, v) in MOTION_CODES]
        if here:
            motion = None if here[-1] == "G80" else here[-1]
        if n != line:
            continue
        letters = {l for l, _ in ws}
        label = motion or "no motion"
        if motion in ("G2", "G3"):
            if "R" in letters:
                label += " R"
            elif not letters & set("XYZ"):
                label += " centre only"
            else:
                label += " IJK"
            if "P" in letters:
                label += " P"
        if motion and not here:
            label += " continued"
        if any(p.kind == "slash" for p in parts):
            label = "/" + label
        return label
    return "-"


class Outcome:
    """One check of one program under one setting."""

    def __init__(self, result, text):
        self.reason = result.reason
        self.exit = result.torvel_exit
        self.stderr = result.torvel_stderr
        self.flat_accepted = result.flat_accepted
        self.flat_error = result.flat_error
        self.converted = result.wrapped_accepted is not None
        self.line = failing_line(result.reason)
        if result.reason is None:
            self.kind = self.status = self.at = None
        else:
            self.kind = kind_of(result.reason)
            self.status = status_of(result.torvel_exit, result.torvel_stderr, self.line,
                                    result.reason)
            self.at = motion_at(text, self.line)

    @property
    def key(self):
        """The class: torvel's answer, the diagnosis kind, the motion there."""
        return None if self.reason is None else f"{self.status} | {self.kind} | at {self.at}"

    def reported_messages(self):
        lines, general = report(self.stderr or "")
        return [f"line {n}: {m}" for n in sorted(lines) for m in lines[n]] + general
