// Writes a gzip copy beside each file of the page's folder that is worth
// sending compressed (NAME.gz beside NAME), made once at build time so
// that any static host can send it where the browser accepts gzip.
//   node web/precompress.js FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kCompressed = new Set(['.html', '.js', '.css', '.wasm', '.data', '.txt', '.svg', '.ico']);

function Precompress(folder) {
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) {
      Precompress(file);
      continue;
    }
    if (!kCompressed.has(path.extname(file))) continue;
    const bytes = fs.readFileSync(file);
    const packed = zlib.gzipSync(bytes, { level: 9 });
    // Only where it saves something; the server then sends the file itself.
    const target = file + '.gz';
    if (packed.length < bytes.length) fs.writeFileSync(target, packed);
    else if (fs.existsSync(target)) fs.unlinkSync(target);
  }
}

if (!process.argv[2]) {
  console.error('usage: node precompress.js FOLDER');
  process.exit(64);
}
Precompress(path.resolve(process.argv[2]));
