// The browser build's frame cost and memory on held screens, in the machine's Chromium at a
// phone's size (390x844, touch), against a page that draws one textured quad a frame with
// WebGL 2 at the same size: the two take turns (the game paused while the quad runs) so both
// see the same machine load. A frame's cost is the time its callback takes; the interval is the
// time between animation frames.
//   node bench/web/frames.mjs SITE_DIR [SECONDS_PER_TURN]
import path from "node:path";
import { launchChromium, phoneContext, serveSite } from "../../tools/web/site.mjs";

const [site, turnArg] = process.argv.slice(2);
if (!site) {
  console.error("usage: node bench/web/frames.mjs SITE_DIR [SECONDS_PER_TURN]");
  process.exit(2);
}
const TURN = Number(turnArg || 4) * 1000, ROUNDS = 3;

const quadPage = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden}canvas{display:block;width:100%;height:100%}</style></head>
<body><canvas id="c"></canvas><script>
"use strict";
const c = document.getElementById("c");
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const gl = c.getContext("webgl2", { alpha: false, antialias: false });
function shader(type, src) { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; }
const p = gl.createProgram();
gl.attachShader(p, shader(gl.VERTEX_SHADER, "#version 300 es\\nin vec2 a; out vec2 uv; void main(){ uv = a * 0.5 + 0.5; gl_Position = vec4(a, 0, 1); }"));
gl.attachShader(p, shader(gl.FRAGMENT_SHADER, "#version 300 es\\nprecision mediump float; in vec2 uv; uniform sampler2D t; out vec4 o; void main(){ o = texture(t, uv); }"));
gl.linkProgram(p);
gl.useProgram(p);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([247, 217, 227, 255, 206, 147, 216, 255, 206, 147, 216, 255, 247, 217, 227, 255]));
gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
window.pdQuad = { ms: [], running: false };
function frame() {
  if (!pdQuad.running) return;
  const t0 = performance.now();
  gl.viewport(0, 0, c.width, c.height);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  pdQuad.ms.push(performance.now() - t0);
  requestAnimationFrame(frame);
}
window.pdQuadRun = (on) => { pdQuad.running = on; if (on) requestAnimationFrame(frame); };
</script></body></html>`;

const { server, base } = await serveSite(site, { "quad.html": quadPage });
const browser = await launchChromium(["--enable-precise-memory-info"]);

// Animation-frame times on a page, counted while `on`.
const intervalsScript = () => {
  window.pdIntervals = { on: false, times: [] };
  const tick = (t) => { if (pdIntervals.on) pdIntervals.times.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
};
const intervals = (times) => times.slice(1).map((t, i) => t - times[i]);
const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const q = (p) => (s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN);
  return { n: s.length, median: q(0.5), p95: q(0.95), worst: s.length ? s[s.length - 1] : NaN };
};
const fmt = (x) => `median ${x.median.toFixed(2)} ms, p95 ${x.p95.toFixed(2)}, worst ${x.worst.toFixed(1)} (${x.n} frames)`;

async function waitForLine(page, pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (page.lines.some((l) => pattern.test(l))) return;
    await page.waitForTimeout(250);
  }
  throw new Error(`no line matching ${pattern} in ${seconds} s`);
}

async function gamePage(context, query) {
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  await page.addInitScript(intervalsScript);
  await page.bringToFront();
  await page.goto(base + "index.html" + query);
  return page;
}

// Turns of the game (held on its screen) and the quad, ROUNDS each.
async function compare(name, game, quad) {
  const g = { ms: [], iv: [] }, qd = { ms: [], iv: [] };
  for (let round = 0; round < ROUNDS; ++round) {
    // The page in front gets the animation frames; one behind gets one a second.
    await game.bringToFront();
    await game.evaluate(() => { Module.pdFrames.ms.length = 0; pdIntervals.times = []; pdIntervals.on = true; });
    await game.waitForTimeout(TURN);
    const gr = await game.evaluate(() => { pdIntervals.on = false; Module.pauseMainLoop(); return { ms: Module.pdFrames.ms.splice(0), t: pdIntervals.times }; });
    g.ms.push(...gr.ms);
    g.iv.push(...intervals(gr.t));
    await quad.bringToFront();
    await quad.evaluate(() => { pdQuad.ms = []; pdIntervals.times = []; pdIntervals.on = true; pdQuadRun(true); });
    await quad.waitForTimeout(TURN);
    const qr = await quad.evaluate(() => { pdIntervals.on = false; pdQuadRun(false); return { ms: pdQuad.ms, t: pdIntervals.times }; });
    qd.ms.push(...qr.ms);
    qd.iv.push(...intervals(qr.t));
    await game.evaluate(() => Module.resumeMainLoop());
  }
  await game.bringToFront();
  const memory = await game.evaluate(() => {
    let files = 0;
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const p = dir + "/" + name, node = FS.lookupPath(p).node;
        if (FS.isDir(node.mode)) walk(p);
        else if (node.contents) files += node.usedBytes;
      }
    };
    walk("/resources");
    return { js: performance.memory ? performance.memory.usedJSHeapSize : NaN, wasm: Module.HEAP8.length, files };
  });
  const mb = (b) => (b / (1 << 20)).toFixed(1) + " MiB";
  console.log(`${name}:`);
  console.log(`  game frame cost  ${fmt(stats(g.ms))}`);
  console.log(`  quad frame cost  ${fmt(stats(qd.ms))}`);
  console.log(`  game interval    ${fmt(stats(g.iv))}`);
  console.log(`  quad interval    ${fmt(stats(qd.iv))}`);
  console.log(`  memory: JS heap ${mb(memory.js)}, wasm memory ${mb(memory.wasm)}, resources in the file system ${mb(memory.files)}`);
}

const context = await browser.newContext(phoneContext());
const quad = await context.newPage();
await quad.addInitScript(intervalsScript);
await quad.goto(base + "quad.html");

// Doll selection on a fresh install.
let game = await gamePage(context, "?consent=accept");
await waitForLine(game, /opening doll selection/, 180);
await waitForLine(game, /resources: the rest arrived/, 120);
await game.waitForTimeout(3000);
await compare("doll selection (fresh install)", game, quad);
// The home diary of chapter 2: one chapter played by the autoplayer, then the page reloaded.
await game.goto(base + "index.html?autoplay=1&seed=1");
await waitForLine(game, /take the chapter's coins/, 420);
await game.waitForTimeout(4000);
await game.close();
game = await gamePage(context, "");
await waitForLine(game, /resources: the rest arrived/, 120);
await game.waitForTimeout(5000);
await compare("the home diary (chapter 2, after a reload)", game, quad);

await browser.close();
server.close();
console.log(path.basename(site) + ": done");
