#!/usr/bin/env node
// The web build in headless Chromium against the desktop build in a window, in one run, on the
// same machine:
//   - start-up: from navigation (web) or exec (desktop) to the first frame with content (the
//     page's stamp of it, performance.now(); the desktop's log line "display: first frame
//     with content", timed from exec)
//   - CPU per frame on the home screen of a returning player: user + system CPU of every
//     process of the run (for Chromium: browser, renderer, GPU and helpers, from /proc) between
//     SETTLE and SETTLE + WINDOW seconds, divided by the frames the game ran meanwhile (the
//     page's own count; the desktop's 30 a second)
//   - CPU per frame in battle: the bot plays one battle (its touches played on the page by the
//     driver, as in the browser test), counted from 2 s after the battle's screen comes up to
//     its result
//   - peak memory: the highest resident memory (VmHWM) of the desktop process, of the page's
//     renderer and of Chromium's GPU process, and the page's WebAssembly memory
//   - download: every byte the page fetches until its first frame with content, as sent
//     (gzip from tools/web/serve.mjs)
// The desktop runs under a private Xvfb with SDL_RENDER_DRIVER=opengl (Mesa's llvmpipe: a
// software rasteriser, as SwiftShader is for Chromium's WebGL), and once more with the renderer
// its window picks by itself (SDL's software renderer here).
//
//   node bench/web-compare.mjs [WEB_BUILD] [DESKTOP_BUILD]     (build-web, build)
// Settings: GD_COMPARE_SETTLE (8), GD_COMPARE_WINDOW (20).
import {spawn, spawnSync} from "node:child_process";
import {createRequire} from "node:module";
import {mkdtempSync, readFileSync, readdirSync, rmSync, existsSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, "..");
const webBuild = path.resolve(process.argv[2] || path.join(source, "build-web"));
const desktopBuild = path.resolve(process.argv[3] || path.join(source, "build"));
const settle = Number(process.env.GD_COMPARE_SETTLE || 8);
const windowSeconds = Number(process.env.GD_COMPARE_WINDOW || 20);
const cache = process.env.GD_WEB_CACHE || path.join(os.homedir(), ".cache/gearduel-web");
const puppeteer = createRequire(path.join(cache, "node/"))("puppeteer-core");
const ticks = Number(spawnSync("getconf", ["CLK_TCK"]).stdout.toString()) || 100;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const work = mkdtempSync(path.join(os.tmpdir(), "gearduel-compare-"));

// CPU seconds (user + system) of a process, and its peak resident memory in MB.
function cpuOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return (Number(f[11]) + Number(f[12])) / ticks;
  } catch (e) {
    return 0;
  }
}
function peakMb(pid) {
  try {
    const m = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return m ? Number(m[1]) / 1024 : 0;
  } catch (e) {
    return 0;
  }
}
// A process and all of its descendants.
function tree(root) {
  const children = new Map();
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(d));
    } catch (e) {}
  }
  const out = [];
  const walk = (p) => { out.push(p); for (const c of children.get(p) || []) walk(c); };
  walk(root);
  return out;
}
const cpuOfTree = (root) => tree(root).reduce((sum, p) => sum + cpuOf(p), 0);
function cmdline(pid) {
  try { return readFileSync(`/proc/${pid}/cmdline`, "utf8").replace(/\0/g, " "); } catch (e) { return ""; }
}

function startXvfb() {
  let n = 140;
  while (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) ++n;
  const child = spawn("Xvfb", [`:${n}`, "-screen", "0", "1280x1024x24"], {stdio: "ignore"});
  return {child, display: `:${n}`};
}

// One windowed desktop run; `watch(line, t)` sees its log lines with seconds since exec.
function desktopRun(display, driver, args, watch) {
  const env = {...process.env, DISPLAY: display};
  delete env.SDL_RENDER_DRIVER;
  if (driver) env.SDL_RENDER_DRIVER = driver;
  const start = process.hrtime.bigint();
  const child = spawn(path.join(desktopBuild, "bin/gearduel"), args, {env, stdio: ["ignore", "pipe", "pipe"]});
  const seconds = () => Number(process.hrtime.bigint() - start) / 1e9;
  let buffer = "";
  const onData = (d) => {
    buffer += d;
    let i;
    while ((i = buffer.indexOf("\n")) >= 0) {
      const line = buffer.slice(0, i);
      buffer = buffer.slice(i + 1);
      if (watch) watch(line, seconds());
    }
  };
  child.stdout.on("data", onData);
  child.stderr.on("data", onData);
  const done = new Promise((r) => child.on("exit", r));
  return {child, seconds, done};
}

// A returning player's data folder: one battle played headless.
function returningPlayer() {
  const dir = path.join(work, "desktop-data");
  const r = spawnSync(path.join(desktopBuild, "bin/gearduel"),
                      ["--headless", "--autoplay", "1", "--autoplay-miss", "0", "--seed", "3",
                       "--data-dir", dir], {encoding: "utf8"});
  if (r.status !== 0) throw new Error("the desktop bot could not play its battle: " + r.stdout);
  return dir;
}

async function desktop(display, driver) {
  const data = returningPlayer();
  // Start-up, on a first run (no data), as the page's is.
  let firstFrame = 0;
  const s = desktopRun(display, driver, ["--seconds", "3", "--data-dir", path.join(work, "fresh-" + (driver || "auto"))],
                       (line, t) => { if (!firstFrame && /first frame with content/.test(line)) firstFrame = t; });
  await s.done;
  // Home.
  const h = desktopRun(display, driver, ["--seconds", String(settle + windowSeconds + 1), "--data-dir", data]);
  await sleep(settle * 1000);
  const c0 = cpuOf(h.child.pid);
  await sleep(windowSeconds * 1000);
  const homeCpu = cpuOf(h.child.pid) - c0;
  const peak = peakMb(h.child.pid);
  await h.done;
  // Battle: the bot at real time; CPU sampled every 0.1 s.
  let from = 0, to = 0;
  let cpuFrom = 0, cpuTo = 0, last = 0;
  const b = desktopRun(display, driver, ["--autoplay", "1", "--autoplay-miss", "0", "--data-dir", data],
                       (line, t) => {
                         if (/autoplay: battle 1 begins/.test(line)) from = t + 2;
                         if (/autoplay: battle 1: level/.test(line) && !to) { to = t; cpuTo = last; }
                       });
  const sampler = setInterval(() => {
    last = cpuOf(b.child.pid);
    if (from && !cpuFrom && b.seconds() >= from) cpuFrom = last;
  }, 100);
  await b.done;
  clearInterval(sampler);
  return {firstFrame, homeMsPerFrame: homeCpu / (windowSeconds * 30) * 1000,
          battleMsPerFrame: to > from ? (cpuTo - cpuFrom) / ((to - from) * 30) * 1000 : NaN,
          peak};
}

async function web() {
  const server = spawn(process.execPath, [path.join(source, "tools/web/serve.mjs"), webBuild, "0"],
                       {stdio: ["ignore", "pipe", "inherit"]});
  const origin = await new Promise((resolve) => server.stdout.on("data", (d) => {
    const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
    if (m) resolve(m[1]);
  }));
  const profile = path.join(work, "chromium");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir: profile,
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--window-size=540,960"]});
  const root = browser.process().pid;
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, hasTouch: true, isMobile: true, deviceScaleFactor: 1});
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});
    let bytes = 0;
    let counting = true;
    cdp.on("Network.loadingFinished", (e) => { if (counting) bytes += e.encodedDataLength; });
    // Start-up and download, first visit: the bot then plays one battle to make a returning player.
    await page.goto(origin + "?arg=--autoplay&arg=1&arg=--autoplay-miss&arg=0&arg=--seed&arg=3",
                    {waitUntil: "domcontentloaded"});
    await page.waitForFunction(() => window.gearduel && window.gearduel.state === "running",
                               {timeout: 90000, polling: 50});
    counting = false;
    const firstFrame = await page.evaluate(() => window.gearduel.firstFrameMs / 1000);
    const play = async (until, tick) => {
      const end = Date.now() + 240000;
      while (Date.now() < end && !until()) {
        if (tick) await tick();
        const gestures = await page.evaluate(() => { const q = Module.gdGestures || []; Module.gdGestures = []; return q; });
        for (const [phase, x, y] of gestures) {
          if (phase === 0) await page.touchscreen.touchStart(x, y);
          else if (phase === 1) await page.touchscreen.touchMove(x, y);
          else await page.touchscreen.touchEnd();
        }
        if (!gestures.length) await sleep(20);
      }
    };
    await play(() => log.some((l) => /the game ended with status/.test(l)));
    await sleep(1500);
    // Home, returning player.
    const frames = () => page.evaluate(() => Module._gd_web_frames());
    await page.goto(origin, {waitUntil: "domcontentloaded"});
    await page.waitForFunction(() => window.gearduel && window.gearduel.state === "running", {timeout: 90000});
    await sleep(settle * 1000);
    // Per kind of Chromium process too: where the time goes.
    const kind = (p) => (/--type=([\w-]+)/.exec(cmdline(p)) || [0, "browser"])[1];
    const homeProcs = tree(root);
    const before = homeProcs.map(cpuOf);
    const f0 = await frames(), c0 = cpuOfTree(root);
    await sleep(windowSeconds * 1000);
    const f1 = await frames(), c1 = cpuOfTree(root);
    const homeByKind = {};
    homeProcs.forEach((p, i) => {
      homeByKind[kind(p)] = (homeByKind[kind(p)] || 0) + (cpuOf(p) - before[i]) / (f1 - f0) * 1000;
    });
    // Battle.
    log.length = 0;
    await page.goto(origin + "?arg=--autoplay&arg=1&arg=--autoplay-miss&arg=0", {waitUntil: "domcontentloaded"});
    await page.waitForFunction(() => window.gearduel && window.gearduel.state === "running", {timeout: 90000});
    let from = 0, start = null, end = null;
    await play(() => end !== null, async () => {
      if (!from && log.some((l) => /autoplay: battle 1 begins/.test(l))) from = Date.now() + 2000;
      if (from && !start && Date.now() >= from) start = {cpu: cpuOfTree(root), frames: await frames()};
      if (start && !end && log.some((l) => /autoplay: battle 1: level/.test(l)))
        end = {cpu: cpuOfTree(root), frames: await frames()};
    });
    const wasm = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : wasmMemory.buffer.byteLength) / 1048576).catch(() => NaN);
    const procs = tree(root);
    const renderer = procs.filter((p) => /--type=renderer/.test(cmdline(p))).reduce((m, p) => Math.max(m, peakMb(p)), 0);
    const gpu = procs.filter((p) => /--type=gpu-process/.test(cmdline(p))).reduce((m, p) => Math.max(m, peakMb(p)), 0);
    return {firstFrame, bytes, homeMsPerFrame: (c1 - c0) / (f1 - f0) * 1000, homeByKind,
            homeFps: (f1 - f0) / windowSeconds,
            battleMsPerFrame: end ? (end.cpu - start.cpu) / (end.frames - start.frames) * 1000 : NaN,
            renderer, gpu, wasm};
  } finally {
    await browser.close();
    server.kill();
  }
}

async function main() {
  for (const f of [path.join(webBuild, "index.html"), path.join(desktopBuild, "bin/gearduel")])
    if (!existsSync(f)) { console.error("web-compare: " + f + " is missing"); process.exit(2); }
  const x = startXvfb();
  await sleep(500);
  try {
    const gl = await desktop(x.display, "opengl");
    const sw = await desktop(x.display, "");
    const w = await web();
    console.log(JSON.stringify({gl, sw, w}, null, 1));
  } finally {
    x.child.kill();
    rmSync(work, {recursive: true, force: true});
  }
}
main();
