#!/usr/bin/env python3
"""Runs tests/interp/check_wrap.py's check over every program of a folder and
prints a Markdown table: program, flat accepted by rs274, torvel's exit
status, wrapped accepted, traced, and the first problem found.

    scripts/interp-corpus.py FOLDER [--torvel PATH] [--jobs N] [--feed-report] [torvel options...]

With --feed inverse-time among torvel's options every feed move's tool tip
speed is checked too, and a column gives the time-weighted tip speed over
the programmed feed; --feed-report gives that column for F as written (as
LinuxCNC would move), without failing on it.

For a person to run over a corpus of real programs; the test suite does not.
Needs rs274 (scripts/install-deps.sh installs it). Standard library only.
"""

import concurrent.futures
import importlib.util
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPPED_SUFFIXES = (".md", ".txt")
REASON_LENGTH = 220  # characters; the checker's diagnosis can quote long lines


def load_checker():
    sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
    path = os.path.join(ROOT, "tests", "interp", "check_wrap.py")
    spec = importlib.util.spec_from_file_location("check_wrap", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def cell(text):
    text = " ".join(str(text).split()).replace("|", "\\|")
    return text if len(text) <= REASON_LENGTH else text[:REASON_LENGTH - 3] + "..."


def yes_no(value):
    return "—" if value is None else ("yes" if value else "no")


def row(checker, program, torvel, options, feed_column, feed_report):
    name = os.path.basename(program)
    tip = " — |" if feed_column else ""
    try:
        r = checker.check(program, torvel, options, expect_exit=None, feed_report=feed_report)
    except Exception as e:  # one broken run must not end the table
        return f"| {cell(name)} | — | — | — | no |{tip} checker error: {cell(e)} |"
    if r.reason is None:
        traced, reason = "yes", "; ".join(r.remedies + r.notes)
    else:
        traced = "no"
        reason = r.reason + (f" [{'; '.join(r.remedies)}]" if r.remedies else "")
    if feed_column:
        tip = f" {'—' if r.tip_ratio is None else f'{r.tip_ratio:.4f}'} |"
    status = "—" if r.torvel_exit is None else str(r.torvel_exit)
    return (f"| {cell(name)} | {yes_no(r.flat_accepted)} | {status} | "
            f"{yes_no(r.wrapped_accepted)} | {traced} |{tip} {cell(reason)} |")


def main(argv):
    checker = load_checker()
    own, positionals, options = checker.split_arguments(
        argv, {"--torvel", "--jobs"}, {"--feed-report", "-h", "--help"})
    if "-h" in own or "--help" in own or len(positionals) != 1:
        print(__doc__.strip())
        return 0 if own else 2
    if not checker.find_rs274():
        print("rs274 not found (apt-get install --no-install-recommends linuxcnc-uspace)")
        return 2
    torvel = own.get("--torvel")
    if torvel is None:
        built = os.path.join(ROOT, "build", "torvel")
        torvel = built if os.path.exists(built) else shutil.which("torvel")
    if not torvel:
        print("torvel not found: give --torvel PATH")
        return 2
    folder = positionals[0]
    programs = sorted(
        os.path.join(folder, n) for n in os.listdir(folder)
        if not n.startswith(".") and not n.lower().endswith(SKIPPED_SUFFIXES)
        and os.path.isfile(os.path.join(folder, n)))
    jobs = int(own.get("--jobs", 2))
    feed_report = "--feed-report" in own
    feed_column = feed_report or checker.Settings(options).inverse_time
    print(f"torvel {' '.join(options)}\n")
    if feed_column:
        print("| program | flat accepted | torvel exit | wrapped accepted | traced "
              "| tip speed / feed | first problem |")
        print("|---|---|---|---|---|---|---|")
    else:
        print("| program | flat accepted | torvel exit | wrapped accepted | traced | first problem |")
        print("|---|---|---|---|---|---|")
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for line in pool.map(
                lambda p: row(checker, p, torvel, options, feed_column, feed_report), programs):
            print(line, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
