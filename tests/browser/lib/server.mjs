// A small static server for the browser build, on the loopback address only. It serves a folder as
// a plain web host would (types, ETag revalidation, no caching without asking), records every
// request, and lets a test replace a file's bytes (a damaged data package, a newer build).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

/**
 * serve(root, {port, pages}) starts the server. pages: extra in-memory files by path ("/host.html").
 * The result: {origin, port, requests, override(path, fn), close()}; fn(bytes) returns the bytes to send.
 */
export async function serve(root, { port = 0, pages = {} } = {}) {
  const requests = [];
  const overrides = new Map();
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let path = decodeURIComponent(url.pathname);
    if (path.endsWith('/')) path += 'index.html';
    requests.push({ method: req.method, path, time: Date.now() });
    try {
      let bytes;
      let mtime = 0;
      if (pages[path] !== undefined) {
        bytes = Buffer.from(pages[path]);
      } else {
        const file = normalize(join(root, path));
        if (!file.startsWith(normalize(root) + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
        const info = await stat(file);
        if (!info.isFile()) throw Object.assign(new Error('not a file'), { code: 'ENOENT' });
        mtime = info.mtimeMs;
        bytes = await readFile(file);
      }
      const change = overrides.get(path);
      if (change) bytes = Buffer.from(await change(bytes));
      const etag = `"${bytes.length.toString(16)}-${Math.round(mtime).toString(16)}-${change ? 'x' : 'o'}"`;
      const headers = {
        'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      headers['Content-Length'] = bytes.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : bytes);
    } catch (error) {
      const missing = error.code === 'ENOENT' || error.code === 'ENOTDIR';
      res.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end(missing ? 'not found' : String(error));
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const actual = server.address().port;
  return {
    origin: `http://127.0.0.1:${actual}`,
    port: actual,
    requests,
    override(path, fn) {
      if (fn) overrides.set(path, fn);
      else overrides.delete(path);
    },
    async close() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
