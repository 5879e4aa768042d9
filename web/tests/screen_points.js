// What the page's tests and bench press on, in screen pixels (the
// program's 640 x 480): the editor's controls and the file dialog's, and
// the demo song the native build is held against.
'use strict';
const fs = require('fs');
const path = require('path');

module.exports = {
  kDemoSong: fs.readFileSync(process.env.KLANGFORMER_DEMO_SONG ||
    path.join(__dirname, '../../build/debug/demo/DEMO.CMF')),
  // The editor's screen.
  kCarrierFrequency: [40, 17],  // the slider's top: 15
  kAnotherFrequency: [40, 60],
  kCarrierTremolo: [493, 16],   // a switch
  kModulatorVolume: [113, 300],
  kPianoKey: [200, 440],
  kSave: [600, 376],
  kLoad: [600, 412],
  kExit: [600, 466],
  // The file dialog.
  kDialogFirstEntry: [50, 20],
  kDialogThirdEntry: [50, 44],
  kDialogCancel: [594, 293],  // " Abbruch "
  kDialogOk: [594, 329],      // " load " or " save "
};
