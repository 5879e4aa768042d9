// A finger on the page as the mouse, with puppeteer's phone and tablet
// (mobile emulation, touch) in chromium: taps on a slider, a switch and a
// piano key leave the native build's screen of the same clicks, a finger
// held on a piano key sounds until it is lifted, and a second finger while
// one holds a note neither moves the editor's pointer nor ends the note.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { Open, OpenPage } = require('./browser.js');
const { RunNative } = require('./native.js');
const { Settle, Quiet, FramesAfter, AssertScreen } = require('./page_driving.js');
const { kDemoSong, kCarrierFrequency, kCarrierTremolo, kModulatorVolume, kPianoKey } = require('./screen_points.js');

// Touches arrive in whole CSS pixels, and on a phone a CSS pixel is more
// than one screen pixel: the touch point nearest to a screen pixel's
// middle, and the screen pixel that the canvas's box puts it on (the
// pixel itself wherever a whole CSS pixel reaches it).
async function Touchable(page, [x, y]) {
  const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
  const axis = (pixel, start, length, pixels) => {
    const middle = start + (pixel + 0.5) * length / pixels;
    const on = (client) => Math.floor((client - start) * pixels / length);
    const near = [Math.round(middle), Math.floor(middle), Math.ceil(middle)];
    const client = near.find((candidate) => on(candidate) === pixel) ?? near[0];
    return [client, on(client)];
  };
  const [clientX, screenX] = axis(x, box.left, box.width, 640);
  const [clientY, screenY] = axis(y, box.top, box.height, 480);
  return { client: [clientX, clientY], screen: [screenX, screenY] };
}

async function Sounding(page) {
  await page.waitForFunction(() => window.klangformer.audio.sounding && window.klangformer.audio.nonZeroFrames > 0,
    { timeout: 10000 });
}
async function Silent(page) {
  await Quiet(page, 10000);
  const released = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.strictEqual(await page.evaluate(() => window.klangformer.audio.nonZeroFrames), released,
    'nothing sounds after the finger is lifted');
}

const kDevices = [
  ['a phone (412 x 915 at 2.625)', { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }],
  ['a tablet (820 x 1180 at 2)', { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
];

for (const [name, viewport] of kDevices) {
  test('touch on ' + name, async (t) => {
    const session = await Open();
    t.after(() => session.close());
    const page = await OpenPage(session, null, viewport);
    let clicks = '';

    await t.test('taps on a slider, a switch and a piano key leave the native screen of those clicks', async () => {
      for (const control of [kCarrierFrequency, kCarrierTremolo]) {
        const { client, screen } = await Touchable(page, control);
        await FramesAfter(page, () => page.touchscreen.tap(...client));
        clicks += 'click ' + screen.join(' ') + '\n';
      }
      const piano = await Touchable(page, kPianoKey);
      await page.touchscreen.tap(...piano.client);
      await Settle(page, 300);
      clicks += 'click ' + piano.screen.join(' ') + '\nwait 300\n';
      const native = RunNative(clicks + 'shot after\n', { 'DEMO.CMF': kDemoSong });
      await AssertScreen(page, native.files['after.png'], name + ': after the taps');
    });

    await t.test('a finger held on a piano key sounds until it is lifted', async () => {
      const piano = await Touchable(page, kPianoKey);
      const finger = await page.touchscreen.touchStart(...piano.client);
      await Sounding(page);
      assert.strictEqual(await page.evaluate(() => window.klangformer.audio.state), 'running');
      await new Promise((resolve) => setTimeout(resolve, 300));
      const held = await page.evaluate(() => window.klangformer.audio.nonZeroFrames);
      assert.ok(held > 48000 * 0.2, 'a held key sounds on: ' + held + ' frames');
      await finger.end();
      await Silent(page);
    });

    await t.test('a second finger neither moves the pointer nor ends the note the first one holds', async () => {
      const piano = await Touchable(page, kPianoKey);
      const slider = await Touchable(page, kModulatorVolume);
      const first = await page.touchscreen.touchStart(...piano.client);
      await Sounding(page);
      const frames = await page.evaluate(() => window.klangformer.frames);
      const held = { buttons: 1, x: piano.screen[0], y: piano.screen[1] };
      assert.deepStrictEqual(await page.evaluate(() => window.klangformer.pointer), held);
      const second = await page.touchscreen.touchStart(...slider.client);
      assert.deepStrictEqual(await page.evaluate(() => window.klangformer.pointer), held, 'the second finger is down');
      await second.end();
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepStrictEqual(await page.evaluate(() => window.klangformer.pointer), held, 'the second finger is lifted');
      assert.strictEqual(await page.evaluate(() => window.klangformer.frames), frames, 'the screen did not change');
      await first.end();
      await page.waitForFunction((x, y) => {
        const pointer = window.klangformer.pointer;
        return pointer.buttons === 0 && pointer.x === x && pointer.y === y;
      }, { timeout: 10000 }, held.x, held.y);
      await Silent(page);
      // The modulator's volume is where it was: the screen of the taps alone.
      const native = RunNative(clicks + 'shot after\n', { 'DEMO.CMF': kDemoSong });
      await AssertScreen(page, native.files['after.png'], name + ': after the second finger');
      assert.deepStrictEqual(page.errors, []);
    });
  });
}
