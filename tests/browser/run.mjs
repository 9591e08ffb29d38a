#!/usr/bin/env node
// The browser build in headless Chromium, served from the loopback address by a small server of
// its own: every case gets a fresh browser profile (its own storage, service worker and caches).
//   node tests/browser/run.mjs [--build DIR] [--list] [NAME ...]
// NAME picks cases whose name contains it. Prints one line per case and closes on
// "N passed, N failed". TILERUSH_WEB_BUILD names the build folder (default build/web),
// TILERUSH_CHROMIUM the browser, TILERUSH_BROWSER_SHOTS a folder for the cases' screenshots.
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { cases } from './cases.mjs';
import { launch, openTab } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const argv = process.argv.slice(2);
let buildDir = process.env.TILERUSH_WEB_BUILD || join(here, '..', '..', 'build', 'web');
const picks = [];
let listOnly = false;
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--build') buildDir = argv[++i];
  else if (argv[i] === '--list') listOnly = true;
  else picks.push(argv[i]);
}
buildDir = resolve(buildDir);
const chosen = cases.filter((c) => picks.length === 0 || picks.some((p) => c.name.includes(p)));

if (listOnly) {
  for (const c of chosen) console.log(c.name);
  process.exit(0);
}
if (!existsSync(join(buildDir, 'index.html'))) {
  console.error(`browser tests: no build in ${buildDir} (build it with ./scripts/web.sh)`);
  console.log('0 passed, 1 failed');
  process.exit(1);
}
const shots = process.env.TILERUSH_BROWSER_SHOTS ? resolve(process.env.TILERUSH_BROWSER_SHOTS) : null;
if (shots) mkdirSync(shots, { recursive: true });

// What a case gets: the build's folder, a server of it, and browsers that are closed afterwards.
function context(name) {
  const opened = [];
  const servers = [];
  return {
    buildDir,
    shot: (label) => (shots ? join(shots, `${name.replace(/[^a-z0-9]+/gi, '-')}-${label}.png`) : undefined),
    async serve(options) {
      const server = await serve(buildDir, options);
      servers.push(server);
      return server;
    },
    async browser(options) {
      const b = await launch(options);
      opened.push(b);
      return b;
    },
    openTab,
    async cleanup() {
      for (const b of opened) await b.close();
      for (const s of servers) await s.close().catch(() => {});
    },
  };
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: over ${ms / 1000} s`)), ms); }),
  ]);
}

let passed = 0;
let failed = 0;
for (const c of chosen) {
  const ctx = context(c.name);
  const started = Date.now();
  try {
    await withTimeout(c.run(ctx), c.timeout || 120000, c.name);
    passed++;
    console.log(`ok    ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL  ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    console.log(String(error && error.stack ? error.stack : error).split('\n').map((l) => '      ' + l).join('\n'));
  } finally {
    await ctx.cleanup();
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
