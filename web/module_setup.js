// The module's half of the web host and of the program's files, compiled
// into the page's klangformer.js (--pre-js), so that it reaches the
// module's filesystem and heap. Everything of the page itself (canvas,
// events, sound, downloads) is page.js's: it hands itself in as
// Module.page when it starts the program.

// The kinds of event the C++ host takes (web_host.cpp has the same).
var kEventPointer = 1;
var kEventKeyName = 2;
var kEventCharacter = 3;
var kEventClose = 4;
var kEventExposed = 5;

Module['host'] = {
  openDisplay: function () { return Module.page.openDisplay(); },
  closeDisplay: function () { Module.page.closeDisplay(); },
  present: function (pixels, rgb) {
    Module.page.present(HEAPU8.subarray(pixels, pixels + 640 * 480), HEAPU8.subarray(rgb, rgb + 48));
  },
  setPointerVisible: function (visible) { Module.page.setPointerVisible(visible); },
  takeEvent: function (fields, name, capacity) {
    var event = Module.page.takeEvent();
    if (!event) return 0;
    switch (event.kind) {
      case kEventPointer:
        HEAP32[fields >> 2] = event.buttons;
        HEAP32[(fields >> 2) + 1] = event.x;
        HEAP32[(fields >> 2) + 2] = event.y;
        break;
      case kEventKeyName: stringToUTF8(event.name, name, capacity); break;
      case kEventCharacter: HEAP32[fields >> 2] = event.codePoint; break;
    }
    return event.kind;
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
};

// The program's current directory is Module.page.folder, a folder kept in
// the browser's IndexedDB: filled from it before main runs, and written
// back after every file the program writes there.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  var folder = Module.page.folder;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('klangformer-folder');
  FS.syncfs(true, function (error) {
    if (error) Module.page.storageFailed(error);
    // Songs the page put in (the demo song, songs opened on the page) are
    // written back at once.
    if (Module.page.prepareFolder(FS, folder)) WriteBack();
    WatchWrites(folder);
    FS.chdir(folder);
    removeRunDependency('klangformer-folder');
  });
}]);

// A file is written when a stream that wrote to it is closed, or when a
// written file is renamed onto it (Save replaces a file that way).
var writeBackDue = false;
function WriteBack() {
  if (writeBackDue) return;
  writeBackDue = true;
  Module.page.writeBackStarted();
  // One write-back for a burst of files (Save's temporary and its rename).
  setTimeout(function () {
    writeBackDue = false;
    FS.syncfs(false, function (error) {
      if (error) Module.page.storageFailed(error);
      Module.page.writeBackDone();
    });
  }, 0);
}

function WatchWrites(folder) {
  var writing = new Set();
  function Written(path) {
    if (!path.startsWith(folder + '/')) return;
    WriteBack();
    Module.page.fileWritten(path.slice(folder.length + 1), function () { return FS.readFile(path); });
  }
  var write = FS.write;
  FS.write = function (stream) {
    if (stream.path) writing.add(stream.path);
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
    Written(PATH_FS.resolve(to));
    return result;
  };
}

Module['print'] = function (line) { Module.page.print(line); };
Module['printErr'] = function (line) { Module.page.printError(line); };
Module['onExit'] = function (code) { Module.page.programEnded(code); };
Module['onAbort'] = function (what) { Module.page.programAborted(what); };
