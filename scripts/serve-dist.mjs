// Serves dist/ on loopback the way the desktop host answers the web view:
// the path without query, then with ".html", then with "/index.html",
// and finally "index.html", so every screen path loads the entry page.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../dist/', import.meta.url));
const port = Number(process.env.PORT ?? 4173);

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.txt': 'text/plain',
};

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

async function resolve(urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    path = urlPath;
  }
  path = normalize(path)
    .replace(/^([/\\])+/, '')
    .replace(/[/\\]+$/, '');
  if (path.split(sep).includes('..')) path = '';
  const candidates = path === '' ? ['index.html'] : [path, `${path}.html`, `${path}/index.html`, 'index.html'];
  for (const c of candidates) {
    const full = join(root, c);
    if (await isFile(full)) return full;
  }
  return join(root, 'index.html');
}

const server = createServer(async (req, res) => {
  const urlPath = (req.url ?? '/').split(/[?#]/)[0];
  const file = await resolve(urlPath);
  try {
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(500);
    res.end();
  }
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Serving dist/ at http://127.0.0.1:${port}/`);
});
