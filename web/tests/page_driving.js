// What the page's tests do on the page as a person would, and how they
// look at it: clicks on the canvas in screen pixels, waits until the
// program has drawn what it draws, downloads awaited in the download
// folder, and the canvas held against a PNG.
'use strict';
const fs = require('fs');
const path = require('path');
const assert = require('node:assert');

async function Canvas(page) {
  return page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return { left: box.left, top: box.top, scale: box.width / 640 };
  });
}
// A screen pixel's middle, in the page's coordinates.
async function At(page, [x, y]) {
  const canvas = await Canvas(page);
  return [canvas.left + (x + 0.5) * canvas.scale, canvas.top + (y + 0.5) * canvas.scale];
}
async function Click(page, point, button = 'left') {
  const [x, y] = await At(page, point);
  await page.mouse.click(x, y, { button });
}
// Until the program has drawn nothing new for a while.
async function Settle(page, quietMs = 150) {
  let frames = await page.evaluate(() => window.klangformer.frames);
  for (let quiet = 0; quiet < quietMs; quiet += 25) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    const now = await page.evaluate(() => window.klangformer.frames);
    if (now !== frames) {
      frames = now;
      quiet = 0;
    }
  }
}
// Until no sound reaches the output and none has been handed to it for a
// while: an output the page feeds too late (a busy machine) is silent for
// a moment while the note still rings, and more of it follows.
async function Quiet(page, timeoutMs = 20000) {
  await page.waitForFunction(() => {
    const audio = window.klangformer.audio;
    return !audio.sounding && (audio.loudHandedAt === null || performance.now() - audio.loudHandedAt > 250);
  }, { timeout: timeoutMs });
}
// The page presents only when a pixel changed: an action that changes
// none (a tap beside every control) shows no new frame, and that is no
// failure. The screen is compared afterwards in any case.
async function FramesAfter(page, action) {
  const before = await page.evaluate(() => window.klangformer.frames);
  await action();
  await page.waitForFunction((n) => window.klangformer.frames > n, { timeout: 3000 }, before).catch(() => {});
  await Settle(page);
}

async function WaitForFile(file, timeoutMs = 10000) {
  for (let waited = 0; waited < timeoutMs; waited += 50) {
    if (fs.existsSync(file) && fs.statSync(file).size > 0) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('no download ' + file);
}

// The canvas (or the first frame) against a PNG: the number of pixels
// whose colour differs, and the first of them.
async function DiffAgainstPng(page, png, which = 'canvas') {
  return page.evaluate(async (base64, which) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = 640;
    scratch.height = 480;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const expected = context.getImageData(0, 0, 640, 480).data;
    const actual = which === 'first' ? window.klangformer.firstFrame :
      document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let differing = 0;
    let first = null;
    for (let i = 0; i < 640 * 480; ++i) {
      const j = 4 * i;
      if (actual[j] !== expected[j] || actual[j + 1] !== expected[j + 1] || actual[j + 2] !== expected[j + 2]) {
        if (first === null) first = { x: i % 640, y: Math.floor(i / 640) };
        ++differing;
      }
    }
    return { differing, first };
  }, png.toString('base64'), which);
}
async function AssertScreen(page, png, what) {
  const diff = await DiffAgainstPng(page, png);
  if (diff.differing && process.env.KLANGFORMER_KEEP_SHOTS) {
    const base = path.join(process.env.KLANGFORMER_KEEP_SHOTS, what.replace(/[^A-Za-z0-9]+/g, '_'));
    fs.writeFileSync(base + '_expected.png', png);
    await page.screenshot({ path: base + '_page.png' });
  }
  assert.strictEqual(diff.differing, 0, what + ': ' + diff.differing + ' pixels differ, the first at ' +
    JSON.stringify(diff.first));
}
module.exports = { At, Click, Settle, Quiet, FramesAfter, WaitForFile, DiffAgainstPng, AssertScreen };
