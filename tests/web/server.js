// Serves a folder on the loopback address, as any static web server would serve the page; a test
// may hold a file back halfway, as a slow link would.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};

// Resolves to { url, close, holdHalf } once listening on a port the system picks.
export function serve(folder) {
  // Per path, a promise that the rest of the file waits for.
  const held = new Map();
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream', 'Content-Length': body.length });
    const rest = held.get(path);
    if (!rest) {
      response.end(body);
      return;
    }
    const half = Math.floor(body.length / 2);
    response.write(body.subarray(0, half));
    await rest;
    response.end(body.subarray(half));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
        // Sends the first half of the file at Path (as '/sylvaro.wasm') at once and the rest when
        // the function returned is called.
        holdHalf: (path) => {
          let release;
          held.set(path, new Promise((done) => (release = done)));
          return () => {
            held.delete(path);
            release();
          };
        },
      });
    });
  });
}
