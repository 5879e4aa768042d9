// A static server for the page's folder on 127.0.0.1 only: what
// scripts/run-web starts, and what the browser tests load the page from.
//   node web/serve.js FOLDER [PORT]   (port 0: any free one)
// Prints the page's address as its first line.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

function Serve(folder, port) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let file;
    try {
      const url = new URL(request.url, 'http://127.0.0.1');
      file = path.join(root, decodeURIComponent(url.pathname));
    } catch (error) {
      response.writeHead(400).end();
      return;
    }
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (file === root || file.endsWith(path.sep)) file = path.join(file, 'index.html');
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    // The gzip copy made at build time, where the browser takes gzip and
    // the copy is not older than its file (a build of the program alone
    // leaves the copies of the last whole build).
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const Send = (bytes, encoded) => {
      response.writeHead(200, encoded ? { ...headers, 'Content-Encoding': 'gzip' } : headers);
      response.end(bytes);
    };
    const Plain = () => fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      Send(bytes, false);
    });
    if (!gzip) {
      Plain();
      return;
    }
    fs.stat(file, (error, plain) => {
      if (error) {
        Plain();
        return;
      }
      fs.stat(file + '.gz', (gzError, copy) => {
        if (gzError || copy.mtimeMs < plain.mtimeMs) {
          Plain();
          return;
        }
        fs.readFile(file + '.gz', (readError, bytes) => (readError ? Plain() : Send(bytes, true)));
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { Serve };

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node serve.js FOLDER [PORT]');
    process.exit(64);
  }
  const port = Number(process.argv[3] || 0);
  Serve(folder, port).then((server) => {
    console.log('http://127.0.0.1:' + server.address().port + '/');
  }, (error) => {
    console.error('serve.js: cannot serve on 127.0.0.1:' + port + ': ' + error.message);
    process.exit(1);
  });
}
