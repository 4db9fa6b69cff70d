#!/usr/bin/env node
// The web build in headless Chromium against the desktop build in a window, in one run, on the
// same machine:
//   - start-up: from navigation (web) or exec (desktop) to the first frame with content, both
//     stamped right after the present of the first frame that draws something
//     (Display::RenderFrame): on the page performance.now() (from navigation start) in
//     Module.gdFirstFrame, which that frame calls; on the desktop the time since just before
//     its exec at which its log line "display: first frame with content", written right after
//     the present, comes through its pipe. Both a first start (no saved data, the page's
//     service worker not installed, the browser's cache off) with the same command line.
//   - CPU per frame on the home screen of a returning player: user + system CPU of every
//     process of the run (for Chromium: browser, renderer, GPU and helpers, from /proc) between
//     SETTLE and SETTLE + WINDOW seconds, divided by the frames the game ran meanwhile (the
//     page's own count; the desktop's 30 a second)
//   - CPU per frame in battle: the bot plays one battle (its touches played on the page by the
//     driver, as in the browser test, handed to it as the bot makes them), counted from 2 s after
//     the battle's screen comes up to its result
//   - for the desktop, the X server's CPU over the same windows too (it takes each presented
//     frame from the game, as the browser's compositor does within the browser's figure), and
//     the desktop once more with its sound mixed (SDL's disk driver into /dev/null): this
//     machine has no sound device, so the game otherwise runs silent, while the page mixes its
//     sound as a player's browser does
//   - peak memory: the highest resident memory (VmHWM) of the desktop process, of the page's
//     renderer and of Chromium's GPU process, and the page's WebAssembly memory
//   - download: every byte the page fetches until its first frame with content, as sent
//     (gzip from tools/web/serve.mjs), and (allBytes) until its second content pack is in
// The desktop runs under a private Xvfb with SDL_RENDER_DRIVER=opengl (Mesa's llvmpipe: a
// software rasteriser, as SwiftShader is for Chromium's WebGL) and SDL_RENDER_BATCHING=1 (SDL
// turns batching off for a renderer asked for by name; the browser's is batched, as the game's
// window is when it picks OpenGL itself), and once more with the renderer its window picks by
// itself (SDL's software renderer here); its floor is the bare SDL program clearing and
// presenting its window on OpenGL (bin/gearduel-bench-emptyloop), with the X server's CPU.
// The web runs twice: WebGL on SwiftShader (--use-gl=swiftshader, as the browser test runs it),
// and WebGL through ANGLE on the system's OpenGL ES (--use-angle=gl-egl: Mesa's llvmpipe, the
// desktop's own rasteriser). Neither is what a player's browser draws with (a GPU; Chromium no
// longer falls back to SwiftShader for WebGL without --enable-unsafe-swiftshader). For each, the
// floor (a page that only clears and presents a 540x960 WebGL canvas 30 times a second), the
// same with six full-screen pictures drawn over it (the fill rate), and the home screen's
// drawing counted (WebGL calls, texture uploads and pixels covered a frame, canvas size, the
// context's attributes), and a battle's drawing over the same window as its CPU.
//
//   node bench/web-compare.mjs [WEB_BUILD] [DESKTOP_BUILD]     (build-web, build)
// Settings: GD_COMPARE_SETTLE (8), GD_COMPARE_WINDOW (20); GD_COMPARE_STARTUP=N measures only
// start-up, step by step, N times (below); GD_COMPARE_CPU=N only the CPU per frame of the same
// renderer kind, the desktop on OpenGL and the page on llvmpipe taking turns N times, with the
// medians' ratios (one run's ratio moves by tenths on a shared machine).
import {spawn, spawnSync} from "node:child_process";
import {createRequire} from "node:module";
import {mkdtempSync, readFileSync, readdirSync, rmSync, existsSync, writeFileSync} from "node:fs";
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
function desktopRun(display, driver, args, watch, extraEnv, program = "bin/gearduel") {
  const env = {...process.env, DISPLAY: display, ...extraEnv};
  delete env.SDL_RENDER_DRIVER;
  delete env.SDL_RENDER_BATCHING;
  if (driver) env.SDL_RENDER_DRIVER = driver;
  if (driver) env.SDL_RENDER_BATCHING = "1";
  const start = process.hrtime.bigint();
  const child = spawn(path.join(desktopBuild, program), args, {env, stdio: ["ignore", "pipe", "pipe"]});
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

async function desktop(display, xvfb, driver, extraEnv) {
  const data = returningPlayer();
  // Start-up, on a first run (no data) and with the page's command line, as the page's is.
  let firstFrame = 0;
  const s = desktopRun(display, driver, ["--autoplay", "1", "--autoplay-miss", "0", "--seed", "3", "--seconds", "3",
                                         "--data-dir", path.join(work, "fresh-" + (driver || "auto"))],
                       (line, t) => { if (!firstFrame && /first frame with content/.test(line)) firstFrame = t; });
  await s.done;
  // Home.
  const h = desktopRun(display, driver, ["--seconds", String(settle + windowSeconds + 1), "--data-dir", data],
                       null, extraEnv);
  await sleep(settle * 1000);
  const c0 = cpuOf(h.child.pid), x0 = cpuOf(xvfb);
  await sleep(windowSeconds * 1000);
  const homeCpu = cpuOf(h.child.pid) - c0, homeXvfb = cpuOf(xvfb) - x0;
  const peak = peakMb(h.child.pid);
  await h.done;
  // Battle: the bot at real time; CPU sampled every 0.1 s.
  let from = 0, to = 0;
  let cpuFrom = 0, cpuTo = 0, last = 0, xFrom = 0, xTo = 0, xLast = 0;
  const b = desktopRun(display, driver, ["--autoplay", "1", "--autoplay-miss", "0", "--data-dir", data],
                       (line, t) => {
                         if (/autoplay: battle 1 begins/.test(line)) from = t + 2;
                         if (/autoplay: battle 1: level/.test(line) && !to) { to = t; cpuTo = last; xTo = xLast; }
                       }, extraEnv);
  const sampler = setInterval(() => {
    last = cpuOf(b.child.pid);
    xLast = cpuOf(xvfb);
    if (from && !cpuFrom && b.seconds() >= from) { cpuFrom = last; xFrom = xLast; }
  }, 100);
  await b.done;
  clearInterval(sampler);
  return {firstFrame, homeMsPerFrame: homeCpu / (windowSeconds * 30) * 1000,
          battleMsPerFrame: to > from ? (cpuTo - cpuFrom) / ((to - from) * 30) * 1000 : NaN,
          // The X server's part: it takes each presented frame from the game (the browser's
          // compositor is in the browser's figure).
          homeXvfbMsPerFrame: homeXvfb / (windowSeconds * 30) * 1000,
          battleXvfbMsPerFrame: to > from ? (xTo - xFrom) / ((to - from) * 30) * 1000 : NaN,
          peak};
}

// The desktop's floor: the bare SDL program (bin/gearduel-bench-emptyloop) clearing and presenting
// its window 30 times a second on OpenGL, its CPU and the X server's a frame, as the page's floor
// below is the browser's.
async function desktopFloor(display, xvfb) {
  const program = "bin/gearduel-bench-emptyloop";
  if (!existsSync(path.join(desktopBuild, program))) return {msPerFrame: NaN, xvfbMsPerFrame: NaN};
  const e = desktopRun(display, "opengl", [String(settle + windowSeconds + 1)], null, {}, program);
  await sleep(settle * 1000);
  const c0 = cpuOf(e.child.pid), x0 = cpuOf(xvfb);
  await sleep(windowSeconds * 1000);
  const cpu = cpuOf(e.child.pid) - c0, xcpu = cpuOf(xvfb) - x0;
  await e.done;
  return {msPerFrame: cpu / (windowSeconds * 30) * 1000, xvfbMsPerFrame: xcpu / (windowSeconds * 30) * 1000};
}

// A page that draws a cleared 540x960 WebGL canvas (the game's context attributes) 30 times a
// second, and over it `layers` full-screen quads of a 720x1280 picture (linear filtering,
// blended, as the game's art is drawn): with 0 what Chromium itself costs a frame with this GPU,
// with 6 about the pixels the game's home screen fills.
const floorPage = (layers) => `<!doctype html><body style="margin:0;background:#000">
<canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
const c = document.getElementById("c"); c.width = 540; c.height = 960;
const gl = c.getContext("webgl", {alpha: false, depth: false, stencil: false, antialias: false});
const shader = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, "attribute vec2 p; attribute vec2 t; varying vec2 v; void main() { v = t; gl_Position = vec4(p, 0.0, 1.0); }"));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "precision mediump float; varying vec2 v; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, v) * vec4(1.0, 1.0, 1.0, 0.9); }"));
gl.linkProgram(program); gl.useProgram(program);
const pixels = new Uint8Array(720 * 1280 * 4);
for (let i = 0; i < pixels.length; ++i) pixels[i] = (i * 37) & 255;
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 720, 1280, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
for (const k of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, k, gl.LINEAR);
for (const k of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T]) gl.texParameteri(gl.TEXTURE_2D, k, gl.CLAMP_TO_EDGE);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1,-1,0,1, 1,-1,1,1, 1,1,1,0, -1,-1,0,1, 1,1,1,0, -1,1,0,0]), gl.STATIC_DRAW);
for (const [name, at] of [["p", 0], ["t", 8]]) {
  const l = gl.getAttribLocation(program, name);
  gl.enableVertexAttribArray(l); gl.vertexAttribPointer(l, 2, gl.FLOAT, false, 16, at);
}
gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
window.frames30 = 0; let last = 0;
function frame(t) {
  requestAnimationFrame(frame);
  if (t - last < 1000 / 30 - 4) return;
  last = t; ++window.frames30;
  gl.clearColor((window.frames30 % 30) / 30, 0.2, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  for (let i = 0; i < ${layers}; ++i) gl.drawArrays(gl.TRIANGLES, 0, 6);
}
requestAnimationFrame(frame);
</script>`;

// Counts the WebGL calls of the page's canvas and the pixels its triangles cover (from the
// vertices as uploaded; SDL's renderer draws triangles with the position first in each vertex).
const countDrawing = () => {
  window.gdDrawing = null;
  const buffers = new WeakMap();
  let buffer = null, position = {offset: 0, stride: 8};
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    const wrap = (name, before) => {
      const real = proto[name];
      proto[name] = function (...a) { before.apply(this, a); return real.apply(this, a); };
    };
    const count = (name) => { if (window.gdDrawing) window.gdDrawing[name] = (window.gdDrawing[name] || 0) + 1; };
    for (const name of ["bindTexture", "useProgram", "texImage2D", "texSubImage2D", "bufferData", "bufferSubData", "clear"])
      wrap(name, () => count(name));
    wrap("bindBuffer", (target, b) => { if (target === 0x8892) buffer = b; });
    wrap("bufferData", (target, data) => {
      if (target === 0x8892 && data && data.buffer) buffers.set(buffer, new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength)));
    });
    wrap("bufferSubData", (target, at, data) => {
      const held = buffers.get(buffer);
      if (target === 0x8892 && held && data && data.buffer) held.set(new Uint8Array(data.buffer, data.byteOffset, data.byteLength), at);
    });
    wrap("vertexAttribPointer", (index, size, type, norm, stride, offset) => { if (index === 0) position = {offset, stride}; });
    wrap("drawArrays", (mode, first, n) => {
      if (!window.gdDrawing) return;
      count("drawArrays");
      const held = buffers.get(buffer);
      if (!held || mode !== 4) return;
      const view = new DataView(held.buffer);
      const at = (i) => [view.getFloat32(position.offset + (first + i) * position.stride, true),
                         view.getFloat32(position.offset + (first + i) * position.stride + 4, true)];
      let area = 0;
      for (let i = 0; i + 2 < n; i += 3) {
        const [a, b, c] = [at(i), at(i + 1), at(i + 2)];
        area += Math.abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
      }
      window.gdDrawing.pixels = (window.gdDrawing.pixels || 0) + area;
    });
  }
};

// Plays the bot's gestures (Module.gdGestures) on `page` as touches. They come to the driver as
// they are made, through a binding the page calls, not by asking the page for them 50 times a
// second: the desktop's bot touches from inside the game, and a round trip to the page every
// 20 ms costs the browser about 1 ms a frame. Only pages started with the bot look for them.
async function gestureDriver(page, log) {
  const gestures = [];
  let wake = null;
  await page.exposeFunction("gdGesturesToDriver", (list) => {
    gestures.push(...list);
    if (wake) wake();
  });
  await page.evaluateOnNewDocument(() => /arg=--autoplay/.test(location.search) && setInterval(() => {
    const m = window.Module;
    if (m && m.gdGestures && m.gdGestures.length) {
      const q = m.gdGestures;
      m.gdGestures = [];
      window.gdGesturesToDriver(q);
    }
  }, 10));
  const play = async (until, tick) => {
    const end = Date.now() + 240000;
    while (Date.now() < end && !until()) {
      if (tick) await tick();
      while (gestures.length) {
        const [phase, x, y] = gestures.shift();
        if (phase === 0) await page.touchscreen.touchStart(x, y);
        else if (phase === 1) await page.touchscreen.touchMove(x, y);
        else await page.touchscreen.touchEnd();
      }
      await Promise.race([new Promise((r) => { wake = r; }), sleep(50)]);
      wake = null;
    }
  };
  return {play};
}

async function webFloor(gpuArgs, layers) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
    userDataDir: path.join(work, "chromium-floor"), args: ["--no-sandbox", ...gpuArgs, "--window-size=540,960"]});
  const root = browser.process().pid;
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, hasTouch: true, isMobile: true, deviceScaleFactor: 1});
    // A file of its own (an about:blank page's WebGL on SwiftShader is lost).
    const file = path.join(work, `floor-${layers}.html`);
    writeFileSync(file, floorPage(layers));
    await page.goto("file://" + file);
    await sleep(3000);
    const frames = () => page.evaluate(() => window.frames30);
    const f0 = await frames(), c0 = cpuOfTree(root);
    await sleep(10000);
    const f1 = await frames(), c1 = cpuOfTree(root);
    const lost = await page.evaluate(() => document.getElementById("c").getContext("webgl").isContextLost());
    // Said, not thrown: a lost floor would otherwise throw away the run's other figures.
    if (lost) {
      console.error("web-compare: the floor page lost its WebGL context: no floor for " + gpuArgs.join(" "));
      return {msPerFrame: NaN, fps: NaN, lost: true};
    }
    return {msPerFrame: (c1 - c0) / (f1 - f0) * 1000, fps: (f1 - f0) / 10};
  } finally {
    await browser.close();
    rmSync(path.join(work, "chromium-floor"), {recursive: true, force: true});
  }
}

async function web(gpuArgs) {
  const server = spawn(process.execPath, [path.join(source, "tools/web/serve.mjs"), webBuild, "0"],
                       {stdio: ["ignore", "pipe", "inherit"]});
  const origin = await new Promise((resolve) => server.stdout.on("data", (d) => {
    const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
    if (m) resolve(m[1]);
  }));
  const profile = path.join(work, "chromium");
  rmSync(profile, {recursive: true, force: true});
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir: profile,
    args: ["--no-sandbox", ...gpuArgs, "--window-size=540,960"]});
  const root = browser.process().pid;
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, hasTouch: true, isMobile: true, deviceScaleFactor: 1});
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});
    let bytes = 0, allBytes = 0;
    let counting = true, countingAll = true;
    cdp.on("Network.loadingFinished", (e) => {
      if (counting) bytes += e.encodedDataLength;
      if (countingAll) allBytes += e.encodedDataLength;
    });
    const {play} = await gestureDriver(page, log);
    // Start-up and download, first visit: the bot then plays one battle to make a returning player.
    await page.goto(origin + "?arg=--autoplay&arg=1&arg=--autoplay-miss&arg=0&arg=--seed&arg=3",
                    {waitUntil: "domcontentloaded"});
    await page.waitForFunction(() => window.gearduel && window.gearduel.state === "running",
                               {timeout: 90000, polling: 50});
    counting = false;
    const firstFrame = await page.evaluate(() => window.gearduel.firstFrameMs / 1000);
    // The whole content: the second pack comes while the loading screen shows.
    await page.waitForFunction(() => Module.gdContentArriving === false, {timeout: 90000, polling: 50});
    countingAll = false;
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
      if (from && !start && Date.now() >= from) {
        const procs = tree(root);
        start = {procs, each: procs.map(cpuOf), cpu: cpuOfTree(root), frames: await frames()};
      }
      if (start && !end && log.some((l) => /autoplay: battle 1: level/.test(l)))
        end = {each: start.procs.map(cpuOf), cpu: cpuOfTree(root), frames: await frames()};
    });
    const battleByKind = {};
    if (end) start.procs.forEach((p, i) => {
      battleByKind[kind(p)] = (battleByKind[kind(p)] || 0) +
                              (end.each[i] - start.each[i]) / (end.frames - start.frames) * 1000;
    });
    const wasm = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : wasmMemory.buffer.byteLength) / 1048576).catch(() => NaN);
    // Home once more, its drawing counted (the counting slows the page: not timed).
    await page.close();
    const counted = await browser.newPage();
    await counted.setViewport({width: 540, height: 960, hasTouch: true, isMobile: true, deviceScaleFactor: 1});
    await counted.evaluateOnNewDocument(countDrawing);
    await counted.goto(origin, {waitUntil: "domcontentloaded"});
    await counted.waitForFunction(() => window.gearduel && window.gearduel.state === "running", {timeout: 90000});
    await sleep(settle * 1000);
    const cf0 = await counted.evaluate(() => { window.gdDrawing = {}; return Module._gd_web_frames(); });
    await sleep(5000);
    const [cf1, drawing] = await counted.evaluate(() => [Module._gd_web_frames(), window.gdDrawing]);
    const homeDrawing = Object.fromEntries(Object.entries(drawing).map(
        ([k, v]) => [k, +(v / (cf1 - cf0)).toFixed(k === "pixels" ? 0 : 1)]));
    homeDrawing.screens = +(homeDrawing.pixels / (540 * 960)).toFixed(2);
    const canvas = await counted.evaluate(() => {
      const c = document.getElementById("canvas");
      return {width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
              devicePixelRatio: window.devicePixelRatio};
    });
    const context = await counted.evaluate(() => {
      const c = document.getElementById("canvas");
      const gl = c.getContext("webgl") || c.getContext("webgl2");
      return Object.assign({version: gl.getParameter(gl.VERSION)}, gl.getContextAttributes());
    });
    // A battle, its drawing counted over the frames that the battle's CPU is taken from.
    const countedLog = [];
    counted.on("console", (m) => countedLog.push(m.text()));
    const {play: playCounted} = await gestureDriver(counted, countedLog);
    await counted.goto(origin + "?arg=--autoplay&arg=1&arg=--autoplay-miss&arg=0", {waitUntil: "domcontentloaded"});
    await counted.waitForFunction(() => window.gearduel && window.gearduel.state === "running", {timeout: 90000});
    let countFrom = 0, bf0 = null, battleDrawing = null;
    await playCounted(() => battleDrawing !== null, async () => {
      if (!countFrom && countedLog.some((l) => /autoplay: battle 1 begins/.test(l))) countFrom = Date.now() + 2000;
      if (countFrom && bf0 === null && Date.now() >= countFrom)
        bf0 = await counted.evaluate(() => { window.gdDrawing = {}; return Module._gd_web_frames(); });
      if (bf0 !== null && countedLog.some((l) => /autoplay: battle 1: level/.test(l))) {
        const [bf1, d] = await counted.evaluate(() => [Module._gd_web_frames(), window.gdDrawing]);
        battleDrawing = Object.fromEntries(Object.entries(d).map(
            ([k, v]) => [k, +(v / (bf1 - bf0)).toFixed(k === "pixels" ? 0 : 2)]));
        battleDrawing.screens = +(battleDrawing.pixels / (540 * 960)).toFixed(2);
      }
    });
    const procs = tree(root);
    const renderer = procs.filter((p) => /--type=renderer/.test(cmdline(p))).reduce((m, p) => Math.max(m, peakMb(p)), 0);
    const gpu = procs.filter((p) => /--type=gpu-process/.test(cmdline(p))).reduce((m, p) => Math.max(m, peakMb(p)), 0);
    return {firstFrame, bytes, allBytes, homeMsPerFrame: (c1 - c0) / (f1 - f0) * 1000, homeByKind, homeDrawing, canvas,
            battleByKind, battleDrawing, context,
            homeFps: (f1 - f0) / windowSeconds,
            battleMsPerFrame: end ? (end.cpu - start.cpu) / (end.frames - start.frames) * 1000 : NaN,
            renderer, gpu, wasm};
  } finally {
    await browser.close();
    server.kill();
  }
}

// Start-up alone, taken apart: GD_COMPARE_STARTUP=N runs N rounds of a desktop start (fresh
// data folder), a first visit of the page (fresh profile, the browser's cache off, as above) and
// a returning visit (the same profile: the service worker serves the page's files, IndexedDB holds
// the first visit's data), alternating. For the page: its performance marks ("gd:...", see
// web/index.html and web/pre.js) and the time of the game's first log line, from navigation; for
// the desktop: its first log line and its first frame with content, from exec. Each round also
// starts the floor of both, the bare SDL program (bench/EmptyLoop.cpp: a window, a renderer, a
// cleared frame presented) on the desktop (bin/gearduel-bench-emptyloop, -DGD_BUILD_BENCH=ON) and
// as a page (build-web/bench/, a first visit), to its first present: what a start costs before
// any of the game's own work, on each side.
// GD_COMPARE_OTHER_WEB=DIR: another build of the page (its files only), visited in each round
// after the first one, for a before/after.
const startupMarks = ["checked", "gearduel.js request", "gearduel.js response", "gearduel.js end",
                      "gearduel.wasm request", "gearduel.wasm response", "gearduel.wasm end",
                      "gearduel.data request", "gearduel.data response", "gearduel.data end", "js", "wasm-compiled", "data", "script", "script-ran", "instantiate", "instantiated",
                      "data-folder-read-start", "pack-into-fs", "pack-in-fs", "data-folder-in-page",
                      "data-folder-read", "main",
                      "main-returned", "first-frame", "gearduel-rest.data request",
                      "gearduel-rest.data end", "rest", "rest-into-fs", "rest-in-fs"];
async function webStartup(gpuArgs, profile, origin, cacheOff, worker = true) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir: profile,
    args: ["--no-sandbox", ...gpuArgs, "--window-size=540,960"]});
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, hasTouch: true, isMobile: true, deviceScaleFactor: 1});
    if (cacheOff) {
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      await cdp.send("Network.setCacheDisabled", {cacheDisabled: true});
    }
    // The animation frames up to the first frame with content: when each ran and how long.
    await page.evaluateOnNewDocument(() => {
      const real = window.requestAnimationFrame.bind(window);
      window.gdAnimationFrames = [];
      window.requestAnimationFrame = (f) => real((t) => {
        const start = performance.now();
        try { f(t); } finally {
          if (window.gearduel && window.gearduel.state !== "running")
            window.gdAnimationFrames.push([Math.round(start), Math.round(performance.now() - start)]);
        }
      });
    });
    await page.goto(origin, {waitUntil: "domcontentloaded"});
    await page.waitForFunction(() => window.gearduel && window.gearduel.state === "running",
                               {timeout: 90000, polling: 50});
    const out = await page.evaluate(() => {
      const marks = {};
      for (const m of performance.getEntriesByType("mark"))
        if (m.name.startsWith("gd:") && !(m.name.slice(3) in marks)) marks[m.name.slice(3)] = m.startTime;
      const nav = performance.getEntriesByType("navigation")[0];
      for (const r of performance.getEntriesByType("resource")) {
        const name = r.name.replace(/.*\//, "");
        if (!/^gearduel(\.|-rest\.)/.test(name)) continue;
        marks[name + " request"] = r.requestStart || r.fetchStart;
        marks[name + " response"] = r.responseStart;
        marks[name + " end"] = r.responseEnd;
      }
      const log = window.gearduel.startLog || [];
      return {marks, firstLog: log.length ? log[0][0] : NaN, frames: window.gearduel.firstFrameCount,
              controlled: !!navigator.serviceWorker.controller, responseEnd: nav ? nav.responseEnd : NaN,
              firstFrame: window.gearduel.firstFrameMs, animationFrames: window.gdAnimationFrames};
    });
    // The first visit registers the service worker once the game shows: wait until it is active.
    if (worker) await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await sleep(500);
    return out;
  } finally {
    await browser.close();
  }
}
async function startupOnly(display, rounds, other) {
  const serve = async (dir) => {
    const server = spawn(process.execPath, [path.join(source, "tools/web/serve.mjs"), dir, "0"],
                         {stdio: ["ignore", "pipe", "inherit"]});
    const origin = await new Promise((resolve) => server.stdout.on("data", (d) => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
      if (m) resolve(m[1]);
    }));
    return {server, origin};
  };
  const a = await serve(webBuild);
  const b = other ? await serve(path.resolve(other)) : null;
  const origin = a.origin;
  const swiftshader = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
  const rows = {desktop: [], first: [], returning: [], otherFirst: [], otherReturning: [],
                desktopBare: [], webBare: []};
  const bare = existsSync(path.join(desktopBuild, "bin/gearduel-bench-emptyloop")) &&
               existsSync(path.join(webBuild, "bench/gearduel-bench-emptyloop.wasm"));
  if (!bare) console.error("web-compare: no bare SDL program in both builds (the desktop's needs -DGD_BUILD_BENCH=ON): no floor");
  try {
    for (let i = 0; i < rounds; ++i) {
      let firstLog = 0, firstFrame = 0;
      const dir = path.join(work, "startup-" + i);
      const d = desktopRun(display, "opengl", ["--seconds", "2", "--data-dir", dir], (line, t) => {
        if (!firstLog) firstLog = t;
        if (!firstFrame && /first frame with content/.test(line)) firstFrame = t;
      });
      await d.done;
      rows.desktop.push({firstLog: firstLog * 1000, firstFrame: firstFrame * 1000});
      const profile = path.join(work, "chromium-startup");
      // The floor: the bare SDL program's first present, on the desktop and in the browser.
      if (bare) {
        let present = 0;
        const e = desktopRun(display, "opengl", ["1"], (line, t) => {
          if (!present && /emptyloop: first frame presented/.test(line)) present = t;
        }, {}, "bin/gearduel-bench-emptyloop");
        await e.done;
        rows.desktopBare.push(present ? present * 1000 : NaN);
        rmSync(profile, {recursive: true, force: true});
        rows.webBare.push((await webStartup(swiftshader, profile, origin + "bench/", true, false)).firstFrame);
      }
      rmSync(profile, {recursive: true, force: true});
      rows.first.push(await webStartup(swiftshader, profile, origin, true));
      rows.returning.push(await webStartup(swiftshader, profile, origin, false));
      rmSync(profile, {recursive: true, force: true});
      if (b) {
        rows.otherFirst.push(await webStartup(swiftshader, profile, b.origin, true));
        rows.otherReturning.push(await webStartup(swiftshader, profile, b.origin, false));
        rmSync(profile, {recursive: true, force: true});
      }
    }
  } finally {
    a.server.kill();
    if (b) b.server.kill();
  }
  const ms = (x) => x == null || Number.isNaN(x) ? "-" : x.toFixed(0);
  console.log("ms from exec (desktop) or navigation (page), each run, then the median");
  console.log("desktop: first log line " + rows.desktop.map((r) => ms(r.firstLog)).join(" ") +
              " | first frame with content " + rows.desktop.map((r) => ms(r.firstFrame)).join(" ") +
              " | median " + ms(median(rows.desktop.map((r) => r.firstFrame))));
  for (const kind of b ? ["first", "returning", "otherFirst", "otherReturning"] : ["first", "returning"]) {
    console.log(`page${/other/.test(kind) ? " of " + other : ""}, ${kind} visit (controlled by the service worker: ${rows[kind].map((r) => r.controlled).join(" ")})`);
    const line = (name, get) => {
      const xs = rows[kind].map(get);
      console.log(`  ${name.padEnd(24)} ${xs.map(ms).join(" ").padEnd(40)} median ${ms(median(xs))}`);
    };
    line("page's response end", (r) => r.responseEnd);
    for (const m of startupMarks) {
      line(m, (r) => r.marks[m]);
      if (m === "main") line("game's first log line", (r) => r.firstLog);
    }
    line("first frame (page's stamp)", (r) => r.firstFrame);
    line("frames run to it", (r) => r.frames);
    for (const r of rows[kind]) console.log("  animation frames [at, ms]: " + JSON.stringify(r.animationFrames));
  }
  const ratio = (k) => (median(rows[k].map((r) => r.firstFrame)) / median(rows.desktop.map((r) => r.firstFrame))).toFixed(2);
  console.log(`ratio of the medians: first visit ${ratio("first")}x, returning visit ${ratio("returning")}x`);
  if (bare) {
    const d = median(rows.desktopBare), w = median(rows.webBare);
    const game = median(rows.desktop.map((r) => r.firstFrame)), page = median(rows.first.map((r) => r.firstFrame));
    console.log("bare SDL program's first present: desktop " + rows.desktopBare.map(ms).join(" ") + " | page " +
                rows.webBare.map(ms).join(" ") + ` | medians ${ms(d)} and ${ms(w)}: ${(w / d).toFixed(2)}x`);
    console.log(`the page's floor against the desktop game's first frame: ${(w / game).toFixed(2)}x; ` +
                `above their floors: the game ${ms(game - d)} ms, the page (first visit) ${ms(page - w)} ms: ${((page - w) / (game - d)).toFixed(2)}x`);
  }
  if (b) console.log(`${other}: first visit ${ratio("otherFirst")}x, returning visit ${ratio("otherReturning")}x`);
}

// The middle of the measured values (the upper one of an even count); NaN when there are none.
const median = (xs) => { const s = xs.filter((x) => x != null && !Number.isNaN(x)).sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };

// The goal's comparison alone, in turns: the desktop on OpenGL (llvmpipe) with the X server's
// CPU beside it, the page on llvmpipe (ANGLE on OpenGL ES), and both floors once a round.
async function cpuTurns(x, rounds) {
  const llvmpipe = ["--use-angle=gl-egl", "--ignore-gpu-blocklist"];
  const rows = [];
  for (let i = 0; i < rounds; ++i) {
    const gl = await desktop(x.display, x.child.pid, "opengl");
    const wl = await web(llvmpipe);
    const glFloor = await desktopFloor(x.display, x.child.pid);
    const wlFloor = await webFloor(llvmpipe, 0);
    const row = {homeDesktop: gl.homeMsPerFrame, homeWeb: wl.homeMsPerFrame,
                 battleDesktop: gl.battleMsPerFrame, battleWeb: wl.battleMsPerFrame,
                 xvfbHome: gl.homeXvfbMsPerFrame, xvfbBattle: gl.battleXvfbMsPerFrame,
                 floorDesktop: glFloor.msPerFrame + glFloor.xvfbMsPerFrame, floorWeb: wlFloor.msPerFrame};
    rows.push(row);
    console.log("round " + (i + 1) + ": " + Object.entries(row).map(([k, v]) => k + " " + v.toFixed(1)).join(", "));
  }
  const m = Object.fromEntries(Object.keys(rows[0]).map((k) => [k, median(rows.map((r) => r[k]))]));
  console.log("medians (ms a frame): " + Object.entries(m).map(([k, v]) => k + " " + v.toFixed(1)).join(", "));
  console.log(`ratios of the medians: home ${(m.homeWeb / m.homeDesktop).toFixed(2)}x, battle ${(m.battleWeb / m.battleDesktop).toFixed(2)}x; ` +
              `with the X server's CPU on the desktop ${(m.homeWeb / (m.homeDesktop + m.xvfbHome)).toFixed(2)}x, ` +
              `${(m.battleWeb / (m.battleDesktop + m.xvfbBattle)).toFixed(2)}x; the floors ${(m.floorWeb / m.floorDesktop).toFixed(2)}x`);
  console.log("each round's ratios: home " + rows.map((r) => (r.homeWeb / r.homeDesktop).toFixed(2)).join(" ") +
              ", battle " + rows.map((r) => (r.battleWeb / r.battleDesktop).toFixed(2)).join(" "));
}

async function main() {
  for (const f of [path.join(webBuild, "index.html"), path.join(desktopBuild, "bin/gearduel")])
    if (!existsSync(f)) { console.error("web-compare: " + f + " is missing"); process.exit(2); }
  const x = startXvfb();
  await sleep(500);
  if (process.env.GD_COMPARE_CPU) {
    try {
      await cpuTurns(x, Number(process.env.GD_COMPARE_CPU) || 3);
    } finally {
      x.child.kill();
      rmSync(work, {recursive: true, force: true});
    }
    return;
  }
  if (process.env.GD_COMPARE_STARTUP) {
    try {
      await startupOnly(x.display, Number(process.env.GD_COMPARE_STARTUP) || 5, process.env.GD_COMPARE_OTHER_WEB);
    } finally {
      x.child.kill();
      rmSync(work, {recursive: true, force: true});
    }
    return;
  }
  try {
    const swiftshader = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
    const llvmpipe = ["--use-angle=gl-egl", "--ignore-gpu-blocklist"];
    const gl = await desktop(x.display, x.child.pid, "opengl");
    const sw = await desktop(x.display, x.child.pid, "");
    // This machine has no sound device, so the desktop game runs silent, while the page mixes
    // its sound (headless Chromium plays it): once more with SDL's disk driver writing the
    // mixed sound to /dev/null, at the pace of a sound card.
    const glSound = await desktop(x.display, x.child.pid, "opengl",
                                  {SDL_AUDIODRIVER: "disk", SDL_DISKAUDIOFILE: "/dev/null"});
    const glFloor = await desktopFloor(x.display, x.child.pid);
    const w = await web(swiftshader);
    const wFloor = await webFloor(swiftshader, 0);
    const wFill = await webFloor(swiftshader, 6);
    const wl = await web(llvmpipe);
    const wlFloor = await webFloor(llvmpipe, 0);
    const wlFill = await webFloor(llvmpipe, 6);
    const ratio = (a, b) => +(a / b).toFixed(2);
    const withSound = (k) => glSound[k + "MsPerFrame"] + glSound[k + "XvfbMsPerFrame"];
    console.log(JSON.stringify({gl, sw, glSound, glFloor, w, wFloor, wFill, wl, wlFloor, wlFill, ratios: {
      startUp: ratio(w.firstFrame, gl.firstFrame),
      homeSwiftShader: ratio(w.homeMsPerFrame, gl.homeMsPerFrame),
      battleSwiftShader: ratio(w.battleMsPerFrame, gl.battleMsPerFrame),
      homeLlvmpipe: ratio(wl.homeMsPerFrame, gl.homeMsPerFrame),
      battleLlvmpipe: ratio(wl.battleMsPerFrame, gl.battleMsPerFrame),
      homeLlvmpipeWithXvfb: ratio(wl.homeMsPerFrame, gl.homeMsPerFrame + gl.homeXvfbMsPerFrame),
      battleLlvmpipeWithXvfb: ratio(wl.battleMsPerFrame, gl.battleMsPerFrame + gl.battleXvfbMsPerFrame),
      homeLlvmpipeWithSoundAndXvfb: ratio(wl.homeMsPerFrame, withSound("home")),
      battleLlvmpipeWithSoundAndXvfb: ratio(wl.battleMsPerFrame, withSound("battle")),
      // The floors against each other: what the browser alone costs a frame more.
      floorLlvmpipe: ratio(wlFloor.msPerFrame, glFloor.msPerFrame + glFloor.xvfbMsPerFrame)}}, null, 1));
  } finally {
    x.child.kill();
    rmSync(work, {recursive: true, force: true});
  }
}
main();
