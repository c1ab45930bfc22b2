#!/usr/bin/python3
"""Runs Orca with its debug log written line by line, as Orca itself buffers
the file; and without its check for other Orcas of the user, which is a
pgrep over the whole machine: this one lives on a private bus and display.

usage: orca_logged.py LOG PREFS_DIR"""
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402 (after the log is set, so that its start is logged)

manager = orca.getSettingsManager()
# Keys are not echoed: what is spoken is what the program says.
manager.activate(sys.argv[2], {"enableKeyEcho": False})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
