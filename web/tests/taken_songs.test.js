// What the page takes in as a song and what it says about the rest, in
// node: the page's own checks (web/taken_songs.js) on files made here.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { NameRefusal, FittingName, TakeSong, Summary, kMostSongBytes } = require('../taken_songs.js');

const kSong = new Uint8Array([0x43, 0x54, 0x4d, 0x46, 1, 1, 0, 0]);  // CTMF and a little

test('names the folder cannot hold are refused with the reason', () => {
  const cases = [
    ['DEMO.CMF', ''],
    ['My Sound Track.cmf', ''],
    ['..', 'its name begins with a dot'],
    ['.hidden.cmf', 'its name begins with a dot'],
    ['a/b.cmf', 'its name holds a slash'],
    ['..\\x.cmf', 'its name begins with a dot'],
    ['x\\y.cmf', 'its name holds a slash'],
    ['bell\u0007.cmf', 'its name holds a control character'],
    ['', 'no name'],
  ];
  for (const [name, reason] of cases) assert.strictEqual(NameRefusal(name), reason, JSON.stringify(name));
});

test('a name longer than 255 bytes is cut to fit, its extension kept, whole characters only', () => {
  const utf8 = (text) => Buffer.byteLength(text, 'utf8');
  assert.strictEqual(FittingName('short.cmf'), 'short.cmf');
  const long = 'a'.repeat(300) + '.cmf';
  assert.strictEqual(FittingName(long), 'a'.repeat(251) + '.cmf');
  // Three bytes a character: none is cut in two.
  const wide = '\u266b'.repeat(120) + '.CMF';
  const fitted = FittingName(wide);
  assert.ok(utf8(fitted) <= 255 && fitted.endsWith('.CMF') && !fitted.includes('\ufffd'), fitted);
  assert.strictEqual(fitted, '\u266b'.repeat(83) + '.CMF');
  // No extension worth keeping: the name is cut.
  assert.strictEqual(utf8(FittingName('b'.repeat(400))), 255);
});

test('a file is taken in only when it is a CMF song of at most 16 MiB', async () => {
  const file = (name, bytes, size) => ({ name, size: size === undefined ? bytes.length : size,
    arrayBuffer: async () => bytes.buffer });
  const cases = [
    [file('SONG.CMF', kSong), { name: 'SONG.CMF', renamed: false }],
    [file('EMPTY.CMF', new Uint8Array(0)), { refused: 'it is empty' }],
    [file('NOTES.TXT', new TextEncoder().encode('hello, world')),
      { refused: 'it is not a CMF song (it does not begin with CTMF)' }],
    [file('CTM.CMF', kSong.slice(0, 3)), { refused: 'it is not a CMF song (it does not begin with CTMF)' }],
    [file('HUGE.CMF', kSong, kMostSongBytes + 1), { refused: 'it is larger than 16 MiB' }],
    [file('.SONG.CMF', kSong), { refused: 'its name begins with a dot' }],
    [file('x'.repeat(300) + '.cmf', kSong), { name: 'x'.repeat(251) + '.cmf', renamed: true }],
  ];
  for (const [given, expected] of cases) {
    const taken = await TakeSong(given);
    delete taken.bytes;
    assert.deepStrictEqual(taken, expected, given.name.slice(0, 20));
  }
});

test('what happened to many files is one line', () => {
  const names = (n, stem) => Array.from({ length: n }, (_, i) => stem + i + '.CMF');
  assert.strictEqual(Summary(['A.CMF'], [], []), 'Opened A.CMF.');
  const many = Summary(names(500, 'S'), [], []);
  assert.strictEqual(many, 'Opened 500 songs: S0.CMF, S1.CMF, S2.CMF and 497 more.');
  const mixed = Summary(['A.CMF'], [
    { name: 'NOTES.TXT', refused: 'it is not a CMF song (it does not begin with CTMF)' },
    { name: 'README', refused: 'it is not a CMF song (it does not begin with CTMF)' },
    { name: 'E.CMF', refused: 'it is empty' },
  ], [{ from: 'y'.repeat(300) + '.cmf', to: 'y'.repeat(251) + '.cmf' }]);
  assert.strictEqual(mixed, 'Opened A.CMF. ' + 'y'.repeat(39) + '\u2026 is kept as ' + 'y'.repeat(39) + '\u2026. ' +
    '3 files not opened (it is not a CMF song (it does not begin with CTMF): NOTES.TXT, README; it is empty: E.CMF).');
  assert.ok(!mixed.includes('\n'));
  const refusedMany = Summary([], names(1000, 'T').map((name) => ({ name, refused: 'it is empty' })), []);
  assert.strictEqual(refusedMany, '1000 files not opened (it is empty: T0.CMF, T1.CMF, T2.CMF and 997 more).');
  assert.strictEqual(Summary([], [{ name: 'X.TXT', refused: 'it is empty' }], []), 'Not opened: X.TXT: it is empty.');
});
