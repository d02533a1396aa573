#!/usr/bin/env python3
"""Stands in for torvel in check_wrap.py's own tests: copies the file named by
FAKE_TORVEL_OUTPUT to the OUTPUT argument (the last one) and exits with
FAKE_TORVEL_EXIT (default 0). A hand-wrapped program, or one with a
deliberate fault, then shows what the checker catches."""

import os
import shutil
import sys

shutil.copyfile(os.environ["FAKE_TORVEL_OUTPUT"], sys.argv[-1])
sys.exit(int(os.environ.get("FAKE_TORVEL_EXIT", "0")))
