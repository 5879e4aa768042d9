// What the page's tests and bench share: the site served on 127.0.0.1 and
// Debian's chromium, headless, driven by puppeteer-core (no browser of its
// own is downloaded). KLANGFORMER_CHROMIUM names another chromium.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Serve } = require('../serve.js');

const kSite = process.env.KLANGFORMER_SITE || path.join(__dirname, '../../build/web/site');

function FindChromium() {
  if (process.env.KLANGFORMER_CHROMIUM) return process.env.KLANGFORMER_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (Debian package chromium), nor in KLANGFORMER_CHROMIUM');
}

// A browser with a profile of its own (so its storage starts empty), and
// the site's server; close() ends both and removes the profile.
async function Open() {
  const server = await Serve(kSite, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'klangformer-chromium-'));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'klangformer-downloads-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio', '--window-size=1280,1024'];
  // Chromium refuses to start as root with its sandbox; people are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: FindChromium(), headless: true, userDataDir: profile, args, ignoreDefaultArgs: ['--mute-audio'],
  });
  return {
    browser,
    downloads,
    url: 'http://127.0.0.1:' + server.address().port + '/',
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// A desktop's window; puppeteer's viewports of a phone or tablet are the
// tests' own.
const kDesktopViewport = { width: 1280, height: 1024 };

// A page of the browser showing the site, its downloads going to folder,
// once the program has shown its first frame. prepare(page), when given,
// runs before the site is loaded (to change what the browser offers).
async function OpenPage(session, prepare = null, viewport = kDesktopViewport) {
  const page = await session.browser.newPage();
  if (prepare) await prepare(page);
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: session.downloads });
  page.on('pageerror', (error) => { page.errors.push(String(error)); });
  page.on('request', (request) => { page.requests.push(request.url()); });
  page.on('response', (response) => { if (response.status() >= 400) page.missing.push(response.url()); });
  page.errors = [];
  page.requests = [];
  page.missing = [];  // what the server did not have
  await page.goto(session.url);
  await page.waitForFunction(() => window.klangformer && window.klangformer.frames > 0, { timeout: 30000 });
  return page;
}

module.exports = { Open, OpenPage, kDesktopViewport };
