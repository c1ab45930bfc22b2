// Between the page and the game: one function for each of the page's calls
// into the shell (PageEvents.cpp), headed by its prototype and when the
// page makes it; Timer1; and the waits of the shell's stack that imports.js
// begins. Everything goes by name: an element by its key, a menu entry by
// its name, a key as the browser names it; each text handed to the shell
// by imports.js's `given`, for the shell to free.
//
// The game's stack is never entered twice: while it waits (in a box, or
// for the browser's storage) events are not forwarded and a tick of Timer1
// is kept; a box that waits takes the tick and runs it on its own stack,
// and a game that is not waiting takes it as soon as it is done. A note
// heard by the microphone is an event like a click; a failure of the
// microphone is kept, as a tick is, until the game is free.
const Bridge = (() => {
  let waiting = false;
  let ended = false;
  let timer = null;
  let tickDue = false;
  let boxWaiting = null;  // resumes the box that waits: true for a tick due, false once it closed
  let failure = null;     // why the microphone stopped, kept until the game is free
  let altAlone = false;   // Alt is down, and no other key came since

  // Runs one event of the game, and then what came meanwhile; none while
  // the screen is to be turned (screen.js), as none while a box is open.
  function enter(call) {
    if (waiting || ended || Screen.holds()) return;
    call();
    deliverKept();
  }

  // A tick due, then a failure of the microphone, while the game is free.
  function deliverKept() {
    for (;;) {
      if (waiting || ended) return;
      if (tickDue) {
        tickDue = false;
        _web_tick();
      } else if (failure !== null) {
        const why = failure;
        failure = null;
        _web_microphone_failed(given(why));
      } else {
        return;
      }
    }
  }

  /*
   * void web_start();
   * Once the game's code is ready (start.js): the run starts.
   */
  function start() {
    listen();
    enter(() => _web_start());
  }

  /*
   * void web_click(char* key);
   * A click on a button of the window (window.js).
   */
  function click(key) { enter(() => _web_click(given(key))); }

  /*
   * void web_menu(char* entry);
   * A command of the menu bar, once the focus is back on the window (menu.js).
   */
  function menu(entry) { enter(() => _web_menu(given(entry))); }

  /*
   * void web_refocus();
   * The menu bar left without a command (menu.js).
   */
  function refocus() { enter(() => _web_refocus()); }

  /*
   * void web_focus_arrived(char* key);
   * A control of the window got the focus (window.js). The game only notes
   * it, so this may come at any time, even while the game's own call
   * moves the focus.
   */
  function focusArrived(key) { if (!ended) _web_focus_arrived(given(key)); }

  // Whether a key is the window's to handle: not in the menu bar, a box or
  // the end's panel, nor while the game waits.
  function onWindow(event) {
    return !waiting && !ended && !Menu.contains(event.target) && !event.target.closest('dialog, #over');
  }

  /*
   * bool web_key(char* name, bool shift, bool control, bool alt, bool logo, bool repeat);
   * Each key pressed on the window, but F10 and Alt, which reach the menu
   * bar as on the desktops: F10 at once, Alt once let go with no other key
   * between. A key the window takes is the browser's no more.
   */
  function keyDown(event) {
    if (event.key === 'Alt') {
      if (!event.repeat) altAlone = onWindow(event);
      if (altAlone) event.preventDefault();
      return;
    }
    altAlone = false;
    if (!onWindow(event)) return;
    if (event.key === 'F10') {
      event.preventDefault();
      return Menu.focusBar();
    }
    let taken = false;
    enter(() => {
      taken = _web_key(given(event.key), event.shiftKey, event.ctrlKey, event.altKey, event.metaKey, event.repeat);
    });
    if (taken) event.preventDefault();
  }

  function keyUp(event) {
    if (event.key !== 'Alt' || !altAlone) return;
    altAlone = false;
    event.preventDefault();  // nor the browser's own menu bar
    if (onWindow(event)) Menu.focusBar();
  }

  /*
   * void web_tick();
   * Each tick of Timer1: at once if the game is free, else when it is;
   * a box that waits takes it on its own stack.
   */
  function tick() {
    if (ended) return;
    tickDue = true;
    if (!waiting) return deliverKept();
    if (boxWaiting) boxWaiting(true);
  }

  /*
   * void web_heard(int pitchClass);
   * A note the microphone heard held, by its pitch class, 0 (do) to 11 (si)
   * (microphone.js): as a click, only while the game is free.
   */
  function heard(pitchClass) { enter(() => _web_heard(pitchClass)); }

  /*
   * void web_level(double level);
   * How loud the microphone hears, 0 to 1, a few times a second
   * (microphone.js). Only the meter changes, so this may come at any time.
   */
  function level(loudness) { if (!ended) _web_level(loudness); }

  /*
   * void web_microphone_failed(char* reason);
   * The microphone could not be had, or stopped (microphone.js): why, in
   * Italian. Kept until the game is free, once.
   */
  function microphoneFailed(reason) {
    if (ended || failure !== null) return;
    failure = reason;
    deliverKept();
  }

  /*
   * bool web_microphone_started(double sampleRate);
   * A capture begins, at the AudioContext's rate (microphone.js): false if
   * the listener cannot hear that rate. Only the listener hears these and
   * the blocks, never the game: they may come at any time.
   */
  function microphoneStarted(sampleRate) { return !!_web_microphone_started(sampleRate); }

  /*
   * float* web_microphone_samples(int count);
   * int web_microphone_block(int count, double at);
   * Each block of the microphone's samples, mono, its last sample heard at
   * `at` on the AudioContext's clock (microphone.js): written where the
   * shell says, then heard. Gives the pitch class of a note held, or -1.
   */
  function microphoneBlock(samples, at) {
    if (ended) return -1;
    const place = _web_microphone_samples(samples.length);  // first: it may grow the memory
    HEAPF32.set(samples, place >> 2);
    return _web_microphone_block(samples.length, at);
  }

  /*
   * double web_microphone_level();
   * After a block (microphone.js): how loud it was, 0 to 1.
   */
  function microphoneLevel() { return _web_microphone_level(); }

  /*
   * void web_sound_started(double at, double seconds);
   * Each of the game's sounds as it starts (sound.js), on the AudioContext's
   * clock, with the output's delays: no note is an answer while it plays
   * and rings out. It comes inside the game's own call.
   */
  function soundStarted(at, seconds) { _web_sound_started(at, seconds); }

  // Timer1, as the shell switches it (imports.js).
  function startTimer(milliseconds) {
    if (!timer) timer = setInterval(tick, milliseconds);
  }

  function stopTimer() {
    if (!timer) return;
    clearInterval(timer);
    timer = null;
    tickDue = false;
  }

  // Starts a wait of the game's stack: `begin` is given the function that
  // ends it with a value. Ended at once, there is no wait at all.
  function wait(wakeUp, begin) {
    let done = false;
    let sync = true;
    begin((value) => {
      if (done) return;
      done = true;
      if (sync) return wakeUp(value);
      waiting = false;
      wakeUp(value);
      deliverKept();
    });
    sync = false;
    if (!done) waiting = true;
  }

  // A box's wait: ends true for a tick due while it is open, false once it closed.
  function waitBox(wakeUp, box) {
    wait(wakeUp, (resume) => {
      if (tickDue) {
        tickDue = false;
        return resume(true);
      }
      boxWaiting = (tickCame) => {
        boxWaiting = null;
        Boxes.stopWaiting(box);
        if (tickCame) tickDue = false;
        resume(tickCame);
      };
      Boxes.whenClosed(box, () => boxWaiting && boxWaiting(false));
    });
  }

  // The game is over: its boxes go, the window's buttons and menu answer
  // no more (what it shows can still be read), and the page says so, with
  // a way to play again.
  function end() {
    ended = true;
    stopTimer();
    Microphone.close();
    Boxes.closeAll();
    for (const button of document.querySelectorAll('#stage button')) button.disabled = true;
    const over = document.getElementById('over');
    over.hidden = false;
    Screen.focus(document.getElementById('again'));
  }

  // The page's own listeners, once.
  function listen() {
    document.addEventListener('keydown', keyDown);
    document.addEventListener('keyup', keyUp);
    window.addEventListener('blur', () => { altAlone = false; });  // Alt+Tab to another window
    document.getElementById('again').addEventListener('click', () => location.reload());
  }

  return {
    start, listen, click, menu, refocus, focusArrived, tick, heard, level, microphoneFailed, microphoneStarted,
    microphoneBlock, microphoneLevel, soundStarted, startTimer, stopTimer, wait, waitBox, end,
  };
})();
