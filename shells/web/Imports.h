#pragma once
// What the page's script does for the shell (imports.js carries each call
// to page.js). Texts pass as UTF-8; a text handed back is malloc'd, for the
// caller to free. The calls marked "waits" return to the browser while they
// wait, and the shell's stack comes back when they are done.
#include <cstdint>

extern "C" {

// The window: its elements, from a JSON description of the layout tables.
void web_build(const char* json);
void web_set_enabled(const char* key, bool on);
void web_set_visible(const char* key, bool on);
void web_set_face(const char* key, int r, int g, int b);
void web_set_caption(const char* key, const char* text);
// How wide a text is, in pixels, in a label's font.
int web_text_width(const char* key, const char* text);
void web_place(const char* key, int x, int y, int width, int height);
void web_tile(const char* json);
void web_show_window();
void web_set_focus(const char* key);
// What a screen reader is told: a name or a description (null leaves it).
void web_tell(const char* key, const char* name, const char* description);
void web_say(const char* notice);

void web_set_timer(bool on);

// Boxes, as modal dialogs; kind: 0 message, 1 warning, 2 name prompt;
// `spoken`, the prompt as a screen reader says it; no title: the application's.
int web_open_box(int kind, const char* prompt, const char* spoken, const char* title);
// Waits until the box closes (0) or a tick is due while it is open (1).
int web_wait_box(int box);
char* web_box_text(int box);  // the prompt's text once closed with OK, else ""

void web_play(const char* name);  // one of the sounds, by its file name

// The record, in the browser's storage. Each gives back "" for success or
// why not, in Italian.
char* web_record_begin();  // waits: opens the store and a read-write transaction
// The file's text, or "\x01" and why it could not be read; waits, the
// first time in a transaction.
char* web_record_read(const char* file);
char* web_record_write(const char* score, const char* name);  // waits until it is written
void web_record_end();

double web_time_of_day();
void web_today(int* year, int* month, int* day);  // the local date; month and day from 1

// Shows that the game is over, and waits for ever.
[[noreturn]] void web_end();
}
