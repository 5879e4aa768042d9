// The song under the editor on the page, in Debian's chromium: its title,
// the "Play the song" button and the time played, the sound resting only
// when the song and the program's notes both rest, "Download the song"
// against the native headless host's `song keep`, and the song kept
// before Exit would lose its edits.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { Open, OpenPage } = require('./browser.js');
const { RunNative } = require('./native.js');
const { At, Click, Settle, Quiet, FramesAfter, WaitForFile } = require('./page_driving.js');
const { kDemoSong, kCarrierFrequency, kAnotherFrequency, kCarrierTremolo, kPianoKey, kExit } = require('./screen_points.js');

// The same edits natively, as the headless host's script.
const kEdits = 'click 40 17\nclick 493 16\nwait 100\n';

const Song = (page) => page.evaluate(() => ({ ...window.klangformer.song,
  button: document.getElementById('play').textContent, time: document.getElementById('played').textContent,
  documentTitle: document.title, line: document.getElementById('title').textContent }));
const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function Edit(page) {
  await FramesAfter(page, () => Click(page, kCarrierFrequency));
  await FramesAfter(page, () => Click(page, kCarrierTremolo));
}

async function Links(page, list) {
  return page.evaluate(async (list) => {
    const out = [];
    for (const link of document.querySelectorAll('#' + list + ' a')) {
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      out.push({ name: link.download, bytes: Array.from(bytes) });
    }
    return out;
  }, list);
}

test('the song under the editor on the page', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const page = await OpenPage(session);

  await t.test('the title names the song, on the page and in the document', async () => {
    const song = await Song(page);
    assert.strictEqual(song.documentTitle, 'Klangformer \u2014 DEMO.CMF');
    assert.strictEqual(song.line, song.documentTitle);
    assert.strictEqual(song.button, 'Play the song');
  });

  await t.test('"Play the song" plays it and becomes "Stop", the time moves, and Stop stops it', async () => {
    const screen = await page.evaluate(() => window.klangformer.frames);
    await page.click('#play');
    await page.waitForFunction(() => window.klangformer.song.playing, { timeout: 10000 });
    assert.strictEqual((await Song(page)).button, 'Stop');
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    await page.waitForFunction(() => window.klangformer.song.seconds >= 2, { timeout: 10000 });
    const playing = await Song(page);
    assert.match(playing.time, /^0:0[2-9]$/);
    assert.match(playing.documentTitle, /playing the song/);
    await page.click('#play');
    await page.waitForFunction(() => !window.klangformer.song.playing, { timeout: 10000 });
    const stopped = await Song(page);
    assert.strictEqual(stopped.button, 'Play the song');
    await Sleep(1500);
    assert.strictEqual((await Song(page)).time, stopped.time, 'the time stands after Stop');
    // The program saw none of it: it drew nothing.
    assert.strictEqual(await page.evaluate(() => window.klangformer.frames), screen);
  });

  await t.test('the sound rests only when the song and the program\'s notes both rest', async () => {
    await Quiet(page, 30000);
    await page.click('#play');
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    // A note of the program's own, released: the song still sounds, and
    // the output stays running past the three seconds of a rest.
    const [x, y] = await At(page, kPianoKey);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await Sleep(200);
    await page.mouse.up();
    await Sleep(4000);
    const during = await page.evaluate(() => window.klangformer.audio);
    assert.strictEqual(during.state, 'running');
    assert.ok(during.sounding, 'the song sounds on');
    // Stopped, its notes ring out (some for seconds, far below hearing),
    // and then the output rests.
    await page.click('#play');
    await Quiet(page, 30000);
    await page.waitForFunction(() => window.klangformer.audio.state === 'suspended', { timeout: 10000 });
  });

  await t.test('an edit marks the title "(edited)", and Save names the SBI file for a while', async () => {
    await Edit(page);
    await page.waitForFunction(() => /\(edited\)$/.test(document.title), { timeout: 10000 });
    assert.strictEqual((await Song(page)).line, 'Klangformer \u2014 DEMO.CMF (edited)');
    await FramesAfter(page, () => Click(page, [600, 376]));
    await page.keyboard.type('tone');
    await Settle(page);
    await Click(page, [594, 329]);
    await WaitForFile(path.join(session.downloads, 'tone.sbi'));
    await page.waitForFunction(() => /saved TONE\.SBI$/i.test(document.title), { timeout: 10000 });
    // The message runs out by itself.
    await page.waitForFunction(() => document.title === 'Klangformer \u2014 DEMO.CMF (edited)', { timeout: 10000 });
  });

  await t.test('"Download the song" gives the bytes the native `song keep` writes, and lists the song', async () => {
    await page.click('#keep');
    const downloaded = await WaitForFile(path.join(session.downloads, 'DEMO-1.CMF'));
    const native = RunNative(kEdits + 'song keep\n', { 'DEMO.CMF': kDemoSong });
    assert.ok(native.files['DEMO-1.CMF'], 'the native build kept DEMO-1.CMF');
    assert.deepStrictEqual(downloaded, native.files['DEMO-1.CMF']);
    assert.notDeepStrictEqual(downloaded, kDemoSong);
    await page.waitForFunction(() => /kept as DEMO-1\.CMF$/.test(document.title), { timeout: 10000 });
    const saved = await Links(page, 'saved');
    assert.deepStrictEqual(saved.map((file) => file.name), ['DEMO-1.CMF', 'tone.sbi']);
    assert.deepStrictEqual(saved[0].bytes, Array.from(downloaded));
  });

  await t.test('an unedited song is not downloaded, and the page says why', async () => {
    const fresh = await OpenPage(session);
    const before = fs.readdirSync(session.downloads).length;
    await fresh.click('#keep');
    await fresh.waitForFunction(() => /^Not downloaded: nothing to keep/.test(document.getElementById('status').textContent),
      { timeout: 10000 });
    assert.strictEqual(fs.readdirSync(session.downloads).length, before);
    await fresh.close();
  });

  await t.test('Exit keeps the edited song in the page\'s storage, listed with a download link, after a reload too', async () => {
    // The song kept beside it is the last copy kept: a new edit makes it
    // differ again.
    await FramesAfter(page, () => Click(page, kAnotherFrequency));
    await Click(page, kExit);
    await page.waitForFunction(() => window.klangformer.exitCode !== null, { timeout: 10000 });
    const native = RunNative(kEdits + 'click 600 376\ntype tone\nwait 20\nclick 594 329\nsong keep\n' +
      'click 40 60\nwait 100\nclick 600 466\n', { 'DEMO.CMF': kDemoSong });
    assert.strictEqual(Object.keys(native.kept).length, 1, 'natively one song was kept before Exit');
    const keptBytes = Object.values(native.kept)[0];
    assert.notDeepStrictEqual(keptBytes, native.files['DEMO-1.CMF']);
    await page.waitForFunction(() => document.querySelectorAll('#kept a').length === 1, { timeout: 10000 });
    const kept = await Links(page, 'kept');
    assert.match(kept[0].name, /^DEMO-\d{8}-\d{6}\.CMF$/);
    assert.deepStrictEqual(kept[0].bytes, Array.from(keptBytes));
    const console = await page.evaluate(() => document.getElementById('console').textContent);
    assert.match(console, /the edited song DEMO\.CMF was kept as \/data\/klangformer\/kept\/DEMO-\d{8}-\d{6}\.CMF/);
    await page.waitForFunction(() => window.klangformer.unstored.length === 0);
    await Sleep(300);

    await page.reload();
    await page.waitForFunction(() => window.klangformer && window.klangformer.frames > 0, { timeout: 30000 });
    await page.waitForFunction(() => document.querySelectorAll('#kept a').length === 1, { timeout: 10000 });
    assert.deepStrictEqual(await Links(page, 'kept'), kept);
    assert.deepStrictEqual(page.errors, []);
  });
});
