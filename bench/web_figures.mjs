#!/usr/bin/env node
// The browser build's figures, measured in headless Chromium with SwiftShader on this machine
// (a benchmark, not a test: it prints figures and checks no target). docs/benchmarks.md keeps them.
//
//   node bench/web_figures.mjs [--build DIR] [--only size,start,race,heap] [--runs 5]
//                              [--race-seconds 15] [--levels 20] [--json FILE]
//
//   size   the download: wasm + data + js, raw and gzip -9 (and the page's other files)
//   start  navigation to the first frame of the main menu: cold (nothing cached) and warm
//          (the second visit, from the offline cache), the median of --runs fresh profiles
//   race   a race at 540 x 960 (CSS pixels at ratio 1) played by the bot (?autoplay=1): frames
//          per second as the page's animation frames count them, and per frame: how long the
//          page's main thread (the game) was busy and its CPU time, and the CPU time of every
//          Chromium process (SwiftShader draws in the GPU process); once paced by the browser,
//          once with the frame rate limit off
//   heap   the wasm memory, the bytes malloc holds in it and the JS heap at the start of each of
//          --levels levels the bot plays (and of the one after)
//   shot   (only when named) a phone-sized page (360 x 640 at ratio 1.5) 6 s into a race the bot
//          plays, written to --shot FILE (default docs/browser-race.png)
// Needs the browser tests' packages (./scripts/browser_test.sh --list installs them).
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, openTab, waitForLine } from '../tests/browser/lib/browser.mjs';
import { serve } from '../tests/browser/lib/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf('--' + name);
  return at >= 0 ? args[at + 1] : fallback;
};
const buildDir = resolve(option('build', process.env.TILERUSH_WEB_BUILD || join(here, '..', 'build', 'web')));
const only = option('only', 'size,start,race,heap').split(',');
const runs = Number(option('runs', 5));
const raceSeconds = Number(option('race-seconds', 15));
const levels = Number(option('levels', 20));
const jsonOut = option('json', '');
const figures = { build: buildDir, when: new Date().toISOString() };
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function engineName() {
  const html = readFileSync(join(buildDir, 'index.html'), 'utf8');
  const match = /src="([^"]+)\.js"><\/script><\/template>/.exec(html);
  return match ? match[1] : 'index';
}

// ---- size
function size() {
  const name = engineName();
  const rows = [];
  // What a host serves: the files the offline cache lists, and the worker itself (the build folder
  // also holds the build's own files, which are not part of the page).
  const worker = readFileSync(join(buildDir, 'sw.js'), 'utf8');
  const listed = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1].replace(/'/g, '"'));
  for (const file of [...listed, 'sw.js'].sort()) {
    const path = join(buildDir, file);
    const bytes = readFileSync(path);
    rows.push({ file, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
  }
  const engine = rows.filter((r) => [`${name}.wasm`, `${name}.data`, `${name}.js`].includes(r.file));
  const sum = (list, key) => list.reduce((total, r) => total + r[key], 0);
  figures.size = {
    files: rows,
    engineRaw: sum(engine, 'raw'), engineGzip: sum(engine, 'gzip'),
    allRaw: sum(rows, 'raw'), allGzip: sum(rows, 'gzip'),
  };
  for (const r of rows) console.log(`size  ${r.file.padEnd(24)} ${String(r.raw).padStart(9)} B  gzip ${String(r.gzip).padStart(9)} B`);
  console.log(`size  wasm + data + js: ${mb(figures.size.engineRaw)}, gzip ${mb(figures.size.engineGzip)} ` +
    `(every file: gzip ${mb(figures.size.allGzip)})`);
}

// ---- start
async function firstFrameAt(page) {
  await page.waitForFunction(() => window.__firstFrame !== undefined, { timeout: 60000, polling: 20 });
  return page.evaluate(() => window.__firstFrame);
}
async function markFirstFrame(page) {
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('tilerush-first-frame', () => { window.__firstFrame = performance.now(); });
  });
}
async function start() {
  const server = await serve(buildDir);
  const cold = [];
  const warm = [];
  try {
    for (let i = 0; i < runs; i++) {
      const b = await launch();
      try {
        const { page } = await openTab(b.browser);
        await markFirstFrame(page);
        await page.goto(server.origin + '/');
        cold.push(await firstFrameAt(page));
        // The second visit, once the worker keeps the build.
        await page.waitForFunction(async () => navigator.serviceWorker.controller &&
          (await caches.keys()).some((n) => n.startsWith('tilerush-')), { timeout: 30000, polling: 100 });
        await sleep(1000);
        await page.reload();
        warm.push(await firstFrameAt(page));
      } finally {
        await b.close();
      }
    }
  } finally {
    await server.close();
  }
  figures.start = { coldMs: cold, warmMs: warm, coldMedianMs: median(cold), warmMedianMs: median(warm) };
  console.log(`start navigation to first frame: cold median ${median(cold).toFixed(0)} ms ` +
    `(${cold.map((v) => v.toFixed(0)).join(', ')}), warm median ${median(warm).toFixed(0)} ms ` +
    `(${warm.map((v) => v.toFixed(0)).join(', ')})`);
}

// ---- race
/** CPU seconds of every Chromium process so far, in all and for the GPU process (SwiftShader). */
async function processCpu(browser) {
  const cdp = await browser.target().createCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  let total = 0;
  let gpu = 0;
  for (const p of processInfo) {
    total += p.cpuTime;
    if (p.type === 'GPU') gpu += p.cpuTime;
  }
  return { total, gpu };
}

async function raceOnce(extraArgs) {
  const server = await serve(buildDir);
  const b = await launch({ extraArgs });
  try {
    const { page, watch } = await openTab(b.browser, { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await page.goto(server.origin + '/?autoplay=1');
    await waitForLine(watch, /"call":"GameStarted"/, { timeout: 90000 });
    await sleep(2000); // past the race's first second
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    await page.evaluate(() => {
      window.__frames = 0;
      const count = () => { window.__frames++; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    const before = await metric();
    const cpuBefore = await processCpu(b.browser);
    const t0 = Date.now();
    const framesBefore = await page.evaluate(() => window.__frames);
    const lines = watch.console.length;
    await sleep(raceSeconds * 1000);
    const consoleLines = watch.console.length - lines;
    const frames = (await page.evaluate(() => window.__frames)) - framesBefore;
    const seconds = (Date.now() - t0) / 1000;
    const after = await metric();
    const cpuAfter = await processCpu(b.browser);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return `${c.width} x ${c.height}`;
    });
    return {
      canvas: size,
      consoleLinesPerSecond: consoleLines / seconds,
      fps: frames / seconds,
      mainThreadMsPerFrame: ((after.TaskDuration - before.TaskDuration) * 1000) / frames,
      mainThreadCpuMsPerFrame: ((after.ThreadTime - before.ThreadTime) * 1000) / frames,
      rendererCpuMsPerFrame: ((after.ProcessTime - before.ProcessTime) * 1000) / frames,
      scriptMsPerFrame: ((after.ScriptDuration - before.ScriptDuration) * 1000) / frames,
      allProcessesMsPerFrame: ((cpuAfter.total - cpuBefore.total) * 1000) / frames,
      gpuProcessMsPerFrame: ((cpuAfter.gpu - cpuBefore.gpu) * 1000) / frames,
    };
  } finally {
    await b.close();
    await server.close();
  }
}

async function race() {
  const paced = await raceOnce([]);
  const unlimited = await raceOnce(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  figures.race = { paced, unlimited };
  for (const [label, r] of Object.entries(figures.race)) {
    console.log(`race  ${label}: ${r.fps.toFixed(1)} fps at ${r.canvas}; per frame: the page's main thread busy ` +
      `${r.mainThreadMsPerFrame.toFixed(2)} ms (script ${r.scriptMsPerFrame.toFixed(2)} ms), its CPU time ` +
      `${r.mainThreadCpuMsPerFrame.toFixed(2)} ms (the page's process ${r.rendererCpuMsPerFrame.toFixed(2)} ms); CPU of all processes ` +
      `${r.allProcessesMsPerFrame.toFixed(2)} ms (GPU process ${r.gpuProcessMsPerFrame.toFixed(2)} ms); ` +
      `${r.consoleLinesPerSecond.toFixed(1)} console lines a second`);
  }
}

// ---- heap
async function heap() {
  const server = await serve(buildDir);
  const b = await launch();
  const samples = [];
  try {
    const { page, watch } = await openTab(b.browser);
    await page.goto(server.origin + '/?autoplay=1');
    let seen = 0;
    const started = Date.now();
    while (samples.length < levels + 1) {
      const line = await waitForLine(watch, /"call":"GameStarted"/, { timeout: 240000, after: seen });
      seen = watch.console.indexOf(line) + 1;
      const level = (/"levelNumber":"([^"]+)"/.exec(line.text) || [])[1];
      const memory = await page.evaluate(() => ({
        wasm: window.Module && Module.HEAP8 ? Module.HEAP8.length : 0,
        malloc: window.Module && Module._tilerush_web_heap_in_use ? Module._tilerush_web_heap_in_use() >>> 0 : -1,
        js: performance.memory ? performance.memory.usedJSHeapSize : 0,
      }));
      samples.push({ start: samples.length + 1, level, seconds: (Date.now() - started) / 1000, ...memory });
      console.log(`heap  start ${samples.length} (${level}) at ${((Date.now() - started) / 1000).toFixed(0)} s: ` +
        `wasm memory ${mb(memory.wasm)}, malloc in use ${mb(memory.malloc)}, JS heap ${mb(memory.js)}`);
    }
  } finally {
    await b.close();
    await server.close();
  }
  const first = samples[1] || samples[0];
  const last = samples[samples.length - 1];
  const most = (key) => Math.max(...samples.slice(1).map((x) => x[key]));
  figures.heap = {
    samples, wasmGrowth: last.wasm - first.wasm, mallocGrowth: last.malloc - first.malloc, jsGrowth: last.js - first.js,
  };
  console.log(`heap  from the 2nd start to the ${samples.length}th: wasm memory ${mb(first.wasm)} -> ${mb(last.wasm)}, ` +
    `malloc in use ${mb(first.malloc)} -> ${mb(last.malloc)} (most ${mb(most('malloc'))}), ` +
    `JS heap ${mb(first.js)} -> ${mb(last.js)} (most ${mb(most('js'))})`);
}

// ---- shot
async function shot() {
  const file = resolve(option('shot', join(here, '..', 'docs', 'browser-race.png')));
  const server = await serve(buildDir);
  const b = await launch();
  try {
    const { page, watch } = await openTab(b.browser);
    await page.goto(server.origin + '/?autoplay=1');
    await waitForLine(watch, /"call":"GameStarted"/, { timeout: 90000 });
    await sleep(6000);
    await page.screenshot({ path: file });
    console.log(`shot  ${file}`);
  } finally {
    await b.close();
    await server.close();
  }
}

if (only.includes('size')) size();
if (only.includes('start')) await start();
if (only.includes('race')) await race();
if (only.includes('heap')) await heap();
if (only.includes('shot')) await shot();
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(figures, null, 2) + '\n');
