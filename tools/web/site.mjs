// What the browser test and bench share: a static server on loopback for the built page, and
// the machine's Chromium with WebGL 2 on the CPU.
import { chromium } from "playwright-core";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
                ".png": "image/png", ".ogg": "audio/ogg" };

// Serves the site's files and nothing outside it; `extra` maps a name to a page of its own.
export async function serveSite(site, extra = {}) {
  const root = path.resolve(site);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    if (extra[name] !== undefined) {
      res.writeHead(200, { "Content-Type": "text/html" });
      res.end(extra[name]);
      return;
    }
    const file = path.resolve(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                         "Content-Length": fs.statSync(file).size });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const n of ["chromium", "chromium-browser"]) if (fs.existsSync(path.join(dir, n))) return path.join(dir, n);
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

export function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // WebGL 2 on the CPU: no GPU here.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic", ...extraArgs],
  });
}

// A phone's viewport: 390 x 844 CSS pixels with touch.
export const phoneContext = (locale = "en-US") =>
  ({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true, locale });
