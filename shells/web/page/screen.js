// The window on the screen: scaled as one to fit the visual viewport, its
// proportions kept, again each time the screen turns or changes size; and,
// where that shows the white keys too small to touch while the screen
// turned would show them bigger (a phone upright), the message to turn it,
// over the window as a box is: the window's clicks, keys and heard notes
// wait, its clock goes on, and once the screen is turned the window is as
// it was, with the focus where it was.
const Screen = (() => {
  let smallestScale = 0;  // below it, a white key shows under the smallest touch target
  let wanted = false;     // the message is to be shown
  let focusBefore = null; // where the focus was as the message came
  let watching = false;

  const message = () => document.getElementById('turn');

  // The visual viewport at the page's own scale: a pinch's zoom changes nothing.
  function screenSize() {
    const viewport = window.visualViewport;
    if (viewport) return [viewport.width * viewport.scale, viewport.height * viewport.scale];
    return [document.documentElement.clientWidth, document.documentElement.clientHeight];
  }

  // The window's own numbers: the least scale for touch, and the message's text.
  function watch(layout) {
    smallestScale = layout.smallestTouchScale;
    document.getElementById('turn-text').textContent = layout.turnTheScreen;
    if (watching) return;
    watching = true;
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    // Escape asks a modal dialog to close: this one stays while the screen is as it is.
    message().addEventListener('cancel', (event) => event.preventDefault());
    message().addEventListener('close', () => { if (wanted && !message().open) open(); });
  }

  function fit() {
    const stage = document.getElementById('stage');
    if (stage.hidden) return;
    const [width, height] = screenSize();
    const designedWidth = stage.offsetWidth, designedHeight = stage.offsetHeight;
    const scale = Math.min(width / designedWidth, height / designedHeight);
    stage.style.transform = 'translate(' + (width - designedWidth * scale) / 2 + 'px, ' +
        (height - designedHeight * scale) / 2 + 'px) scale(' + scale + ')';
    const turned = Math.min(height / designedWidth, width / designedHeight);
    askToTurn(scale < smallestScale && turned > scale);
  }

  function open() {
    message().showModal();
    message().focus();
  }

  function askToTurn(ask) {
    if (ask === wanted) return;
    wanted = ask;
    if (ask) {
      focusBefore = document.activeElement;
      open();
    } else {
      message().close();
      if (focusBefore && focusBefore.isConnected) focusBefore.focus();
      focusBefore = null;
    }
  }

  // A box opened under the message (the clock ran out, say) stays under
  // it, and has the focus once the message goes.
  function keepOnTop() {
    if (!wanted) return;
    focusBefore = document.activeElement;
    wanted = false;  // closed here, not by a close request
    message().close();
    wanted = true;
    open();
  }

  // The focus moved by the game: at once, or where it goes once the message has gone.
  function focus(el) {
    if (wanted) focusBefore = el;
    else el.focus();
  }

  // Whether the window's events wait, as they do behind a box.
  function holds() { return wanted; }

  return { watch, fit, keepOnTop, focus, holds };
})();
