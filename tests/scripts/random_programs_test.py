#!/usr/bin/env python3
"""Tests of scripts/random-programs: the generator's programs run flat in
rs274 and go where the generator meant; the pieces of a line, the classes
of a failure and the feature switches by hand; a planted fault of a
stand-in for torvel (fake_wrap.py) shrunk to the two lines that show it.

Exit status 77 (skipped) without rs274. Standard library only."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from random_programs import checker, features  # noqa: E402
from random_programs.classify import kind_of, failing_line, motion_at, status_of  # noqa: E402
from random_programs.generate import generate, generate_lines  # noqa: E402
from random_programs.words import join, pieces, words  # noqa: E402

ENTRY = os.path.join(ROOT, "scripts", "random-programs")
FAKE = os.path.join(HERE, "fake_wrap.py")
# X onto A at 1 mm a degree: (57.29577951308232 - 0) * pi / 180 = 1
HAND = "hand=--wrap X --axis-z 0 --surface-z 57.29577951308232"
SKIP = 77


class Pieces(unittest.TestCase):
    def test_a_line_cut_and_joined_back(self):
        line = "/N10 G1X1 (a) Y - 2.5 ;end"
        parts = pieces(line)
        self.assertEqual([(p.kind, p.lead + p.text) for p in parts],
                         [("slash", "/"), ("word", "N10"), ("word", " G1"), ("word", "X1"),
                          ("comment", " (a)"), ("word", " Y - 2.5"), ("rest", " ;end")])
        self.assertEqual(join(parts), line)

    def test_words_read_as_rs274_reads_them(self):
        # blanks inside a number close up: X1 0.5 is X10.5
        self.assertEqual(words("G92 (here) X1 0.5 y-.5"),
                         [("G", 92.0), ("X", 10.5), ("Y", -0.5)])


class Classes(unittest.TestCase):
    LOST = ("flat move #3 (feed to X1.0000 Y0.0000 Z0.0000 mm; line 9: G1 X1) is lost: "
            "the next wrapped feed (line 12: G1 A4) goes on to flat move #4")
    REPORT = ("The following Error was encountered:\n\tUnknown G Code Encountered.\n"
              "line {}: Unknown G Code Encountered.\nUnknown Codes encountered, please check file\n")

    def test_kinds(self):
        self.assertEqual(kind_of(self.LOST), "lost move")
        self.assertEqual(failing_line(self.LOST), 9)
        self.assertEqual(kind_of("wrapped program rejected by rs274: R word with no g code "
                                 "that uses it / G1 A2.5000 R-0.1637"),
                         "rejected: R word with no g code that uses it")
        self.assertEqual(kind_of("dwells differ: flat 2 totalling 1 s, wrapped 1 totalling 0.5 s"),
                         "dwells differ")

    def test_what_torvel_said(self):
        self.assertEqual(status_of(0, "", 9), "silent")
        self.assertEqual(status_of(3, self.REPORT.format(9), 9), "reported")
        self.assertEqual(status_of(3, self.REPORT.format(4), 9), "reported before")
        self.assertEqual(status_of(3, self.REPORT.format(12), 9), "unexplained")
        self.assertEqual(status_of(3, self.REPORT.format(12), None), "reported, line unknown")
        self.assertEqual(status_of(2, "", 9), "exit 2")
        self.assertEqual(status_of(-11, "", 9), "signal 11")
        undecidable = "flat move #3 is lost (full turn or tiny arc: undecidable from the print)"
        self.assertEqual(status_of(0, "", 3, undecidable), "undecidable")
        self.assertEqual(status_of(3, self.REPORT.format(3), 3, undecidable), "reported")

    def test_motion_at_the_failing_line(self):
        text = "G0 X1 Z5\nG81 X1 Z-1 R1\nX2\nG80\nG2 X1 Y0 R4\nI-2 J0\n/G01 X3 Y1\n"
        self.assertEqual(motion_at(text, 2), "G81")
        self.assertEqual(motion_at(text, 3), "G81 continued")
        self.assertEqual(motion_at(text, 4), "no motion")
        self.assertEqual(motion_at(text, 5), "G2 R")
        self.assertEqual(motion_at(text, 6), "G2 centre only continued")
        self.assertEqual(motion_at(text, 7), "/G1")
        self.assertEqual(motion_at(text, None), "-")


class Features(unittest.TestCase):
    def test_only_a_group_turns_the_other_blocks_off(self):
        config = features.configure(only="cycles")
        self.assertEqual({k for k, v in config.blocks.items() if v > 0},
                         {"drilling", "g91-cycles", "bare-g0"})
        # spellings and details were not named: they keep their chances
        self.assertEqual(config.chances, features.Config().chances)

    def test_without_and_weights(self):
        config = features.configure(without="word-order,g10", weights="straight=9,tabs=2",
                                    lines="30-40")
        self.assertEqual(config.chance("word-order"), 0.0)
        self.assertEqual(config.chance("g10"), 0.0)
        self.assertEqual(config.blocks["straight"], 9.0)
        self.assertEqual(config.chance("tabs"), 1.0)  # a chance is at most 1
        self.assertEqual(config.lines, (30, 40))
        with self.assertRaises(ValueError):
            features.configure(only="no-such-feature")


class Generator(unittest.TestCase):
    def test_a_seed_gives_the_same_program(self):
        self.assertEqual(generate("7", 3)[0], generate("7", 3)[0])
        self.assertNotEqual(generate("7", 3)[0], generate("7", 4)[0])
        self.assertNotEqual(generate("7", 3)[0], generate("8", 3)[0])

    def test_programs_run_flat_and_go_where_the_generator_meant(self):
        """Every line's last move ends where the generator's state says, in
        the program's frame and units, as rs274 prints it (4 decimals)."""
        cw = checker.load()
        folder = tempfile.mkdtemp(prefix="random_programs_test_")
        try:
            for index in range(10):
                text, lines = generate_lines("selftest", index)
                with self.subTest(index=index):
                    run = _run_flat(cw, text, folder)
                    self.assertTrue(run.accepted, run.error)
                    for line, end in _line_ends(cw, run).items():
                        place, scale = lines[line - 1].pos
                        meant = [v / scale for v in place]
                        self.assertLess(max(abs(a - b) for a, b in zip(meant, end)), 0.0011,
                                        f"line {line}: {text.splitlines()[line - 1]}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def _run_flat(cw, text, folder):
    """rs274's run as check_wrap.py makes it: I, J, K absolute, or relative
    when rs274 refuses them as absolute."""
    run = cw.run_rs274(cw.find_rs274(), text, folder, "flat.ngc", ["G90.1"])
    if not run.accepted and cw.ARC_OFF_CIRCLE in run.error:
        run = cw.run_rs274(cw.find_rs274(), text, folder, "flat.ngc", ["G91.1"])
    return run


def _line_ends(cw, run):
    """{line: (x, y, z)} where each line's last move ends, as printed."""
    plane, ends = "XY", {}
    for line, name, args in run.calls:
        if name == "SELECT_PLANE":
            plane = args.strip().rsplit("_", 1)[-1]
        elif line and name in ("STRAIGHT_TRAVERSE", "STRAIGHT_FEED"):
            ends[line] = cw._numbers(args)[:3]
        elif line and name == "ARC_FEED":
            n = cw._numbers(args)
            first, second, normal = cw.PLANE_AXES[plane]
            end = [0.0] * 3
            end[first], end[second], end[normal] = n[0], n[1], n[5]
            ends[line] = end
    return ends


class Shrink(unittest.TestCase):
    def test_a_planted_fault_shrinks_to_the_move_lost_and_the_next(self):
        """planted.ngc's line 8 (G1 Y5 Z-2) is left out by the stand-in; the
        next move, G1 X20 written G1 A20, then ends at X20 Y0 Z0 on the flat
        sheet, 20 mm from the flat move (0,0,0)-(0,5,-2) being traced: off
        the path, torvel silent. Without either line the fault is gone or
        another ("lost at the end"); without G1 rs274 refuses Y5 Z-2 (no
        motion mode), and A20 in the wrapped program; X20 alone moves
        nothing. The diagnosis counts the five comment lines above."""
        out = tempfile.mkdtemp(prefix="random_programs_test_")
        try:
            target = os.path.join(out, "minimal.ngc")
            done = subprocess.run(
                [sys.executable, ENTRY, "shrink", os.path.join(HERE, "planted.ngc"),
                 "--torvel", FAKE, "--settings", HAND, "--out", target],
                capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(target) as f:
                lines = f.read().split("\n")
            self.assertEqual(lines[0], "; class: silent | off path | at G1")
            self.assertEqual(lines[1], "; torvel --wrap X --axis-z 0 --surface-z 57.29577951308232")
            self.assertTrue(lines[2].startswith("; shrunk from planted.ngc in "))
            self.assertEqual(lines[3], (
                "; diagnosis: wrapped feed (line 7: G1 A20) is off the path: it ends at "
                "X20.0000 Y0.0000 Z0.0000 mm on the flat sheet, 20.0000 mm from flat move #1 "
                "(feed to X0.0000 Y5.0000 Z-2.0000 mm; line 6: G1 Y5 Z-2)"))
            self.assertEqual(lines[4], "; torvel reported: nothing")
            self.assertEqual(lines[5:], ["G1 Y5 Z-2", "G1 X20", ""])
        finally:
            shutil.rmtree(out, ignore_errors=True)


class Run(unittest.TestCase):
    def test_a_silent_failure_ends_the_run_with_status_1(self):
        """Straight moves only, which the stand-in wraps right but for the
        lines that move Y and Z at once: those go silently, and the run
        says so."""
        args = ["--count", "2", "--seed", "9", "--lines", "40-40", "--only", "straight"]
        programs = [generate("9", i, features.configure(only="straight", lines="40-40"))[0]
                    for i in range(2)]
        both = [line for p in programs for line in p.splitlines()
                if {"Y", "Z"} <= {letter for letter, _ in words(line.upper())}]
        self.assertTrue(both)  # the planted fault has something to leave out
        out = tempfile.mkdtemp(prefix="random_programs_test_")
        try:
            done = subprocess.run(
                [sys.executable, ENTRY, *args, "--torvel", FAKE, "--settings", HAND,
                 "--out", out, "--jobs", "1", "-q"],
                capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
            self.assertIn("| generated | 2 |", done.stdout)
            self.assertIn("| silent \\| ", done.stdout)
            self.assertTrue(os.path.exists(os.path.join(out, "summary.md")))
        finally:
            shutil.rmtree(out, ignore_errors=True)


def main():
    if not checker.load().find_rs274():
        print("SKIP: rs274 not found")
        return SKIP
    program = unittest.main(exit=False, argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
