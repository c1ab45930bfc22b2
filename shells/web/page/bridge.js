// Between the page and the game. The game's stack is never entered twice:
// while it waits (in a box, or for the browser's storage) events are not
// forwarded and a tick of Timer1 is kept; a box that waits takes the tick
// and runs it on its own stack, and a game that is not waiting takes it
// as soon as it is done.
const Bridge = (() => {
  const Tick = 1, Closed = 0;
  let waiting = false;
  let ended = false;
  let timer = null;
  let tickDue = false;
  let boxWaiting = null;  // resumes the box that waits, with Tick or Closed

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

  function onTick() {
    if (ended) return;
    tickDue = true;
    if (!waiting) return deliverTick();
    if (boxWaiting) boxWaiting(Tick);
  }

  function setTimer(on) {
    if (on && !timer) timer = setInterval(onTick, 1000);
    if (!on && timer) {
      clearInterval(timer);
      timer = null;
      tickDue = false;
    }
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

  function waitBox(wakeUp, box) {
    wait(wakeUp, (resume) => {
      if (tickDue) {
        tickDue = false;
        return resume(Tick);
      }
      boxWaiting = (value) => {
        boxWaiting = null;
        Boxes.stopWaiting(box);
        if (value === Tick) tickDue = false;
        resume(value);
      };
      Boxes.whenClosed(box, () => boxWaiting && boxWaiting(Closed));
    });
  }

  // The game is over: its boxes go, the window's buttons and menu answer
  // no more (what it shows can still be read), and the page says so, with
  // a way to play again.
  function end() {
    ended = true;
    setTimer(false);
    Boxes.closeAll();
    for (const button of document.querySelectorAll('#stage button')) button.disabled = true;
    const over = document.getElementById('over');
    over.hidden = false;
    document.getElementById('again').focus();
  }

  function keys(event) {
    const target = event.target;
    if (waiting || ended || Menu.contains(target) || target.closest('dialog, #over')) return;
    if (event.key === 'F10' || (event.key === 'Alt' && !event.repeat)) {
      event.preventDefault();
      return Menu.focusBar();
    }
    const codes = { Tab: 0, ArrowLeft: 1, ArrowRight: 2, Enter: 3 };
    const code = codes[event.key];
    if (code === undefined) return;
    let taken = false;
    enter(() => {
      taken = _web_key(code, event.shiftKey, event.ctrlKey, event.altKey, event.metaKey, event.repeat);
    });
    if (taken) event.preventDefault();
  }

  // The page's own listeners, once.
  function listen() {
    document.addEventListener('keydown', keys);
    document.getElementById('again').addEventListener('click', () => location.reload());
  }

  function start() {
    listen();
    enter(() => _web_start());
  }

  return {
    start, listen, setTimer, wait, waitBox, end,
    tick: onTick,  // as Timer1 delivers it
    click: (index) => enter(() => _web_click(index)),
    menu: (index) => enter(() => _web_menu(index)),
    refocus: () => enter(() => _web_refocus()),
    // A control got the focus: the game only notes it, so this may come
    // at any time, even while the game's own call moves the focus.
    focusArrived: (index) => { if (!ended) _web_focus_arrived(index); },
  };
})();
