// The module's half of the web host and of the program's files, compiled
// into the page's klangformer.js (--pre-js), so that it reaches the
// module's filesystem and heap. Everything of the page itself (canvas,
// events, sound, downloads) is page.js's: it hands itself in as
// Module.page when it starts the program.

// The page queues its events by name; the C++ host numbers them
// (web_host.cpp's PageEvent), handing this half the numbers as
// Module.host.eventKinds when it starts.

Module['host'] = {
  openDisplay: function () { return Module.page.openDisplay(); },
  closeDisplay: function () { Module.page.closeDisplay(); },
  present: function (pixels, rgb) {
    Module.page.present(HEAPU8.subarray(pixels, pixels + 640 * 480), HEAPU8.subarray(rgb, rgb + 48));
  },
  setPointerVisible: function (visible) { Module.page.setPointerVisible(visible); },
  takeEvent: function (fields, name, code, capacity) {
    var event = Module.page.takeEvent();
    if (!event) return 0;
    switch (event.kind) {
      case 'pointer':
        HEAP32[fields >> 2] = event.buttons;
        HEAP32[(fields >> 2) + 1] = event.x;
        HEAP32[(fields >> 2) + 2] = event.y;
        break;
      case 'keyName':
      case 'character':
        // A key down: what it types, and its place for the piano.
        HEAP32[fields >> 2] = event.codePoint || 0;
        HEAP32[(fields >> 2) + 1] = event.repeat ? 1 : 0;
        stringToUTF8(event.name || '', name, capacity);
        stringToUTF8(event.code || '', code, capacity);
        break;
      case 'keyUp': stringToUTF8(event.code || '', code, capacity); break;
      case 'midiMessage':
        HEAP32[fields >> 2] = event.data[0];
        HEAP32[(fields >> 2) + 1] = event.data[1];
        HEAP32[(fields >> 2) + 2] = event.data[2];
        break;
    }
    // A kind the host does not know is passed over (-1), not taken for the
    // end of the queue.
    var kind = Module.host.eventKinds[event.kind];
    return kind === undefined ? -1 : kind;
  },
  wait: function (milliseconds) { return Module.page.wait(milliseconds); },
  audioPlayed: function () { return Module.page.audio.played(); },
  audioPush: function (samples, frames) {
    Module.page.audio.push(HEAP16.subarray(samples >> 1, (samples >> 1) + frames));
  },
  audioSuspend: function () { Module.page.audio.suspend(); },
  audioResume: function () { Module.page.audio.resume(); },
  audioResting: function () { return Module.page.audio.resting(); },
  programEnding: function () { Module.page.programEnding(); },
  showTitle: function (title) { Module.page.showTitle(title); },
  showSong: function (playing, seconds) { Module.page.showSong(playing, seconds); },
  songKept: function (message) { Module.page.songKept(message); },
  showKeys: function (label) { Module.page.showKeys(label); },
};

// The program's current directory is Module.page.folder, and its data
// folder (XDG_DATA_HOME, where the machine keeps edited songs before they
// would be lost) Module.page.dataFolder: both in the module's memory, filled
// by the page before main runs from its copy of them, which the page
// keeps in the browser's storage. Every file the program or the machine
// writes or removes there is told to the page at once.
var quietFolderAccess = false;
var folderAccess = {
  MakeFolder: function (folder) { FS.mkdirTree(folder); },
  Write: function (path, bytes, timestamp) {
    quietFolderAccess = true;
    try {
      FS.writeFile(path, bytes);
      FS.utime(path, timestamp, timestamp);
    } finally {
      quietFolderAccess = false;
    }
  },
  Remove: function (path) {
    quietFolderAccess = true;
    try {
      FS.unlink(path);
    } catch (error) {
      // Already gone.
    } finally {
      quietFolderAccess = false;
    }
  },
  ReadDemoSong: function (name) { return FS.readFile('/demo/' + name); },
};
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  ENV['XDG_DATA_HOME'] = Module.page.dataFolder;
  // After the packed files (the demo song) are in place, which the
  // packer's own preRun does after this one.
  addRunDependency('klangformer-folders');
  setTimeout(function () {
    Module.page.prepareFolders(folderAccess);
    WatchWrites();
    FS.chdir(Module.page.folder);
    removeRunDependency('klangformer-folders');
  }, 0);
}]);

// A file is written when a stream that wrote to it is closed, or when a
// written file is renamed onto it (Save replaces a file that way); it is
// gone when unlinked or renamed away.
function WatchWrites() {
  function Watched(path) {
    return path.startsWith(Module.page.folder + '/') || path.startsWith(Module.page.dataFolder + '/');
  }
  function Written(path) {
    if (!Watched(path)) return;
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (error) {
      return;
    }
    Module.page.fileWritten(path, bytes);
  }
  function Removed(path) {
    if (Watched(path)) Module.page.fileRemoved(path);
  }
  var writing = new Set();
  var write = FS.write;
  FS.write = function (stream) {
    if (stream.path && !quietFolderAccess) writing.add(stream.path);
    return write.apply(FS, arguments);
  };
  var close = FS.close;
  FS.close = function (stream) {
    var path = stream.path;
    var result = close.apply(FS, arguments);
    if (path && writing.delete(path)) Written(path);
    return result;
  };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    Removed(PATH_FS.resolve(from));
    Written(PATH_FS.resolve(to));
    return result;
  };
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    if (!quietFolderAccess) Removed(PATH_FS.resolve(path));
    return result;
  };
}

Module['print'] = function (line) { Module.page.print(line); };
Module['printErr'] = function (line) { Module.page.printError(line); };
Module['onExit'] = function (code) { Module.page.programEnded(code); };
Module['onAbort'] = function (what) { Module.page.programAborted(what); };
