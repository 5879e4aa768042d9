// A tab's copy of one of the program's folders: the files each run of the
// program finds there, kept in the page's memory so that a run never
// waits for storage, and written to storage file by file as they change.
// What other tabs store is merged in: files they added or changed appear
// (in the running program's folder too), files they removed go, and
// nothing this tab has not yet stored is given up for theirs.
'use strict';

window.KlangformerFolderCopy = function (folder, { stored, said, changed }) {
  // name -> { bytes, timestamp, written }
  const files = new Map();
  // name -> the timestamp of the version this tab knows storage holds.
  const storedStamps = new Map();
  // Names changed here and not yet stored, and those being stored: what
  // storage says of them until then is older than this tab's copy (a read
  // begun before the write ends sees the files as they were).
  const unstored = new Set();
  const storing = new Set();
  const Mine = (name) => unstored.has(name) || storing.has(name);
  // The running program's folder (module_setup.js's access), or null.
  let running = null;
  let writeDue = false;
  // Writes under way, and what waits for them.
  let writing = 0;
  let idle = [];

  function Changed() { changed(); }
  function SettleIdle() {
    if (writing === 0 && !writeDue) for (const resolve of idle.splice(0)) resolve();
  }

  function ScheduleWrite() {
    if (writeDue) return;
    writeDue = true;
    // One write for a burst of changes (a Save's scratch file and its rename).
    setTimeout(WriteUnstored, 0);
  }

  async function WriteUnstored() {
    writeDue = false;
    const changes = [];
    for (const name of unstored) {
      const file = files.get(name);
      if (file) changes.push({ name, bytes: file.bytes, timestamp: file.timestamp, written: file.written });
      else if (storedStamps.has(name)) changes.push({ name, bytes: null });
    }
    unstored.clear();
    if (changes.length === 0) {
      SettleIdle();
      return;
    }
    writing++;
    const names = changes.map((change) => change.name);
    for (const name of names) storing.add(name);
    const slow = setTimeout(() => said({ names, state: 'slow' }), KlangformerFolderCopy.kSlowWriteMs);
    try {
      await stored.Write(folder, changes);
      for (const change of changes) {
        if (change.bytes) storedStamps.set(change.name, change.timestamp);
        else storedStamps.delete(change.name);
      }
      said({ names, state: 'stored' });
    } catch (error) {
      // Left for the next write to try again; this one is reported.
      for (const change of changes) {
        unstored.add(change.name);
      }
      said({ names, state: 'failed', error });
    } finally {
      clearTimeout(slow);
      for (const name of names) storing.delete(name);
      writing--;
      SettleIdle();
    }
  }

  const copy = {
    folder,
    files,
    // Storage's files taken in: another tab's additions and changes, and
    // its removals of files this tab had seen stored. Changes of this tab
    // not yet stored stay as they are.
    Merge(storedFiles) {
      let any = false;
      for (const [name, file] of storedFiles) {
        if (Mine(name)) continue;
        const mine = files.get(name);
        storedStamps.set(name, file.timestamp);
        if (mine && mine.timestamp === file.timestamp && mine.bytes.length === file.bytes.length) continue;
        files.set(name, file);
        if (running) running.Write(folder + '/' + name, file.bytes, file.timestamp);
        any = true;
      }
      for (const name of Array.from(files.keys())) {
        if (storedFiles.has(name) || Mine(name) || !storedStamps.has(name)) continue;
        files.delete(name);
        storedStamps.delete(name);
        if (running) running.Remove(folder + '/' + name);
        any = true;
      }
      if (any) Changed();
      return any;
    },
    async Refresh() { copy.Merge(await stored.ReadAll(folder)); },
    // The program (or the machine) wrote or removed a file of the folder.
    ProgramWrote(name, bytes) {
      files.set(name, { bytes, timestamp: Date.now(), written: true });
      unstored.add(name);
      ScheduleWrite();
      Changed();
    },
    ProgramRemoved(name) {
      if (!files.delete(name)) return;
      unstored.add(name);
      ScheduleWrite();
      Changed();
    },
    // The page puts a file in (a song taken in), or removes one.
    Put(name, bytes) {
      files.set(name, { bytes, timestamp: Date.now(), written: false });
      if (running) running.Write(folder + '/' + name, bytes, files.get(name).timestamp);
      unstored.add(name);
      ScheduleWrite();
      Changed();
    },
    Remove(name) {
      if (!files.delete(name)) return;
      if (running) running.Remove(folder + '/' + name);
      unstored.add(name);
      ScheduleWrite();
      Changed();
    },
    // A run starts with this folder: its files are copied in.
    Attach(access) {
      running = access;
      access.MakeFolder(folder);
      for (const [name, file] of files) access.Write(folder + '/' + name, file.bytes, file.timestamp);
    },
    Detach() { running = null; },
    // Resolves when every write begun so far has ended.
    Idle() { return writing === 0 && !writeDue ? Promise.resolve() : new Promise((resolve) => idle.push(resolve)); },
  };
  return copy;
};
// A write that neither ends nor fails within this is reported as slow.
window.KlangformerFolderCopy.kSlowWriteMs = 5000;
