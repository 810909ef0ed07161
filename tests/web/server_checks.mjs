// The browser test's checks of scripts/web's server (scripts/web_server.py): the address to
// open printed, the gzip copies sent with the right headers to a browser that takes them,
// and a busy or bad port said in one line.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import { check } from './lib/results.mjs';

// Runs the server; resolves with { child, line } once it printed its first line, or with
// { code, out, err } once it ended.
function start(repo, dir, args) {
  return new Promise((resolve) => {
    const child = spawn('python3', [path.join(repo, 'scripts', 'web_server.py'), dir, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve({ child, line: out.split('\n')[0] });
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => resolve({ code, out, err }));
    setTimeout(() => resolve({ child, line: out, err, late: true }), 5000);
  });
}

// A GET as it is sent (no decoding): status, headers and the body's length.
function get(port, file, gzip) {
  return new Promise((resolve) => {
    const req = http.get({ host: '127.0.0.1', port, path: '/' + file, headers: gzip ? { 'Accept-Encoding': 'gzip, deflate, br' } : {} }, (res) => {
      let n = 0;
      res.on('data', (d) => { n += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes: n }));
    });
    req.on('error', (e) => resolve({ status: 0, error: String(e) }));
  });
}

export async function serverChecks(repo, dir) {
  const first = await start(repo, dir, ['--port', '0']);
  if (!check('scripts/web serves the bundle and prints the address to open', !!first.child &&
    /open http:\/\/127\.0\.0\.1:\d+\//.test(first.line || ''), first.line || first.err)) {
    if (first.child) first.child.kill();
    return;
  }
  const port = Number(/127\.0\.0\.1:(\d+)/.exec(first.line)[1]);
  try {
    const packed = await get(port, 'tovik.wasm', true);
    const plain = await get(port, 'tovik.wasm', false);
    const gzSize = fs.statSync(path.join(dir, 'tovik.wasm.gz')).size, size = fs.statSync(path.join(dir, 'tovik.wasm')).size;
    check('to a browser that takes gzip the gzip copy goes, as application/wasm with Content-Encoding: gzip',
      packed.status === 200 && packed.headers['content-encoding'] === 'gzip' && packed.headers['content-type'] === 'application/wasm' &&
      packed.bytes === gzSize && /accept-encoding/i.test(packed.headers.vary || ''),
      `${packed.status}, ${packed.headers['content-type']}, ${packed.headers['content-encoding']}, ${packed.bytes} bytes`);
    const manifest = await get(port, 'manifest.webmanifest', true);
    check('to one that does not, the file as it is; the manifest goes as application/manifest+json',
      plain.status === 200 && !plain.headers['content-encoding'] && plain.bytes === size &&
      manifest.headers['content-type'] === 'application/manifest+json' && plain.headers['cache-control'] === 'no-cache',
      `${plain.bytes} bytes, manifest ${manifest.headers['content-type']}`);

    // Every address of the machine, for a phone on the same network: the ones to open are printed.
    const wide = await start(repo, dir, ['--port', '0', '--host', '0.0.0.0']);
    if (wide.child) wide.child.kill();
    check('--host 0.0.0.0 prints the addresses to open from another device', /open http:\/\/\d+\.\d+\.\d+\.\d+:\d+\//.test(wide.line || '') &&
      !(wide.line || '').includes('0.0.0.0'), wide.line || wide.err);

    // The same port again, and ports that are none: one line each, no traceback.
    for (const [what, args] of [['a busy port', ['--port', String(port)]], ['a bad port', ['--port', '80x']],
      ['an address not of this machine', ['--port', '0', '--host', '203.0.113.7']]]) {
      const r = await start(repo, dir, args);
      if (r.child) r.child.kill();
      const lines = (r.err || '').trim().split('\n');
      check(`${what} is said in one line`, r.code === 1 && lines.length === 1 && lines[0].startsWith('scripts/web: ') &&
        !/Traceback/.test(r.err), (r.err || r.line || '').trim());
    }
  } finally {
    first.child.kill();
  }
}
