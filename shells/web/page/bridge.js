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
// and a game that is not waiting takes it as soon as it is done.
const Bridge = (() => {
  let waiting = false;
  let ended = false;
  let timer = null;
  let tickDue = false;
  let boxWaiting = null;  // resumes the box that waits: true for a tick due, false once it closed
  let altAlone = false;   // Alt is down, and no other key came since

  // Runs one event of the game, and then any tick that came meanwhile.
  function enter(call) {
    if (waiting || ended) return;
    call();
    deliverTick();
  }

  function deliverTick() {
    while (tickDue && !waiting && !ended) {
      tickDue = false;
      _web_tick();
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
    if (!waiting) return deliverTick();
    if (boxWaiting) boxWaiting(true);
  }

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
      deliverTick();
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
    Boxes.closeAll();
    for (const button of document.querySelectorAll('#stage button')) button.disabled = true;
    const over = document.getElementById('over');
    over.hidden = false;
    document.getElementById('again').focus();
  }

  // The page's own listeners, once.
  function listen() {
    document.addEventListener('keydown', keyDown);
    document.addEventListener('keyup', keyUp);
    window.addEventListener('blur', () => { altAlone = false; });  // Alt+Tab to another window
    document.getElementById('again').addEventListener('click', () => location.reload());
  }

  return { start, listen, click, menu, refocus, focusArrived, tick, startTimer, stopTimer, wait, waitBox, end };
})();
