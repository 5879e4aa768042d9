// Figures of the web page (not tests): the sizes of what it loads, raw
// and gzipped; page load to the first frame in Debian's chromium
// (headless); the page's main-thread cost while idle before any press,
// while a note sounds, while the song under the editor plays, while idle
// with the AudioContext suspended, and while a press is held on the first
// entry of the editor's Load dialog, with the files the page starts with
// and with 5,000 songs stored in its folder; press to first sample, of the
// mouse on the drawn piano and of a key of the computer keyboard's piano,
// taken in turns. Each main-thread figure stands beside its floor from the
// same browser: a bare page of a 640x480 canvas drawn once, with pointer
// listeners that do next to nothing, idle (10 s) or with a press held on
// it (5 s). Prints one table; the chip's speed in wasm against native is
// scripts/bench-web's.
//   node bench/page_bench.js
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { Open, OpenPage, kDesktopViewport } = require('../tests/browser.js');
const { At, Click, Settle, Quiet } = require('../tests/page_driving.js');
const { kPianoKey, kLoad, kDialogFirstEntry, kDialogCancel } = require('../tests/screen_points.js');

const kSite = process.env.KLANGFORMER_SITE || path.join(__dirname, '../../build/web/site');
// The editor's screen and its file dialog, in screen pixels.
const kStoredSongs = 5000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function Kb(bytes) { return (bytes / 1024).toFixed(1) + ' KB'; }

function Sizes() {
  const rows = [];
  let raw = 0;
  let gzipped = 0;
  for (const name of ['klangformer.wasm', 'klangformer.js', 'klangformer.data', 'page.js', 'audio_worklet.js',
    'stored_files.js', 'folder_copy.js', 'file_lists.js', 'taken_songs.js', 'midi_keyboard.js', 'page.css',
    'index.html']) {
    const bytes = fs.readFileSync(path.join(kSite, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    rows.push([name, Kb(bytes.length) + ' / ' + Kb(packed)]);
  }
  rows.push(['all the page loads', Kb(raw) + ' / ' + Kb(gzipped)]);
  return rows;
}

async function FirstFrames(session, loads) {
  const times = [];
  const page = await session.browser.newPage();
  for (let n = 0; n < loads; ++n) {
    await page.goto(session.url);
    await page.waitForFunction(() => window.klangformer && window.klangformer.frames > 0, { timeout: 30000 });
    times.push(await page.evaluate(() => window.klangformer.firstFrameAt));
  }
  await page.close();
  return times;
}

// The main thread's busy time (tasks, scripts, layout, painting) over a
// spell, as a share of the spell.
async function MainThreadShare(page, cdp, milliseconds) {
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await busy();
  const start = Date.now();
  await sleep(milliseconds);
  const after = await busy();
  return (after - before) / ((Date.now() - start) / 1000) * 100;
}

// A figure of the page beside its floor's.
function Share(share, floor) { return share.toFixed(2) + ' %  (floor ' + floor.toFixed(2) + ' %)'; }

// The least a canvas app costs the main thread in this browser: a bare
// page of a 640x480 canvas drawn once, whose pointer listeners only note
// the pointer, idle and with a press held on the canvas. It runs alone:
// a tab sharing its process would count the other tab's work too.
const kFloorPage = `<!DOCTYPE html>
<body style="margin: 0; background: black">
<canvas id="screen" width="640" height="480"></canvas>
<script>
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  context.fillStyle = 'grey';
  context.fillRect(0, 0, 640, 480);
  let pointer = null;
  for (const kind of ['pointerdown', 'pointermove', 'pointerup']) {
    canvas.addEventListener(kind, (event) => { pointer = { buttons: event.buttons, x: event.offsetX, y: event.offsetY }; });
  }
</script>`;
async function FloorShares(session) {
  const page = await session.browser.newPage();
  await page.setViewport(kDesktopViewport);
  await page.setContent(kFloorPage);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const idle = await MainThreadShare(page, cdp, 10000);
  await page.mouse.move(320, 240);
  await page.mouse.down();
  await sleep(300);
  const held = await MainThreadShare(page, cdp, 5000);
  await page.mouse.up();
  await page.close();
  return { idle, held };
}

async function PianoPoint(page) {
  const box = await page.evaluate(() => {
    const rect = document.getElementById('screen').getBoundingClientRect();
    return { left: rect.left, top: rect.top, scale: rect.width / 640 };
  });
  return [box.left + (kPianoKey[0] + 0.5) * box.scale, box.top + (kPianoKey[1] + 0.5) * box.scale];
}

// Press to the first non-zero sample leaving the output (the output's
// timestamp of it), and to the page hearing of it from the worklet: a
// press of the mouse at point, or of the key whose code is key.
async function PressToSample(page, point, key = null) {
  // Only after a spell of silence is the next sound's start the press's.
  await Quiet(page, 10000);
  const before = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
  if (key) {
    await page.keyboard.down(key);
  } else {
    await page.mouse.move(point[0], point[1]);
    await page.mouse.down();
  }
  await page.waitForFunction((n) => window.klangformer.audio.nonZeroFrames > n && window.klangformer.audio.soundOutAt >
    window.klangformer.audio.pressAt, { timeout: 10000 }, before);
  const audio = await page.evaluate(() => window.klangformer.audio);
  await sleep(100);
  if (key) await page.keyboard.up(key);
  else await page.mouse.up();
  await Quiet(page, 10000);
  return { out: audio.soundOutAt - audio.pressAt, heard: audio.firstSoundAt - audio.pressAt };
}
function MedianAndWorst(values) {
  return 'median ' + Median(values).toFixed(1) + ' ms, worst ' + Math.max(...values).toFixed(1) + ' ms';
}

async function WaitSuspended(page) {
  await page.waitForFunction(() => window.klangformer.audio.state === 'suspended', { timeout: 20000 });
}

const CanvasImage = (page) => page.evaluate(() => document.getElementById('screen').toDataURL());
const FilesInFolder = (page) => page.evaluate(() => document.querySelectorAll('#songs a, #saved a').length);

// The main thread while a press is held on the first entry of the
// editor's Load dialog (the dialog reads the folder again at every
// reading of the held button); the dialog is left with Abbruch.
async function HeldInLoadDialog(page, cdp) {
  const editor = await CanvasImage(page);
  const frames = await page.evaluate(() => window.klangformer.frames);
  await Click(page, kLoad);
  await page.waitForFunction((n) => window.klangformer.frames > n, { timeout: 30000, polling: 100 }, frames);
  await Settle(page, 300);
  // The click let the AudioContext run on a page loaded anew; the dialog
  // is silent, so the run suspends it again.
  await WaitSuspended(page);
  const [x, y] = await At(page, kDialogFirstEntry);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(300);
  const share = await MainThreadShare(page, cdp, 5000);
  await page.mouse.up();
  await Settle(page);
  await Click(page, kDialogCancel);
  await Settle(page, 300);
  if (await CanvasImage(page) !== editor) throw new Error('Abbruch did not bring the editor\'s screen back');
  return share;
}

// Copies of the page's demo song (S0000.CMF on) in the page's folder as
// an earlier visit left them in the browser's storage, put there by the
// page's own storage code; then the page is loaded again and reads them.
// (Dropped on the page, so many songs take it more than a quarter of an
// hour to take in.)
async function StoreSongs(page, cdp, count) {
  await page.evaluate(async (count) => {
    const demo = new Uint8Array(await (await fetch(document.querySelector('#songs a').href)).arrayBuffer());
    const changes = Array.from({ length: count }, (_, n) =>
      ({ name: 'S' + String(n).padStart(4, '0') + '.CMF', bytes: demo, timestamp: Date.now() }));
    await window.klangformerStoredFiles.Write('/songs', changes);  // page.js's folder
  }, count);
  const files = await FilesInFolder(page);
  await page.reload();
  await page.waitForFunction((n) => window.klangformer && window.klangformer.frames > 0 &&
    document.querySelectorAll('#songs a, #saved a').length >= n, { timeout: 60000, polling: 100 }, files + count);
  await Settle(page, 300);
  // Again, as the page loaded anew may run in a new renderer.
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
}

async function main() {
  const rows = Sizes();
  const session = await Open();
  try {
    const fresh = await FirstFrames(session, 1);
    const again = await FirstFrames(session, 9);
    rows.push(['load to first frame, first visit', fresh[0].toFixed(0) + ' ms']);
    rows.push(['load to first frame, 9 loads again', 'median ' + Median(again).toFixed(0) + ' ms, worst ' +
      Math.max(...again).toFixed(0) + ' ms']);

    const floor = await FloorShares(session);
    rows.push(['floor page (a canvas drawn once), main thread idle (10 s)', floor.idle.toFixed(2) + ' %']);
    rows.push(['floor page, a press held on the canvas (5 s)', floor.held.toFixed(2) + ' %']);

    const page = await OpenPage(session);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    const point = await PianoPoint(page);
    const idleBeforeAudio = await MainThreadShare(page, cdp, 5000);
    rows.push(['main thread, idle, before any press (5 s)', Share(idleBeforeAudio, floor.idle)]);

    const warm = [];
    const heard = [];
    for (let n = 0; n < 20; ++n) {
      const time = await PressToSample(page, point);
      if (n > 0) {  // the first press also starts the AudioContext
        warm.push(time.out);
        heard.push(time.heard);
      }
      await sleep(200);
    }
    const latency = await page.evaluate(() => window.klangformer.audioLatency && window.klangformer.audioLatency());
    rows.push(['press to first sample out, output running (19 presses)', 'median ' + Median(warm).toFixed(1) +
      ' ms, worst ' + Math.max(...warm).toFixed(1) + ' ms']);
    rows.push(['press to the worklet\'s first non-zero block, same presses', 'median ' + Median(heard).toFixed(1) +
      ' ms, worst ' + Math.max(...heard).toFixed(1) + ' ms']);
    if (latency) rows.push(['the AudioContext\'s own latency (base / output)', latency]);

    // A key of the piano's rows (Z, the lowest C) and the mouse on the
    // drawn piano, in turns, so that both meet the same conditions.
    const keyed = { out: [], heard: [] };
    const clicked = { out: [], heard: [] };
    for (let n = 0; n < 30; ++n) {
      for (const [times, key] of [[keyed, 'KeyZ'], [clicked, null]]) {
        const time = await PressToSample(page, point, key);
        times.out.push(time.out);
        times.heard.push(time.heard);
        await sleep(200);
      }
    }
    rows.push(['key press (Z) to first sample out, output running (30 keys)', MedianAndWorst(keyed.out)]);
    rows.push(['mouse press to first sample out, in turns with them (30)', MedianAndWorst(clicked.out)]);
    rows.push(['key press to the worklet\'s first non-zero block, same keys', MedianAndWorst(keyed.heard)]);
    rows.push(['mouse press to the worklet\'s first non-zero block, same', MedianAndWorst(clicked.heard)]);

    await page.mouse.move(point[0], point[1]);
    await page.mouse.down();
    await sleep(300);
    const sounding = await MainThreadShare(page, cdp, 5000);
    await page.mouse.up();
    rows.push(['main thread, a note held (5 s)', Share(sounding, floor.held)]);

    // The song under the editor, against the editor alone beside it.
    await page.click('#play');
    await sleep(300);
    const playing = await MainThreadShare(page, cdp, 5000);
    await page.click('#play');
    rows.push(['main thread, the song under the editor playing (5 s)', Share(playing, floor.idle)]);

    await WaitSuspended(page);
    const idle = await MainThreadShare(page, cdp, 10000);
    rows.push(['main thread, idle, AudioContext suspended (10 s)', Share(idle, floor.idle)]);

    const cold = [];
    for (let n = 0; n < 5; ++n) {
      await WaitSuspended(page);
      cold.push((await PressToSample(page, point)).out);
    }
    rows.push(['press to first sample out, after the rest (5 presses)', 'median ' + Median(cold).toFixed(1) +
      ' ms, worst ' + Math.max(...cold).toFixed(1) + ' ms']);
    rows.push(['sound output', await page.evaluate(() => window.klangformer.audio.kind)]);

    const files = await FilesInFolder(page);
    const held = await HeldInLoadDialog(page, cdp);
    rows.push(['main thread, a press held in the Load dialog, ' + files + ' file(s) (5 s)', Share(held, floor.held)]);
    await StoreSongs(page, cdp, kStoredSongs);
    const many = await FilesInFolder(page);
    const heldAmongMany = await HeldInLoadDialog(page, cdp);
    rows.push(['main thread, the same, ' + many + ' files (5 s)', Share(heldAmongMany, floor.held)]);
  } finally {
    await session.close();
  }
  const width = Math.max(...rows.map((row) => row[0].length));
  for (const [what, figure] of rows) console.log(what.padEnd(width) + '  ' + figure);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
