#!/usr/bin/python3
"""Plays a short run of the game with the keyboard alone while Orca runs,
and checks what Orca says, read from the "SPEECH OUTPUT" lines of its debug
log: the name prompt, each box once, every Tab stop by its name, a wrong
answer at once, the focus after a right answer, a walk along the keyboard
with the arrow keys, and the menu bar and the keys after the Help box.
Prints everything Orca said.

PLACE is where the game runs: "desktop", the program's own window, or
"page", the page in Firefox. The run and the checks are the same; what
differs is how Orca presents a box (an alert on the desktop, a dialog on the
page), how the menu bar is reached (Alt, or F10 as on a desktop) and said
(the page's entries with their kind after the caption), and how the name is
typed (the page takes it key by key).

With NOTE, a WAV file of a recorder's note nearest a black key, listening
by ear is turned on from its menu entry and NOTE played into the microphone
(PULSE_SERVER's sink "micsink", tests/e2e/microphone.sh): Orca says the
entry with its state, and what the game heard.

usage: orca_play.py PLACE ORCA_LOG [NOTE]"""
import re
import subprocess
import sys
import time

WATCHDOG = 30  # seconds to wait for Orca to say something: generous, not a measure

WHITE = ["do basso", "re", "mi", "fa", "sol", "la", "si", "do alto", "re alto", "mi alto", "fa alto"]
BLACK = ["tasto nero tra do e re", "tasto nero tra re e mi", "tasto nero tra fa e sol", "tasto nero tra sol e la",
         "tasto nero tra la e si", "tasto nero tra do alto e re alto", "tasto nero tra re alto e mi alto"]
NEW_SOUND, REPLAY, STAFF = "Nuovo suono", "Riascolto la nota", "Pentagramma"
NEW_SOUND_TOLD = "Con la chiave di violino. Per ascoltare un nuovo suono cliccami."
# The keys from the lowest pitch up, as the arrows walk them.
BY_PITCH = [WHITE[0], BLACK[0], WHITE[1], BLACK[1], WHITE[2], WHITE[3], BLACK[2], WHITE[4], BLACK[3], WHITE[5],
            BLACK[4], WHITE[6], WHITE[7], BLACK[5], WHITE[8], BLACK[6], WHITE[9], WHITE[10]]
# Tab from New sound round the window, as designed; every stop says its name.
TAB_ORDER = WHITE[:7] + BLACK[:4] + [WHITE[7], STAFF] + WHITE[8:] + BLACK[4:] + [REPLAY, NEW_SOUND]
# What Orca says of an object that gets the focus, in Italian: name, then role.
FOCUS = re.compile(r"(.+) (pulsante|immagine)\.?")
SUCCESS = "Bravo sei davvero un musicista formidabile. La nota è "
HELP = ("Per iniziare a giocare clicca sul pulsante con la chiave di violino e poi suona sulla tastiera la nota "
        "ascoltata")
NOTES = ["do", "re", "mi", "fa", "sol", "la", "si", "do"]
# The menu bar's entries, which Orca says by their captions alone.
MENU = ["Il gioco", "Autori", "Ripeti la nota", "Risposte", "Microfono", "Help", "Versione 1.0", "Esci"]
LISTENING = "Rispondi suonando o cantando"


def plain(said):
    """A text without the blanks at either end and the full stop Orca adds for a pause."""
    return said.strip().rstrip(".")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


class Speech:
    """What Orca has said so far, line by line, as its log grows."""
    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")

    def __init__(self, path):
        self.file = open(path, encoding="utf-8", errors="replace")
        self.pending = ""
        self.said = []
        self.log = []      # every line of the log
        self.logged = []   # where in it each thing said stands

    def poll(self):
        self.pending += self.file.read()
        *complete, self.pending = self.pending.split("\n")
        for line in complete:
            self.log.append(line)
            found = self.LINE.search(line)
            if found:
                self.said.append(found.group(1))
                self.logged.append(len(self.log) - 1)

    def mark(self):
        self.poll()
        return len(self.said)

    def wait(self, what, test, since):
        """The index of the first line from `since` on for which test holds."""
        end = time.monotonic() + WATCHDOG
        checked = since
        while True:
            self.poll()
            for i in range(checked, len(self.said)):
                if test(self.said[i]):
                    return i
            checked = len(self.said)
            if time.monotonic() > end:
                fail(f"Orca did not say {what} within {WATCHDOG} s; it said since: {self.said[since:]}")
            time.sleep(0.05)

    def wait_text(self, text, since):
        return self.wait(repr(text), lambda said: plain(said) == plain(text), since)

    def wait_focus(self, since, what="a focused object"):
        """The name of the next object Orca presents as focused."""
        i = self.wait(what, FOCUS.fullmatch, since)
        return FOCUS.fullmatch(self.said[i]).group(1), i


speech = None
place = None  # Desktop or Page


def key(*keys):
    mark = speech.mark()
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)
    return mark


def focus_after(keys, expected, why):
    name, _ = speech.wait_focus(key(*keys), f"{expected!r} ({why})")
    if name != expected:
        fail(f"{why}: Orca said {name!r}, not {expected!r}")
    return name


class Desktop:
    """The program's own window: Orca says a box as an alert with its title,
    then its text on a line of its own; the menu bar's entries by their
    captions alone."""
    menu_key = "alt"
    # A checked entry; Qt 6.4 tells no reader that an entry may be checked,
    # so an entry off is said by its caption alone.
    checked = "spuntata"
    unchecked = ""
    # Orca 43 now and then passes over a box that opens while it is still
    # taking in the window before it (OrcaRace).
    races = True

    @staticmethod
    def type_name(name):
        subprocess.run(["xdotool", "type", "--delay", "40", name], check=True)

    @staticmethod
    def opens_box(said):
        return said.startswith("allerta ")

    @staticmethod
    def is_entry(said):
        return plain(said) in MENU

    @staticmethod
    def entry_is(said, expected):
        return plain(said) == expected

    @staticmethod
    def misread_box(heard, text):
        """Why what Orca said from a box's announcement to its button is not
        its text read once; None when it is."""
        read = [plain(said) for said in heard[1:]]
        return None if read == [plain(text)] else f"the box {text!r} was read as {read}"


class Page:
    """The page in Firefox: Orca says a box as a dialog ("dialogo"), its
    name (the title) perhaps before that word and its text after; the menu
    bar's entries by their captions, then what they open, if anything. The
    name is typed key by key."""
    menu_key = "F10"
    # A menuitemcheckbox: its kind, then its state.
    checked = "voce di menù di spunta spuntata"
    unchecked = "voce di menù di spunta non spuntata"
    races = False

    @staticmethod
    def type_name(name):
        key(*name)

    @staticmethod
    def opens_box(said):
        return " dialogo" in " " + said

    @staticmethod
    def is_entry(said):
        return any(plain(said).startswith(entry) for entry in MENU)

    @staticmethod
    def entry_is(said, expected):
        return plain(said) == expected or plain(said).startswith(expected + " ")

    @staticmethod
    def misread_box(heard, text):
        joined = " ".join(heard)
        read = joined.split("dialogo", 1)[1].strip() if "dialogo" in joined else joined
        if plain(read) != plain(text):
            return f"the box {text!r} was read as {heard}"
        if joined.count(plain(text)) != 1:
            return f"the box {text!r} was read more than once: {heard}"
        return None


PLACES = {"desktop": Desktop, "page": Page}


def entry_after(keys, expected, why):
    at = speech.wait(f"{expected!r} ({why})", place.is_entry, key(*keys))
    if not place.entry_is(speech.said[at], expected):
        fail(f"{why}: Orca said {speech.said[at]!r}, not {expected!r}")


class OrcaRace(Exception):
    """Orca passed over a box by a race of its own, not the program's fault."""


def passed_over_box(since, until):
    """Whether Orca's log shows, between two things said, that it took a box's
    activation for a window already active: it then says only the button."""
    start = speech.logged[since - 1] + 1 if since > 0 else 0
    activation = None
    for line in speech.log[start:speech.logged[until]]:
        if "EVENT MANAGER: Dequeued" in line:
            activation = "window:activate [alert" in line
        elif activation and "DEFAULT: Event is for active window." in line:
            return True
    return False


def box(since, text, close=True):
    """A box opens: Orca announces it, reads its text once, then says its OK button."""
    opened = speech.wait("a box opening", lambda said: place.opens_box(said) or said == "OK pulsante.", since)
    if speech.said[opened] == "OK pulsante.":
        if place.races and passed_over_box(since, opened):
            raise OrcaRace(f"Orca passed over the box {text!r} and said only its button")
        fail(f"the box {text!r} opened unannounced: Orca said only its button")
    ok = speech.wait("the box's OK button", lambda said: said == "OK pulsante.", opened)
    misread = place.misread_box(speech.said[opened:ok], text)
    if misread:
        fail(misread)
    if close:
        return key("Return")


def listening_entry(why):
    """Opens the menu Microfono from the bar; gives what Orca said of its entry."""
    entry_after([place.menu_key], "Il gioco", why)
    for entry in MENU[1:MENU.index("Microfono") + 1]:
        entry_after(["Right"], entry, "along the menu bar")
    at = speech.wait(f"{LISTENING!r} ({why})", lambda said: said.startswith(LISTENING), key("Down"))
    return plain(speech.said[at])


def listen_by_ear(note):
    """Listening on from its entry, a new note, then a note of the recorder
    nearest a black key into the microphone: Orca says what was heard.
    Starts on the second black key, with the white keys off."""
    focus_after(["shift+Tab"], BLACK[0], "Shift+Tab back along the black keys")
    focus_after(["shift+Tab"], NEW_SOUND, "Shift+Tab over the white keys switched off")
    said = listening_entry("the entry that turns listening on")
    if said != f"{LISTENING} {place.unchecked}".strip():
        fail(f"the entry, off, was said as {said!r}")
    key("Return")
    # The microphone starts: Firefox's audio graph stands still for a second
    # or two meanwhile, and the game's note would ring out later.
    time.sleep(3)
    since = key("Return")  # New sound, which has the focus
    time.sleep(2)  # the game's note is no answer, nor its ring
    subprocess.run(["paplay", "-d", "micsink", note], check=True)
    speech.wait_text("ho sentito il tasto nero tra do e re", since)
    said = listening_entry("the entry, now on")
    if said != f"{LISTENING} {place.checked}":
        fail(f"the entry, on, was said as {said!r}, not with its check mark ({place.checked!r})")
    key("Escape", "Escape")


def main(log, note=None):
    global speech
    speech = Speech(log)
    speech.wait("the name prompt", lambda said: said.startswith("Come ti chiami?"), 0)
    place.type_name("Giulia")
    since = box(key("Return"), " Giulia vediamo se sei un vero campione  ")
    name, at = speech.wait_focus(since, "the main window's first focus")
    if name != NEW_SOUND:
        fail(f"the window opens with the focus on {name!r}")
    speech.wait_text(NEW_SOUND_TOLD, at)

    for step, expected in enumerate(TAB_ORDER, 1):
        focus_after(["Tab"], expected, f"Tab {step}")

    # A new note, then down the keyboard and up again with the arrows.
    key("Return")
    focus_after(["Tab"], WHITE[0], "Tab from New sound")
    for step, expected in enumerate(BY_PITCH[1:], 1):
        focus_after(["Right"], expected, f"Right {step}")
    # At the top end Right leaves the focus on fa alto, as Left from there shows.
    key("Right")
    # Fa alto is never the note: a wrong answer, said at once.
    speech.wait_text("sbagliato, risposte errate: 1", key("space"))
    for step, expected in enumerate(reversed(BY_PITCH[:-1]), 1):
        focus_after(["Left"], expected, f"Left {step}")

    # Up the white keys until the right one.
    at, wrong = 0, 1
    while True:
        since = key("space")
        outcome = speech.wait("the answer", lambda said: place.opens_box(said) or said.startswith("sbagliato"), since)
        if place.opens_box(speech.said[outcome]):
            since = box(since, SUCCESS + NOTES[WHITE.index(BY_PITCH[at])])
            break
        wrong += 1
        if plain(speech.said[outcome]) != f"sbagliato, risposte errate: {wrong}":
            fail(f"a wrong answer was said as {speech.said[outcome]!r}")
        at += 1
        while BY_PITCH[at] not in WHITE:
            focus_after(["Right"], BY_PITCH[at], "to the next white key")
            at += 1
        focus_after(["Right"], BY_PITCH[at], "to the next white key")
        if at > BY_PITCH.index("do alto"):
            fail("no key was the right answer")
    name, _ = speech.wait_focus(since, "the focus after the right answer")
    if name != NEW_SOUND:
        fail(f"after the right answer the focus is on {name!r}, not on {NEW_SOUND!r}")
    told = [said for said in speech.said if said.startswith("sbagliato")]
    if len(told) != wrong:
        fail(f"{wrong} wrong answers were told as {told}")

    # The Help box from the menu bar, by the keyboard; then the keys and the bar work again.
    entry_after([place.menu_key], "Il gioco", f"{place.menu_key} opens the menu bar")
    for entry in MENU[1:MENU.index("Help") + 1]:
        entry_after(["Right"], entry, "along the menu bar")
    since = box(key("Return"), HELP)
    name, _ = speech.wait_focus(since, "the focus after the Help box")
    if name != NEW_SOUND:
        fail(f"after the Help box the focus is on {name!r}, not on {NEW_SOUND!r}")
    focus_after(["Tab"], BLACK[0], "Tab after the Help box, the white keys off")
    focus_after(["Right"], BLACK[1], "Right over the white keys switched off")
    if note:
        listen_by_ear(note)
    entry_after([place.menu_key], "Il gioco", f"{place.menu_key} after the Help box")
    entry_after(["Left"], "Esci", "the menu bar wraps round")
    # The record box comes as the farewell closes.
    since = box(key("Return"), "Ciao Giulia, alla prossima sfida!")
    box(since, "Ok ho registrato il tuo record, campione")
    if any("C A M P" in said for said in speech.said):
        fail("the record box was spelled out")


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in PLACES:
        sys.exit(__doc__.rsplit("\n", 1)[-1])
    place = PLACES[sys.argv[1]]
    try:
        main(*sys.argv[2:])
    except OrcaRace as race:
        print(f"ORCA'S OWN RACE: {race}", file=sys.stderr)
        sys.exit(3)
    finally:
        if speech:
            speech.poll()
            print("What Orca said:")
            for said in speech.said:
                print(f"  {said}")
