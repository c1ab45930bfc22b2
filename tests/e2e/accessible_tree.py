#!/usr/bin/python3
"""Reads the running game's accessible tree from the AT-SPI bus, as a screen
reader finds it, and checks it against the tables below.

usage: accessible_tree.py box PID TEXT
       accessible_tree.py window PID RECORD PLAYER RIGHT WRONG STAFF_NOTE enabled|disabled
       accessible_tree.py answered PID WRONG_SO_FAR
       accessible_tree.py staff-note KEY
       accessible_tree.py tabs PID
       accessible_tree.py listening PID on|off
       accessible_tree.py counters PID RIGHT WRONG
       accessible_tree.py dump PID

Runs with Debian's python3, which has pyatspi."""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WATCHDOG = 20  # seconds to wait for anything on the bus: generous, not a measure

WHITE_KEYS = ["do basso", "re", "mi", "fa", "sol", "la", "si", "do alto", "re alto", "mi alto", "fa alto"]
BLACK_KEYS = ["tasto nero tra do e re", "tasto nero tra re e mi", "tasto nero tra fa e sol", "tasto nero tra sol e la",
              "tasto nero tra la e si", "tasto nero tra do alto e re alto", "tasto nero tra re alto e mi alto"]
NEW_SOUND = ("Nuovo suono", "Con la chiave di violino. Per ascoltare un nuovo suono cliccami.")
REPLAY = ("Riascolto la nota", "Per ascoltare di nuovo la nota cliccami.")
SCORE_TIP = "Questo è il tuo punteggio. Forza con il  record"
BUTTON, LABEL, IMAGE, METER = "push button", "label", "image", "progress bar"
LISTENING_ENTRY, METER_NAME = "Rispondi suonando o cantando", "Livello del microfono"


def window_table(record, player, right, wrong, staff, keys_enabled):
    """The window's surface, child by child from the bottom of the stack up:
    (role, name regex, description, enabled or None for either)."""
    white = lambda n: (BUTTON, re.escape(WHITE_KEYS[n - 1]), "", keys_enabled)
    black = lambda n: (BUTTON, re.escape(BLACK_KEYS[n - 1]), "", True)
    return [
        (LABEL, re.escape(f"Risposte errate: {wrong}"), "", True),
        (LABEL, re.escape(f"Sfidante: {player}" if player else "Sfidante"), "", True),
        (LABEL, re.escape(f"Risposte esatte: {right}"), SCORE_TIP, True),
        (LABEL, r"Tempo restante \d\d:\d\d:\d\d", "", True),
        (LABEL, re.escape(record), "", True),
        white(1),
        (BUTTON, re.escape(NEW_SOUND[0]), NEW_SOUND[1], None),
        white(2), white(3), white(4), white(5), white(6), white(7),
        black(1), black(2), black(3), black(4),
        white(8),
        (IMAGE, "Pentagramma", f"sul pentagramma: {staff}" if staff else "", True),
        white(9), white(10), white(11),
        black(5), black(6), black(7),
        (BUTTON, re.escape(REPLAY[0]), REPLAY[1], True),
        (METER, re.escape(METER_NAME), "", True),
    ]


# Tab from New sound, round the window and back: the names a reader says.
# Picture1 lies under the staff, out of the tree, and is no stop.
TAB_ORDER = ([NEW_SOUND[0]] + WHITE_KEYS[:7] + BLACK_KEYS[:4] + [WHITE_KEYS[7], "Pentagramma"]
             + WHITE_KEYS[8:] + BLACK_KEYS[4:] + [REPLAY[0], NEW_SOUND[0]])


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait(what, find):
    end = time.monotonic() + WATCHDOG
    while time.monotonic() < end:
        try:
            found = find()
        except GLib.Error:
            found = None  # an object that went away while it was read
        if found:
            return found
        pump(0.05)
    fail(f"{what}: not found within {WATCHDOG} s")


def application(pid):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
    return wait(f"the program (pid {pid}) on the accessibility bus", find)


def children(node):
    return [c for c in (node.getChildAtIndex(i) for i in range(node.childCount)) if c is not None]


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def line(node):
    states = ["focused"] if node.getState().contains(pyatspi.STATE_FOCUSED) else []
    if not enabled(node):
        states.append("unavailable")
    description = f" — {node.description!r}" if node.description else ""
    return f"{node.getRoleName()} {node.name!r}{description}" + (f" [{', '.join(states)}]" if states else "")


def dump(node, depth=0, out=None):
    out = [] if out is None else out
    out.append("  " * depth + line(node))
    for child in children(node):
        if child.getRoleName() != "popup menu" or depth < 3:
            dump(child, depth + 1, out)
    return out


def main_window(app):
    return wait("the main window", lambda: next(
        (c for c in children(app) if c.getRoleName() == "frame" and c.name == "Quintavo "), None))


def check_box(pid, text):
    """A message box open: an alert that reads its text once, by the one
    label inside it that says something, and its OK button focused."""
    app = application(pid)

    def labels(node):
        return [c.name for c in children(node) if c.getRoleName() == LABEL and c.name]

    def find():
        for node in children(app):
            if node.getRoleName() in ("alert", "dialog") and text in labels(node):
                return node
    box = wait(f"a box reading {text!r}", find)
    if box.getRoleName() != "alert":
        fail(f"the box is a {box.getRoleName()}, not an alert")
    if labels(box) != [text] or box.description:
        fail(f"the box reads {labels(box)} with the description {box.description!r}, not {text!r} once")
    if not box.name:
        fail("the box has no name")
    ok = wait("the box's OK button, focused", lambda: next(
        (n for n in pyatspi.findAllDescendants(box, lambda n: n.getRoleName() == BUTTON)
         if n.getState().contains(pyatspi.STATE_FOCUSED)), None))
    if ok.name != "OK":
        fail(f"the focused button in the box is {ok.name!r}")
    print(text)


def check_window(pid, record, player, right, wrong, staff, keys):
    app = application(pid)
    frame = main_window(app)
    surface = next((c for c in children(frame) if c.getRoleName() == "filler"), None)
    if surface is None:
        fail("the main window has no surface")
    table = window_table(record, player, right, wrong, staff, keys == "enabled")

    # Names change with the captions a moment after the game writes them.
    def matches():
        nodes = children(surface)
        if len(nodes) != len(table):
            return None
        for node, (role, name, description, on) in zip(nodes, table):
            if (node.getRoleName() != role or not re.fullmatch(name, node.name) or node.description != description
                    or (on is not None and enabled(node) != on)):
                return None
        return nodes
    end = time.monotonic() + WATCHDOG
    while time.monotonic() < end and not matches():
        pump(0.1)
    if not matches():
        got = [line(n) for n in children(surface)]
        want = [f"{role} /{name}/ — {description!r} {'' if on is None else ('enabled' if on else 'unavailable')}"
                for role, name, description, on in table]
        fail("the window's tree is not as expected\n  expected:\n    " + "\n    ".join(want)
             + "\n  found:\n    " + "\n    ".join(got))
    for node in pyatspi.findAllDescendants(frame, lambda n: n.getRoleName() == "filler" and n is not surface):
        fail(f"an unnamed filler in the tree: {line(node)}")


def check_tabs(pid):
    """Presses Tab round the window, and checks each focus event's object."""
    app = application(pid)
    main_window(app)
    focused = []

    def on_focus(event):
        if event.detail1 and event.source is not None and event.source.get_process_id() == pid:
            focused.append(event.source)
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pump(1.0)  # the program learns of the listener through the registry
    start = [n for n in pyatspi.findAllDescendants(main_window(app), lambda n: n.getState().contains(
        pyatspi.STATE_FOCUSED))]
    if [n.name for n in start] != [TAB_ORDER[0]]:
        fail(f"the focus starts on {[line(n) for n in start]}, not on {TAB_ORDER[0]!r}")
    for step, expected in enumerate(TAB_ORDER[1:], 1):
        before = len(focused)
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        node = wait(f"a focus event after Tab {step} (expected {expected!r})",
                    lambda: focused[before] if len(focused) > before else None)
        in_tree = node.getIndexInParent() >= 0
        if node.name != expected or not in_tree:
            fail(f"Tab {step} reached {line(node)} (in the tree: {in_tree}), not {expected!r}")
        print(f"Tab {step}: {line(node)}")
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")


def check_answered(pid, wrong):
    """After a key press: "right" when the success box opens, "wrong" when
    the wrong answers' counter has gone one up."""
    app = application(pid)
    surface = next(c for c in children(main_window(app)) if c.getRoleName() == "filler")
    counter = f"Risposte errate: {wrong + 1}"

    def outcome():
        if any(c.getRoleName() == "alert" for c in children(app)):
            return "right"
        if any(c.name == counter for c in children(surface)):
            return "wrong"
    print(wait("the answer's outcome", outcome))


def check_listening(pid, on):
    """The menu entry reads checked, and the meter shows, while the game listens."""
    app = application(pid)
    frame = main_window(app)
    entry = wait(f"the menu entry {LISTENING_ENTRY!r}", lambda: next(iter(pyatspi.findAllDescendants(
        frame, lambda n: n.name == LISTENING_ENTRY)), None))
    # Qt 6.4 says a checkable action of a menu as a menu item, checked or not.
    if entry.getRoleName() not in ("check menu item", "menu item"):
        fail(f"the entry is a {entry.getRoleName()}, not a menu item")
    meter = wait("the microphone's meter", lambda: next(iter(pyatspi.findAllDescendants(
        frame, lambda n: n.name == METER_NAME)), None))

    def as_wanted():
        checked = entry.getState().contains(pyatspi.STATE_CHECKED)
        showing = meter.getState().contains(pyatspi.STATE_SHOWING)
        return checked == on and showing == on
    wait(f"the entry {'checked' if on else 'unchecked'} and the meter {'shown' if on else 'hidden'}", as_wanted)
    value = meter.queryValue()
    if (value.minimumValue, value.maximumValue) != (0, 100):
        fail(f"the meter goes from {value.minimumValue} to {value.maximumValue}, not 0 to 100")
    print("on" if on else "off")


def check_counters(pid, right, wrong):
    """The counters read as their names say, and no box is open."""
    app = application(pid)
    surface = next(c for c in children(main_window(app)) if c.getRoleName() == "filler")
    wanted = {f"Risposte esatte: {right}", f"Risposte errate: {wrong}"}
    names = {c.name for c in children(surface)}
    if not wanted <= names or any(c.getRoleName() == "alert" for c in children(app)):
        fail(f"the counters read {sorted(n for n in names if n.startswith('Risposte'))}, not {sorted(wanted)}")
    print(right, wrong)


def main(argv):
    command = argv[1]
    if command == "staff-note":  # the note head that key N's note shows
        print(WHITE_KEYS[int(argv[2]) - 1])
        return
    pid = int(argv[2])
    if command == "answered":
        check_answered(pid, int(argv[3]))
    elif command == "box":
        check_box(pid, argv[3])
    elif command == "window":
        record, player, right, wrong, staff, keys = argv[3:9]
        check_window(pid, record, player, right, wrong, staff, keys)
    elif command == "tabs":
        check_tabs(pid)
    elif command == "counters":
        check_counters(pid, argv[3], argv[4])
    elif command == "listening":
        check_listening(pid, argv[3] == "on")
    elif command == "dump":
        app = application(pid)
        main_window(app)
        print("\n".join(dump(app)))
    else:
        fail(f"unknown command {command!r}")


if __name__ == "__main__":
    main(sys.argv)
