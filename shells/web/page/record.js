// The record in the browser's IndexedDB: one entry holds both files, the
// score and the name, each by its name, so that they are always read and
// written together.
// A save reads the record and writes it in one read-write transaction,
// which the browser keeps apart from every other tab's, with strict
// durability: it is done only once the browser has it on disk.
const Records = (() => {
  const Store = 'record', Key = 'best';
  let db = null;
  let transaction = null;
  let entry = null;  // the record as read in this transaction

  function reason(error) {
    const name = error && error.name;
    if (name === 'QuotaExceededError')
      return 'lo spazio che il browser dà a questa pagina per i suoi dati è pieno';
    if (!globalThis.indexedDB || name === 'SecurityError' || name === 'InvalidStateError' || name === 'UnknownError')
      return 'il browser non lascia salvare dati a questa pagina (le sue impostazioni bloccano i dati dei siti, ' +
             'o è una finestra anonima)';
    return 'il browser non è riuscito a usare i dati di questa pagina' + (name ? ' (' + name + ')' : '');
  }

  function start(done) {
    try {
      transaction = db.transaction(Store, 'readwrite', { durability: 'strict' });
      entry = null;
      done('');
    } catch (error) {
      done(reason(error));
    }
  }

  // Gives "" once the transaction is open, or why not.
  function begin(done) {
    if (db) return start(done);
    let request;
    try {
      request = indexedDB.open('quintavo', 1);
    } catch (error) {
      return done(reason(error));
    }
    request.onupgradeneeded = () => request.result.createObjectStore(Store);
    request.onsuccess = () => {
      db = request.result;
      db.onversionchange = () => {
        db.close();
        db = null;
      };
      start(done);
    };
    request.onerror = () => done(reason(request.error));
  }

  // Gives the file's text, or null and why not.
  function read(file, done) {
    if (entry) return done(entry[file] || '');
    let request;
    try {
      request = transaction.objectStore(Store).get(Key);
    } catch (error) {
      return done(null, reason(error));
    }
    request.onsuccess = () => {
      entry = request.result || {};
      done(entry[file] || '');
    };
    request.onerror = () => done(null, reason(request.error));
  }

  // Writes the files, { name: text }; gives "" once the transaction has completed, or why not.
  function write(files, done) {
    let finished = false;
    const once = (why) => {
      if (!finished) done(why);
      finished = true;
    };
    try {
      transaction.objectStore(Store).put(files, Key);
    } catch (error) {
      return once(reason(error));
    }
    transaction.oncomplete = () => once('');
    transaction.onabort = () => once(reason(transaction.error));
  }

  function end() {
    transaction = null;
    entry = null;
  }

  return { begin, read, write, end };
})();
