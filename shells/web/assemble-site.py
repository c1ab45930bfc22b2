#!/usr/bin/env python3
"""Puts the site together in one folder for any static server, and the
same game as one self-contained page, quintavo.html, for a file opened
from a USB stick or an e-mail: its code, wasm, pictures and sounds inlined.

assemble-site.py SITE PAGE-DIR PICTURES-DIR SOUNDS-DIR SOUND-LIST BUILT-JS BUILT-WASM

The pictures are those of PICTURES-DIR/Pictures.txt, the sounds those of
SOUND-LIST (suoni/SoundNames.txt): the lists the whole build reads.
"""
import base64
import hashlib
import json
import pathlib
import shutil
import sys

site, page, pictures, sounds, sound_list, built_js, built_wasm = map(pathlib.Path, sys.argv[1:8])


def listed(path):
    """The first word of each line of a list; a line that begins with # or a blank is none."""
    return [line.split()[0] for line in path.read_text().splitlines() if line and line[0] not in "# \t"]


Sounds = listed(sound_list)
Pictures = listed(pictures / "Pictures.txt")
PageFiles = ["index.html", "start.js", "style.css", "manifest.webmanifest"]

if site.exists():
    shutil.rmtree(site)
(site / "pictures").mkdir(parents=True)
(site / "suoni").mkdir()
for name in PageFiles:
    shutil.copy(page / name, site / name)
for name in Pictures:
    shutil.copy(pictures / f"{name}.svg", site / "pictures" / f"{name}.svg")
for name in Sounds:
    shutil.copy(sounds / name, site / "suoni" / name)
shutil.copy(built_js, site / "quintavo.js")
shutil.copy(built_wasm, site / "quintavo.wasm")

# The service worker keeps every file but itself, under a name that changes with them.
kept = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
digest = hashlib.sha256()
for name in kept:
    digest.update(name.encode() + b"\0" + (site / name).read_bytes())
urls = ["./"] + kept
worker = (page / "sw.js").read_text()
worker = worker.replace("@DIGEST@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(urls))
(site / "sw.js").write_text(worker)


def script(code):
    # A "</script" inside the code would end the element early.
    return "<script>" + code.replace("</script", "<\\/script") + "</script>"


def b64(path):
    return base64.b64encode(path.read_bytes()).decode()


# One file: the same page, with every file it fetches written into it.
html = (page / "index.html").read_text()
inlined_pictures = {n: "data:image/svg+xml;base64," + b64(pictures / f"{n}.svg") for n in Pictures}
inlined_sounds = {n: b64(sounds / n) for n in Sounds}
data = ("globalThis.QUINTAVO_PICTURES = " + json.dumps(inlined_pictures) + ";\n" +
        "globalThis.QUINTAVO_SOUNDS = " + json.dumps(inlined_sounds) + ";\n")
start = (page / "start.js").read_text() + (
    "\nModule.wasmBinary = Uint8Array.from(atob('" + b64(built_wasm) + "'), (c) => c.charCodeAt(0));\n")
html = html.replace('<link rel="manifest" href="manifest.webmanifest">\n', "")
html = html.replace('href="pictures/WindowIcon.svg"', 'href="' + inlined_pictures["WindowIcon"] + '"')
html = html.replace('<link rel="stylesheet" href="style.css">', "<style>\n" + (page / "style.css").read_text() + "</style>")
html = html.replace('<script src="start.js"></script>', script(data) + "\n" + script(start))
html = html.replace('<script src="quintavo.js" async></script>', script(built_js.read_text()))
(site / "quintavo.html").write_text(html)
