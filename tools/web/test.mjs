// Plays the browser build in the machine's Chromium, as a phone would show it (390x844, touch):
// a fresh install plays itself to the second chapter's home diary; a reload finds the level and
// the coins in IndexedDB; a real tap answers the consent form; its text draws as the desktop's.
//   node tools/web/test.mjs SITE_DIR DESKTOP_BINARY
// Prints "N passed, M failed" and exits non-zero on a failure.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchChromium, phoneContext, serveSite } from "./site.mjs";

const [site, desktop] = process.argv.slice(2);
if (!site || !desktop) {
  console.error("usage: node tools/web/test.mjs SITE_DIR DESKTOP_BINARY");
  process.exit(2);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "pd-web-"));
const W = 390, H = 844;

const { server, base: root } = await serveSite(site);
const base = root + "index.html";
const browser = await launchChromium();

let passed = 0, failed = 0;
async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

// A phone-shaped page whose console lines are kept.
async function phone(context, query) {
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  await page.goto(base + query);
  return page;
}
async function waitForLine(page, pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (page.lines.some((l) => pattern.test(l))) return;
    const err = page.lines.find((l) => l.startsWith("pageerror"));
    if (err) throw new Error(err);
    await page.waitForTimeout(250);
  }
  throw new Error(`no line matching ${pattern} in ${seconds} s; last lines:\n  ` + page.lines.slice(-6).join("\n  "));
}
// The settings database as IndexedDB holds it, once the last write-back is done.
async function storedSettings(page) {
  await page.waitForFunction(() => !window.Module || !Module.pdSync || !Module.pdSync.busy, null, { timeout: 20000 });
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(new Error("no IndexedDB database"));
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/settings.db");
      get.onsuccess = () => resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
      get.onerror = () => reject(new Error("no settings.db"));
    };
  }));
  if (!bytes) throw new Error("settings.db is not in IndexedDB");
  const file = path.join(tmp, `settings-${Date.now()}.db`);
  fs.writeFileSync(file, Buffer.from(bytes));
  const rows = execFileSync("sqlite3", [file, "SELECT key, value FROM settings WHERE key IN ('CurrentLevel','Coin')"]).toString();
  return Object.fromEntries(rows.trim().split("\n").filter(Boolean).map((r) => r.split("|")));
}

const mobile = phoneContext();

const figures = [];
const fetchedAhead = (page) => page.lines.filter((l) => /^resources: fetched .* ahead of the download$/.test(l));

await check("a fresh install plays itself to the second chapter's home diary, whatever of the rest has not arrived, and keeps it over a reload", async () => {
  const context = await browser.newContext(mobile);
  // The files behind the first screens are held back, as on a slow line: the first screens
  // play from the first package, and what comes later is fetched the moment it is opened.
  const held = [];
  await context.route("**/resources/**", (route) => (route.request().resourceType() === "fetch" ? held.push(route) : route.continue()));
  const t0 = Date.now();
  const page = await phone(context, "?autoplay=1&seed=1");
  await waitForLine(page, /showing the consent form/, 180);
  figures.push(`consent form after ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  await waitForLine(page, /Select Doll/, 120);
  const early = fetchedAhead(page).length;
  await waitForLine(page, /completed_level_1/, 420);
  await waitForLine(page, /take the chapter's coins/, 120);
  await page.waitForTimeout(3000);
  const bad = page.lines.find((l) => /cannot open|could not be fetched|not found|cannot run/.test(l));
  if (bad) throw new Error(bad);
  const later = fetchedAhead(page).length;
  if (!(later > early)) throw new Error("nothing was fetched on demand while the rest was held back");
  figures.push(`held back: ${early} files fetched on demand up to doll selection, ${later} to chapter 2's diary`);
  const before = await storedSettings(page);
  if (before.CurrentLevel !== "2" || !(Number(before.Coin) > 0))
    throw new Error("after the first chapter the store holds " + JSON.stringify(before));
  await page.screenshot({ path: path.join(tmp, "home.png") });
  await page.close();
  await context.unroute("**/resources/**");
  for (const r of held) await r.abort().catch(() => {});
  const again = await phone(context, "");
  await waitForLine(again, /resources: the rest arrived/, 120);
  await again.waitForTimeout(5000);
  const after = await storedSettings(again);
  if (after.CurrentLevel !== before.CurrentLevel || after.Coin !== before.Coin)
    throw new Error(`reload lost progress: ${JSON.stringify(before)} then ${JSON.stringify(after)}`);
  await context.close();
});

await check("a real tap answers the consent form, and its text draws as the desktop build's", async () => {
  // Where the desktop build draws the form at the same size, and what it looks like.
  const data = path.join(tmp, "desktop");
  execFileSync(desktop, ["--headless", "--size", `${W}x${H}`, "--run-for", "4", "--data-dir", data,
                         "--dump", `4:${tmp}/form.json`, "--screenshot", `4:${tmp}/desktop.png`], { stdio: "ignore" });
  const objects = JSON.parse(fs.readFileSync(path.join(tmp, "form.json"))).objects;
  const rect = (suffix) => {
    const o = objects.find((x) => x.path.endsWith(suffix) && x.screen);
    if (!o) throw new Error("the desktop build shows no " + suffix);
    return o.screen;
  };
  const accept = rect("ConsentForm/Panel/Accept"), title = rect("ConsentForm/Panel/Header/Title");
  const context = await browser.newContext(mobile);
  const page = await phone(context, "");
  await waitForLine(page, /showing the consent form/, 180);
  const ahead = fetchedAhead(page);
  if (ahead.length) figures.push(`note: the boot fetched ${ahead.length} files on demand (run tools/web/first-screens.sh): ${ahead[0]}`);
  await page.waitForTimeout(2500); // the form's fade
  await page.screenshot({ path: path.join(tmp, "web.png") });
  // Text regions compared with a tolerance: the same fonts and layout, another rasteriser.
  const crop = `${Math.round(title[2] - title[0])}x${Math.round(title[3] - title[1])}+${Math.round(title[0])}+${Math.round(title[1])}`;
  let differing = 0;
  try {
    execFileSync("compare", ["-metric", "AE", "-fuzz", "25%", `${tmp}/web.png[${crop}]`, `${tmp}/desktop.png[${crop}]`, "null:"],
                 { stdio: ["ignore", "ignore", "pipe"] });
  } catch (e) {
    differing = Number(String(e.stderr).trim().split(" ")[0]);
  }
  const area = (title[2] - title[0]) * (title[3] - title[1]);
  if (!(differing / area < 0.05)) throw new Error(`${differing} of ${Math.round(area)} title pixels differ from the desktop's`);
  await page.touchscreen.tap((accept[0] + accept[2]) / 2, (accept[1] + accept[3]) / 2);
  await page.waitForTimeout(3000);
  const stored = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("/data");
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/settings.db");
      get.onsuccess = () => resolve(!!get.result);
    };
    open.onerror = () => resolve(false);
  }));
  if (!page.lines.some((l) => /consent: accepted/.test(l)))
    throw new Error("the tap did not answer the form; last lines:\n  " + page.lines.slice(-6).join("\n  "));
  if (!stored) throw new Error("nothing was stored after the answer");
  await context.close();
});

await browser.close();
server.close();
for (const f of figures) console.log("  " + f);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
