#pragma once
// What the page's script does for the shell. page/imports.js answers each
// call, under the same name and headed by the same prototype, by handing
// it to the page's part that does it (window.js, menu.js, boxes.js,
// sound.js, microphone.js, record.js, bridge.js); the page's calls into the
// shell are PageEvents.cpp's and, for the microphone's stream,
// PageMicrophone.cpp's.
//
// Everything passes by name (an element's key, a box's kind, a file's
// name), never by a number that the page would have to keep in step.
// Texts pass as UTF-8; a text handed back is malloc'd, for the caller to
// free. The calls marked "waits" return to the browser while they wait
// (Asyncify: CMakeLists.txt lists them), and the shell's stack comes back
// when they are done.

extern "C" {

// The window: its elements, from the layout tables as JSON (WebWindow.cpp).
void web_build(const char* layout);
void web_set_enabled(const char* key, bool on);
void web_set_visible(const char* key, bool on);
void web_set_face(const char* key, int r, int g, int b);
void web_set_caption(const char* key, const char* text);
// How wide a text is, in pixels, in a label's font.
int web_text_width(const char* key, const char* text);
void web_place(const char* key, int x, int y, int width, int height);
// The ground papered with a picture: {"picture": name, "corners": [[x, y], ...]}.
void web_tile(const char* tiles);
void web_show_window();
void web_set_focus(const char* key);
// What a screen reader is told: a name or a description (null leaves it).
void web_tell(const char* key, const char* name, const char* description);
void web_say(const char* notice);
// A meter's level, from 0 to 1, as it shows and as a reader reads its value.
void web_set_level(const char* key, double level);
// Shows a button pressed for `milliseconds`, as a click would.
void web_show_pressed(const char* key, int milliseconds);
// A checkable entry of the menu bar, by its name: its check mark and the state a reader reads.
void web_set_checked(const char* entry, bool on);

// Timer1, ticking every `milliseconds` until stopped.
void web_start_timer(int milliseconds);
void web_stop_timer();

// A box, as a modal dialog; kind: "message", "warning" or "prompt";
// `spoken`, its text as a screen reader says it; no title: the application's.
int web_open_box(const char* kind, const char* text, const char* spoken, const char* title);
// Waits until the box closes (false) or, while it is open, a tick of
// Timer1 is due (true).
bool web_wait_box(int box);
char* web_box_text(int box);  // the prompt's text once closed with OK, else ""

void web_play(const char* name);  // one of the sounds, by its file name

// The microphone, for listening by ear: opened (the browser asks the
// player first) and closed. What it hears comes back through the page's
// calls of PageMicrophone.cpp and PageEvents.cpp, never from inside these.
void web_microphone_open();
void web_microphone_close();
// Whether listening was on at the last run in this browser; remembering it.
bool web_listening_was_on();
void web_remember_listening(bool on);

// The record, in the browser's storage. Each gives back "" for success or
// why not, in Italian.
char* web_record_begin();  // waits: opens the store and a read-write transaction
// Waits, the first time in a transaction; the file's text in *text, "" for a file not there.
char* web_record_read(const char* file, char** text);
// Waits until they are written; files: {"name": "text", ...}, each file by its name.
char* web_record_write(const char* files);
void web_record_end();

double web_time_of_day();
void web_today(int* year, int* month, int* day);  // the local date; month and day from 1

// Shows that the game is over, and waits for ever.
[[noreturn]] void web_end();
}
