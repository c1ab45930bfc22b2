// The window as elements of the page, built from the layout tables that
// the game hands over (web_build): buttons, keys, labels, lines and note
// heads at their places, the staff panel, the microphone's meter, the
// tiled ground; fitted to the screen by screen.js.
const GameWindow = (() => {
  const elements = new Map();  // key -> the element on the page
  const designs = new Map();   // key -> the element's row of the tables
  let layout = null;
  const points = (pt) => pt * 96 / 72 + 'px';
  const Faces = {
    sans: '"MS Sans Serif", "Microsoft Sans Serif", Arimo, "Liberation Sans", Arial, sans-serif',
    black: '"Arial Black", Arimo, "Liberation Sans", Arial, sans-serif',
    serif: '"Times New Roman", Tinos, "Liberation Serif", serif',
  };

  function pictureUrl(name) {
    const inlined = globalThis.QUINTAVO_PICTURES;
    return inlined ? inlined[name] : 'pictures/' + name + '.svg';
  }

  function pointer(name) {
    if (!name) return 'default';
    const hot = layout.pictures[name].hot;
    return 'url("' + pictureUrl(name) + '") ' + hot[0] + ' ' + hot[1] + ', default';
  }

  function picture(name) {
    const img = document.createElement('img');
    const info = layout.pictures[name];
    img.src = pictureUrl(name);
    img.width = info.width;
    img.height = info.height;
    img.alt = '';
    img.draggable = false;
    return img;
  }

  function place(el, rect) {
    el.style.left = rect[0] + 'px';
    el.style.top = rect[1] + 'px';
    el.style.width = rect[2] + 'px';
    el.style.height = rect[3] + 'px';
  }

  function colour(c) { return c ? 'rgb(' + c.join(',') + ')' : null; }

  function make(e) {
    let el;
    if (e.kind === 'button') {
      el = document.createElement('button');
      el.type = 'button';
      el.className = 'button';
      if (e.picture) el.append(picture(e.picture));
      if (e.caption) {
        const caption = document.createElement('span');
        caption.className = 'caption';
        caption.textContent = e.caption;
        el.append(caption);
      }
      el.style.backgroundColor = colour(e.colour);
      el.style.cursor = pointer(e.pointer);
      el.addEventListener('click', () => {
        el.focus();  // a pressed key has the focus, as on the desktop
        Bridge.click(e.key);
      });
    } else {
      el = document.createElement('div');
      el.className = e.kind;
      if (e.kind === 'label') {
        el.textContent = e.caption;
        el.style.color = colour(e.colour) || 'black';
        el.classList.toggle('bordered', e.border);
        el.classList.toggle('centred', e.centred);
      } else if (e.kind === 'picture') {
        el.style.backgroundColor = colour(e.colour);
        el.style.borderWidth = layout.pictureBoxBorder + 'px';
        if (e.picture) el.append(picture(e.picture));
      } else if (e.kind === 'meter') {
        // A sunken white box that fills from its bottom in its colour; a
        // reader reads its value in percent.
        const fill = document.createElement('div');
        fill.className = 'fill';
        fill.style.backgroundColor = colour(e.colour);
        el.append(fill);
        el.setAttribute('aria-valuemin', '0');
        el.setAttribute('aria-valuemax', '100');
        el.setAttribute('aria-valuenow', '0');
      }
    }
    if (e.kind !== 'button') el.style.cursor = e.kind === 'picture' ? 'default' : 'inherit';
    el.style.fontFamily = Faces[e.font.face];
    el.style.fontSize = points(e.font.points);
    el.style.fontWeight = e.font.bold ? 'bold' : 'normal';
    if (e.tooltip) el.title = e.tooltip;
    if (e.hidden) el.hidden = true;
    if (!e.inTree) el.setAttribute('aria-hidden', 'true');
    else if (e.role) el.setAttribute('role', e.role);  // ARIA's word, where the element says none itself
    if (e.tab) {
      if (e.kind !== 'button') el.tabIndex = 0;
      el.addEventListener('focus', () => Bridge.focusArrived(e.key));
    } else if (e.kind === 'button' || e.kind === 'picture') {
      el.tabIndex = -1;
    }
    el.dataset.key = e.key;
    place(el, e.rect);
    return el;
  }

  // The page reads its elements in the order a person reads the window,
  // top to bottom and left to right; each stands in its stacking place.
  function build(json) {
    layout = JSON.parse(json);
    const stage = document.getElementById('stage');
    const client = document.getElementById('client');
    // A window built anew replaces the one before (the window's tests build one for each).
    for (const old of [...client.children]) if (old.id !== 'tiles') old.remove();
    document.getElementById('tiles').replaceChildren();
    elements.clear();
    designs.clear();
    stage.style.width = layout.width + 'px';
    client.style.width = layout.width + 'px';
    client.style.height = layout.height + 'px';
    client.style.cursor = pointer(layout.pointer);
    document.title = layout.caption.trim();
    const containers = { window: client };
    const made = [];
    layout.elements.forEach((e, i) => {
      const el = make(e);
      el.style.zIndex = String(i + 1);
      elements.set(e.key, el);
      designs.set(e.key, e);
      if (e.kind === 'picture') containers[e.key] = el;
      made.push([e, el]);
    });
    const readingOrder = (a, b) => a[0].rect[1] - b[0].rect[1] || a[0].rect[0] - b[0].rect[0];
    // (No destructuring in for-of: Emscripten's minifier of 3.1.6 breaks it.)
    for (const pair of made.sort(readingOrder)) containers[pair[0].container].append(pair[1]);
    Menu.build(layout.menu);
    Screen.watch(layout);
    Screen.fit();
  }

  function el(key) { return elements.get(key); }

  function setEnabled(key, on) {
    const button = el(key), e = designs.get(key);
    button.disabled = !on;
    if (e.disabledPicture) button.querySelector('img').src = pictureUrl(on ? e.picture : e.disabledPicture);
  }

  function setCaption(key, text) { el(key).textContent = text; }

  function setLevel(key, level) {
    const meter = el(key);
    meter.firstChild.style.transform = 'scaleY(' + level + ')';  // the compositor's alone: no layout, no paint
    meter.setAttribute('aria-valuenow', String(Math.round(level * 100)));
  }

  // Pressed as a click shows it, for a moment; again, for a moment from now.
  const pressedUntil = new Map();  // key -> the timer that lets it go
  function showPressed(key, milliseconds) {
    const button = el(key);
    clearTimeout(pressedUntil.get(key));
    button.classList.add('pressed');
    pressedUntil.set(key, setTimeout(() => {
      button.classList.remove('pressed');
      pressedUntil.delete(key);
    }, milliseconds));
  }

  function textWidth(key, text) {
    const probe = el(key).cloneNode(false);
    probe.style.width = 'auto';
    probe.style.visibility = 'hidden';
    probe.textContent = text;
    el(key).parentNode.append(probe);
    const width = probe.offsetWidth;
    probe.remove();
    return width;
  }

  function tile(json) {
    const tiles = JSON.parse(json);
    const info = layout.pictures[tiles.picture];
    const svg = document.getElementById('tiles');
    svg.setAttribute('width', layout.width);
    svg.setAttribute('height', layout.height);
    const url = pictureUrl(tiles.picture);
    for (const corner of tiles.corners) {
      const image = document.createElementNS('http://www.w3.org/2000/svg', 'image');
      image.setAttribute('href', url);
      image.setAttribute('x', corner[0]);
      image.setAttribute('y', corner[1]);
      image.setAttribute('width', info.width);
      image.setAttribute('height', info.height);
      svg.append(image);
    }
  }

  function show() {
    document.getElementById('stage').hidden = false;
    Screen.fit();
    document.documentElement.dataset.shown = '';  // for the figures: the window is drawn
  }

  function tell(key, name, description) {
    const target = el(key);
    if (name !== null) target.setAttribute('aria-label', name);
    if (description !== null) target.setAttribute('aria-description', description);
  }

  // Said at once, wherever the focus is: the text changes each time.
  function say(text) {
    const notice = document.getElementById('notice');
    notice.textContent = '';
    setTimeout(() => { notice.textContent = text; }, 50);
  }

  function setFocus(key) { Screen.focus(el(key)); }

  return { build, el, setEnabled, setCaption, setLevel, showPressed, textWidth, place, tile, show, tell, say, setFocus };
})();
