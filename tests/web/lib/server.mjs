// The bundle served on a free 127.0.0.1 port, with the faults the test needs: a slow
// program (to see the loading bar), a network that takes connections and never answers (a
// captive portal), and files replaced (a new build of the service worker).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

export const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.ttf': 'font/ttf', '.otf': 'font/otf', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

export async function serveBundle(root) {
  const server = http.createServer((req, res) => {
    const s = server.tovik;
    s.requests.push(req.url);
    if (s.hang) { s.hung.push(res); return; }  // taken, never answered
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const name = p.replace(/^\//, '');
    const file = path.join(root, path.normalize(p));
    const head = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (s.replaced[name] !== undefined) {
      res.writeHead(200, head);
      res.end(s.replaced[name]);
      return;
    }
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end('not found');
      return;
    }
    res.writeHead(200, { ...head, 'Content-Length': fs.statSync(file).size });
    const slow = s.slow[name];
    if (!slow) { fs.createReadStream(file).pipe(res); return; }
    // In pieces of `slow.bytes`, one every `slow.ms`.
    const data = fs.readFileSync(file);
    let at = 0;
    const next = () => {
      if (at >= data.length) { res.end(); return; }
      res.write(data.subarray(at, at + slow.bytes));
      at += slow.bytes;
      setTimeout(next, slow.ms);
    };
    next();
  });
  server.tovik = { hang: false, hung: [], slow: {}, replaced: {}, requests: [] };
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  // Answers again; the requests taken while hanging are dropped.
  server.answer = () => {
    server.tovik.hang = false;
    for (const r of server.tovik.hung) r.destroy();
    server.tovik.hung = [];
  };
  server.stop = async () => {
    server.answer();
    server.closeAllConnections();
    if (server.listening) await new Promise((r) => server.close(r));
  };
  return server;
}
