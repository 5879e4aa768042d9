// How large the page shows the editor's screen, and where it puts the
// panel: the rule in node (web/canvas_fit.js), and the page in chromium at
// a desktop's window and with puppeteer's phones and tablet (mobile
// emulation, touch): the canvas's size in device pixels, the panel beside
// or below it, everything reachable without scrolling sideways, and the
// exit lines in the screen's place, so that the panel stays where it was.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { CanvasScale } = require('../canvas_fit.js');
const { Open, OpenPage, kDesktopViewport } = require('./browser.js');
const { RunNative } = require('./native.js');
const { At } = require('./page_driving.js');
const { kDemoSong, kExit } = require('./screen_points.js');

test('the screen takes the largest scale that fits, a whole factor of device pixels where it fills 80 %', () => {
  // room width, height (CSS pixels), device pixel ratio, device pixels per screen pixel
  const cases = [
    [640, 480, 1, 1],
    [1300, 1000, 1, 2],          // 2 of 2.03
    [700, 600, 2, 2],            // 2 of 2.19
    [1000, 900, 3, 4],           // 4 of 4.69
    [1600, 1200, 1, 2],          // 2 of 2.5: 80 % exactly
    [1610, 1300, 1, 402 / 160],  // 2 would be 79.5 % of 2.52
    [1028, 946, 1, 257 / 160],   // a desktop's window: 1 would be 62 %
    [396, 800, 2.625, 259 / 160],  // a phone upright
    [396, 800, 1, 99 / 160],     // the same at ratio 1: smaller than the screen
    [899, 324, 2.625, 283 / 160],  // a phone on its side: the height bounds it
    [300, 200, 1, 66 / 160],
  ];
  for (const [width, height, ratio, scale] of cases) {
    const got = CanvasScale(width, height, ratio);
    assert.strictEqual(got, scale, width + ' x ' + height + ' at ' + ratio);
    // Never larger than the room, and whole device pixels on both sides.
    assert.ok(640 * got <= width * ratio && 480 * got <= height * ratio, 'fits ' + width + ' x ' + height);
    assert.ok(Number.isInteger(640 * got) && Number.isInteger(480 * got));
  }
});

// What a person can reach, and where the page puts it.
async function Layout(page) {
  return page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    const reachable = Array.from(document.querySelectorAll('canvas, button, label.button, a'))
      .filter((element) => element.getClientRects().length > 0)
      .map((element) => ({ what: element.id || element.textContent.trim(), ...box(element) }));
    const screenVisible = !document.getElementById('screen').hidden;
    return {
      viewportWidth: document.documentElement.clientWidth,
      viewportHeight: document.documentElement.clientHeight,
      innerWidth: window.innerWidth,
      pageWidth: document.documentElement.scrollWidth,
      ratio: window.devicePixelRatio,
      screen: box(document.getElementById(screenVisible ? 'screen' : 'console')),
      controls: box(document.getElementById('song-controls')),
      panel: box(document.querySelector('aside')),
      reachable,
    };
  });
}

function AssertNothingSideways(layout, when) {
  // A mobile browser widens its layout viewport to what overflows it.
  assert.strictEqual(layout.innerWidth, layout.viewportWidth, when + ': the layout is the screen\'s width');
  assert.ok(layout.pageWidth <= layout.viewportWidth, when + ': the page is ' + layout.pageWidth + ' wide');
  for (const element of layout.reachable) {
    assert.ok(element.left >= 0 && element.right <= layout.viewportWidth + 0.01,
      when + ': ' + element.what + ' reaches from ' + element.left + ' to ' + element.right);
  }
}

const kPhone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const kViewports = [
  // name, viewport, the canvas in device pixels, the panel below it
  ['a desktop\'s window', { ...kDesktopViewport, deviceScaleFactor: 1 }, [1028, 771], false],
  ['a phone (412 x 915 at 2.625)', kPhone, [1036, 777], true],
  ['a phone at ratio 1', { ...kPhone, deviceScaleFactor: 1 }, [396, 297], true],
  ['a tablet (820 x 1180 at 2)', { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    [1608, 1206], true],
];

test('the page on a desktop, a phone and a tablet', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const native = RunNative('click 600 466\n', { 'DEMO.CMF': kDemoSong });
  for (const [name, viewport, canvas, below] of kViewports) {
    await t.test(name + ': the screen at ' + canvas.join(' x ') + ' device pixels, the panel ' +
      (below ? 'below it' : 'beside it') + ', nothing to scroll sideways for; after Exit nothing moves', async () => {
      const page = await OpenPage(session, null, viewport);
      const layout = await Layout(page);
      assert.deepStrictEqual([layout.screen.width, layout.screen.height].map((side) => Math.round(side * layout.ratio)),
        canvas);
      // Crisp pixels (nearest neighbour), and neither scrolling nor zooming under a finger.
      assert.deepStrictEqual(await page.evaluate(() => {
        const style = getComputedStyle(document.getElementById('screen'));
        return [style.imageRendering, style.touchAction];
      }), ['pixelated', 'none']);
      if (below) {
        assert.ok(layout.panel.top >= layout.controls.bottom, 'the panel is below the song\'s controls');
      } else {
        assert.ok(layout.panel.left >= layout.screen.right, 'the panel is beside the screen');
      }
      // The title, the screen and the song's controls on the first screen.
      assert.ok(layout.controls.bottom <= layout.viewportHeight, 'the song\'s controls end at ' + layout.controls.bottom);
      AssertNothingSideways(layout, name);

      const [x, y] = await At(page, kExit);
      if (viewport.hasTouch) await page.touchscreen.tap(Math.round(x), Math.round(y));
      else await page.mouse.click(x, y);
      await page.waitForFunction(() => window.klangformer.exitCode !== null, { timeout: 10000 });
      const after = await Layout(page);
      assert.strictEqual(await page.evaluate(() => document.getElementById('console').textContent),
        native.stdout.replace(/\n$/, ''));
      assert.deepStrictEqual(after.panel, layout.panel, 'the panel stays where it was');
      assert.deepStrictEqual([after.screen.left, after.screen.top, after.screen.width],
        [layout.screen.left, layout.screen.top, layout.screen.width], 'the exit lines are in the screen\'s place');
      assert.ok(after.screen.height >= layout.screen.height - 0.01);
      AssertNothingSideways(after, name + ' after Exit');
      assert.deepStrictEqual(page.errors, []);
      await page.close();
    });
  }
});
