#!/usr/bin/python3
"""Writes one note of the listener's corpus (build/listen-corpus) to a WAV
file of its own: the take of INSTRUMENT, clean, at 44.1 kHz, of MIDI note
NOTE, from its start to the start of the next.

usage: corpus_note.py CORPUS_DIR INSTRUMENT NOTE OUT.wav"""
import sys
import wave

corpus, instrument, note, out = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
wanted = f"notes-{instrument}-clean-44100.wav"
with open(f"{corpus}/corpus.tsv") as manifest:
    for row in (line.rstrip("\n").split("\t") for line in manifest):
        if row[0] == "note" and row[1] == wanted and int(row[5]) == note:
            start, end = int(row[8]), int(row[11])
            break
    else:
        sys.exit(f"no {instrument} note {note} in {corpus}/corpus.tsv")
with wave.open(f"{corpus}/{wanted}") as take, wave.open(out, "wb") as one:
    one.setparams(take.getparams())
    take.setpos(start)
    one.writeframes(take.readframes(end - start))
