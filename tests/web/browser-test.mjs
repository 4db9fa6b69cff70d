#!/usr/bin/env node
// The web build played in a real browser: Debian's chromium, headless, drawing through WebGL
// (SwiftShader), at 540x960 with touch. The page is served from 127.0.0.1 as make web-run
// serves it. The game's bot decides where to touch (its gestures wait in Module.gdGestures);
// this driver plays each one as a real touch event on the page, so that everything from the
// browser's touch events to the game's event router is the real path.
//
//   node tests/web/browser-test.mjs [BUILD_DIR]        (build-web)
//
// Steps: the loading screen, the intro story tapped through, a piece dragged onto the fighter,
// FIGHT, the duel tapped, the result screen, home again; then the page reloaded and the saved
// level read back, each of the page's files downloaded once, and a start without the network.
// Then the bad cases: a configuration server that answers badly or never, storage refused and
// storage full, one broken file in the content pack, a content pack that cannot be downloaded.
// Screenshots of each step go to BUILD_DIR/screens/, the console of each page to
// BUILD_DIR/screens/*.log.
// A page error, a failed request for the page's own files or a WebGL failure fails the test
// and says which.
import {spawn} from "node:child_process";
import {createRequire} from "node:module";
import {createServer} from "node:http";
import {mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync, existsSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, "../..");
const build = path.resolve(process.argv[2] || path.join(source, "build-web"));
const screens = path.join(build, "screens");
const cache = process.env.GD_WEB_CACHE || path.join(os.homedir(), ".cache/gearduel-web");
const require = createRequire(path.join(cache, "node/"));
const puppeteer = require("puppeteer-core");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

const failures = [];
function fail(what) {
  failures.push(what);
  console.log("FAIL: " + what);
}
function check(ok, what) {
  if (ok) console.log("ok: " + what);
  else fail(what);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's server: tools/web/serve.mjs on a free port; `requests` lists what it answered
// ("GET /gearduel.data 200").
function startPageServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [path.join(source, "tools/web/serve.mjs"), build, "0"],
                        {stdio: ["ignore", "pipe", "inherit"],
                         env: {...process.env, GD_SERVE_LOG: "1"}});
    const requests = [];
    let pending = "";
    child.stdout.on("data", (d) => {
      pending += d;
      let i;
      while ((i = pending.indexOf("\n")) >= 0) {
        const line = pending.slice(0, i);
        pending = pending.slice(i + 1);
        const r = /^request (\S+) (\S+) (\d+)$/.exec(line);
        if (r) requests.push(`${r[1]} ${r[2]} ${r[3]}`);
        const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
        if (m) resolve({child, url: m[1], requests});
      }
    });
    child.on("exit", (code) => reject(new Error("the page server exited with " + code)));
  });
}

// The configuration service, misbehaving as told by the path: /bad/... answers 200 with what
// no client can read, /never/... accepts and never answers.
function startServiceServer() {
  const hanging = [];
  const server = createServer((req, res) => {
    const cors = {"Access-Control-Allow-Origin": "*", "Access-Control-Allow-Headers": "*"};
    if (req.method === "OPTIONS") return res.writeHead(204, cors).end();
    if (req.url.startsWith("/bad/")) {
      res.writeHead(200, {...cors, "Content-Type": "application/json"});
      return res.end("{\"data\": [ this is not JSON");
    }
    if (req.url.startsWith("/never/")) return hanging.push(res);
    res.writeHead(404, cors).end();
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => { hanging.forEach((r) => r.destroy()); server.close(); },
  })));
}

// One page with everything it says collected; `ownOrigin` tells the page's files from the
// game's web requests.
async function openPage(browser, name, ownOrigin, prepare) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 540, height: 960, hasTouch: true, isMobile: true,
                          deviceScaleFactor: 1});
  if (prepare) await prepare(page);
  const log = [];
  const problems = [];
  page.on("console", (m) => {
    const text = m.text();
    log.push(`[${m.type()}] ${text}`);
    if (/WebGL|webglcontextlost|CONTEXT_LOST/i.test(text) && m.type() === "error")
      problems.push("WebGL: " + text);
  });
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("requestfailed", (r) => {
    const line = `request failed: ${r.url()} (${r.failure() && r.failure().errorText})`;
    log.push("[driver] " + line);
    if (r.url().startsWith(ownOrigin)) problems.push(line);
  });
  page.on("response", (r) => {
    if (r.url().startsWith(ownOrigin) && r.status() >= 400)
      problems.push(`request failed: ${r.url()} (HTTP ${r.status()})`);
  });
  const save = () => writeFileSync(path.join(screens, name + ".log"), log.join("\n") + "\n");
  return {page, context, log, problems, save};
}

async function waitFor(page, fn, timeoutMs, arg) {
  try {
    await page.waitForFunction(fn, {timeout: timeoutMs, polling: 100}, arg);
    return true;
  } catch (e) {
    return false;
  }
}

const logHas = (log, re) => log.some((l) => re.test(l));

async function shot(page, name) {
  await page.screenshot({path: path.join(screens, name + ".png")});
  console.log("  screenshot " + name + ".png");
}

// Plays the bot's gestures as touches until `done` says so or time runs out. Returns the
// screens the gestures were meant for, in order of first sight.
async function drive(p, {timeoutMs, onScreen, done}) {
  const seen = [];
  const end = Date.now() + timeoutMs;
  let touching = false;
  while (Date.now() < end) {
    const gestures = await p.page.evaluate(() => {
      const q = (window.Module && Module.gdGestures) || [];
      if (window.Module) Module.gdGestures = [];
      return q;
    });
    for (const [phase, x, y, screen] of gestures) {
      if (!seen.includes(screen)) seen.push(screen);
      if (onScreen) await onScreen(screen, phase);
      if (phase === 0) {
        if (touching) await p.page.touchscreen.touchEnd();
        await p.page.touchscreen.touchStart(x, y);
        touching = true;
      } else if (phase === 1 && touching) {
        await p.page.touchscreen.touchMove(x, y);
      } else if (phase === 2 && touching) {
        await p.page.touchscreen.touchEnd();
        touching = false;
      }
    }
    if (await done()) return seen;
    await sleep(gestures.length ? 0 : 30);
  }
  return seen;
}

async function mainFlow(browser, origin, requests) {
  console.log("the game played to the result screen and home, with touch:");
  // Headless Chromium lets any page play sound; a phone's browser keeps a page's audio locked
  // until the player touches it. The lock is put back: every audio context starts suspended.
  const p = await openPage(browser, "play", origin, async (page) => {
    await page.evaluateOnNewDocument(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
    });
    // Texture uploads, counted: a screen that shows no new picture or text uploads none.
    await page.evaluateOnNewDocument(() => {
      window.gdTextureUploads = 0;
      for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype])
        for (const name of ["texImage2D", "texSubImage2D", "copyTexImage2D", "copyTexSubImage2D"]) {
          const real = proto[name];
          proto[name] = function (...a) {
            ++window.gdTextureUploads;
            return real.apply(this, a);
          };
        }
    });
  });
  const args = ["--autoplay", "1", "--autoplay-miss", "0", "--seed", "3"];
  await p.page.goto(origin + "?" + args.map((a) => "arg=" + encodeURIComponent(a)).join("&"),
                    {waitUntil: "domcontentloaded"});
  await shot(p.page, "01-page-loading");
  check(await waitFor(p.page, () => window.gearduel && window.gearduel.state === "running", 90000),
        "the first frame with content is drawn");
  await shot(p.page, "02-game-loading");
  // The second content pack is asked for once the first frame is up, and goes into the game's
  // file system after it: the first frame waits for the first pack only.
  const order = await p.page.evaluate(() => {
    const at = (name) => (performance.getEntriesByName("gd:" + name)[0] || {}).startTime;
    return {frame: at("first-frame"), asked: at("rest-request"),
            data: (performance.getEntriesByType("resource")
                       .find((r) => r.name.endsWith("/gearduel.data")) || {}).responseEnd};
  });
  check(order.data < order.frame && order.frame <= order.asked,
        `the first frame comes with the first content pack, before the second is asked for ` +
            `(first pack in at ${Math.round(order.data)} ms, first frame ${Math.round(order.frame)}, ` +
            `second pack asked for at ${Math.round(order.asked)})`);
  const attributes = await p.page.evaluate(() => {
    const gl = document.getElementById("canvas").getContext("webgl2") ||
               document.getElementById("canvas").getContext("webgl");
    return gl && gl.getContextAttributes();
  });
  check(!!attributes, "the canvas draws through WebGL");
  // What the browser pays for each frame: an opaque canvas needs no blending into the page, and
  // buffers the game never uses (multisampling, depth, stencil, a kept copy of the last frame)
  // would be cleared, resolved or copied every frame all the same.
  const extra = ["alpha", "antialias", "depth", "stencil", "preserveDrawingBuffer"]
                    .filter((k) => attributes && attributes[k]);
  check(attributes && !extra.length,
        "the WebGL context has no alpha, antialiasing, depth, stencil or kept drawing buffer" +
            (extra.length ? " (it has " + extra.join(", ") + ")" : ""));

  const audioBefore = await p.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                  Module.SDL2.audioContext.state);
  check(audioBefore === "suspended", `audio waits for the first touch (${audioBefore})`);
  const names = {"dialogue": "03-intro-story", "the battle screen": "05-battle",
                 "the result screen": "07-result"};
  let duelShot = false;
  let battleLevel = 0;
  let dragMoves = 0;
  let levelAtEnd = -1;
  const seen = await drive(p, {
    timeoutMs: 240000,
    onScreen: async (screen, phase) => {
      for (const [key, file] of Object.entries(names))
        if (screen.includes(key) && !existsSync(path.join(screens, file + ".png")))
          await shot(p.page, file);
      // The drag: the piece under the finger on its way to the fighter.
      if (phase === 1 && screen === "the home screen with the guide") {
        ++dragMoves;
        if (dragMoves === 4) await shot(p.page, "04-drag-piece");
      }
    },
    done: async () => {
      if (!duelShot && logHas(p.log, /autoplay: duel window/)) {
        duelShot = true;
        await shot(p.page, "06-duel");
      }
      // The bot goes home and quits through the game's own quit path, which saves.
      if (!battleLevel && logHas(p.log, /autoplay: battle 1: level/))
        battleLevel = await p.page.evaluate(() => Module._gd_web_level());
      // The last level seen before the game ends is the one its quit path saves.
      if (battleLevel) {
        const now = await p.page.evaluate(() => Module._gd_web_level());
        if (now > 0) levelAtEnd = now;
      }
      return logHas(p.log, /the game ended with status/);
    },
  });
  console.log("  screens the touches went to: " + seen.join(" / "));
  check(seen.some((s) => s.includes("dialogue")), "the intro story is tapped through");
  const audioAfter = await p.page.evaluate(() => Module.SDL2.audioContext.state);
  check(audioAfter === "running" && logHas(p.log, /page: audio started/),
        `audio starts with the first touch (${audioAfter})`);
  check(dragMoves > 0, `a piece is dragged onto the fighter (${dragMoves} touch moves)`);
  check(logHas(p.log, /autoplay: battle 1 begins/), "FIGHT starts the battle");
  check(logHas(p.log, /autoplay: duel window/), "the duel is tapped");
  check(seen.includes("the result screen"), "the result screen shows");
  const battle = p.log.find((l) => /autoplay: battle 1: level/.test(l)) || "";
  console.log("  " + battle.replace(/^\[\w+\] \[info\] /, ""));
  await shot(p.page, "08-home-again");
  check(logHas(p.log, /the game ended with status 0/),
        "home again, and the game ends through its quit path");
  const won = / won,/.test(battle);
  check(levelAtEnd > 0 && (!won || levelAtEnd > battleLevel),
        `the level moves on after a won battle (${battleLevel} -> ${levelAtEnd})`);
  await sleep(1500);  // the write-through to IndexedDB is asynchronous
  const cacheFull = () => waitFor(p.page, async () => {
    const names = await caches.keys();
    if (!names.length) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length >= 10;
  }, 60000);
  check(await cacheFull(), "the service worker's cache holds the page's files");
  // The first visit downloads each of the page's files once: the worker's cache takes what the
  // page downloaded (a 304, the browser's copy confirmed, is no download). Counted before the page is loaded
  // again: a later navigation may be sent to the network while the worker starts up.
  const files = ["/", "/index.html", "/gearduel.js", "/gearduel.wasm", "/gearduel.data",
                 "/gearduel-rest.js", "/gearduel-rest.data", "/manifest.webmanifest",
                 "/icon-192.png", "/icon-512.png"];
  const downloads = files.map((f) => [f, requests.filter((r) => r === `GET ${f} 200`).length]);
  const twice = downloads.filter(([, n]) => n > 1);
  check(twice.length === 0 && downloads.find(([f]) => f === "/gearduel.data")[1] === 1 &&
            downloads.find(([f]) => f === "/gearduel-rest.data")[1] === 1,
        "the first visit downloads each file once (" +
            downloads.map(([f, n]) => `${f} ${n}`).join(", ") + ")");
  if (twice.length) console.log("  the page server answered: " + requests.join(", "));

  // The same browser profile, the page reloaded without the bot: the saved level is there.
  await p.page.goto(origin, {waitUntil: "domcontentloaded"});
  check(await waitFor(p.page, () => window.gearduel && window.gearduel.state === "running", 90000),
        "the reloaded page draws its first frame");
  const reloadedLevel = await (async () => {
    for (let i = 0; i < 100; ++i) {
      const v = await p.page.evaluate(() => Module._gd_web_level());
      if (v >= 0) return v;
      await sleep(100);
    }
    return -1;
  })();
  await sleep(6000);
  await shot(p.page, "09-reloaded");
  // The home screen shown: its frames upload nothing to the GPU (a picture or text uploaded
  // again every frame costs a browser far more than a desktop), and nothing of the page but the
  // canvas is left to composite over it.
  await sleep(3000);
  const steady = () => p.page.evaluate(() => [window.gdTextureUploads, Module._gd_web_frames()]);
  const [uploads0, frames0] = await steady();
  await sleep(3000);
  const [uploads1, frames1] = await steady();
  // (The count is above 0: the screen's pictures went up once, counted.)
  check(uploads0 > 0 && frames1 - frames0 >= 10 && uploads1 === uploads0,
        `the home screen's frames upload no texture (${uploads1 - uploads0} uploads in ` +
            `${frames1 - frames0} frames)`);
  const shown = await p.page.evaluate(() => [...document.body.children]
      .filter((e) => e.id !== "canvas" && e.tagName !== "SCRIPT" && getComputedStyle(e).display !== "none")
      .map((e) => e.tagName.toLowerCase() + (e.id ? "#" + e.id : "")));
  check(!shown.length, "nothing of the page shows over the running game" +
                           (shown.length ? " (" + shown.join(", ") + " does)" : ""));
  check(reloadedLevel === levelAtEnd,
        `the level survives the reload (${reloadedLevel}, was ${levelAtEnd})`);
  // Installed, it starts without the network.
  check(await waitFor(p.page, () => navigator.serviceWorker.controller !== null &&
                                    caches.keys().then((k) => k.length > 0), 30000),
        "the service worker keeps the page");
  await cacheFull();
  await p.page.setOfflineMode(true);
  await p.page.goto(origin, {waitUntil: "domcontentloaded"});
  check(await waitFor(p.page, () => window.gearduel && window.gearduel.state === "running", 90000),
        "offline, the page starts from the service worker's copy");
  await sleep(3000);
  await shot(p.page, "10-offline");
  check(await p.page.evaluate(() => Module._gd_web_level()) === levelAtEnd,
        "offline, the saved level is there too");
  await p.page.setOfflineMode(false);
  for (const e of p.problems) fail(e);
  // The game's own error lines (the browser's notes on refused requests are not the game's).
  const gameErrors = p.log.filter((l) => /^\[\w+\] \[error\]/.test(l));
  for (const e of gameErrors) fail("the game logged an error: " + e);
  p.save();
  await p.context.close();
}

// The content pack as built, with one file in it broken by `harm` (which keeps its length, so
// that the pack's table of contents in gearduel.js still holds): what a damaged download or a
// bad edit of one content file gives the game.
function packWithBrokenFile(name, harm) {
  const pack = readFileSync(path.join(build, "gearduel.data"));
  const index = readFileSync(path.join(build, "gearduel.js"), "utf8");
  const at = new RegExp(`\\{"filename":"/content/(?:authored|generated)/${name.replace(/\./g, "\\.")}","start":(\\d+),"end":(\\d+)\\}`)
                 .exec(index);
  if (!at) throw new Error(name + " is not in the content pack");
  const [start, end] = [Number(at[1]), Number(at[2])];
  const broken = Buffer.from(harm(pack.subarray(start, end).toString("latin1")), "latin1");
  if (broken.length !== end - start) throw new Error("the harm to " + name + " changed its size");
  broken.copy(pack, start);
  return pack;
}
function servePack(pack) {
  return async (page) => {
    await page.setRequestInterception(true);
    page.on("request", (r) => r.url().endsWith("/gearduel.data")
                                  ? r.respond({status: 200, contentType: "application/octet-stream",
                                               body: pack})
                                  : r.continue());
  };
}

// The game must start and say what went wrong, whatever the bad case.
async function badCase(browser, origin, name,
                       {settings, args = [], prepare, expect, waitMs = 4000, expectMs = 15000,
                        andThen}) {
  const p = await openPage(browser, name, origin, prepare);
  const query = args.map((a) => "arg=" + encodeURIComponent(a));
  if (settings) query.push("settings=" + encodeURIComponent(JSON.stringify(settings)));
  await p.page.goto(origin + (query.length ? "?" + query.join("&") : ""),
                    {waitUntil: "domcontentloaded"});
  const running = await waitFor(p.page, () => window.gearduel && window.gearduel.state === "running",
                                90000);
  check(running, name + ": the game starts");
  // A bot in the game (args) needs its gestures played.
  if (args.length)
    await drive(p, {timeoutMs: expectMs, done: async () => logHas(p.log, expect)});
  const end = Date.now() + expectMs;
  while (Date.now() < end && !logHas(p.log, expect)) await sleep(100);
  check(logHas(p.log, expect), name + ": the console says what happened (" + expect + ")");
  // What the game must still get to (with the bot playing).
  if (andThen) {
    await drive(p, {timeoutMs: 120000, done: async () => logHas(p.log, andThen)});
    check(logHas(p.log, andThen), name + ": the game gets on to " + andThen);
  }
  await sleep(waitMs);
  await shot(p.page, name);
  check(await p.page.evaluate(() => window.gearduel.state === "running"),
        name + ": the game plays on");
  for (const e of p.problems) fail(name + ": " + e);
  p.save();
  await p.context.close();
}

// The second content pack held back by the network: the game shows its loading screen without
// it and stays there, then goes on once it is in, with nothing missing.
async function restLate(browser, origin) {
  const holdMs = 6000;
  let released = false;
  const p = await openPage(browser, "content-second-pack-late", origin, async (page) => {
    await page.setRequestInterception(true);
    page.on("request", (r) => {
      if (!r.url().endsWith("/gearduel-rest.data")) return r.continue();
      setTimeout(() => {
        released = true;
        r.continue();
      }, holdMs);
    });
  });
  await p.page.goto(origin, {waitUntil: "domcontentloaded"});
  check(await waitFor(p.page, () => window.gearduel && window.gearduel.state === "running", 90000),
        "second pack late: the first frame comes without it");
  await sleep(2500);
  const held = await p.page.evaluate(() => Module.gdContentArriving);
  check(!released && held === true && !logHas(p.log, /Analytics->intergame/),
        "second pack late: the game stays on its loading screen while it is on its way");
  await shot(p.page, "content-second-pack-late-loading");
  check(await waitFor(p.page, () => Module.gdContentArriving === false, holdMs + 30000),
        "second pack late: it goes into the game's file system once it comes");
  const end = Date.now() + 20000;
  while (Date.now() < end && !logHas(p.log, /Analytics->intergame/)) await sleep(100);
  check(logHas(p.log, /Analytics->intergame/), "second pack late: the game then leaves the loading screen");
  await sleep(3000);
  await shot(p.page, "content-second-pack-late-home");
  for (const e of p.problems) fail("second pack late: " + e);
  for (const e of p.log.filter((l) => /^\[\w+\] \[error\]/.test(l)))
    fail("second pack late: the game logged an error: " + e);
  p.save();
  await p.context.close();
}

async function main() {
  if (!existsSync(path.join(build, "index.html"))) {
    console.error("no web build in " + build + " (make web)");
    process.exit(2);
  }
  rmSync(screens, {recursive: true, force: true});
  mkdirSync(screens, {recursive: true});
  const server = await startPageServer();
  const services = await startServiceServer();
  const profile = mkdtempSync(path.join(os.tmpdir(), "gearduel-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
           "--ignore-gpu-blocklist",
           "--window-size=540,960"],
  });
  const origin = server.url;
  try {
    await mainFlow(browser, origin, server.requests);
    console.log("bad input:");
    await badCase(browser, origin, "service-bad-answer",
                  {settings: {recommend_base_url: services.url + "/bad"},
                   expect: /recommend|json|parse/i});
    await badCase(browser, origin, "service-never-answers",
                  {settings: {recommend_base_url: services.url + "/never",
                              recommend_timeout_seconds: 3},
                   expect: /timed out/, waitMs: 1000});
    await badCase(browser, origin, "storage-refused", {
      prepare: (page) => page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, "indexedDB", {
          get() { throw new DOMException("The user denied permission", "SecurityError"); }});
      }),
      expect: /storage: IndexedDB is not available/});
    await badCase(browser, origin, "storage-full", {
      prepare: (page) => page.evaluateOnNewDocument(() => {
        IDBObjectStore.prototype.put = function () {
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
      }),
      // The first save comes with the guide's first piece: the bot plays up to it.
      args: ["--autoplay", "1", "--autoplay-miss", "0"], expectMs: 90000,
      expect: /storage: could not write the data folder/});
    // One file of the content pack broken: a table row the first battle reads, and a panel
    // that is not JSON at all. The game plays on and says which file and what is wrong.
    await badCase(browser, origin, "content-table-broken", {
      prepare: servePack(packWithBrokenFile("resources/Data/monster.txt",
                                            (t) => t.replace("20001,1005,1005,0,0,0,25,",
                                                             "20001,1005,1005,0,0,0,xx,"))),
      args: ["--autoplay", "1", "--autoplay-miss", "0"], expectMs: 90000,
      expect: /table Data\/monster, line 4, column \d+: 'xx' is not a whole number/});
    await badCase(browser, origin, "content-prefab-broken", {
      prepare: servePack(packWithBrokenFile("Bundle/UIPrefab/UILoadingPanel.prefab",
                                            (t) => "x" + t.slice(1))),
      args: ["--autoplay", "1", "--autoplay-miss", "0"], expectMs: 90000, waitMs: 1000,
      expect: /UILoadingPanel\.prefab: not a JSON object/, andThen: /autoplay: battle 1: level/});
    // A picture of the loading screen broken inside its pixels: the decoder gives up on it
    // (libpng's error, a long jump out of C), the screen shows without it and the game goes on.
    await badCase(browser, origin, "content-picture-broken", {
      prepare: servePack(packWithBrokenFile("Bundle/UI/common/logo.png",
                                            (t) => t.slice(0, 100) + "x".repeat(200) + t.slice(300))),
      args: ["--autoplay", "1", "--autoplay-miss", "0"], expectMs: 90000, waitMs: 1000,
      expect: /cannot load picture \S*logo\.png/, andThen: /autoplay: battle 1: level/});
    await restLate(browser, origin);
    // A content pack cannot be downloaded: the page says so instead of a blank screen or a
    // loading screen that never ends.
    const cases = [
      ["content-missing-gearduel-data", "gearduel.data", {status: 404, body: "not found"},
       /could not be downloaded \(gearduel\.data: Not Found\)/],
      ["content-missing-gearduel-rest-data", "gearduel-rest.data", {status: 404, body: "not found"},
       /could not be downloaded \(gearduel-rest\.data: Not Found\)/],
      // The second pack's table of contents broken: the game must not leave its loading screen
      // without the files.
      ["content-rest-loader-broken", "gearduel-rest.js",
       {status: 200, contentType: "text/javascript", body: "loadPackage({\"files\": [{"},
       /could not read its content \(gearduel-rest\.js: SyntaxError/]];
    for (const [name, file, answer, says] of cases) {
      const p = await openPage(browser, name, "none:");
      await p.page.setRequestInterception(true);
      p.page.on("request", (r) => r.url().endsWith("/" + file) ? r.respond(answer) : r.continue());
      await p.page.goto(origin, {waitUntil: "domcontentloaded"});
      check(await waitFor(p.page, () => document.getElementById("cover").classList.contains("failed"),
                          30000), name + ": the page says the game could not go on");
      await sleep(1000);  // what the loader does after the failure must not replace the message
      await shot(p.page, name);
      const shown = await p.page.evaluate(() => document.getElementById("status").textContent);
      check(says.test(shown), `${name}: the message names the file and stays ("${shown}")`);
      if (file !== "gearduel.data")
        check(await p.page.evaluate(() => Module.gdContentArriving === true),
              `${name}: the game stays on its loading screen`);
      p.save();
      await p.context.close();
    }
  } catch (e) {
    fail("the driver stopped: " + (e.stack || e));
  } finally {
    await browser.close();
    server.child.kill();
    services.close();
    rmSync(profile, {recursive: true, force: true});
  }
  console.log(failures.length ? `browser test: ${failures.length} failed` : "browser test: all passed");
  process.exit(failures.length ? 1 : 0);
}

main();
