// Plays chapter 1 by hand in the browser build, as a phone would show it (390x844, touch): the
// consent form, a doll picked and her paper torn, pieces dragged onto her, the photo, the
// chapter's bubbles tapped through, the diary, the pay-out, the home diary; then a reload finds
// the progress. Every touch is a real touch event placed from the live scene tree; nothing is
// played by the game's autoplayer. Screenshots of each moment go to OUT_DIR beside the desktop
// build's of the same screens, side by side in OUT_DIR/compare-LANG.png.
//   node tools/web/play.mjs SITE_DIR DESKTOP_BINARY OUT_DIR [en|vi]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchChromium, phoneContext, serveSite } from "./site.mjs";

const [site, desktop, out, lang = "en"] = process.argv.slice(2);
if (!site || !desktop || !out) {
  console.error("usage: node tools/web/play.mjs SITE_DIR DESKTOP_BINARY OUT_DIR [en|vi]");
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const W = 390, H = 844;
const { server, base } = await serveSite(site);
const browser = await launchChromium();
const context = await browser.newContext(phoneContext(lang === "vi" ? "vi-VN" : "en-US"));
const page = await context.newPage();
page.lines = [];
page.on("console", (m) => page.lines.push(m.text()));
page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
const cdp = await context.newCDPSession(page);
const has = (re) => page.lines.some((l) => re.test(l));
const shots = [];
async function shot(name) {
  await page.screenshot({ path: path.join(out, `web-${lang}-${name}.png`) });
  shots.push(name);
  console.log(`shot ${name}`);
}

// The live scene tree, as the desktop's --dump writes it.
async function scene() {
  return page.evaluate(async () => {
    try { FS.unlink("/tmp/scene.json"); } catch (e) { /* none yet */ }
    Module._pd_dump_scene();
    for (let i = 0; i < 100; ++i) {
      await new Promise((r) => setTimeout(r, 20));
      try { return JSON.parse(FS.readFile("/tmp/scene.json", { encoding: "utf8" })).objects; } catch (e) { /* not yet */ }
    }
    return [];
  });
}
const center = (o) => [(o.screen[0] + o.screen[2]) / 2, (o.screen[1] + o.screen[3]) / 2];
const onScreen = (o) => {
  if (!o.screen) return false;
  const [x, y] = center(o);
  return o.screen[2] - o.screen[0] > 4 && o.screen[3] - o.screen[1] > 4 && x > 0 && x < W && y > 0 && y < H;
};
const find = (objs, re) => objs.find((o) => re.test(o.path) && onScreen(o));
async function tap(x, y, what) {
  console.log(`tap ${what} at ${Math.round(x)},${Math.round(y)}`);
  await page.touchscreen.tap(x, y);
}
async function drag(x0, y0, x1, y1, what) {
  console.log(`drag ${what} from ${Math.round(x0)},${Math.round(y0)} to ${Math.round(x1)},${Math.round(y1)}`);
  const point = (x, y) => [{ x, y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(x0, y0) });
  for (let i = 1; i <= 20; ++i) {
    await page.waitForTimeout(30);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(x0 + (x1 - x0) * i / 20, y0 + (y1 - y0) * i / 20) });
  }
  await page.waitForTimeout(200);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function settings() {
  const bytes = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("/data");
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/settings.db");
      get.onsuccess = () => resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
    };
    open.onerror = () => resolve(null);
  }));
  if (!bytes) return {};
  const file = path.join(os.tmpdir(), `pd-play-${process.pid}.db`);
  fs.writeFileSync(file, Buffer.from(bytes));
  const rows = execFileSync("sqlite3", [file, "SELECT key, value FROM settings WHERE key IN ('CurrentLevel','Coin')"]).toString();
  fs.rmSync(file);
  return Object.fromEntries(rows.trim().split("\n").filter(Boolean).map((r) => r.split("|")));
}

await page.goto(base + "index.html?ad-autoclose=1");
const until = Date.now() + 300 * 1000;
const state = { picked: false, torn: 0, worn: 0, next: false, bubbles: 0, paid: false };
while (Date.now() < until && !state.paid) {
  await page.waitForTimeout(700);
  if (!has(/GameManager: loading started/)) continue;
  const objs = await scene();
  const accept = find(objs, /ConsentForm\/Panel\/Accept$/);
  if (accept) {
    await page.waitForTimeout(1500);
    await shot("consent");
    await tap(...center(accept), "Accept");
    continue;
  }
  const cards = objs.filter((o) => /SelectModel\/Card\d\/Gloss$/.test(o.path) && onScreen(o));
  const items = objs.filter((o) => /FashionBook\/Page(Left|Right)\/.*\/Content\/[^/]+$/.test(o.path) && onScreen(o) &&
                                   center(o)[1] > H / 2 && !objs.some((p) => p.path === o.path + "/PriceTag" || p.path === o.path + "/IconAds"));
  const next = find(objs, /FashionBook\/BtnNext$/);
  const complete = objs.find((o) => /StoryComplete/.test(o.path) && /(No|Thanks)[^/]*$/i.test(o.path) && onScreen(o) &&
                             (o.components || []).includes("Button"));
  if (complete) {
    // Its button fades in after the coins count up: a tap before then does nothing.
    if (!shots.includes("complete")) {
      await page.waitForTimeout(1500);
      await shot("complete");
    }
    await page.waitForTimeout(2500);
    await tap(...center(complete), "take the chapter's coins");
    state.payTaps = (state.payTaps || 0) + 1;
    if (state.payTaps >= 6) break;
  } else if (state.payTaps) {
    state.paid = true;
  } else if (items.length && !state.next) {
    if (state.worn === 0) await shot("dressing");
    const body = find(objs, /^Main\/Doll\/body$/);
    if (next && state.worn >= 2) {
      await shot("dressed");
      await tap(...center(next), "continue to the photo");
      state.next = true;
    } else if (body) {
      const item = items[(state.worn * 3) % items.length];
      await drag(...center(item), ...center(body), item.path.split("/").pop());
      state.worn++;
      await page.waitForTimeout(1200);
    }
  } else if (cards.length && !state.picked) {
    await page.waitForTimeout(800);
    await shot("select");
    const middle = cards.filter((c) => center(c)[0] > W * 0.15 && center(c)[0] < W * 0.85);
    if (middle.length) {
      await tap(...center(middle[0]), "a doll's card");
      state.picked = true;
    }
  } else if (state.picked && !items.length && !state.next && state.torn < 6 && cards.length) {
    // The chosen card alone in the middle: swipe down across it to tear it open.
    const chosen = cards.find((c) => Math.abs(center(c)[0] - W / 2) < W * 0.15);
    if (chosen && has(/Select Doll/)) {
      const [x, y] = center(chosen);
      await drag(x, y, x, Math.min(H - 2, y + Math.max(H * 0.2, 140)), "tear the paper open");
      state.torn++;
    } else {
      await tap(W / 2, H * 0.3, "on through the dialogue");
    }
  } else if (state.picked && !state.next && !items.length) {
    await tap(W / 2, H * 0.3, "on through the dialogue");
  } else if (state.next && !has(/Done Story/)) {
    if (state.bubbles === 3) await shot("scene");
    await tap(W / 2, H / 2, "the bubble on");
    state.bubbles++;
    await page.waitForTimeout(500);
  } else if (has(/Done Story/) && !shots.includes("diary")) {
    await page.waitForTimeout(6000);
    await shot("diary");
  }
}
if (!state.paid) throw new Error("the chapter did not reach its pay-out; last lines:\n  " + page.lines.slice(-8).join("\n  "));
await page.waitForTimeout(9000);
await shot("home");
const before = await settings();
await page.reload();
await page.waitForTimeout(12000);
await shot("reload");
const after = await settings();
console.log(`progress before the reload ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
const kept = before.CurrentLevel === "2" && after.CurrentLevel === "2" && before.Coin === after.Coin;
await browser.close();
server.close();

// The desktop build's screens of the same moments (its autoplayer, same size and language).
const data = fs.mkdtempSync(path.join(os.tmpdir(), "pd-play-desktop-"));
const times = { consent: 2, select: 3.4, dressing: 11, dressed: 13.8, scene: 19, diary: 34, complete: 39.5, home: 50.9 };
const args = ["--headless", "--size", `${W}x${H}`, "--lang", lang, "--autoplay", "--seed", "1", "--ad-autoclose", "1",
              "--data-dir", data, "--run-for", "51"];
for (const [name, t] of Object.entries(times)) args.push("--screenshot", `${t}:${path.join(out, `desktop-${lang}-${name}.png`)}`);
execFileSync(desktop, args, { stdio: "ignore" });
execFileSync(desktop, ["--headless", "--size", `${W}x${H}`, "--lang", lang, "--run-for", "2", "--data-dir", path.join(data, "fresh"),
                       "--screenshot", `2:${path.join(out, `desktop-${lang}-consent.png`)}`], { stdio: "ignore" });
const row = (who) => shots.map((n) => {
  const f = path.join(out, `${who}-${lang}-${n}.png`);
  return fs.existsSync(f) ? f : "xc:white";
});
execFileSync("montage", [...row("web"), ...row("desktop"), "-tile", `${shots.length}x2`, "-geometry", "195x422+4+4",
                         path.join(out, `compare-${lang}.png`)]);
fs.rmSync(data, { recursive: true, force: true });
console.log(`${lang}: ${shots.join(", ")}; progress ${kept ? "kept" : "LOST"} over the reload; ${path.join(out, `compare-${lang}.png`)}`);
process.exit(kept ? 0 : 1);
