// The page's side of shells/web/Imports.h: each call reads its texts out
// of the game's memory and hands them to the page's parts. The calls that
// wait are Asyncify's: the game's stack goes back to the browser and comes
// back with the result.
mergeInto(LibraryManager.library, {
  $text: function(pointer) { return pointer ? UTF8ToString(pointer) : null; },
  $given: function(text) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },
  $given__deps: ['malloc'],

  web_build__deps: ['$text'],
  web_build: function(json) { GameWindow.build(text(json)); },
  web_set_enabled__deps: ['$text'],
  web_set_enabled: function(key, on) { GameWindow.setEnabled(text(key), !!on); },
  web_set_visible__deps: ['$text'],
  web_set_visible: function(key, on) { GameWindow.el(text(key)).hidden = !on; },
  web_set_face__deps: ['$text'],
  web_set_face: function(key, r, g, b) { GameWindow.el(text(key)).style.backgroundColor = 'rgb(' + [r, g, b] + ')'; },
  web_set_caption__deps: ['$text'],
  web_set_caption: function(key, caption) { GameWindow.setCaption(text(key), text(caption)); },
  web_text_width__deps: ['$text'],
  web_text_width: function(key, caption) { return GameWindow.textWidth(text(key), text(caption)); },
  web_place__deps: ['$text'],
  web_place: function(key, x, y, width, height) { GameWindow.place(GameWindow.el(text(key)), [x, y, width, height]); },
  web_tile__deps: ['$text'],
  web_tile: function(json) { GameWindow.tile(text(json)); },
  web_show_window: function() { GameWindow.show(); },
  web_set_focus__deps: ['$text'],
  web_set_focus: function(key) { GameWindow.setFocus(text(key)); },
  web_tell__deps: ['$text'],
  web_tell: function(key, name, description) { GameWindow.tell(text(key), text(name), text(description)); },
  web_say__deps: ['$text'],
  web_say: function(notice) { GameWindow.say(text(notice)); },

  web_set_timer: function(on) { Bridge.setTimer(!!on); },

  web_open_box__deps: ['$text'],
  web_open_box: function(kind, prompt, spoken, title) {
    return Boxes.open(kind, text(prompt), text(spoken), text(title));
  },
  web_wait_box__deps: ['$Asyncify'],
  web_wait_box: function(box) { return Asyncify.handleSleep((wakeUp) => Bridge.waitBox(wakeUp, box)); },
  web_box_text__deps: ['$given'],
  web_box_text: function(box) { return given(Boxes.takeText(box)); },

  web_play__deps: ['$text'],
  web_play: function(name) { Sounds.play(text(name)); },

  web_record_begin__deps: ['$Asyncify', '$given'],
  web_record_begin: function() {
    return Asyncify.handleSleep((wakeUp) => Bridge.wait(wakeUp, (resume) => Records.begin((why) => resume(given(why)))));
  },
  web_record_read__deps: ['$Asyncify', '$given', '$text'],
  web_record_read: function(file) {
    const name = text(file);
    return Asyncify.handleSleep((wakeUp) => Bridge.wait(wakeUp, (resume) => Records.read(name,
        (bytes, why) => resume(given(bytes === null ? '\x01' + why : bytes)))));
  },
  web_record_write__deps: ['$Asyncify', '$given', '$text'],
  web_record_write: function(score, name) {
    const s = text(score), n = text(name);
    return Asyncify.handleSleep((wakeUp) => Bridge.wait(wakeUp, (resume) => Records.write(s, n, (why) => resume(given(why)))));
  },
  web_record_end: function() { Records.end(); },

  web_time_of_day: function() {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) + now.getMilliseconds() / 1000;
  },
  web_today: function(year, month, day) {
    const now = new Date();
    HEAP32[year >> 2] = now.getFullYear();
    HEAP32[month >> 2] = now.getMonth() + 1;
    HEAP32[day >> 2] = now.getDate();
  },

  web_end__deps: ['$Asyncify'],
  web_end: function() { Asyncify.handleSleep(() => Bridge.end()); },
});
