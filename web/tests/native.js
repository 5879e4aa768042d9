// The native build on the headless host, for the page's tests to hold the
// page against: a script run in a fresh folder of given files, and every
// file the folder holds afterwards (captures and saved files), and the
// songs kept in its data folder (XDG_DATA_HOME) before edits were lost.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const kNative = path.resolve(process.env.KLANGFORMER_NATIVE || path.join(__dirname, '../../build/debug/klangformer'));

function RunNative(script, files, song = 'DEMO.CMF') {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'klangformer-native-'));
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'klangformer-native-data-'));
  const keptFolder = path.join(data, 'klangformer/kept');
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    const scriptFile = path.join(os.tmpdir(), path.basename(folder) + '.script');
    fs.writeFileSync(scriptFile, script);
    let stdout;
    try {
      stdout = execFileSync(kNative, [song], {
        cwd: folder,
        env: { PATH: process.env.PATH, KLANGFORMER_HOST: 'headless', KLANGFORMER_SCRIPT: scriptFile,
          KLANGFORMER_CAPTURE: folder, XDG_DATA_HOME: data },
        encoding: 'utf8',
      });
    } finally {
      fs.rmSync(scriptFile, { force: true });
    }
    const out = {};
    for (const name of fs.readdirSync(folder)) out[name] = fs.readFileSync(path.join(folder, name));
    const kept = {};
    if (fs.existsSync(keptFolder)) {
      for (const name of fs.readdirSync(keptFolder)) kept[name] = fs.readFileSync(path.join(keptFolder, name));
    }
    return { stdout, files: out, kept };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(data, { recursive: true, force: true });
  }
}

module.exports = { RunNative };
