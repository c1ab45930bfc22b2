#!/usr/bin/python3
"""The page in Firefox as a blind child hears it through Orca: the same
short run as tests/e2e/orca_play.py plays on the desktop, with the
keyboard alone, checking the "SPEECH OUTPUT" lines of Orca's debug log: the
name prompt, each box once, every Tab stop by its name, a wrong answer at
once, the focus after a right answer, the walk along the keys with the
arrows, the menu bar and the keys after the Help box. Orca presents a box
of the page as a dialog, where it says a desktop's as an alert, and the
menu bar's entries with their kind. Prints everything Orca said.

usage: orca_play.py ORCA_LOG"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import orca_play as desktop  # noqa: E402
from orca_play import (BLACK, BY_PITCH, HELP, NEW_SOUND, NEW_SOUND_TOLD, NOTES, SUCCESS, TAB_ORDER, WHITE,  # noqa: E402
                       Speech, fail, plain)

DIALOG = " dialogo"
# The menu bar's entries as Orca says them here: the caption, then what it opens, if anything.
MENU = desktop.MENU


def key(*keys):
    return desktop.key(*keys)


def entry_after(keys, expected, why):
    at = desktop.speech.wait(f"{expected!r} ({why})", lambda said: any(plain(said).startswith(m) for m in MENU),
                             key(*keys))
    said = plain(desktop.speech.said[at])
    if not (said == expected or said.startswith(expected + " ")):
        fail(f"{why}: Orca said {desktop.speech.said[at]!r}, not {expected!r}")


def box(since, text, title="Quintavo", close=True):
    """A box opens: Orca says it is a dialog, reads its text once, then its OK button."""
    speech = desktop.speech
    opened = speech.wait("a box opening", lambda said: DIALOG in " " + said or said == "OK pulsante.", since)
    if speech.said[opened] == "OK pulsante.":
        fail(f"the box {text!r} opened unannounced: Orca said only its button")
    ok = speech.wait("the box's OK button", lambda said: said == "OK pulsante.", opened)
    heard = " ".join(speech.said[opened:ok])
    # The dialog's name (its title) may come before "dialogo", its text after.
    read = heard.split("dialogo", 1)[1].strip() if "dialogo" in heard else heard
    if plain(read) != plain(text):
        fail(f"the box {text!r} was read as {speech.said[opened:ok]}")
    if heard.count(plain(text)) != 1:
        fail(f"the box {text!r} was read more than once: {speech.said[opened:ok]}")
    if close:
        return key("Return")


def main(log):
    desktop.speech = speech = Speech(log)
    speech.wait("the name prompt", lambda said: said.startswith("Come ti chiami?"), 0)
    key("G", "i", "u", "l", "i", "a")
    since = box(key("Return"), " Giulia vediamo se sei un vero campione  ")
    name, at = speech.wait_focus(since, "the main window's first focus")
    if name != NEW_SOUND:
        fail(f"the window opens with the focus on {name!r}")
    speech.wait_text(NEW_SOUND_TOLD, at)

    for step, expected in enumerate(TAB_ORDER, 1):
        desktop.focus_after(["Tab"], expected, f"Tab {step}")

    # A new note, then up the keyboard and down again with the arrows.
    key("Return")
    desktop.focus_after(["Tab"], WHITE[0], "Tab from New sound")
    for step, expected in enumerate(BY_PITCH[1:], 1):
        desktop.focus_after(["Right"], expected, f"Right {step}")
    key("Right")
    # Fa alto is never the note: a wrong answer, said at once.
    speech.wait_text("sbagliato, risposte errate: 1", key("space"))
    for step, expected in enumerate(reversed(BY_PITCH[:-1]), 1):
        desktop.focus_after(["Left"], expected, f"Left {step}")

    # Up the white keys until the right one.
    at, wrong = 0, 1
    while True:
        since = key("space")
        outcome = speech.wait("the answer", lambda said: DIALOG in " " + said or said.startswith("sbagliato"), since)
        if DIALOG in " " + speech.said[outcome]:
            since = box(since, SUCCESS + NOTES[WHITE.index(BY_PITCH[at])])
            break
        wrong += 1
        if plain(speech.said[outcome]) != f"sbagliato, risposte errate: {wrong}":
            fail(f"a wrong answer was said as {speech.said[outcome]!r}")
        at += 1
        while BY_PITCH[at] not in WHITE:
            desktop.focus_after(["Right"], BY_PITCH[at], "to the next white key")
            at += 1
        desktop.focus_after(["Right"], BY_PITCH[at], "to the next white key")
        if at > BY_PITCH.index("do alto"):
            fail("no key was the right answer")
    name, _ = speech.wait_focus(since, "the focus after the right answer")
    if name != NEW_SOUND:
        fail(f"after the right answer the focus is on {name!r}, not on {NEW_SOUND!r}")
    told = [said for said in speech.said if said.startswith("sbagliato")]
    if len(told) != wrong:
        fail(f"{wrong} wrong answers were told as {told}")

    # The Help box from the menu bar, by the keyboard (F10, as on a desktop);
    # then the keys and the bar work again.
    entry_after(["F10"], "Il gioco", "F10 opens the menu bar")
    for entry in MENU[1:5]:
        entry_after(["Right"], entry, "along the menu bar")
    since = box(key("Return"), HELP)
    name, _ = speech.wait_focus(since, "the focus after the Help box")
    if name != NEW_SOUND:
        fail(f"after the Help box the focus is on {name!r}, not on {NEW_SOUND!r}")
    desktop.focus_after(["Tab"], BLACK[0], "Tab after the Help box, the white keys off")
    desktop.focus_after(["Right"], BLACK[1], "Right over the white keys switched off")
    entry_after(["F10"], "Il gioco", "F10 after the Help box")
    entry_after(["Left"], "Esci", "the menu bar wraps round")
    # The record box comes as the farewell closes.
    since = box(key("Return"), "Ciao Giulia, alla prossima sfida!")
    box(since, "Ok ho registrato il tuo record, campione")
    if any("C A M P" in said for said in speech.said):
        fail("the record box was spelled out")


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    finally:
        if desktop.speech:
            desktop.speech.poll()
            print("What Orca said:")
            for said in desktop.speech.said:
                print(f"  {said}")
