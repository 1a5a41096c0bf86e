// A static web server for the built page, on the loopback address only.
//
// Usage: node scripts/serve.mjs FOLDER [PORT]   (PORT 0 takes any free port)
// The journeys and the benchmark import serve() and start one on a free port of their own.
//
// It serves as a careful static host does: a folder named without its slash is redirected to it,
// so that the page's relative addresses resolve inside the folder; every answer carries a
// validator, and one the client already holds is answered with 304; text and the program are
// compressed for a client that accepts it; files named by their content are cacheable forever.
// It keeps to its folder: a file is served only where its real path, links followed, lies in the
// folder's real path, and a redirect names a path on this host alone.
import { readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib, gzip } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  // Browsers compile a module while it downloads only when it comes as this type.
  '.wasm': 'application/wasm',
  '.bin': 'application/octet-stream',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};
// PNGs are compressed already.
const kCompressible = new Set(['.html', '.js', '.mjs', '.wasm', '.bin', '.css', '.json',
                               '.webmanifest', '.txt', '.svg', '.ico']);
// The build names the script, the program and its glyphs by a hash of their content: a name never
// changes what it holds.
const kImmutable = /\.[0-9a-f]{16}\.(js|wasm|bin)$/;

const kGzip = promisify(gzip);
const kBrotli = promisify(brotliCompress);
const kEncoders = {
  br: (bytes) => kBrotli(bytes, {
    params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }),
  gzip: (bytes) => kGzip(bytes, { level: 9 }),
};

// The encoding to send for an Accept-Encoding header, brotli first; none when the client refuses
// both (a q of 0) or names neither.
export function chooseEncoding(accept = '') {
  const offered = new Map();
  for (const part of accept.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    offered.set(name, q ? Number(q.slice(2)) : 1);
  }
  for (const name of ['br', 'gzip']) {
    const q = offered.get(name) ?? offered.get('*') ?? 0;
    if (q > 0) {
      return name;
    }
  }
  return '';
}

function inside(folder, file) {
  return file === folder || file.startsWith(folder.endsWith(sep) ? folder : folder + sep);
}

// Serves `folder` at http://127.0.0.1:PORT/; resolves to the server and its address once listening.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  // Compressed bodies by file, encoding, size and time, so that each is compressed once.
  const compressed = new Map();

  // The real path of `file`, links followed; a file whose real path leaves the folder's is not
  // there. Both are looked up at each request: the folder's links may change under the server.
  async function realFile(file) {
    const [realRoot, real] = await Promise.all([realpath(root), realpath(file)]);
    if (!inside(realRoot, real)) {
      throw new Error('outside the folder');
    }
    return real;
  }

  async function body(file, info, encoding) {
    const bytes = await readFile(file);
    if (!encoding) {
      return bytes;
    }
    const key = `${encoding} ${info.size} ${info.mtimeMs} ${file}`;
    if (!compressed.has(key)) {
      compressed.set(key, kEncoders[encoding](bytes));
    }
    return compressed.get(key);
  }

  async function answer(request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' })
        .end('method not allowed\n');
      return;
    }
    let url;
    let path;
    try {
      // Against the origin written out, not as a base: a target of //games/slide is a path on
      // this host, not an address of the host games.
      url = new URL(request.url.startsWith('/') ? `http://localhost${request.url}` : request.url);
      path = decodeURIComponent(url.pathname);
    } catch {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('bad request\n');
      return;
    }
    let file = normalize(join(root, path));
    if (path.includes('\0') || !inside(root, file)) {
      response.writeHead(403, { 'Content-Type': 'text/plain' }).end('forbidden\n');
      return;
    }
    let info;
    let real;
    try {
      real = await realFile(file);
      info = await stat(real);
      if (info.isDirectory()) {
        if (!url.pathname.endsWith('/')) {
          // A browser takes a Location that starts with two slashes (/.//games/slide leaves one
          // after the dot is gone) as the address of another host.
          const local = url.pathname.replace(/^\/+/, '/');
          response.writeHead(301, { Location: `${local}/${url.search}` }).end();
          return;
        }
        file = join(file, 'index.html');
        real = await realFile(file);
        info = await stat(real);
      }
      if (!info.isFile()) {
        throw new Error('not a file');
      }
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }

    const type = extname(file);
    const encoding = kCompressible.has(type) ? chooseEncoding(request.headers['accept-encoding']) : '';
    const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
    // Weak: the same file sent under another encoding is the same to the page.
    const tag = `W/"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': kTypes[type] ?? 'application/octet-stream',
      'Cache-Control': kImmutable.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: tag,
      'Last-Modified': modified.toUTCString(),
      Vary: 'Accept-Encoding',
    };
    const holds = request.headers['if-none-match'];
    const since = Date.parse(request.headers['if-modified-since'] ?? '');
    const fresh = holds !== undefined
      ? holds.split(',').some((t) => t.trim() === '*' || t.trim().replace(/^W\//, '') === tag.slice(2))
      : !Number.isNaN(since) && modified.getTime() <= since;
    if (fresh) {
      response.writeHead(304, headers).end();
      return;
    }
    const bytes = await body(real, info, encoding);
    if (encoding) {
      headers['Content-Encoding'] = encoding;
    }
    headers['Content-Length'] = bytes.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : bytes);
  }

  const server = createServer((request, response) => {
    answer(request, response).catch((error) => {
      // A file that went away between looking and reading, or a client gone mid-answer: this
      // request fails, the server goes on.
      if (!response.headersSent) {
        response.writeHead(500, { 'Content-Type': 'text/plain' }).end('server error\n');
      } else {
        response.destroy(error);
      }
    });
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = '8000'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node scripts/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    const { url } = await serve(folder, Number(port));
    console.log(`SLIDE is at ${url}  (Ctrl+C stops the server)`);
  } catch (error) {
    console.error(`slide: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
