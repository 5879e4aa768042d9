// The page's files in the browser's IndexedDB, one database a folder, as
// every tab of the page shares them. A write puts or deletes only the
// files it names, so no tab ever drops what another stored; each one that
// ends is announced on a BroadcastChannel, so the other tabs read storage
// again. The layout is the one the page kept its folder in before (the
// database named by the folder's path, version 21, store FILE_DATA, a
// record a path: timestamp, mode, contents), so files stored then are
// read as they are.
'use strict';

window.klangformerStoredFiles = (function () {
  const kVersion = 21;
  const kStore = 'FILE_DATA';
  const kFileMode = 0o100644;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('klangformer-stored-files') : null;
  const databases = new Map();

  function Storage() {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser keeps no files (no IndexedDB)');
    return indexedDB;
  }

  function Open(folder) {
    if (databases.has(folder)) return databases.get(folder);
    const opened = new Promise((resolve, reject) => {
      const request = Storage().open(folder, kVersion);
      request.onupgradeneeded = () => {
        const database = request.result;
        const store = database.objectStoreNames.contains(kStore) ? request.transaction.objectStore(kStore) :
          database.createObjectStore(kStore);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const database = request.result;
        // A newer page in another tab may need the database: this tab
        // opens it again at its next access.
        database.onversionchange = () => { database.close(); databases.delete(folder); };
        resolve(database);
      };
      request.onerror = () => reject(request.error || new Error('the storage could not be opened'));
      request.onblocked = () => reject(new Error('another tab holds the storage in an older form'));
    });
    databases.set(folder, opened);
    opened.catch(() => databases.delete(folder));
    return opened;
  }

  // Every file of folder: a Map of its name to { bytes, timestamp (ms),
  // written (by the program or the machine, not taken in by the page) }.
  async function ReadAll(folder) {
    const database = await Open(folder);
    return new Promise((resolve, reject) => {
      const files = new Map();
      const transaction = database.transaction([kStore], 'readonly');
      const request = transaction.objectStore(kStore).openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) return;
        const path = String(cursor.key);
        const record = cursor.value;
        // Only files straight in the folder; folders have no contents.
        if (path.startsWith(folder + '/') && record && record.contents) {
          const name = path.slice(folder.length + 1);
          if (!name.includes('/')) {
            files.set(name, { bytes: new Uint8Array(record.contents), timestamp: new Date(record.timestamp).getTime(),
              written: record.written === true });
          }
        }
        cursor.continue();
      };
      transaction.oncomplete = () => resolve(files);
      transaction.onerror = () => reject(transaction.error || new Error('the storage could not be read'));
      transaction.onabort = () => reject(transaction.error || new Error('the storage could not be read'));
    });
  }

  // Stores changes of folder in one transaction: each { name, bytes,
  // timestamp, written } is put, each { name, bytes: null } deleted.
  // Resolves when all of them are stored, rejects with why none is.
  async function Write(folder, changes) {
    const database = await Open(folder);
    await new Promise((resolve, reject) => {
      let transaction;
      try {
        transaction = database.transaction([kStore], 'readwrite');
        const store = transaction.objectStore(kStore);
        for (const change of changes) {
          const path = folder + '/' + change.name;
          if (change.bytes) {
            store.put({ timestamp: new Date(change.timestamp), mode: kFileMode, contents: change.bytes,
              written: change.written === true }, path);
          } else {
            store.delete(path);
          }
        }
      } catch (error) {
        reject(error);
        return;
      }
      transaction.oncomplete = () => resolve();
      transaction.onerror = (event) => { event.preventDefault(); };
      transaction.onabort = () => reject(transaction.error || new Error('the storage refused the write'));
    });
    if (channel) channel.postMessage({ folder, names: changes.map((change) => change.name) });
  }

  return {
    ReadAll,
    Write,
    // Calls back with the folder whenever another tab stored changes in it.
    OnOtherTabsChange(callback) {
      if (channel) channel.onmessage = (event) => { if (event.data && event.data.folder) callback(event.data.folder); };
    },
  };
})();
