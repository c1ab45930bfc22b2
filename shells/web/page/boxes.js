// The game's boxes as modal dialogs of the page (showModal), with the
// game's own texts and titles and the buttons "OK" and "Annulla". A box
// opened over another stands above it; each keeps its own result.
const Boxes = (() => {
  const Title = 'Quintavo';
  const boxes = new Map();  // id -> { dialog, closed, text, waiter }
  let next = 1;

  function element(tag, className, text) {
    const el = document.createElement(tag);
    if (className) el.className = className;
    if (text !== undefined) el.textContent = text;
    return el;
  }

  // kind: "message", "warning" or "prompt".
  function open(kind, prompt, spoken, title) {
    const id = next++;
    const asks = kind === 'prompt', warns = kind === 'warning';
    const dialog = element('dialog', 'box');
    const heading = element('h2', 'title', title === null ? Title : title);
    heading.id = 'box-title-' + id;
    dialog.setAttribute('aria-labelledby', heading.id);
    const form = element('form');
    form.method = 'dialog';
    const text = element(asks ? 'label' : 'p', 'text');
    text.id = 'box-text-' + id;
    if (spoken === prompt) {
      text.textContent = prompt;
    } else {
      // Read as its words mean: "C A M P I O N E" is the word.
      text.append(element('span', '', prompt), element('span', 'spoken', spoken));
      text.firstChild.setAttribute('aria-hidden', 'true');
    }
    if (warns) text.prepend(element('span', 'warning-sign', '\u26a0\ufe0f '));
    if (warns) text.firstChild.setAttribute('aria-hidden', 'true');
    form.append(text);
    let input = null;
    if (asks) {
      input = element('input', 'answer');
      input.type = 'text';
      input.id = 'box-input-' + id;
      input.autocomplete = 'off';
      input.spellcheck = false;
      text.htmlFor = input.id;
      form.append(input);
    } else {
      dialog.setAttribute('aria-describedby', text.id);
    }
    const buttons = element('div', 'buttons');
    const ok = element('button', 'ok', 'OK');
    ok.value = 'ok';
    buttons.append(ok);
    if (asks) {
      const cancel = element('button', 'cancel', 'Annulla');
      cancel.value = 'cancel';
      buttons.append(cancel);
    }
    form.append(buttons);
    dialog.append(heading, form);
    const box = { dialog, closed: false, text: '', waiter: null };
    boxes.set(id, box);
    // Closed by OK, Annulla or Escape, the box ends in that same turn, as the
    // focus goes back to the window: the operation behind it goes on before
    // a screen reader is told where the focus is. (The dialog's own close
    // event comes a turn later; between the two a screen reader could hear
    // the key just pressed, then switched off, and New sound as it was.)
    // Escape is Annulla for the prompt, OK for a message: the text is empty either way.
    const finish = (result) => {
      if (box.closed) return;
      box.closed = true;
      if (dialog.open) dialog.close(result);
      if (input && result === 'ok') box.text = input.value;
      dialog.remove();
      if (box.waiter) box.waiter();
    };
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      finish(event.submitter ? event.submitter.value : 'ok');
    });
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      finish('');
    });
    dialog.addEventListener('close', () => finish(dialog.returnValue));
    document.body.append(dialog);
    dialog.showModal();
    (input || ok).focus();
    Screen.keepOnTop();
    return id;
  }

  // Resumes `done` once the box has closed.
  function whenClosed(id, done) {
    const box = boxes.get(id);
    if (box.closed) return done();
    box.waiter = () => {
      box.waiter = null;
      done();
    };
  }

  function stopWaiting(id) { boxes.get(id).waiter = null; }

  function takeText(id) {
    const text = boxes.get(id).text;
    boxes.delete(id);
    return text;
  }

  function closeAll() {
    for (const box of boxes.values()) {
      box.waiter = null;
      if (!box.closed) box.dialog.close();
    }
  }

  return { open, whenClosed, stopWaiting, takeText, closeAll };
})();
