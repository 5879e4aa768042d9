// The page around the program: the canvas at a whole scale, pointer and
// keys handed to the web host, the sound through WebAudio, the song under
// the editor (its title, "Play the song" and "Download the song"), the
// computer keyboard's octave and the "MIDI keyboard" button, songs
// opened from the person's disk, the files of the browser's storage
// listed with downloads (saved instruments, kept songs), and the exit
// lines with a way to start again. The program runs in one module
// instance at a time (klangformer.js, made with MODULARIZE); a song opened
// on the page ends the running one the way a closed window does and starts
// a new one on it. Nothing is sent anywhere.
'use strict';

(function () {
  const kWidth = 640;
  const kHeight = 480;
  const kRate = 48000;
  const kFolder = '/songs';
  // XDG_DATA_HOME of the program: the machine keeps edited songs that would
  // be lost in its klangformer/kept.
  const kDataFolder = '/data';
  const kKeptFolder = kDataFolder + '/klangformer/kept';
  const kStorageWaitMs = 3000;
  const kDemoSong = 'DEMO.CMF';
  // The events the page hands the host, by the names web_host.cpp gives
  // them (it numbers them; the names are all the page knows).
  const kEventPointer = 'pointer';
  const kEventKeyName = 'keyName';
  const kEventCharacter = 'character';
  const kEventClose = 'close';
  const kEventExposed = 'exposed';
  const kEventSongPlayOrStop = 'songPlayOrStop';
  const kEventSongKeep = 'songKeep';
  const kEventKeyUp = 'keyUp';
  const kEventKeysLost = 'keysLost';
  const kEventMidiMessage = 'midiMessage';
  // Keys that give no text and that the program reads; every other key
  // (F5 reloads, F11 and F12), every key with Ctrl, Alt or Meta, and
  // Shift+Tab stay the browser's.
  const kProgramKeys = new Set(['Enter', 'Backspace', 'Tab', 'Escape', 'Delete', 'Insert', 'Home', 'End',
    'PageUp', 'PageDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'ArrowDown',
    'F1', 'F2', 'F3', 'F4', 'F6', 'F7', 'F8', 'F9', 'F10']);

  const canvas = document.getElementById('screen');
  const context2d = canvas.getContext('2d', { alpha: false });
  const image = context2d.createImageData(kWidth, kHeight);
  const consoleBox = document.getElementById('console');
  const restartButton = document.getElementById('restart');
  const songListElement = document.getElementById('songs');
  const savedListElement = document.getElementById('saved');
  const keptListElement = document.getElementById('kept');
  const keptSection = document.getElementById('kept-section');
  const openInput = document.getElementById('open');
  const status = document.getElementById('status');
  const storageStatus = document.getElementById('storage-status');
  const titleLine = document.getElementById('title');
  const playButton = document.getElementById('play');
  const playedTime = document.getElementById('played');
  const keepButton = document.getElementById('keep');
  const keysLabel = document.getElementById('keys');
  const midiButton = document.getElementById('midi');
  const midiStatus = document.getElementById('midi-status');

  // What tests and the bench read of the page.
  const probe = window.klangformer = {
    frames: 0,             // frames shown on the canvas
    firstFrameAt: null,    // performance.now() of the first
    running: false,        // a program instance runs
    runs: 0,               // instances started
    exitCode: null,
    lines: [],             // the program's printed lines, this run
    saved: [],             // names offered as downloads
    audio: null,           // the sound's counters (below)
    song: { title: '', playing: false, seconds: 0 },  // the song under the editor as shown
    refused: [],           // { name, refused } of the files last given
    unstored: [],          // names storage has not (yet) taken
    pointer: null,         // { buttons, x, y } the host was told last
    keys: keysLabel.textContent,  // the computer keyboard's octave as shown
    waits: { timed: 0, untimed: 0, yields: 0 },  // the host's waits between reads, by kind
  };

  // ---- the canvas, as large as the viewport lets it be (canvas_fit.js)
  const fit = window.klangformerCanvasFit;
  const canvasParts = { canvas, area: document.getElementById('screen-area'), stand: consoleBox,
    main: document.querySelector('main'), panel: document.querySelector('aside'), above: [titleLine],
    below: [document.getElementById('song-controls')] };
  function FitCanvas() { fit.FitCanvas(canvasParts); }
  window.addEventListener('resize', () => { FitCanvas(); Queue({ kind: kEventExposed }); });
  FitCanvas();

  // ---- events for the host, and the wait that any of them ends
  let events = [];
  let wake = null;
  function Queue(event) {
    events.push(event);
    if (wake) wake();
  }
  function ScreenPoint(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((event.clientX - box.left) * kWidth / box.width),
      y: Math.floor((event.clientY - box.top) * kHeight / box.height),
    };
  }
  // The buttons as the mouse driver reports them: bit 0 left, 1 right,
  // 2 middle, which is what PointerEvent.buttons says too (a finger on the
  // screen is the left button). A second button of a chord arrives as a
  // pointermove with more buttons. The first finger alone is the mouse: a
  // second one would make it jump and let go of what the first holds.
  function Pointer(event) {
    if (!probe.running || (event.pointerType === 'touch' && !event.isPrimary)) return;
    const point = ScreenPoint(event);
    probe.pointer = { buttons: event.buttons & 7, x: point.x, y: point.y };
    Queue({ kind: kEventPointer, ...probe.pointer });
  }
  canvas.addEventListener('pointerdown', (event) => {
    audio.counters.pressAt = event.timeStamp;
    audio.Allow();
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (error) {
      // A pointer the browser does not know (made by a script) is not captured.
    }
    canvas.focus();
    event.preventDefault();
    Pointer(event);
  });
  canvas.addEventListener('pointerup', (event) => { event.preventDefault(); Pointer(event); });
  canvas.addEventListener('pointermove', Pointer);
  canvas.addEventListener('pointercancel', Pointer);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('auxclick', (event) => event.preventDefault());

  // Every key down goes to the host with its place (KeyboardEvent.code):
  // on the editor's screen the host plays the piano's keys and drops what
  // they type; other keys, and every key in the program's file dialog,
  // are the program's. Only keys that type or that the program reads are
  // kept from the browser.
  document.addEventListener('keydown', (event) => {
    if (!probe.running || event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    if (event.target !== document.body && event.target !== canvas) return;
    // Shift+Tab leaves the canvas for the page's controls.
    if (event.key === 'Tab' && event.shiftKey) return;
    const characters = Array.from(event.key);
    const key = { code: event.code, repeat: event.repeat };
    if (characters.length === 1) {
      Queue({ kind: kEventCharacter, codePoint: characters[0].codePointAt(0), ...key });
    } else if (kProgramKeys.has(event.key)) {
      Queue({ kind: kEventKeyName, name: event.key, ...key });
    } else {
      // A key that types nothing on this layout (a dead key, say) and
      // that the program does not read may still be a piano key by its
      // place; it stays the browser's too.
      Queue({ kind: kEventKeyName, name: '', ...key });
      return;
    }
    if (!event.repeat) audio.counters.pressAt = event.timeStamp;
    audio.Allow();
    event.preventDefault();
  });
  // A key up ends the note its key started, wherever the focus went.
  document.addEventListener('keyup', (event) => {
    if (probe.running) Queue({ kind: kEventKeyUp, code: event.code });
  });
  // Keys held when the page loses the keyboard never come up here.
  window.addEventListener('blur', () => {
    if (probe.running) Queue({ kind: kEventKeysLost });
  });
  // A control clicked with the pointer hands the keyboard back to the
  // canvas, so the piano's keys play on (a control reached with the
  // keyboard keeps its focus).
  function KeysBackToCanvas(event) {
    if (event.detail > 0 && !canvas.hidden) canvas.focus();
  }

  // ---- sound: a ring of samples the AudioWorklet (or a ScriptProcessor)
  // plays, filled by the host a few blocks ahead of the output.
  const audio = (function () {
    const counters = { nonZeroFrames: 0, sounding: false, firstSoundAt: null, lastSoundAt: null, soundOutAt: null,
      pressAt: null, state: 'none', kind: 'none', peak: 0, loudHandedAt: null };
    probe.audio = counters;
    let context = null;
    let worklet = null;
    let processor = null;
    let ring = null;  // ScriptProcessor only
    let allowed = false;
    let resting = false;
    function Heard(message) {
      counters.nonZeroFrames = message.nonZeroFrames;
      // When the first sample of a sound leaves the output, on the page's clock.
      if (message.startTime !== undefined && context.getOutputTimestamp) {
        const stamp = context.getOutputTimestamp();
        counters.soundOutAt = stamp.performanceTime + (message.startTime - stamp.contextTime) * 1000;
      }
      if (message.sounding && !counters.sounding) counters.firstSoundAt = performance.now();
      if (!message.sounding && counters.sounding) counters.lastSoundAt = performance.now();
      counters.sounding = message.sounding;
    }
    async function Start() {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        context = new Context({ sampleRate: kRate, latencyHint: 'interactive' });
      } catch (error) {
        context = new Context();
      }
      context.onstatechange = () => { counters.state = context.state; };
      counters.state = context.state;
      if (context.audioWorklet && window.AudioWorkletNode) {
        try {
          await context.audioWorklet.addModule('audio_worklet.js');
          worklet = new AudioWorkletNode(context, 'klangformer-output', { numberOfInputs: 0, outputChannelCount: [1] });
          worklet.port.onmessage = (event) => Heard(event.data);
          worklet.connect(context.destination);
          counters.kind = 'AudioWorklet';
          return;
        } catch (error) {
          worklet = null;
        }
      }
      // 256 frames a block, the smallest a ScriptProcessor takes.
      ring = { samples: new Float32Array(kRate), read: 0, write: 0, nonZeroFrames: 0, sounding: false };
      processor = context.createScriptProcessor(256, 0, 1);
      processor.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        let sounding = false;
        for (let i = 0; i < out.length; ++i) {
          let value = 0;
          if (ring.read < ring.write) value = ring.samples[ring.read++ % ring.samples.length];
          out[i] = value;
          if (value !== 0) { sounding = true; ring.nonZeroFrames++; }
        }
        if (sounding !== ring.sounding) ring.sounding = sounding;
        Heard({ nonZeroFrames: ring.nonZeroFrames, sounding });
      };
      processor.connect(context.destination);
      counters.kind = 'ScriptProcessor';
    }
    const started = Start();
    return {
      // Browsers start an AudioContext suspended until a person acts on
      // the page: the first press or key lets it run.
      Allow() {
        if (allowed) return;
        allowed = true;
        started.then(() => { if (context && !resting) context.resume(); });
      },
      // Frames played so far, or -1 while the output does not run.
      played() {
        if (!context || context.state !== 'running' || (!worklet && !processor)) return -1;
        return Math.floor(context.currentTime * context.sampleRate);
      },
      push(samples) {
        const floats = new Float32Array(samples.length);
        // For the tests: the loudest sample handed over (they may set it to
        // 0), and when sound was last handed over, since an output fed late
        // falls silent for a moment while a note still rings.
        let loudest = 0;
        for (let i = 0; i < samples.length; ++i) {
          floats[i] = samples[i] / 32768;
          loudest = Math.max(loudest, Math.abs(samples[i]));
        }
        counters.peak = Math.max(counters.peak, loudest);
        if (loudest > 0) counters.loudHandedAt = performance.now();
        if (worklet) {
          worklet.port.postMessage(floats, [floats.buffer]);
        } else if (ring) {
          for (let i = 0; i < floats.length; ++i) ring.samples[ring.write++ % ring.samples.length] = floats[i];
        }
      },
      suspend() {
        resting = true;
        if (context) context.suspend();
      },
      resume() {
        resting = false;
        if (context && allowed) context.resume();
      },
      // Suspended by a run (after silence, or at its end) once allowed.
      resting() { return allowed && resting; },
      counters,
      latency() {
        if (!context) return null;
        return (context.baseLatency * 1000).toFixed(1) + ' ms / ' + ((context.outputLatency || 0) * 1000).toFixed(1) +
          ' ms';
      },
    };
  })();
  probe.audioLatency = () => audio.latency();

  // ---- the program's files: the tab's copies of the program's folder and
  // of the kept folder, written to the browser's storage as they change
  // and merged with what other tabs store there.
  const stored = window.klangformerStoredFiles;
  const taken = window.klangformerTakenSongs;
  let nextSong = kDemoSong;
  let listsDue = false;
  function ListsChanged() {
    if (listsDue) return;
    listsDue = true;
    setTimeout(ShowLists, 0);
  }
  // Storage's answers, one line: what could not be stored (or not yet),
  // until it is.
  const unstoredNames = new Map();  // name -> why
  function StorageSaid({ names, state, error }) {
    for (const name of names) {
      if (state === 'stored') unstoredNames.delete(name);
      else if (state === 'slow') unstoredNames.set(name, 'not stored yet: the browser\'s storage does not answer');
      else unstoredNames.set(name, 'not stored: ' + StorageError(error) + '; it lasts only while this page is open');
    }
    if (state === 'failed') console.warn(error);
    const lines = Array.from(unstoredNames, ([name, why]) => name + ' is ' + why);
    storageStatus.textContent = lines.length > 3 ? lines.slice(0, 2).join('. ') + ' (and ' + (lines.length - 2) +
      ' more files)' : lines.join('. ');
    probe.unstored = Array.from(unstoredNames.keys());
    ListsChanged();
  }
  function StorageError(error) {
    if (error && error.name === 'QuotaExceededError') return 'the browser\'s storage is full';
    return (error && (error.message || error.name)) || String(error);
  }
  const songs = window.KlangformerFolderCopy(kFolder, { stored, said: StorageSaid, changed: ListsChanged });
  const keptSongs = window.KlangformerFolderCopy(kKeptFolder, { stored, said: StorageSaid, changed: ListsChanged });
  const copies = [songs, keptSongs];
  function CopyOf(path) {
    for (const copy of copies) {
      if (path.startsWith(copy.folder + '/') && !path.slice(copy.folder.length + 1).includes('/')) return copy;
    }
    return null;
  }

  // The lists: songs taken in, what the program and the machine wrote in
  // the folder (instruments saved, songs kept beside), and songs kept
  // before their edits would have been lost.
  const IsSaved = (name, file) => file.written || /\.sbi$/i.test(name);
  const songList = window.KlangformerFileList(songListElement, { removable: (name) => name !== kDemoSong });
  const savedList = window.KlangformerFileList(savedListElement, { removable: () => true });
  const keptList = window.KlangformerFileList(keptListElement, { removable: () => true });
  function Entries(copy, which) {
    return Array.from(copy.files).filter(([name, file]) => which(name, file)).sort(([a], [b]) => (a < b ? -1 : 1))
      .map(([name, file]) => ({ name, file, copy }));
  }
  function ShowLists() {
    listsDue = false;
    songList.Show(Entries(songs, (name, file) => !IsSaved(name, file) && !name.startsWith('.')));
    savedList.Show(Entries(songs, (name, file) => IsSaved(name, file) && !name.startsWith('.')));
    keptList.Show(Entries(keptSongs, (name) => !name.startsWith('.')));
    keptSection.hidden = keptSongs.files.size === 0;
  }

  // Storage as it is now, taken into the copies; a tab gone quiet takes
  // what the others stored meanwhile.
  async function RefreshFromStorage() {
    try {
      await Promise.all(copies.map((copy) => copy.Refresh()));
      return true;
    } catch (error) {
      SetStatus('The browser\'s storage is not available (' + StorageError(error) + '): files last only this visit.');
      console.warn(error);
      return false;
    }
  }
  stored.OnOtherTabsChange((folder) => {
    for (const copy of copies) if (copy.folder === folder) copy.Refresh().catch((error) => console.warn(error));
  });
  window.addEventListener('focus', RefreshFromStorage);
  document.addEventListener('visibilitychange', () => { if (!document.hidden) RefreshFromStorage(); });

  // Fills the folders before the program starts.
  function PrepareFolders(access) {
    if (!Array.from(songs.files.keys()).some((name) => name.toUpperCase() === kDemoSong)) {
      songs.Put(kDemoSong, access.ReadDemoSong(kDemoSong));
    }
    for (const copy of copies) copy.Attach(access);
  }

  // A keep asked for on the page: the song it writes is downloaded.
  let keeping = null;
  function FileWritten(path, bytes) {
    const copy = CopyOf(path);
    if (!copy) return;
    const name = path.slice(copy.folder.length + 1);
    copy.ProgramWrote(name, bytes);
    if (copy !== songs) return;
    if (keeping && /\.cmf$/i.test(name)) keeping.written = name;
    // Every instrument Save writes is offered at once as a download.
    if (/\.sbi$/i.test(name)) Download(name);
  }
  function FileRemoved(path) {
    const copy = CopyOf(path);
    if (copy) copy.ProgramRemoved(path.slice(copy.folder.length + 1));
  }
  function Download(name) {
    ShowLists();
    const link = savedList.Link(name);
    if (!link) return;
    probe.saved.push(name);
    link.click();
  }
  function SongKept(message) {
    const written = keeping && keeping.written;
    keeping = null;
    if (written) {
      Download(written);
      SetStatus('The edited song is ' + written + ', among the saved files.');
    } else {
      SetStatus('Not downloaded: ' + (message || 'the song under the editor is off') + '.');
    }
  }

  // Songs from the person's disk: the file button and files dropped on the page.
  // Each is copied into the folder under its own name; DOS sees a name
  // longer than 8.3 through its alias (SOUNDT~1.CMF), and the program is
  // started on the song by its path, which the machine turns into the
  // name DOS sees.
  async function OpenSongs(files) {
    const opened = [];
    const refusals = [];
    const renamed = [];
    const taking = [];
    for (const file of Array.from(files)) {
      let song;
      try {
        song = await taken.TakeSong(file);
      } catch (error) {
        song = { refused: 'it could not be read (' + StorageError(error) + ')' };
      }
      if (song.refused) {
        refusals.push({ name: file.name, refused: song.refused });
        continue;
      }
      if (song.renamed) renamed.push({ from: file.name, to: song.name });
      taking.push(song);
    }
    // All at once, with nothing awaited in between: one write to storage
    // and one new list for all of them, however many there are. DOS
    // holds one file per name whatever its case: a file of the same name
    // is replaced, not joined by a second one.
    const byCase = new Map();
    for (const name of songs.files.keys()) byCase.set(name.toUpperCase(), name);
    for (const song of taking) {
      const same = byCase.get(song.name.toUpperCase());
      if (same !== undefined && same !== song.name) songs.Remove(same);
      byCase.set(song.name.toUpperCase(), song.name);
      songs.Put(song.name, song.bytes);
      opened.push(song.name);
    }
    probe.refused = refusals;
    SetStatus(taken.Summary(opened, refusals, renamed));
    if (opened.length === 0) return;
    nextSong = kFolder + '/' + opened[opened.length - 1];
    if (probe.running) {
      switchingSong = true;
      Queue({ kind: kEventClose });
    } else {
      Run();
    }
  }
  openInput.addEventListener('change', () => { OpenSongs(openInput.files); openInput.value = ''; });
  document.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dropping'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    if (event.dataTransfer && event.dataTransfer.files) OpenSongs(event.dataTransfer.files);
  });

  function SetStatus(text) { status.textContent = text; }

  // ---- the song under the editor: its title, the time played, and the
  // buttons, whose presses go to the host (the program never sees them).
  function ShowTitle(title) {
    document.title = title;
    titleLine.textContent = title;
    probe.song.title = title;
  }
  function ShowSong(playing, seconds) {
    playButton.textContent = playing ? 'Stop' : 'Play the song';
    playedTime.textContent = Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
    probe.song.playing = playing;
    probe.song.seconds = seconds;
  }
  function SongControlsUsable(usable) {
    playButton.disabled = !usable;
    keepButton.disabled = !usable;
  }
  playButton.addEventListener('click', (event) => {
    audio.Allow();
    Queue({ kind: kEventSongPlayOrStop });
    KeysBackToCanvas(event);
  });
  keepButton.addEventListener('click', () => {
    keeping = { written: null };
    Queue({ kind: kEventSongKeep });
  });

  // ---- the instrument played: the computer keyboard's octave as the host
  // shows it, and a MIDI keyboard once the person asks for one.
  function ShowKeys(label) {
    keysLabel.textContent = label;
    probe.keys = label;
  }
  window.KlangformerMidiKeyboard(midiButton, midiStatus, {
    allow: () => audio.Allow(),
    send(data) { if (probe.running) Queue({ kind: kEventMidiMessage, data }); },
    clicked: KeysBackToCanvas,
  });

  // ---- the program
  let switchingSong = false;
  const page = {
    folder: kFolder,
    openDisplay() {
      consoleBox.hidden = true;
      restartButton.hidden = true;
      canvas.hidden = false;
      return true;
    },
    closeDisplay() { canvas.hidden = true; },
    present(pixels, rgb) {
      const data = image.data;
      for (let i = 0, j = 0; i < pixels.length; ++i, j += 4) {
        const colour = (pixels[i] & 15) * 3;
        data[j] = rgb[colour];
        data[j + 1] = rgb[colour + 1];
        data[j + 2] = rgb[colour + 2];
        data[j + 3] = 255;
      }
      context2d.putImageData(image, 0, 0);
      if (probe.frames++ === 0) {
        probe.firstFrameAt = performance.now();
        probe.firstFrame = new Uint8ClampedArray(data);
      }
    },
    setPointerVisible(visible) { canvas.style.cursor = visible ? 'default' : 'none'; },
    takeEvent() { return events.shift(); },
    // Resolves after milliseconds, or at once when an event arrives. A
    // wait of 0 only lets the browser run what is due; a negative one
    // lasts until the next event, with no timer.
    wait(milliseconds) {
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          wake = null;
          if (timer !== null) clearTimeout(timer);
          resolve();
        };
        if (events.length > 0 || milliseconds === 0) {
          probe.waits.yields++;
          const channel = new MessageChannel();
          channel.port1.onmessage = done;
          channel.port2.postMessage(0);
          return;
        }
        wake = done;
        if (milliseconds > 0) {
          probe.waits.timed++;
          timer = setTimeout(done, milliseconds);
        } else {
          probe.waits.untimed++;
        }
      });
    },
    audio: audio,
    print(line) { probe.lines.push(line); },
    printError(line) { probe.lines.push(line); console.warn(line); },
    dataFolder: kDataFolder,
    prepareFolders: PrepareFolders,
    fileWritten: FileWritten,
    fileRemoved: FileRemoved,
    showTitle: ShowTitle,
    showSong: ShowSong,
    songKept: SongKept,
    showKeys: ShowKeys,
    programEnding() {},
    // A fault of the machine (not a run-time error of the program, which
    // ends by exit): what there is to see, and the offer to start again.
    programAborted(what) {
      probe.lines.push('klangformer: the machine stopped: ' + what);
      this.programEnded(-1);
    },
    programEnded(code) {
      probe.running = false;
      probe.exitCode = code;
      events = [];
      for (const copy of copies) copy.Detach();
      SongControlsUsable(false);
      if (switchingSong) {
        switchingSong = false;
        // The ending instance is still unwinding out of its exit.
        setTimeout(Run, 0);
        return;
      }
      canvas.hidden = true;
      consoleBox.textContent = probe.lines.join('\n');
      consoleBox.hidden = false;
      restartButton.hidden = false;
      restartButton.focus();
    },
  };

  // An end by exit() leaves the module as an exception (ExitStatus) out of
  // the last callback; it is the program's normal end, not a fault.
  function IsProgramEnd(error) { return error && (error.name === 'ExitStatus' || error === 'unwind'); }
  window.addEventListener('error', (event) => { if (IsProgramEnd(event.error)) event.preventDefault(); });
  window.addEventListener('unhandledrejection', (event) => { if (IsProgramEnd(event.reason)) event.preventDefault(); });

  // The program's code and data are fetched and compiled once: every run
  // (a song opened, starting again) instantiates the same module, so the
  // page goes on working without the network once it has loaded.
  const compiled = (async () => {
    try {
      return await WebAssembly.compileStreaming(fetch('klangformer.wasm'));
    } catch (error) {
      // A static host that serves wasm under another type.
      return WebAssembly.compile(await (await fetch('klangformer.wasm')).arrayBuffer());
    }
  })();
  const packed = fetch('klangformer.data').then((response) => response.arrayBuffer());
  let packedData = null;

  // What the person sees when no program can run: why, and the offer to
  // start again (never an empty page).
  function ShowFailure(text) {
    probe.running = false;
    SongControlsUsable(false);
    canvas.hidden = true;
    consoleBox.textContent = text;
    consoleBox.hidden = false;
    restartButton.hidden = false;
  }

  async function Run() {
    probe.lines = [];
    probe.exitCode = null;
    probe.running = true;
    probe.runs++;
    events = [];
    keeping = null;
    try {
      packedData = packedData || await packed;
      await compiled;
    } catch (error) {
      ShowFailure('The editor could not be loaded: ' + error);
      return;
    }
    canvas.hidden = false;
    consoleBox.hidden = true;
    restartButton.hidden = true;
    SongControlsUsable(true);
    window.createKlangformer({
      page,
      arguments: [nextSong],
      instantiateWasm(imports, receive) {
        compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)));
        return {};
      },
      getPreloadedPackage() { return packedData.slice(0); },
    }).catch((error) => {
      if (IsProgramEnd(error)) return;
      ShowFailure('The program could not start: ' + error);
    });
  }
  // Starting again takes the song the last run started on.
  restartButton.addEventListener('click', () => Run());

  // The files this browser holds come first; a storage that does not
  // answer in time is not waited for (what it holds is merged in when it
  // answers).
  (async () => {
    const late = new Promise((resolve) => setTimeout(() => resolve('late'), kStorageWaitMs));
    if (await Promise.race([RefreshFromStorage(), late]) === 'late') {
      SetStatus('The browser\'s storage does not answer: the editor starts without the files it holds.');
    }
    ShowLists();
    Run();
  })();
})();
