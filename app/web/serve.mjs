// A static server for build/web/ with the headers a page that uses threads needs
// (cross-origin isolation: SharedArrayBuffer). Loopback only unless HOST says otherwise:
//   node app/web/serve.mjs [folder] [port]      HOST=0.0.0.0 to let a phone on the network in
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const root = resolve(process.argv[2] || "build/web");
const port = Number(process.argv[3] || process.env.PORT || 8080);
const host = process.env.HOST || "127.0.0.1";
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".json": "application/json",
};

export function serve(folder = root, listenPort = port, listenHost = host) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    // Only files inside the folder: a path that climbs out is refused.
    const file = normalize(join(folder, path.endsWith("/") ? path + "index.html" : path));
    if (file !== folder && !file.startsWith(folder + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
        "Cache-Control": "no-cache",
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(listenPort, listenHost, () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve();
  const { port: bound } = server.address();
  console.log(`Serving ${root} on http://${host}:${bound}/`);
}
