// The page's icon in a real browser: the pictures the desktop entry uses
// (the native build's build/debug/icons, or KLANGFORMER_DESKTOP_ICONS),
// and no request of the page left without an answer.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { Open, OpenPage } = require('./browser.js');

const kDesktopIcons = process.env.KLANGFORMER_DESKTOP_ICONS || path.join(__dirname, '../../build/debug/icons');

test('the page shows the desktop entry\'s icon, and every file it asks for is there', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const page = await OpenPage(session);
  // The browser asks for the tab's icon by itself, after the page has
  // loaded (before the test fetches any).
  for (let waited = 0; !page.requests.some((url) => url.includes('/icons/')) && waited < 5000; waited += 50) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.ok(page.requests.some((url) => url.includes('/icons/')), 'the browser asked for the icon');
  const icons = await page.evaluate(async () => {
    const out = [];
    for (const link of document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]')) {
      const response = await fetch(link.href);
      out.push({ href: link.getAttribute('href'), sizes: link.getAttribute('sizes'), type: response.headers.get('Content-Type'),
        bytes: Array.from(new Uint8Array(await response.arrayBuffer())) });
    }
    return out;
  });
  assert.ok(icons.some((icon) => icon.sizes === '48x48'), 'an icon of a tab\'s size');
  for (const icon of icons) {
    const bytes = Buffer.from(icon.bytes);
    assert.strictEqual(icon.type, 'image/png', icon.href);
    // The PNG's own size, from its header, is the size the link gives.
    const side = bytes.readUInt32BE(16);
    assert.strictEqual(bytes.readUInt32BE(20), side, icon.href + ' is square');
    if (icon.sizes) assert.strictEqual(icon.sizes, side + 'x' + side, icon.href);
    assert.deepStrictEqual(bytes, fs.readFileSync(path.join(kDesktopIcons, String(side), 'klangformer.png')),
      icon.href + ' is the desktop\'s icon of ' + side + ' pixels');
  }
  assert.deepStrictEqual(page.missing, []);
});
