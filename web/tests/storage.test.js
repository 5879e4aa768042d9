// The page's files in the browser's storage, in Debian's chromium: two
// tabs of one profile keep each other's files and see them; a storage
// that refuses a write, or never answers, is reported by the file's name
// while the editor goes on; and what the page refuses to take in, it
// says, in one line however many files were given.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { Open, OpenPage } = require('./browser.js');
const { RunNative } = require('./native.js');
const { Click, Settle, FramesAfter, WaitForFile, AssertScreen } = require('./page_driving.js');
const { kDemoSong, kSave, kDialogOk } = require('./screen_points.js');

// Every wait below polls: a tab in the background draws no frames, and a
// wait tied to them would not look again.

// The demo song with another first instrument.
function OtherSong(variant) {
  const bytes = Buffer.from(kDemoSong);
  bytes[bytes.readUInt16LE(6) + 2] ^= 0x3F & (variant * 9);
  return bytes;
}

async function SaveAs(page, name) {
  await page.bringToFront();
  await FramesAfter(page, () => Click(page, kSave));
  await page.keyboard.type(name);
  await Settle(page);
  await Click(page, kDialogOk);
}

// Files dropped on the page: [{ name, bytes }], or made in the page by
// make (a function's text) when they are many or large.
async function Drop(page, files, make = null) {
  const runs = await page.evaluate(() => window.klangformer.runs);
  await page.evaluate((files, make) => {
    const transfer = new DataTransfer();
    const list = make ? eval(make)() : files.map(({ name, bytes }) => new File([new Uint8Array(bytes)], name));
    for (const file of list) transfer.items.add(file);
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map(({ name, bytes }) => ({ name, bytes: Array.from(bytes) })), make);
  return runs;
}

const Names = (page, list) => page.evaluate((list) =>
  Array.from(document.querySelectorAll('#' + list + ' a'), (link) => link.download), list);
const Text = (page, id) => page.evaluate((id) => document.getElementById(id).textContent, id);
async function Usable(page) {
  const shown = await page.evaluate(() => ({ canvas: !document.getElementById('screen').hidden,
    frames: window.klangformer.frames, running: window.klangformer.running }));
  assert.ok(shown.canvas && shown.frames > 0 && shown.running, 'the editor runs on: ' + JSON.stringify(shown));
}

test('two tabs of one profile share the storage without dropping each other\'s files', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const [first, second] = [await OpenPage(session), await OpenPage(session)];
  second.on('dialog', (dialog) => dialog.accept());

  await t.test('each tab\'s Save is stored beside the other\'s, and both tabs list both', async () => {
    await SaveAs(first, 'tabone');
    await WaitForFile(path.join(session.downloads, 'tabone.sbi'));
    await SaveAs(second, 'tabtwo');
    await WaitForFile(path.join(session.downloads, 'tabtwo.sbi'));
    for (const page of [first, second]) {
      await page.waitForFunction(() => document.querySelectorAll('#saved a').length === 2, { timeout: 10000, polling: 100 });
      assert.deepStrictEqual(await Names(page, 'saved'), ['tabone.sbi', 'tabtwo.sbi']);
    }
  });

  await t.test('a song one tab opened survives the other\'s next Save, and a new tab finds everything', async () => {
    await first.bringToFront();
    const runs = await Drop(first, [{ name: 'SONGA.CMF', bytes: OtherSong(1) }]);
    await first.waitForFunction((n) => window.klangformer.runs > n && window.klangformer.frames > 0, { polling: 100 }, runs);
    await second.waitForFunction(() => Array.from(document.querySelectorAll('#songs a'), (a) => a.download)
      .includes('SONGA.CMF'), { timeout: 10000, polling: 100 });
    await SaveAs(second, 'tabtre');
    await WaitForFile(path.join(session.downloads, 'tabtre.sbi'));
    await second.waitForFunction(() => window.klangformer.unstored.length === 0 &&
      document.querySelectorAll('#saved a').length === 3, { polling: 100 });
    const third = await OpenPage(session);
    await third.waitForFunction(() => document.querySelectorAll('#saved a').length === 3, { timeout: 10000, polling: 100 });
    assert.deepStrictEqual(await Names(third, 'songs'), ['DEMO.CMF', 'SONGA.CMF']);
    assert.deepStrictEqual(await Names(third, 'saved'), ['tabone.sbi', 'tabtre.sbi', 'tabtwo.sbi']);
    await third.close();
  });

  await t.test('a file removed in one tab leaves every tab\'s list and storage', async () => {
    await second.bringToFront();
    await second.click('#saved li:first-child .remove');
    for (const page of [first, second]) {
      await page.waitForFunction(() => document.querySelectorAll('#saved a').length === 2, { timeout: 10000, polling: 100 });
      assert.deepStrictEqual(await Names(page, 'saved'), ['tabtre.sbi', 'tabtwo.sbi']);
    }
    const third = await OpenPage(session);
    await third.waitForFunction(() => document.querySelectorAll('#saved a').length === 2, { timeout: 10000, polling: 100 });
    assert.deepStrictEqual(await Names(third, 'saved'), ['tabtre.sbi', 'tabtwo.sbi']);
    await third.close();
    assert.deepStrictEqual([...first.errors, ...second.errors], []);
  });
});

test('a storage write that cannot finish is named, and the editor goes on', async (t) => {
  const session = await Open();
  t.after(() => session.close());

  await t.test('a full storage: every file it refuses is named, and Save still downloads', async () => {
    const page = await OpenPage(session, (page) => page.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    }));
    await page.waitForFunction(() => /DEMO\.CMF is not stored: the browser's storage is full/
      .test(document.getElementById('storage-status').textContent), { timeout: 10000, polling: 100 });
    await SaveAs(page, 'full');
    await WaitForFile(path.join(session.downloads, 'full.sbi'));
    await page.waitForFunction(() => /full\.sbi is not stored/.test(document.getElementById('storage-status')
      .textContent), { timeout: 10000, polling: 100 });
    await Usable(page);
    await page.close();
  });

  await t.test('a storage that never answers: the write is named as not stored yet, and a song dropped still opens',
    async () => {
      const page = await OpenPage(session, (page) => page.evaluateOnNewDocument(() => {
        // Each write's transaction is kept busy for good.
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (stores, mode) {
          const opened = transaction.apply(this, arguments);
          if (mode === 'readwrite') {
            const store = opened.objectStore('FILE_DATA');
            const spin = () => { store.get('-').onsuccess = spin; };
            spin();
          }
          return opened;
        };
      }));
      await page.waitForFunction(() => /DEMO\.CMF is not stored yet/.test(
        document.getElementById('storage-status').textContent), { timeout: 15000, polling: 100 });
      const runs = await Drop(page, [{ name: 'STUCK.CMF', bytes: OtherSong(2) }]);
      await page.waitForFunction((n) => window.klangformer.runs > n && window.klangformer.frames > 0, { polling: 100 }, runs);
      await Settle(page, 300);
      await Usable(page);
      const native = RunNative('shot first\n', { 'STUCK.CMF': OtherSong(2) }, 'STUCK.CMF');
      await AssertScreen(page, native.files['first.png'], 'the song dropped while storage hangs');
      await page.waitForFunction(() => /STUCK\.CMF is not stored yet/.test(
        document.getElementById('storage-status').textContent), { timeout: 15000, polling: 100 });
      await page.close();
    });
});

test('what the page refuses to take in, it says in one line', async (t) => {
  const session = await Open();
  t.after(() => session.close());
  const page = await OpenPage(session);

  await t.test('too large, empty, not a song, a hidden name: refused by name and reason, and the editor runs on', async () => {
    const runs = await Drop(page, [], `() => {
      const big = new Uint8Array(16 * 1024 * 1024 + 1);
      big.set([0x43, 0x54, 0x4d, 0x46]);
      return [new File([big], 'BIG.CMF'), new File([], 'EMPTY.CMF'), new File(['some notes'], 'NOTES.TXT'),
        new File(['CTMF'], '.HIDDEN.CMF')];
    }`);
    await page.waitForFunction(() => window.klangformer.refused.length === 4, { timeout: 10000, polling: 100 });
    const line = await Text(page, 'status');
    assert.strictEqual(line, '4 files not opened (it is larger than 16 MiB: BIG.CMF; it is empty: EMPTY.CMF; ' +
      'it is not a CMF song (it does not begin with CTMF): NOTES.TXT; its name begins with a dot: .HIDDEN.CMF).');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.strictEqual(await page.evaluate(() => window.klangformer.runs), runs, 'no new run');
    assert.deepStrictEqual(await Names(page, 'songs'), ['DEMO.CMF']);
    await Usable(page);
  });

  await t.test('500 songs dropped at once: one line, all listed, one write to storage, the editor on the last', async () => {
    // Each write the folder copy makes, counted by folder.
    await page.evaluate(() => {
      const stored = window.klangformerStoredFiles;
      const write = stored.Write;
      window.writesByFolder = {};
      stored.Write = function (folder) {
        window.writesByFolder[folder] = (window.writesByFolder[folder] || 0) + 1;
        return write.apply(this, arguments);
      };
    });
    const runs = await Drop(page, [], `() => {
      const song = new Uint8Array([${Array.from(OtherSong(3)).join(',')}]);
      return Array.from({ length: 500 }, (_, i) => new File([song], 'S' + String(i).padStart(3, '0') + '.CMF'));
    }`);
    await page.waitForFunction((n) => window.klangformer.runs > n && window.klangformer.frames > 0,
      { timeout: 30000, polling: 100 }, runs);
    assert.strictEqual(await Text(page, 'status'), 'Opened 500 songs: S000.CMF, S001.CMF, S002.CMF and 497 more.');
    assert.strictEqual((await Names(page, 'songs')).length, 501);
    await page.waitForFunction(() => window.klangformer.unstored.length === 0, { timeout: 30000, polling: 100 });
    // Taken in together: neither a write nor a new list for each song.
    assert.strictEqual(await page.evaluate(() => window.writesByFolder['/songs']), 1);
  });

  await t.test('a name of 300 characters is kept under one that fits, which the editor opens as natively', async () => {
    const long = 'Sound track of a long evening ' + 'x'.repeat(266) + '.cmf';
    const fitted = long.slice(0, 251) + '.cmf';
    const runs = await Drop(page, [{ name: long, bytes: OtherSong(4) }]);
    await page.waitForFunction((n) => window.klangformer.runs > n && window.klangformer.frames > 0, { polling: 100 }, runs);
    await Settle(page, 300);
    assert.match(await Text(page, 'status'), /^Opened Sound track .*\u2026\. Sound track .*\u2026 is kept as Sound/);
    assert.ok((await Names(page, 'songs')).includes(fitted));
    const native = RunNative('shot first\n', { [fitted]: OtherSong(4) }, './' + fitted);
    await AssertScreen(page, native.files['first.png'], 'the long-named song\'s first screen');
    assert.doesNotMatch(await page.evaluate(() => window.klangformer.lines.join('\n')), /nicht gefunden/);
  });
});
