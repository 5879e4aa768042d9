// The instrument on screen played from the page, in Debian's chromium: the
// computer keyboard as a piano by key position (notes held while their
// keys are, chords, the octave shown beside the canvas), its keys the
// program's while the Save dialog is up (the name saved as typed, held
// against the native build), the keys that stay the browser's; and a MIDI
// keyboard through a stand-in for the browser's MIDIAccess, asked for only
// at the press of "MIDI keyboard", sounding at the levels the native
// headless host's `note on` gives.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { Open, OpenPage } = require('./browser.js');
const { RunNative } = require('./native.js');
const { Click, Settle, Quiet, FramesAfter, WaitForFile } = require('./page_driving.js');
const { kDemoSong, kSave, kDialogCancel, kDialogOk } = require('./screen_points.js');

const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A stand-in for the browser's Web MIDI, put in before the page loads:
// requestMIDIAccess notes each request and grants an access with one
// input; window.standInMidi sends messages from its inputs and connects
// more of them.
function StandInMidi() {
  const inputs = new Map();
  const Input = (id, name) => ({ id, name, manufacturer: 'Stand-in', type: 'input', state: 'connected',
    connection: 'closed', onmidimessage: null });
  inputs.set('keys', Input('keys', 'Stand-in Keys'));
  const access = { inputs, outputs: new Map(), sysexEnabled: false, onstatechange: null };
  window.standInMidi = {
    requests: [],
    send(id, bytes) {
      const input = inputs.get(id);
      if (input.onmidimessage) input.onmidimessage({ data: new Uint8Array(bytes), timeStamp: performance.now() });
    },
    connect(id, name) {
      const input = Input(id, name);
      inputs.set(id, input);
      if (access.onstatechange) access.onstatechange({ port: input });
    },
  };
  Object.defineProperty(navigator, 'requestMIDIAccess', {
    configurable: true,
    value(options) {
      window.standInMidi.requests.push(options);
      return Promise.resolve(access);
    },
  });
}

const Audio = (page) => page.evaluate(() => window.klangformer.audio);
// The loudest sample of a note held 400 ms: play() starts it, release()
// ends it, and the sound must stop after.
async function PeakOf(page, play, release) {
  await Quiet(page);
  await page.evaluate(() => { window.klangformer.audio.peak = 0; });
  await play();
  await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
  await Sleep(400);
  const peak = (await Audio(page)).peak;
  await release();
  await Quiet(page);
  return peak;
}
// The loudest sample of each run of sound in a mono 16-bit WAV file.
function PeaksOfWav(wav) {
  const data = wav.indexOf('data', 12);
  const samples = new Int16Array(wav.buffer.slice(wav.byteOffset + data + 8, wav.byteOffset + wav.length));
  const peaks = [];
  let peak = 0;
  let quiet = 0;
  for (const sample of samples) {
    if (sample === 0) {
      if (++quiet === 4800 && peak > 0) {
        peaks.push(peak);
        peak = 0;
      }
      continue;
    }
    quiet = 0;
    peak = Math.max(peak, Math.abs(sample));
  }
  if (peak > 0) peaks.push(peak);
  return peaks;
}
const Decibels = (a, b) => 20 * Math.log10(a / b);

test('the instrument played from the page\'s keyboards', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const page = await OpenPage(session, (page) => page.evaluateOnNewDocument(StandInMidi));
  await page.focus('#screen');

  await t.test('the octave is shown beside the canvas, and the octave keys move it from C0 to C8', async () => {
    const Shown = () => page.evaluate(() => [window.klangformer.keys, document.getElementById('keys').textContent]);
    assert.deepStrictEqual(await Shown(), ['keys C4', 'keys C4']);
    await page.keyboard.press('PageUp');
    await page.waitForFunction(() => window.klangformer.keys === 'keys C5');
    await page.keyboard.press('NumpadAdd');
    await page.waitForFunction(() => window.klangformer.keys === 'keys C6');
    await page.keyboard.press('NumpadSubtract');
    await page.keyboard.press('PageDown');
    await page.waitForFunction(() => window.klangformer.keys === 'keys C4');
    for (let n = 0; n < 6; ++n) await page.keyboard.press('PageDown');
    await page.waitForFunction(() => window.klangformer.keys === 'keys C0');
    for (let n = 0; n < 10; ++n) await page.keyboard.press('PageUp');
    await page.waitForFunction(() => window.klangformer.keys === 'keys C8');
    for (let n = 0; n < 4; ++n) await page.keyboard.press('PageDown');
    await page.waitForFunction(() => window.klangformer.keys === 'keys C4');
    assert.deepStrictEqual(await Shown(), ['keys C4', 'keys C4']);
  });

  await t.test('a key held is a note held through its repeats, and its release ends it', async () => {
    await Quiet(page);
    await page.keyboard.down('KeyZ');
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    // A second down of a held key is the browser's auto-repeat.
    for (let n = 0; n < 10; ++n) {
      await page.keyboard.down('KeyZ');
      await Sleep(30);
    }
    const held = (await Audio(page)).nonZeroFrames;
    await Sleep(300);
    assert.ok((await Audio(page)).nonZeroFrames > held + 48000 * 0.2, 'the note sounds on');
    await page.keyboard.up('KeyZ');
    await Quiet(page);
    const released = (await Audio(page)).nonZeroFrames;
    await Sleep(300);
    assert.strictEqual((await Audio(page)).nonZeroFrames, released, 'nothing sounds after the release');
  });

  await t.test('keys held together are a chord: it sounds until its last key is up', async () => {
    await Quiet(page);
    for (const key of ['KeyZ', 'KeyC', 'KeyB', 'KeyQ']) await page.keyboard.down(key);
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    for (const key of ['KeyZ', 'KeyC', 'KeyB']) await page.keyboard.up(key);
    await Sleep(500);
    assert.ok((await Audio(page)).sounding, 'the key still held sounds on');
    await page.keyboard.up('KeyQ');
    await Quiet(page);
  });

  await t.test('keys held when the page loses the focus end their notes', async () => {
    await page.keyboard.down('KeyX');
    await page.keyboard.down('KeyV');
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await Quiet(page);
    await page.keyboard.up('KeyX');
    await page.keyboard.up('KeyV');
  });

  await t.test('keys with Ctrl or Alt, while composing text, and Shift+Tab stay the browser\'s and play nothing', async () => {
    await Quiet(page);
    await page.evaluate(() => { window.klangformer.audio.peak = 0; });
    const prevented = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const Key = (init) => {
        const down = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
        canvas.dispatchEvent(down);
        canvas.dispatchEvent(new KeyboardEvent('keyup', { bubbles: true, cancelable: true, ...init }));
        return down.defaultPrevented;
      };
      return [
        Key({ key: 'z', code: 'KeyZ', isComposing: true }),
        Key({ key: 'Process', code: 'KeyS', isComposing: true }),
        Key({ key: 'z', code: 'KeyZ', ctrlKey: true }),
        Key({ key: 'x', code: 'KeyX', altKey: true }),
        Key({ key: 'c', code: 'KeyC', metaKey: true }),
        Key({ key: 'Tab', code: 'Tab', shiftKey: true }),
      ];
    });
    assert.deepStrictEqual(prevented, [false, false, false, false, false, false]);
    await Sleep(300);
    const audio = await Audio(page);
    assert.ok(!audio.sounding && audio.peak === 0, 'nothing sounded: peak ' + audio.peak);
    // A real Shift+Tab moves the focus off the canvas.
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.notStrictEqual(await page.evaluate(() => document.activeElement.id), 'screen');
    await page.focus('#screen');
  });

  await t.test('in the Save dialog the keys are the dialog\'s: the name is saved exactly as typed, and nothing sounds', async () => {
    // Notes on the editor's screen first: none of their keys may reach
    // the dialog's name.
    for (const key of ['KeyZ', 'KeyS', 'Digit2', 'KeyQ']) await page.keyboard.press(key);
    await Quiet(page);
    await FramesAfter(page, () => Click(page, kSave));
    await page.evaluate(() => { window.klangformer.audio.peak = 0; });
    await page.keyboard.type('zx2q');
    await page.keyboard.press('PageUp');  // the dialog's too: the octave stays
    await Settle(page);
    await Sleep(200);
    const audio = await Audio(page);
    assert.ok(!audio.sounding && audio.peak === 0, 'the dialog\'s keys sounded nothing: peak ' + audio.peak);
    assert.strictEqual(await page.evaluate(() => window.klangformer.keys), 'keys C4');
    await Click(page, kDialogOk);
    const downloaded = await WaitForFile(path.join(session.downloads, 'zx2q.sbi'));
    const native = RunNative('click 600 376\ntype zx2q\nkey 0 73\nwait 20\nclick 594 329\n', { 'DEMO.CMF': kDemoSong });
    assert.ok(native.files['zx2q.sbi'], 'the native build saved zx2q.sbi');
    assert.deepStrictEqual(downloaded, native.files['zx2q.sbi']);
    const saved = await page.evaluate(() => Array.from(document.querySelectorAll('#saved a'), (link) => link.download));
    assert.deepStrictEqual(saved, ['zx2q.sbi']);
    await Settle(page);
  });

  await t.test('keys typed in the Save dialog and the click on " save " in one moment: the name has every key', async () => {
    await FramesAfter(page, () => Click(page, kSave));
    // One task of the page: the program reads nothing between these events,
    // and it reads one key between two readings of the mouse.
    await page.evaluate((point) => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      for (const key of ['q', 'u', 'i', 'c', 'k']) {
        canvas.dispatchEvent(new KeyboardEvent('keydown', { key, code: 'Key' + key.toUpperCase(), bubbles: true }));
        canvas.dispatchEvent(new KeyboardEvent('keyup', { key, code: 'Key' + key.toUpperCase(), bubbles: true }));
      }
      const at = { clientX: box.left + (point[0] + 0.5) * box.width / 640,
        clientY: box.top + (point[1] + 0.5) * box.height / 480, pointerId: 7, bubbles: true, cancelable: true };
      canvas.dispatchEvent(new PointerEvent('pointerdown', { ...at, buttons: 1, button: 0 }));
      canvas.dispatchEvent(new PointerEvent('pointerup', { ...at, buttons: 0, button: 0 }));
    }, kDialogOk);
    const downloaded = await WaitForFile(path.join(session.downloads, 'quick.sbi'));
    const native = RunNative('click 600 376\ntype quick\nwait 20\nclick 594 329\n', { 'DEMO.CMF': kDemoSong });
    assert.deepStrictEqual(downloaded, native.files['quick.sbi']);
    await Settle(page);
  });

  await t.test('a key held down into the dialog ends its note when it comes up there', async () => {
    await Quiet(page);
    await page.keyboard.down('KeyM');
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    await FramesAfter(page, () => Click(page, kSave));
    await page.keyboard.up('KeyM');
    await Quiet(page);
    await FramesAfter(page, () => Click(page, kDialogCancel));
    // Back on the editor's screen the keys play again.
    await page.keyboard.down('KeyM');
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    await page.keyboard.up('KeyM');
    await Quiet(page);
  });

  await t.test('MIDI is asked for only when "MIDI keyboard" is pressed, once', async () => {
    assert.strictEqual(await page.evaluate(() => window.standInMidi.requests.length), 0, 'not asked before the press');
    await page.click('#midi');
    await page.waitForFunction(() => document.getElementById('midi-status').textContent === 'MIDI: Stand-in Keys');
    await page.click('#midi');
    await Sleep(100);
    assert.deepStrictEqual(await page.evaluate(() => window.standInMidi.requests), [{ sysex: false }]);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen',
      'the keyboard is the canvas\'s again after the click');
  });

  await t.test('MIDI notes of any channel sound at the levels of the native `note on`, and end at note off', async () => {
    const Send = (bytes, id = 'keys') => page.evaluate((id, bytes) => window.standInMidi.send(id, bytes), id, bytes);
    const loud = await PeakOf(page, () => Send([0x90, 60, 127]), () => Send([0x80, 60, 0]));
    // Channel 6, and its note off as a note on of velocity 0.
    const soft = await PeakOf(page, () => Send([0x95, 60, 40]), () => Send([0x95, 60, 0]));
    const native = RunNative('note on 60 127\nwait 400\nnote off 60\nwait 1500\nnote on 60 40\nwait 400\nnote off 60\n' +
      'wait 1500\n', { 'DEMO.CMF': kDemoSong });
    const [nativeLoud, nativeSoft] = PeaksOfWav(native.files['audio.wav']);
    assert.ok(nativeSoft < nativeLoud, 'natively velocity 40 is softer');
    const levels = 'page ' + loud + ' and ' + soft + ', natively ' + nativeLoud + ' and ' + nativeSoft;
    assert.ok(Math.abs(Decibels(loud, nativeLoud)) < 1, levels);
    assert.ok(Math.abs(Decibels(soft, nativeSoft)) < 1, levels);
    // Messages the piano does not take sound nothing.
    await page.evaluate(() => { window.klangformer.audio.peak = 0; });
    for (const bytes of [[0xF8], [0xFE], [0xE0, 0, 64], [0xC0, 5], [0xB0, 1, 127], [0xA0, 60, 100]]) await Send(bytes);
    await Sleep(300);
    assert.strictEqual((await Audio(page)).peak, 0);
  });

  await t.test('the sustain pedal holds released notes until it is up', async () => {
    const Send = (bytes) => page.evaluate((bytes) => window.standInMidi.send('keys', bytes), bytes);
    await Quiet(page);
    await Send([0xB0, 64, 127]);
    await Send([0x90, 64, 100]);
    await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
    await Send([0x80, 64, 0]);
    await Sleep(600);
    assert.ok((await Audio(page)).sounding, 'the pedal holds the note');
    await Send([0xB0, 64, 0]);
    await Quiet(page);
  });

  await t.test('an input connected later plays too, and is named beside the button', async () => {
    await page.evaluate(() => window.standInMidi.connect('pads', 'Stand-in Pads'));
    await page.waitForFunction(() => document.getElementById('midi-status').textContent ===
      'MIDI: Stand-in Keys, Stand-in Pads');
    const Send = (bytes) => page.evaluate((bytes) => window.standInMidi.send('pads', bytes), bytes);
    const peak = await PeakOf(page, () => Send([0x99, 67, 90]), () => Send([0x89, 67, 0]));
    assert.ok(peak > 0);
    assert.deepStrictEqual(page.errors, []);
  });
});

test('"MIDI keyboard" where the browser has no MIDI, or refuses it, says so in one line', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const cases = [
    { name: 'no Web MIDI', prepare: () => { delete Navigator.prototype.requestMIDIAccess; },
      said: 'This browser offers no MIDI.' },
    { name: 'refused',
      prepare: () => {
        Object.defineProperty(navigator, 'requestMIDIAccess', { configurable: true,
          value: () => Promise.reject(new DOMException('Permission denied', 'NotAllowedError')) });
      },
      said: 'MIDI not available: Permission denied.' },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await OpenPage(session, (page) => page.evaluateOnNewDocument(c.prepare));
      await page.click('#midi');
      await page.waitForFunction((said) => document.getElementById('midi-status').textContent === said, {}, c.said);
      // The editor goes on as before: its keys still play.
      await page.keyboard.down('KeyZ');
      await page.waitForFunction(() => window.klangformer.audio.sounding, { timeout: 10000 });
      await page.keyboard.up('KeyZ');
      assert.deepStrictEqual(page.errors, []);
      await page.close();
    });
  }
});
