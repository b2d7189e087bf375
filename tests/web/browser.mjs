// The web game in a real browser: Debian's Chromium (driven by playwright-core, never a
// browser of its own download) on an emulated landscape phone with a touch screen, against
// build/web/ served on this machine. Each check prints one line; the last line is
// "N passed, M failed", and the exit status is 1 when any failed.
//   node tests/web/browser.mjs [build/web]      CHROMIUM=/path/to/chromium to pick another
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { serve } from "../../app/web/serve.mjs";

const folder = resolve(process.argv[2] || "build/web");
const shots = resolve(process.env.SHOTS || resolve(folder, "..", "web-shots"));
mkdirSync(shots, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set CHROMIUM)");
}

let passed = 0;
let failed = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    return true;
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}: ${error.message.split("\n")[0]}`);
    return false;
  }
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const scene = (page) => page.evaluate(() => Module.ccall("dino_scene", "string", [], []));
const visible = (page, path) =>
  page.evaluate((p) => Module.ccall("dino_visible", "number", ["string"], [p]) === 1, path);

// Where a finger presses the control, in the page's units (the game counts canvas pixels from
// the bottom left).
async function pointOf(page, path) {
  const answer = await page.evaluate(
    (p) => Module.ccall("dino_tap_point", "string", ["string"], [p]), path);
  const parts = answer.split(" ").map(Number);
  if (parts.length !== 4 || parts.some(Number.isNaN)) throw new Error(`${path}: ${answer}`);
  const [x, y, width, height] = parts;
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + (x / width) * box.width, y: box.y + (1 - y / height) * box.height };
}

function toPage(box, answer) {
  const [x, y, width, height] = answer.split(" ").map(Number);
  return { x: box.x + (x / width) * box.width, y: box.y + (1 - y / height) * box.height };
}

// A pretend full-screen ad over the game is watched to its end and closed, as a player does.
async function closeAd(page) {
  const answer = await page.evaluate(() => Module.ccall("dino_ad", "string", [], []));
  if (answer === "" || answer === "wait") return answer;
  const at = toPage(await page.locator("#canvas").boundingBox(), answer);
  await page.touchscreen.tap(at.x, at.y);
  return "closed";
}

async function tap(page, path, seconds = 10) {
  // A control can be there and covered for a moment (a transition, an ad): try until it can
  // be pressed.
  const at = await until(`${path} to be pressable`, async () => {
    if ((await closeAd(page)) !== "") return null;
    try { return await pointOf(page, path); } catch { return null; }
  }, seconds);
  await page.touchscreen.tap(at.x, at.y);
}

// Taps the control until what it leads to has happened (a tap in a transition or under an ad
// that came up at that moment is lost, as on a phone).
async function tapUntil(page, path, what, done, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await done()) return;
    try {
      await tap(page, path, 5);
    } catch {}
    const wait = Date.now() + 4000;
    while (Date.now() < wait && !(await done())) await new Promise((r) => setTimeout(r, 100));
  }
  if (!(await done())) throw new Error(`gave up waiting for ${what}`);
}

// A finger dragged over the canvas, through the browser's own touch events.
async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 7 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }),
    });
    await new Promise((r) => setTimeout(r, 50));
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// How many different colours a screenshot holds (a blank or one-colour frame has one or two).
async function colours(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png.toString("base64"));
}

// The share of the pixels that changed between two screenshots, in the band of rows from
// `top` to `bottom` (fractions of the height): the horizon, where a turn moves everything.
async function differs(page, a, b, top, bottom) {
  return page.evaluate(async ([one, two, top, bottom]) => {
    let width = 0;
    const load = async (data) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      width = image.width;
      return context.getImageData(0, 0, image.width, image.height).data;
    };
    const [p, q] = [await load(one), await load(two)];
    const rows = p.length / 4 / width;
    let changed = 0;
    let counted = 0;
    for (let row = Math.floor(rows * top); row < Math.floor(rows * bottom); row++) {
      for (let column = 0; column < width; column++, counted++) {
        const i = (row * width + column) * 4;
        if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 48) changed++;
      }
    }
    return changed / counted;
  }, [a.toString("base64"), b.toString("base64"), top, bottom]);
}

const server = await serve(folder, 0, "127.0.0.1");
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--disable-quic", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
});
// A phone held sideways: 844 by 390 points at twice the pixels, touch, a mobile browser.
const context = await browser.newContext({
  viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const log = [];
page.on("console", (message) => log.push(message.text()));
page.on("pageerror", (error) => log.push(`page error: ${error.message}`));

try {
  const loaded = await check("the page loads and the game starts", async () => {
    const started = Date.now();
    await page.goto(address);
    await until("the game to start", () => page.evaluate(() => window.dinoReady === true ||
      getComputedStyle(document.getElementById("problem")).display !== "none"), 120);
    const problem = await page.evaluate(() => {
      const box = document.getElementById("problem");
      return getComputedStyle(box).display !== "none" ? box.textContent : "";
    });
    if (problem) throw new Error(problem);
    console.log(`     started in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  });
  let menu = false;
  if (loaded) {
    menu = await check("the first launch reaches the main menu by taps on the canvas", async () => {
      const started = Date.now();
      await until("the consent prompt", () => visible(page, "Boot/GDPR_Popup"), 30);
      await tap(page, "Boot/GDPR_Popup/Box/AcceptButton");
      await until("the main menu", async () => (await scene(page)) === "MainMenu", 60);
      console.log(`     main menu ${((Date.now() - started) / 1000).toFixed(1)} s after the prompt`);
      writeFileSync(`${shots}/main_menu.png`, await page.screenshot());
    });
  }
  let level = false;
  if (menu) {
    level = await check("a level is entered through the menus", async () => {
      await new Promise((r) => setTimeout(r, 1500));
      if (await visible(page, "DailyRewardCanvas/DailyRewardScreen")) {
        await tap(page, "DailyRewardCanvas/DailyRewardScreen/Box/CloseButton");
      }
      await tapUntil(page, "MenuCanvas/MainMenu/PlayButton", "the modes",
                     () => visible(page, "MenuCanvas/ModeChoice/Box/Mode1Button"));
      await tapUntil(page, "MenuCanvas/ModeChoice/Box/Mode1Button", "the maps",
                     () => visible(page, "MenuCanvas/Screens/ModeSelection1/Map1"));
      await tapUntil(page, "MenuCanvas/Screens/ModeSelection1/Map1", "the levels",
                     () => visible(page, "MenuCanvas/Screens/LevelPanel0/Level1"));
      await tapUntil(page, "MenuCanvas/Screens/LevelPanel0/Level1", "the gun shop",
                     async () => (await scene(page)) === "GunShop");
      await tapUntil(page, "Canvas/PlayButton", "the level",
                     async () => (await scene(page)).startsWith("Levels"), 120);
      await new Promise((r) => setTimeout(r, 3000));
    });
  }
  if (level) {
    await check("a screenshot of the level is not blank", async () => {
      const shot = await page.screenshot();
      writeFileSync(`${shots}/level.png`, shot);
      const count = await colours(page, shot);
      if (count < 50) throw new Error(`only ${count} colours on screen`);
    });
    await check("a drag on the right half turns the view", async () => {
      const box = await page.locator("#canvas").boundingBox();
      const before = await page.screenshot();
      await drag(page, { x: box.x + box.width * 0.6, y: box.y + box.height * 0.3 },
                 { x: box.x + box.width * 0.9, y: box.y + box.height * 0.3 });
      await new Promise((r) => setTimeout(r, 500));
      const after = await page.screenshot();
      writeFileSync(`${shots}/level_turned.png`, after);
      const share = await differs(page, before, after, 0.40, 0.58);
      if (share < 0.2) throw new Error(`only ${(share * 100).toFixed(0)}% of the horizon changed`);
    });
  }
  if (menu) {
    await check("the save survives a reload of the page", async () => {
      await until("the save's copy in IndexedDB", () => page.evaluate(() => Module.dinoSyncs > 0), 20);
      const storage = await page.evaluate(() => Module.dinoStorage);
      if (storage !== "indexeddb") throw new Error(`the save is in ${storage}`);
      await page.reload();
      await until("the game to start again", () => page.evaluate(() => window.dinoReady === true), 120);
      // The consent given before the reload is kept: no prompt, straight on to the main menu.
      await until("the main menu", async () => (await scene(page)) === "MainMenu", 60);
      if (await visible(page, "Boot/GDPR_Popup")) throw new Error("the consent prompt came back");
    });
  }
} finally {
  if (failed > 0) {
    writeFileSync(`${shots}/console.log`, log.join("\n"));
    console.log(`     the page's console: ${shots}/console.log`);
  }
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
