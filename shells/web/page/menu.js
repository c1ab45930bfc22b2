// The menu bar as an ARIA menubar: its entries are menuitems, a checkable
// one a menuitemcheckbox whose check mark is its state; an entry that
// opens a list shows it below itself. A command closes the list and
// gives the focus back to the window before it runs, as a desktop menu does.
// F10 reaches the bar from the keyboard; Escape goes back.
const Menu = (() => {
  let bar = null;
  let open = null;  // the list on view
  const items = [];  // the bar's own entries

  function closeList() {
    if (!open) return;
    open.list.hidden = true;
    open.item.setAttribute('aria-expanded', 'false');
    open = null;
  }

  function backToWindow() {
    closeList();
    Bridge.refocus();
  }

  function openList(entry) {
    closeList();
    entry.list.hidden = false;
    entry.item.setAttribute('aria-expanded', 'true');
    open = entry;
    entry.list.querySelector('[role^=menuitem]').focus();
  }

  function menuitem(m) {
    const item = document.createElement('button');
    item.type = 'button';
    item.setAttribute('role', m.checkable ? 'menuitemcheckbox' : 'menuitem');
    item.tabIndex = -1;
    item.textContent = m.caption;
    item.dataset.entry = m.name;
    if (m.checkable) {
      const check = document.createElement('span');
      check.className = 'check';
      check.setAttribute('aria-hidden', 'true');  // the state says it
      check.textContent = '\u2713';
      item.prepend(check);
      item.setAttribute('aria-checked', 'false');
    }
    item.addEventListener('click', () => {
      if (m.opensList) return open && open.item === item ? backToWindow() : openList(entries.get(m.name));
      backToWindow();
      Bridge.menu(m.name);
    });
    return item;
  }

  const entries = new Map();

  function build(menu) {
    bar = document.getElementById('menubar');
    bar.replaceChildren();
    items.length = 0;
    entries.clear();
    open = null;
    menu.forEach((m) => {
      const item = menuitem(m);
      if (!m.parent) {
        const slot = document.createElement('div');
        slot.className = 'slot';
        slot.append(item);
        bar.append(slot);
        items.push(item);
        entries.set(m.name, { item, slot });
      } else {
        const parent = entries.get(m.parent);
        if (!parent.list) {
          parent.list = document.createElement('div');
          parent.list.setAttribute('role', 'menu');
          parent.list.setAttribute('aria-label', parent.item.textContent);
          parent.list.hidden = true;
          parent.item.setAttribute('aria-haspopup', 'menu');
          parent.item.setAttribute('aria-expanded', 'false');
          parent.slot.append(parent.list);
        }
        parent.list.append(item);
      }
    });
    bar.onkeydown = keys;
    document.onpointerdown = (event) => { if (open && !bar.contains(event.target)) closeList(); };
  }

  function keys(event) {
    const item = event.target.closest('[role^=menuitem]');
    if (!item) return;
    const inList = open && open.list.contains(item);
    const step = (list, by) => {
      const at = list.indexOf(item);
      list[(at + by + list.length) % list.length].focus();
    };
    const topItem = inList ? open.item : item;
    switch (event.key) {
      case 'ArrowRight':
      case 'ArrowLeft': {
        const by = event.key === 'ArrowRight' ? 1 : -1;
        const was = open;
        closeList();
        const next = items[(items.indexOf(topItem) + by + items.length) % items.length];
        next.focus();
        if (was && next.getAttribute('aria-haspopup')) openList(entries.get(next.dataset.entry));
        break;
      }
      case 'ArrowDown':
      case 'ArrowUp':
        if (inList) step([...open.list.children], event.key === 'ArrowDown' ? 1 : -1);
        else if (item.getAttribute('aria-haspopup')) openList(entries.get(item.dataset.entry));
        break;
      case 'Escape':
        if (inList) {
          const parent = open.item;
          closeList();
          parent.focus();
        } else {
          backToWindow();
        }
        break;
      case 'Tab':
        backToWindow();
        break;
      default:
        return;
    }
    event.preventDefault();
    event.stopPropagation();
  }

  function setChecked(name, on) { bar.querySelector(`[data-entry="${name}"]`).setAttribute('aria-checked', String(on)); }

  function focusBar() {
    closeList();
    items[0].focus();
  }

  return { build, focusBar, setChecked, contains: (node) => bar && bar.contains(node) };
})();
