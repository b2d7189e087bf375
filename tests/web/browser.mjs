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

// A question to the page, asked without the user gesture page.evaluate would lend it: a browser
// lets a page start its sound only after a real touch, click or key, and the checks must not
// stand in for the player's.
async function ask(page, question, argument) {
  if (!page.dinoCdp) page.dinoCdp = await page.context().newCDPSession(page);
  const { result, exceptionDetails } = await page.dinoCdp.send("Runtime.evaluate", {
    expression: `(${question})(${JSON.stringify(argument ?? null)})`,
    returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (exceptionDetails) {
    throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
  }
  return result.value;
}

const scene = (page) => ask(page, () => Module.ccall("dino_scene", "string", [], []));
const visible = (page, path) =>
  ask(page, (p) => Module.ccall("dino_visible", "number", ["string"], [p]) === 1, path);

// Where a finger presses the control, in the page's units (the game counts canvas pixels from
// the bottom left).
async function pointOf(page, path) {
  const answer = await ask(page,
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

// A press where a player's finger (a phone) or mouse button (a computer) goes down and up.
async function press(page, at) {
  if (page.dinoTouch) await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}

// A pretend full-screen ad over the game is watched to its end and closed, as a player does.
async function closeAd(page) {
  const answer = await ask(page, () => Module.ccall("dino_ad", "string", [], []));
  if (answer === "" || answer === "wait") return answer;
  const at = toPage(await page.locator("#canvas").boundingBox(), answer);
  await press(page, at);
  return "closed";
}

async function tap(page, path, seconds = 10) {
  // A control can be there and covered for a moment (a transition, an ad): try until it can
  // be pressed.
  const at = await until(`${path} to be pressable`, async () => {
    if ((await closeAd(page)) !== "") return null;
    try { return await pointOf(page, path); } catch { return null; }
  }, seconds);
  await press(page, at);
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

const text = (page, path) =>
  ask(page, (p) => Module.ccall("dino_text", "string", ["string"], [p]), path);

// Where the main camera is and where it looks, in the world.
async function pose(page) {
  const answer = await ask(page, () => Module.ccall("dino_pose", "string", ["string"], ["MainCamera"]));
  const [x, y, z, fx, fy, fz] = answer.split(" ").map(Number);
  if (answer === "" || [x, y, z, fx, fy, fz].some(Number.isNaN)) throw new Error(`no camera: "${answer}"`);
  return { at: { x, y, z }, facing: { x: fx, y: fy, z: fz } };
}

// The page's sound: the browser's audio context that SDL's sound device plays through, its
// state and how far its clock has run (null until the game opened its sound).
const sound = (page) => ask(page, () => {
  const context = typeof Module !== "undefined" && Module.SDL2 && Module.SDL2.audioContext;
  return context ? { state: context.state, time: context.currentTime } : null;
});

const pages = [];
async function open(context, { touch, initScript }) {
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.dinoTouch = touch;
  page.dinoLog = [];
  page.on("console", (message) => page.dinoLog.push(message.text()));
  page.on("pageerror", (error) => page.dinoLog.push(`page error: ${error.message}`));
  pages.push(page);
  return page;
}

async function start(page) {
  const started = Date.now();
  await page.goto(address);
  await until("the game to start", () => ask(page, () => window.dinoReady === true ||
    getComputedStyle(document.getElementById("problem")).display !== "none"), 120);
  const problem = await ask(page, () => {
    const box = document.getElementById("problem");
    return getComputedStyle(box).display !== "none" ? box.textContent : "";
  });
  if (problem) throw new Error(problem);
  return (Date.now() - started) / 1000;
}

// A first launch: the consent prompt, ACCEPT, the main menu.
async function toMainMenu(page) {
  const started = Date.now();
  await until("the consent prompt", () => visible(page, "Boot/GDPR_Popup"), 30);
  await tap(page, "Boot/GDPR_Popup/Box/AcceptButton");
  await until("the main menu", async () => (await scene(page)) === "MainMenu", 60);
  return (Date.now() - started) / 1000;
}

// From the main menu through mode 1, map 1, level 1 and the gun shop into the arena.
async function enterLevel(page) {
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
}

const degrees = (a, b) => {
  const flat = (v) => Math.atan2(v.x, v.z) * 180 / Math.PI;
  const turn = Math.abs(flat(a) - flat(b)) % 360;
  return Math.min(turn, 360 - turn);
};

const server = await serve(folder, 0, "127.0.0.1");
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--disable-quic", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         // As a phone's browser: no sound before the player touches the page.
         "--autoplay-policy=document-user-activation-required"],
  // playwright's own default lets every page play sound at once.
  ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],
});

try {
  // A phone held sideways: 844 by 390 points at twice the pixels, touch, a mobile browser.
  const phone = await open(await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  }), { touch: true });
  const loaded = await check("the page loads and the game starts", async () => {
    console.log(`     started in ${(await start(phone)).toFixed(1)} s`);
  });
  let menu = false;
  let silentBeforeTouch = null;
  if (loaded) {
    menu = await check("the first launch reaches the main menu by taps on the canvas", async () => {
      await until("the game's sound device", () => sound(phone), 30);
      silentBeforeTouch = await sound(phone);
      console.log(`     main menu ${(await toMainMenu(phone)).toFixed(1)} s after the prompt`);
      writeFileSync(`${shots}/main_menu.png`, await phone.screenshot());
    });
  }
  if (menu) {
    await check("the sound starts with the first touch", async () => {
      if (silentBeforeTouch.state !== "suspended") {
        throw new Error(`before any touch the sound was ${silentBeforeTouch.state}, not held back`);
      }
      await until("the sound to run", async () => (await sound(phone)).state === "running", 5);
      const before = await sound(phone);
      await new Promise((r) => setTimeout(r, 600));
      const after = await sound(phone);
      if (after.time - before.time < 0.3) {
        throw new Error(`the sound's clock ran ${(after.time - before.time).toFixed(2)} s in 0.6 s`);
      }
    });
  }
  let level = false;
  if (menu) level = await check("a level is entered through the menus", () => enterLevel(phone));
  if (level) {
    await check("a screenshot of the level is not blank", async () => {
      const shot = await phone.screenshot();
      writeFileSync(`${shots}/level.png`, shot);
      const count = await colours(phone, shot);
      if (count < 50) throw new Error(`only ${count} colours on screen`);
    });
    await check("a drag on the right half turns the view", async () => {
      const box = await phone.locator("#canvas").boundingBox();
      const before = await phone.screenshot();
      await drag(phone, { x: box.x + box.width * 0.6, y: box.y + box.height * 0.3 },
                 { x: box.x + box.width * 0.9, y: box.y + box.height * 0.3 });
      await new Promise((r) => setTimeout(r, 500));
      const after = await phone.screenshot();
      writeFileSync(`${shots}/level_turned.png`, after);
      const share = await differs(phone, before, after, 0.40, 0.58);
      if (share < 0.2) throw new Error(`only ${(share * 100).toFixed(0)}% of the horizon changed`);
    });
  }
  if (menu) {
    await check("the save survives a reload of the page", async () => {
      await until("the save's copy in IndexedDB", () => ask(phone, () => Module.dinoSyncs > 0), 20);
      const storage = await ask(phone, () => Module.dinoStorage);
      if (storage !== "indexeddb") throw new Error(`the save is in ${storage}`);
      await phone.reload();
      await until("the game to start again", () => ask(phone, () => window.dinoReady === true), 120);
      // The consent given before the reload is kept: no prompt, straight on to the main menu.
      await until("the main menu", async () => (await scene(phone)) === "MainMenu", 60);
      if (await visible(phone, "Boot/GDPR_Popup")) throw new Error("the consent prompt came back");
    });
  }
  await phone.context().close();

  // A computer's browser: a mouse and a keyboard, no touch screen.
  const desk = await open(await browser.newContext({
    viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false,
  }), { touch: false });
  const arena = await check("on a computer's browser the mouse clicks through the menus into a level", async () => {
    await start(desk);
    await toMainMenu(desk);
    await enterLevel(desk);
  });
  if (arena) {
    const box = await desk.locator("#canvas").boundingBox();
    const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await check("before the click that locks the mouse, moving it leaves the view alone", async () => {
      const before = await pose(desk);
      for (let i = 1; i <= 10; i++) {
        await desk.mouse.move(centre.x - 200 + i * 40, centre.y - 150 + i * 30);
        await new Promise((r) => setTimeout(r, 30));
      }
      await new Promise((r) => setTimeout(r, 300));
      const turn = degrees(before.facing, (await pose(desk)).facing);
      if (turn > 0.5) throw new Error(`the view turned ${turn.toFixed(1)} degrees with the mouse still free`);
    });
    await check("a click locks the mouse to the game and moving it turns the view", async () => {
      await desk.mouse.move(centre.x, centre.y);
      await until("the mouse to be locked to the canvas", async () => {
        await desk.mouse.click(centre.x, centre.y);
        return ask(desk, () => document.pointerLockElement === document.getElementById("canvas"));
      }, 10);
      const before = await pose(desk);
      for (let i = 1; i <= 10; i++) {
        await desk.mouse.move(centre.x + i * 20, centre.y);
        await new Promise((r) => setTimeout(r, 30));
      }
      await new Promise((r) => setTimeout(r, 300));
      const turn = degrees(before.facing, (await pose(desk)).facing);
      writeFileSync(`${shots}/desktop_level.png`, await desk.screenshot());
      if (turn < 5) throw new Error(`the view turned ${turn.toFixed(1)} degrees for 200 pixels of mouse`);
    });
    // Each key held for a moment walks the camera its way, measured along where it looks.
    for (const [key, ahead, aside] of [["w", 1, 0], ["s", -1, 0], ["d", 0, 1], ["a", 0, -1]]) {
      await check(`${key.toUpperCase()} walks the player ${ahead > 0 ? "forward" : ahead < 0 ? "back" : aside > 0 ? "right" : "left"}`, async () => {
        const before = await pose(desk);
        await desk.keyboard.down(key);
        await new Promise((r) => setTimeout(r, 700));
        await desk.keyboard.up(key);
        await new Promise((r) => setTimeout(r, 200));
        const after = await pose(desk);
        const dx = after.at.x - before.at.x;
        const dz = after.at.z - before.at.z;
        const f = before.facing;
        const length = Math.hypot(f.x, f.z);
        const forward = (dx * f.x + dz * f.z) / length;
        // The right of a camera looking along +z is +x (a left-handed world, as the engine's).
        const right = (dx * f.z - dz * f.x) / length;
        const along = ahead !== 0 ? forward * ahead : right * aside;
        const across = ahead !== 0 ? right : forward;
        if (along < 0.5 || Math.abs(across) > along / 2) {
          throw new Error(`walked ${forward.toFixed(2)} m forward and ${right.toFixed(2)} m right`);
        }
      });
    }
    await check("the left mouse button fires", async () => {
      const ammo = "Canvas/Hud/Ammo/AmmoText";
      const before = Number(await text(desk, ammo));
      if (!(before > 0)) throw new Error(`the gun holds "${await text(desk, ammo)}"`);
      await desk.mouse.down();
      await new Promise((r) => setTimeout(r, 800));
      await desk.mouse.up();
      const after = Number(await text(desk, ammo));
      if (!(after < before)) throw new Error(`the ammo went from ${before} to ${after}`);
    });
  }
  await desk.context().close();

  // A browser that refuses its storage (a private window, storage blocked for the site), in
  // the three ways browsers do it: the game says so in one line and plays from memory.
  const refusals = [
    ["opening a database throws",
     `IDBFactory.prototype.open = function () {
        throw new DOMException("The operation is insecure.", "SecurityError"); };`],
    ["opening a database fails",
     `IDBFactory.prototype.open = function () {
        const request = {};
        setTimeout(() => {
          request.error = new DOMException("A mutation operation was attempted on a database that did not allow mutations.", "InvalidStateError");
          if (request.onerror) request.onerror.call(request, { preventDefault() {}, target: request });
        });
        return request; };`],
    ["IndexedDB itself is out of reach",
     `Object.defineProperty(window, "indexedDB", { get() {
        throw new DOMException("The operation is insecure.", "SecurityError"); } });`],
  ];
  for (const [how, initScript] of refusals) {
    const refused = await open(await browser.newContext({
      viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    }), { touch: true, initScript });
    await check(`storage refused (${how}): one line, and the game plays from memory`, async () => {
      await start(refused);
      await toMainMenu(refused);
      const storage = await ask(refused, () => Module.dinoStorage);
      if (storage !== "memory") throw new Error(`the save is in ${storage}`);
      if (how === refusals[0][0]) await enterLevel(refused);
      const lines = refused.dinoLog.filter((line) => /storage|indexeddb|idbfs|syncfs/i.test(line));
      if (lines.length !== 1) throw new Error(`${lines.length} lines about the storage: ${lines.join(" | ")}`);
      if (!/in memory only/.test(lines[0])) throw new Error(`the line says: ${lines[0]}`);
    });
    await refused.context().close();
  }
} finally {
  if (failed > 0) {
    writeFileSync(`${shots}/console.log`, pages.map((page, i) => `--- page ${i + 1}\n${page.dinoLog.join("\n")}`).join("\n"));
    console.log(`     the pages' consoles: ${shots}/console.log`);
  }
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
