// The web page in a real browser (Debian's chromium, headless), served on
// 127.0.0.1, driven with the mouse and keyboard as a person would. What
// it shows and saves is held against the native build on the headless
// host doing the same (KLANGFORMER_NATIVE names that binary, and
// KLANGFORMER_DEMO_SONG the demo song it was built with).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { Open, OpenPage } = require('./browser.js');
const { RunNative } = require('./native.js');
const { At, Click, Settle, Quiet, FramesAfter, WaitForFile, DiffAgainstPng, AssertScreen } = require('./page_driving.js');
const {
  kDemoSong, kCarrierFrequency, kCarrierTremolo, kPianoKey, kSave, kLoad,
  kExit, kDialogFirstEntry, kDialogThirdEntry, kDialogCancel, kDialogOk,
} = require('./screen_points.js');

const kGolden = path.join(__dirname, '../../docs/editor.png');

// Controls of the editor's screen, in screen pixels.

// The demo song with another first instrument: songs that look different.
function OtherSong(variant) {
  const bytes = Buffer.from(kDemoSong);
  const instruments = bytes.readUInt16LE(6);
  bytes[instruments] ^= 0x0F & (variant * 5);  // the modulator's multiplier
  bytes[instruments + 2] ^= 0x3F & (variant * 9);  // its level
  return bytes;
}

// The canvas's pixels in a box, as one string.
async function Region(page, x0, y0, x1, y1) {
  return page.evaluate((x0, y0, x1, y1) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(x0, y0, x1 - x0, y1 - y0).data;
    return Array.from(data).join(',');
  }, x0, y0, x1, y1);
}

async function Saved(page) {
  return page.evaluate(async () => {
    const out = [];
    for (const link of document.querySelectorAll('#saved a')) {
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      out.push({ name: link.download, bytes: Array.from(bytes) });
    }
    return out;
  });
}

test('the web page in chromium', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const page = await OpenPage(session);

  await t.test('the first frame is the native headless screen of the demo song, pixel for pixel', async () => {
    const diff = await DiffAgainstPng(page, fs.readFileSync(kGolden), 'first');
    assert.strictEqual(diff.differing, 0, diff.differing + ' pixels differ, the first at ' + JSON.stringify(diff.first));
    assert.deepStrictEqual(page.errors, []);
  });

  await t.test('a click on a slider and a switch change the screen, and with a piano key it is the native screen', async () => {
    const slider = await Region(page, 20, 10, 70, 150);
    await FramesAfter(page, () => Click(page, kCarrierFrequency));
    assert.notStrictEqual(await Region(page, 20, 10, 70, 150), slider, 'the slider moved');
    const switchBox = await Region(page, 470, 10, 530, 30);
    await FramesAfter(page, () => Click(page, kCarrierTremolo));
    assert.notStrictEqual(await Region(page, 470, 10, 530, 30), switchBox, 'the switch turned');
    // A piano key draws nothing (its effect is the sound, below); the
    // screen after it is still the native one.
    await Click(page, kPianoKey);
    await Settle(page, 300);
    const native = RunNative('click 40 17\nclick 493 16\nclick 200 440\nwait 300\nshot after\n', { 'DEMO.CMF': kDemoSong });
    await AssertScreen(page, native.files['after.png'], 'after the three clicks');
  });

  await t.test('a right click steps by ten as natively, and opens no menu of the browser', async () => {
    const menus = await page.evaluate(() => {
      window.klangformerMenus = 0;
      document.addEventListener('contextmenu', (event) => { if (!event.defaultPrevented) window.klangformerMenus++; });
      return 0;
    });
    await FramesAfter(page, () => Click(page, [493, 417], 'right'));
    assert.strictEqual(await page.evaluate(() => window.klangformerMenus), menus);
    const native = RunNative('click 40 17\nclick 493 16\nclick 200 440\nwait 300\nclick 493 417 2\nshot after\n',
      { 'DEMO.CMF': kDemoSong });
    await AssertScreen(page, native.files['after.png'], 'after the right click');
  });

  await t.test('presses and releases that come in one moment, and a chord, reach the program as natively', async () => {
    // Each burst is one task of the page: no mouse read comes between its events.
    const Burst = (steps) => page.evaluate((steps, point) => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const at = { clientX: box.left + (point[0] + 0.5) * box.width / 640,
        clientY: box.top + (point[1] + 0.5) * box.height / 480, pointerId: 7, bubbles: true, cancelable: true };
      for (const [type, buttons, button] of steps) {
        canvas.dispatchEvent(new PointerEvent(type, { ...at, buttons, button }));
      }
    }, steps, [493, 417]);
    const click = [['pointerdown', 1, 0], ['pointerup', 0, 0]];
    await FramesAfter(page, () => Burst([...click, ...click, ...click]));
    // Left down, then right with it: one press of both.
    await FramesAfter(page, () => Burst([['pointerdown', 1, 0], ['pointermove', 3, 2], ['pointerup', 0, 0]]));
    const native = RunNative('click 40 17\nclick 493 16\nclick 200 440\nwait 300\nclick 493 417 2\n' +
      'click 493 417\nclick 493 417\nclick 493 417\nclick 493 417 3\nshot after\n', { 'DEMO.CMF': kDemoSong });
    await AssertScreen(page, native.files['after.png'], 'after the bursts');
  });

  await t.test('a held piano key reaches the audio output, and its release stops it', async () => {
    const [x, y] = await At(page, kPianoKey);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForFunction(() => window.klangformer.audio.sounding && window.klangformer.audio.nonZeroFrames > 0,
      { timeout: 10000 });
    const audio = await page.evaluate(() => window.klangformer.audio);
    assert.strictEqual(audio.state, 'running');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const held = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
    assert.ok(held > 48000 * 0.2, 'a held key sounds on: ' + held + ' frames');
    await page.mouse.up();
    await Quiet(page, 10000);
    const released = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.strictEqual(await page.evaluate(() => window.klangformer.audio.nonZeroFrames), released,
      'nothing sounds after the release');
  });

  await t.test('the sound output is suspended after three seconds of silence, and the next note brings it back', async () => {
    const quietSince = await page.evaluate(() => window.klangformer.audio.lastSoundAt);
    await page.waitForFunction(() => window.klangformer.audio.state === 'suspended', { timeout: 10000 });
    const suspendedAt = await page.evaluate(() => performance.now());
    // Three seconds after the source rests, which the page sees from the
    // output's last non-zero block, give or take the blocks in between.
    assert.ok(suspendedAt - quietSince >= 2900, 'suspended ' + (suspendedAt - quietSince) + ' ms after the sound');
    const before = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
    const [x, y] = await At(page, kPianoKey);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForFunction((n) => window.klangformer.audio.nonZeroFrames > n, { timeout: 10000 }, before);
    assert.strictEqual(await page.evaluate(() => window.klangformer.audio.state), 'running');
    await page.mouse.up();
    await Quiet(page, 10000);
  });

  await t.test('at rest the page sleeps until the next event, and a press held in the Load dialog does not keep it reading', async () => {
    await page.waitForFunction(() => window.klangformer.audio.state === 'suspended', { timeout: 10000 });
    const Waits = () => page.evaluate(() => ({ ...window.klangformer.waits }));
    const Pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    await Pause(200);
    const resting = await Waits();
    await Pause(1000);
    assert.deepStrictEqual(await Waits(), resting, 'no wait began while the page rested');

    await FramesAfter(page, () => Click(page, kLoad));
    const [x, y] = await At(page, kDialogFirstEntry);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await Settle(page);
    const held = await Waits();
    const frames = await page.evaluate(() => window.klangformer.frames);
    await Pause(1000);
    const after = await Waits();
    const reads = after.timed + after.untimed + after.yields - (held.timed + held.untimed + held.yields);
    // Each reading lists the folder and draws it again, the same pixels;
    // with the pointer still, none comes (one late event aside).
    assert.ok(reads <= 1, reads + ' readings in a second of a held press');
    assert.strictEqual(await page.evaluate(() => window.klangformer.frames), frames, 'the same pixels, no frame');
    await page.mouse.up();
    await FramesAfter(page, () => Click(page, kDialogCancel));
    assert.deepStrictEqual(page.errors, []);
  });

  await t.test('Save downloads the 52 bytes the native build writes, and lists them', async () => {
    await FramesAfter(page, () => Click(page, kSave));
    // A slip taken back with Del (the PC's 0, then 83), which deletes the
    // last character typed.
    await page.keyboard.type('abx');
    await page.keyboard.press('Delete');
    await page.keyboard.type('c');
    await Settle(page);
    await Click(page, kDialogOk);
    const downloaded = await WaitForFile(path.join(session.downloads, 'abc.sbi'));
    const native = RunNative('click 40 17\nclick 493 16\nclick 200 440\nwait 300\nclick 493 417 2\n' +
      'click 493 417\nclick 493 417\nclick 493 417\nclick 493 417 3\n' +
      'press 200 440\nwait 500\nrelease\nwait 300\npress 200 440\nwait 100\nrelease\nwait 300\n' +
      'click 600 376\ntype abx\nkey 0 83\ntype c\nwait 20\nclick 594 329\n', { 'DEMO.CMF': kDemoSong });
    assert.strictEqual(downloaded.length, 52);
    assert.deepStrictEqual(downloaded, native.files['abc.sbi']);
    await page.waitForFunction(() => document.querySelectorAll('#saved a').length === 1);
    const saved = await Saved(page);
    assert.deepStrictEqual(saved, [{ name: 'abc.sbi', bytes: Array.from(downloaded) }]);
  });

  const chosen = path.join(session.downloads, 'My Sound Track.cmf');
  fs.writeFileSync(chosen, OtherSong(1));
  const folder = { 'DEMO.CMF': kDemoSong, 'My Sound Track.cmf': OtherSong(1), 'DROPPED.CMF': OtherSong(2) };

  await t.test('a song chosen with the file button, its name longer than 8.3, is copied in and the editor starts on it', async () => {
    const runs = await page.evaluate(() => window.klangformer.runs);
    const input = await page.$('#open');
    await input.uploadFile(chosen);
    await page.waitForFunction((n) => window.klangformer.runs > n && window.klangformer.frames > 0, {}, runs);
    await Settle(page, 300);
    const native = RunNative('shot first\n', { 'My Sound Track.cmf': OtherSong(1) }, './My Sound Track.cmf');
    await AssertScreen(page, native.files['first.png'], 'the chosen song\'s first screen');
  });

  await t.test('a song dropped on the page loads too, with the network gone', async () => {
    await page.setOfflineMode(true);
    t.after(() => page.setOfflineMode(false));
    const runs = await page.evaluate(() => window.klangformer.runs);
    await page.evaluate((bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], 'DROPPED.CMF'));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, Array.from(OtherSong(2)));
    await page.waitForFunction((n) => window.klangformer.runs > n, {}, runs);
    await Settle(page, 300);
    await page.setOfflineMode(false);
    const native = RunNative('shot first\n', { 'DROPPED.CMF': OtherSong(2) }, 'DROPPED.CMF');
    await AssertScreen(page, native.files['first.png'], 'the dropped song\'s first screen');
  });

  const loadScript = 'click 600 412\nwait 50\nshot dialog\npress 50 44\nrelease\nclick 594 329\nwait 50\nshot loaded\n';
  await t.test('both songs are in the Load dialog, and load from it', async () => {
    const native = RunNative(loadScript, folder, 'DROPPED.CMF');
    await FramesAfter(page, () => Click(page, kLoad));
    await AssertScreen(page, native.files['dialog.png'], 'the Load dialog');
    await FramesAfter(page, () => Click(page, kDialogThirdEntry));
    await FramesAfter(page, () => Click(page, kDialogOk));
    await AssertScreen(page, native.files['loaded.png'], 'the song loaded from the dialog');
  });

  await t.test('a reload keeps the saved instrument and the opened songs', async () => {
    await page.reload();
    await page.waitForFunction(() => window.klangformer.frames > 0, { timeout: 30000 });
    await Settle(page, 300);
    await page.waitForFunction(() => document.querySelectorAll('#saved a').length === 1);
    const saved = await Saved(page);
    assert.strictEqual(saved[0].name, 'abc.sbi');
    assert.strictEqual(saved[0].bytes.length, 52);
    const native = RunNative(loadScript, folder, 'DEMO.CMF');
    await FramesAfter(page, () => Click(page, kLoad));
    await AssertScreen(page, native.files['dialog.png'], 'the Load dialog after the reload');
    await Click(page, [594, 293]);  // Abbruch
    await Settle(page);
  });

  await t.test('Exit shows the exit lines, and the program can start again, with sound', async () => {
    const native = RunNative('click 600 466\n', { 'DEMO.CMF': kDemoSong });
    await Click(page, kExit);
    await page.waitForFunction(() => window.klangformer.exitCode !== null, { timeout: 10000 });
    const shown = await page.evaluate(() => ({
      exitCode: window.klangformer.exitCode,
      text: document.getElementById('console').textContent,
      console: !document.getElementById('console').hidden,
      restart: !document.getElementById('restart').hidden,
      canvas: !document.getElementById('screen').hidden,
    }));
    assert.strictEqual(shown.exitCode, 0);
    assert.strictEqual(shown.text, native.stdout.replace(/\n$/, ''));
    assert.ok(shown.console && shown.restart && !shown.canvas);
    const runs = await page.evaluate(() => window.klangformer.runs);
    await page.click('#restart');
    await page.waitForFunction((n) => window.klangformer.runs > n && window.klangformer.running, {}, runs);
    await page.waitForFunction(() => window.klangformer.frames > 0);
    await Settle(page, 300);
    // The run before left the sound suspended: the new one's first note brings it back.
    const before = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
    const [x, y] = await At(page, kPianoKey);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.waitForFunction((n) => window.klangformer.audio.nonZeroFrames > n, { timeout: 10000 }, before);
    await page.mouse.up();
    assert.deepStrictEqual(page.errors, []);
  });

  await t.test('the page asked for nothing but its own files', async () => {
    const elsewhere = page.requests.filter((url) => !url.startsWith(session.url) && !/^(data|blob):/.test(url));
    assert.deepStrictEqual(elsewhere, []);
    assert.ok(page.requests.length > 0);
  });
});

test('the page in a browser without AudioWorklet sounds through a ScriptProcessor', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const page = await session.browser.newPage();
  await page.setViewport({ width: 1280, height: 1024 });
  await page.evaluateOnNewDocument(() => { delete window.AudioWorkletNode; });
  await page.goto(session.url);
  await page.waitForFunction(() => window.klangformer && window.klangformer.frames > 0, { timeout: 30000 });
  const [x, y] = await At(page, kPianoKey);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForFunction(() => window.klangformer.audio.nonZeroFrames > 48000 * 0.1, { timeout: 10000 });
  assert.strictEqual(await page.evaluate(() => window.klangformer.audio.kind), 'ScriptProcessor');
  await page.mouse.up();
  await Quiet(page, 10000);
  const released = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.strictEqual(await page.evaluate(() => window.klangformer.audio.nonZeroFrames), released);
});
