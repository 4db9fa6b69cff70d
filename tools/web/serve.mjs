#!/usr/bin/env node
// Serves the web build on 127.0.0.1, as a web server would: the right types (application/wasm
// lets the browser compile while downloading), gzip when the browser asks for it, and no
// listing of folders or files outside the root.
//
//   node tools/web/serve.mjs [ROOT] [PORT]     (build-web, 8000; PORT 0 picks a free one)
//
// Prints "serving ROOT at http://127.0.0.1:PORT/" once it listens.
import {createServer} from "node:http";
import {createReadStream, promises as fs} from "node:fs";
import {gzipSync} from "node:zlib";
import path from "node:path";

const root = path.resolve(process.argv[2] || "build-web");
const port = Number(process.argv[3] ?? 8000);
// GD_SERVE_LOG=1: a line per request answered ("request GET /gearduel.data 200"), for tests.
const logging = process.env.GD_SERVE_LOG === "1";
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml",
  ".css": "text/css", ".txt": "text/plain; charset=utf-8",
};
// Pictures are compressed already.
const compressible = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".json", ".webmanifest",
                              ".svg", ".css", ".txt"]);

// Compressed once per version of a file, as a web server with precompressed files (or a CDN)
// sends them: the page's timings are then the browser's, not the compression's.
const gzipped = new Map();
async function compressed(file, stat) {
  const hit = gzipped.get(file);
  if (hit && hit.mtimeMs === stat.mtimeMs && hit.size === stat.size) return hit.body;
  const body = gzipSync(await fs.readFile(file), {level: 6});
  gzipped.set(file, {mtimeMs: stat.mtimeMs, size: stat.size, body});
  return body;
}

const server = createServer(async (req, res) => {
  try {
    const url = new URL(req.url, "http://127.0.0.1");
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(root, "." + rel);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end("forbidden");
      return;
    }
    const stat = await fs.stat(file).catch(() => null);
    if (!stat || !stat.isFile()) {
      res.writeHead(404, {"Content-Type": "text/plain"}).end("not found: " + rel);
      return;
    }
    const ext = path.extname(file);
    // Validators, as a web server sends them: the browser asks again (no-cache) and a file it
    // holds already comes back as 304 without its body.
    const gzip = compressible.has(ext) && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}` +
                 `${gzip ? "-gz" : ""}"`;
    const headers = {"Content-Type": types[ext] || "application/octet-stream",
                     "Cache-Control": "no-cache", "ETag": etag,
                     "Last-Modified": new Date(stat.mtimeMs).toUTCString()};
    if ((req.headers["if-none-match"] || "").split(/\s*,\s*/).includes(etag)) {
      res.writeHead(304, headers).end();
      if (logging) console.log(`request ${req.method} ${url.pathname} 304`);
      return;
    }
    if (ext === ".js" && path.basename(file) === "sw.js") headers["Service-Worker-Allowed"] = "/";
    if (gzip) {
      headers["Content-Encoding"] = "gzip";
      headers["Vary"] = "Accept-Encoding";
    }
    const body = gzip ? await compressed(file, stat) : null;
    headers["Content-Length"] = body ? body.length : stat.size;
    res.writeHead(200, headers);
    if (logging) console.log(`request ${req.method} ${url.pathname} 200`);
    if (req.method === "HEAD") return res.end();
    if (body) res.end(body);
    else createReadStream(file).pipe(res);
  } catch (e) {
    res.writeHead(500).end(String(e));
  }
});
// The page's files are compressed before the first request.
for (const name of await fs.readdir(root).catch(() => [])) {
  const file = path.join(root, name);
  const stat = await fs.stat(file).catch(() => null);
  if (stat && stat.isFile() && compressible.has(path.extname(file))) await compressed(file, stat);
}
server.listen(port, "127.0.0.1", () => {
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
