// What the page does for the shell: one function for each call of
// shells/web/Imports.h, headed by its prototype and when the shell makes
// it. Each reads its texts out of the shell's memory and hands them to the
// page's part that does it. The calls that wait are Asyncify's: the
// shell's stack goes back to the browser and comes back with the result.
mergeInto(LibraryManager.library, {
  // A text of the shell's memory, or null for a null pointer.
  $text: function(pointer) { return pointer ? UTF8ToString(pointer) : null; },
  // A text for the shell, malloc'd: the shell frees it (PageText.h).
  $given: function(text) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },
  $given__deps: ['malloc'],

  /*
   * void web_build(const char* layout);
   * Once, when the game first touches an element of the window (after the
   * name prompt): the layout tables, as WebWindow.cpp writes them.
   */
  web_build__deps: ['$text'],
  web_build: function(layout) { GameWindow.build(text(layout)); },

  /*
   * void web_set_enabled(const char* key, bool on);
   * When the game or the Controller enables or disables a control.
   */
  web_set_enabled__deps: ['$text'],
  web_set_enabled: function(key, on) { GameWindow.setEnabled(text(key), !!on); },

  /*
   * void web_set_visible(const char* key, bool on);
   * When the game shows or hides a note head or the ledger line.
   */
  web_set_visible__deps: ['$text'],
  web_set_visible: function(key, on) { GameWindow.el(text(key)).hidden = !on; },

  /*
   * void web_set_face(const char* key, int r, int g, int b);
   * After each answer: New sound's colour, cyan while it may be pressed.
   */
  web_set_face__deps: ['$text'],
  web_set_face: function(key, r, g, b) { GameWindow.el(text(key)).style.backgroundColor = 'rgb(' + [r, g, b] + ')'; },

  /*
   * void web_set_caption(const char* key, const char* text);
   * When a label's text changes: the counts, the clock, the record's holder.
   */
  web_set_caption__deps: ['$text'],
  web_set_caption: function(key, caption) { GameWindow.setCaption(text(key), text(caption)); },

  /*
   * int web_text_width(const char* key, const char* text);
   * After a caption of a label that grows with its text: how wide the new
   * text and the designed one are, in pixels, in the label's font.
   */
  web_text_width__deps: ['$text'],
  web_text_width: function(key, caption) { return GameWindow.textWidth(text(key), text(caption)); },

  /*
   * void web_place(const char* key, int x, int y, int width, int height);
   * Then, that label's new place.
   */
  web_place__deps: ['$text'],
  web_place: function(key, x, y, width, height) { GameWindow.place(GameWindow.el(text(key)), [x, y, width, height]); },

  /*
   * void web_tile(const char* tiles);
   * Once, as the game starts: the ground papered with the clef tile.
   */
  web_tile__deps: ['$text'],
  web_tile: function(tiles) { GameWindow.tile(text(tiles)); },

  /*
   * void web_show_window();
   * Once, when the run's start is done (the name asked, the record read).
   */
  web_show_window: function() { GameWindow.show(); },

  /*
   * void web_set_focus(const char* key);
   * When the Controller moves the focus: a key of the window's, a box
   * closed, the menu bar left.
   */
  web_set_focus__deps: ['$text'],
  web_set_focus: function(key) { GameWindow.setFocus(text(key)); },

  /*
   * void web_tell(const char* key, const char* name, const char* description);
   * When what a screen reader is told of an element changes; null leaves it.
   */
  web_tell__deps: ['$text'],
  web_tell: function(key, name, description) { GameWindow.tell(text(key), text(name), text(description)); },

  /*
   * void web_say(const char* notice);
   * When a screen reader is to say a notice at once, such as a wrong answer.
   */
  web_say__deps: ['$text'],
  web_say: function(notice) { GameWindow.say(text(notice)); },

  /*
   * void web_set_level(const char* key, double level);
   * While the game listens by ear: the meter's level, 0 to 1, each time it
   * moves by a percent.
   */
  web_set_level__deps: ['$text'],
  web_set_level: function(key, level) { GameWindow.setLevel(text(key), level); },

  /*
   * void web_show_pressed(const char* key, int milliseconds);
   * For the key of a note heard by the microphone: shown pressed for a moment.
   */
  web_show_pressed__deps: ['$text'],
  web_show_pressed: function(key, milliseconds) { GameWindow.showPressed(text(key), milliseconds); },

  /*
   * void web_set_checked(const char* entry, bool on);
   * When listening by ear goes on or off: its menu entry's check mark.
   */
  web_set_checked__deps: ['$text'],
  web_set_checked: function(entry, on) { Menu.setChecked(text(entry), !!on); },

  /*
   * void web_start_timer(int milliseconds);
   * void web_stop_timer();
   * When the game switches Timer1 on, for the countdown, and off, while
   * the name is asked and once the time is up.
   */
  web_start_timer: function(milliseconds) { Bridge.startTimer(milliseconds); },
  web_stop_timer: function() { Bridge.stopTimer(); },

  /*
   * int web_open_box(const char* kind, const char* text, const char* spoken, const char* title);
   * For each box of the game: kind "message", "warning" or "prompt".
   * Gives the box's number for the calls that follow.
   */
  web_open_box__deps: ['$text'],
  web_open_box: function(kind, prompt, spoken, title) {
    return Boxes.open(text(kind), text(prompt), text(spoken), text(title));
  },

  /*
   * bool web_wait_box(int box);
   * Right after the box opens, and again after each tick it gave back:
   * waits until the box closes (false) or a tick of Timer1 is due (true).
   */
  web_wait_box__deps: ['$Asyncify'],
  web_wait_box: function(box) { return Asyncify.handleSleep((wakeUp) => Bridge.waitBox(wakeUp, box)); },

  /*
   * char* web_box_text(int box);
   * Once a box has closed: the prompt's text if closed with OK, else "".
   */
  web_box_text__deps: ['$given'],
  web_box_text: function(box) { return given(Boxes.takeText(box)); },

  /*
   * void web_play(const char* name);
   * For each sound, by its file name: it cuts the one playing.
   */
  web_play__deps: ['$text'],
  web_play: function(name) { Sounds.play(text(name)); },

  /*
   * void web_microphone_open();
   * void web_microphone_close();
   * When listening by ear is turned on (from its menu entry, or at the start
   * as the last run left it) and off (by its entry, after a failure). The
   * browser asks the player first.
   */
  web_microphone_open: function() { Microphone.open(); },
  web_microphone_close: function() { Microphone.close(); },

  /*
   * bool web_listening_was_on();
   * void web_remember_listening(bool on);
   * As the window is first shown: whether the last run in this browser
   * listened; each time listening goes on or off, kept for the next.
   */
  web_listening_was_on: function() { return Microphone.wasOn(); },
  web_remember_listening: function(on) { Microphone.remember(!!on); },

  /*
   * char* web_record_begin();
   * As the game starts reading the record or saving a new one: waits until
   * a read-write transaction is open. "" or why not.
   */
  web_record_begin__deps: ['$Asyncify', '$given'],
  web_record_begin: function() {
    return Asyncify.handleSleep((wakeUp) => Bridge.wait(wakeUp, (resume) => Records.begin((why) => resume(given(why)))));
  },

  /*
   * char* web_record_read(const char* file, char** text);
   * For each file the game reads in the transaction; the first waits for
   * the record. "" and the file's text in *text, or why not.
   */
  web_record_read__deps: ['$Asyncify', '$given', '$text'],
  web_record_read: function(file, textOut) {
    const name = text(file);
    return Asyncify.handleSleep((wakeUp) => Bridge.wait(wakeUp, (resume) => Records.read(name, (bytes, why) => {
      if (bytes === null) return resume(given(why));
      const read = given(bytes);  // first: a malloc may move the heap's view
      HEAPU32[textOut >> 2] = read;
      resume(given(''));
    })));
  },

  /*
   * char* web_record_write(const char* files);
   * For a new record: waits until the files, {"name": "text", ...}, are
   * written. "" or why not.
   */
  web_record_write__deps: ['$Asyncify', '$given', '$text'],
  web_record_write: function(files) {
    const written = JSON.parse(text(files));
    return Asyncify.handleSleep((wakeUp) => Bridge.wait(wakeUp, (resume) => Records.write(written, (why) => resume(given(why)))));
  },

  /*
   * void web_record_end();
   * After each reading or saving: the transaction is let go.
   */
  web_record_end: function() { Records.end(); },

  /*
   * double web_time_of_day();
   * As the game starts: the seconds since midnight, its random seed.
   */
  web_time_of_day: function() {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) + now.getMilliseconds() / 1000;
  },

  /*
   * void web_today(int* year, int* month, int* day);
   * At the end, for the farewell's title: the local date; month and day from 1.
   */
  web_today: function(year, month, day) {
    const now = new Date();
    HEAP32[year >> 2] = now.getFullYear();
    HEAP32[month >> 2] = now.getMonth() + 1;
    HEAP32[day >> 2] = now.getDate();
  },

  /*
   * [[noreturn]] void web_end();
   * Once, after the farewell: shows that the game is over, and waits for ever.
   */
  web_end__deps: ['$Asyncify'],
  web_end: function() { Asyncify.handleSleep(() => Bridge.end()); },
});
