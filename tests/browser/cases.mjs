// The cases of the browser build. Each one plays the page as a player (or a portal) would and checks
// what the page and the game show or say; the game's own console lines are its log.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PHONE, screenshot, waitForLine } from './lib/browser.mjs';
import { changedShare, colourCount, firstRow, mask, shareNear } from './lib/pixels.mjs';
import { readSaves, SAVE_FOLDER, writeSave } from './lib/saves.mjs';

const state = (page) => page.evaluate(() => (window.tilerushPage ? window.tilerushPage.state() : 'none'));

/** Waits for the page's state; a problem shown on the way fails at once, with its text. */
async function waitForState(page, wanted, timeout = 60000) {
  await page.waitForFunction((w) => window.tilerushPage &&
    (window.tilerushPage.state() === w || window.tilerushPage.state() === 'stopped'),
  { timeout, polling: 50 }, wanted).catch(async (error) => {
    throw new Error(`the page did not reach "${wanted}" (it is "${await state(page)}"): ${error.message}`);
  });
  const now = await state(page);
  if (now !== wanted) {
    const shown = await page.evaluate(() => document.getElementById('problem').innerText);
    throw new Error(`the page shows a problem instead of "${wanted}":\n${shown}`);
  }
}

/** Opens the game in a fresh tab and waits for its first frame. */
async function open(ctx, browser, server, query = '') {
  const tab = await ctx.openTab(browser);
  await tab.page.goto(`${server.origin}/${query}`, { waitUntil: 'load' });
  await waitForState(tab.page, 'running');
  return tab;
}

/** Everything that went wrong on the page: console errors, uncaught errors, failed requests. */
function problems(watch) {
  return [
    ...watch.console.filter((l) => l.type === 'error').map((l) => `console error: ${l.text}`),
    ...watch.errors.map((e) => `page error: ${e}`),
    ...watch.failed.map((f) => `request failed: ${f}`),
  ];
}

async function waitForWorker(page) {
  // Controlled by the worker, with every file of the build in its cache.
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.some((n) => n.startsWith('tilerush-'));
  }, { timeout: 30000, polling: 100 });
}

// Where the main menu's play button sits (fractions of the screen) and its colour (data/layouts).
const PLAY = { x: 0.5, y: 0.83 };
const PLAY_BOX = { x0: 0.2, x1: 0.8, y0: 0.78, y1: 0.88 };
const PLAY_BLUE = '#1E78D7';
const STARTED = /"sdk":"publisher","call":"GameStarted","levelNumber":"(level_\d+)"/;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const tap = (page, at) => page.touchscreen.tap(PHONE.width * at.x, PHONE.height * at.y);

/** The game in a fresh tab, its play button tapped: resolves with the level's start line. */
async function startRace(ctx) {
  const server = await ctx.serve();
  const { browser } = await ctx.browser();
  const { page, watch } = await open(ctx, browser, server);
  await sleep(500);
  const before = watch.console.length;
  await tap(page, PLAY);
  const line = await waitForLine(watch, STARTED, { timeout: 15000, after: before });
  return { page, watch, line };
}

/** The main menu as the player sees it: an arena behind, the big blue play button in the lower third. */
function assertMenu(image, label = 'the main menu') {
  const colours = colourCount(image);
  assert.ok(colours > 40, `${label} is a picture, not a flat screen (${colours} colours)`);
  const blue = shareNear(image, [PLAY_BLUE], PLAY_BOX, 45);
  assert.ok(blue > 0.3, `${label} shows the blue play button in the lower third (${(blue * 100).toFixed(0)} % blue)`);
  const floor = shareNear(image, ['#F3EEE6', '#E9E3DA', '#FFFFFF'], { y0: 0.3, y1: 0.6 }, 40);
  assert.ok(floor > 0.2, `${label} shows the light floor of the arena (${(floor * 100).toFixed(0)} %)`);
}

// The save record's counts (data of the player's inventory): coins are category 0, the level 11.
const countOf = (record, category) => {
  const at = record.inventory.keys.findIndex((k) => k.type === category);
  return at < 0 ? 0 : record.inventory.values[at];
};
const coinsOf = (record) => countOf(record, 0);
const levelOf = (record) => countOf(record, 11);

/** How wide the play button's white label is, as a share of the screen's width. */
function playLabelWidth(image) {
  const { bits, width } = mask(image, '#FFFFFF', PLAY_BOX, 60);
  const rows = bits.length / width;
  let first = width;
  let last = -1;
  for (let x = 0; x < width; x++) {
    let set = 0;
    for (let y = 0; y < rows; y++) set += bits[y * width + x];
    if (set >= 3) {
      first = Math.min(first, x);
      last = x;
    }
  }
  return last < first ? 0 : (last - first + 1) / image.width;
}

export const cases = [
  {
    name: 'page: loads with a real progress bar, no console error, nothing from another host',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const tab = await ctx.openTab(browser);
      // The bar's widths as the page sets them, from the very start.
      await tab.page.evaluateOnNewDocument(() => {
        window.__bar = [];
        new MutationObserver(() => {
          const fill = document.getElementById('loader-fill');
          if (fill) window.__bar.push(fill.style.width);
        }).observe(document, { attributes: true, subtree: true, attributeFilter: ['style'] });
      });
      await tab.page.goto(`${server.origin}/`, { waitUntil: 'load' });
      await waitForState(tab.page, 'running');
      await new Promise((r) => setTimeout(r, 1500));
      assert.deepEqual(problems(tab.watch), []);
      const foreign = tab.watch.urls.filter((u) => !u.startsWith(server.origin) && !u.startsWith('data:') &&
        !u.startsWith('blob:'));
      assert.deepEqual(foreign, [], 'every request stays on the game\'s own host');
      const bar = (await tab.page.evaluate(() => window.__bar)).map((w) => parseFloat(w));
      const steps = [...new Set(bar)];
      assert.ok(steps.length >= 3, `the bar moves in steps while loading (saw ${steps.join(', ')})`);
      for (let i = 1; i < bar.length; i++) assert.ok(bar[i] >= bar[i - 1], `the bar never goes back (${bar.join(', ')})`);
      assert.equal(bar[bar.length - 1], 100);
      const page = await tab.page.evaluate(() => ({
        text: document.documentElement.outerHTML,
        title: document.title,
        loaderGone: document.getElementById('loader').hidden,
        manifest: document.querySelector('link[rel=manifest]').href,
      }));
      assert.equal(page.title, 'Tilerush');
      assert.ok(page.loaderGone, 'the loading screen is gone once the game draws');
      assert.doesNotMatch(page.text, /emscripten|powered by/i, 'no toolchain branding');
      // The manifest a phone reads to put the game on its home screen, and its icons.
      const manifest = await (await fetch(page.manifest)).json();
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'portrait');
      assert.equal(manifest.name, 'Tilerush');
      for (const icon of manifest.icons) {
        const response = await fetch(new URL(icon.src, page.manifest));
        assert.equal(response.status, 200, icon.src);
      }
      assert.ok(manifest.icons.some((i) => i.sizes === '512x512' && i.purpose === 'maskable'));
    },
  },
  {
    name: 'page: never scrolls, zooms, selects text or shows a menu on a long press; the canvas fills the screen',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const { page } = await open(ctx, browser, server);
      const look = await page.evaluate(() => {
        const body = getComputedStyle(document.body);
        const canvas = document.getElementById('canvas');
        const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        canvas.dispatchEvent(menu);
        return {
          userSelect: body.userSelect || body.webkitUserSelect,
          touchAction: body.touchAction,
          overflow: body.overflow,
          viewport: document.querySelector('meta[name=viewport]').content,
          menuPrevented: menu.defaultPrevented,
          css: [canvas.clientWidth, canvas.clientHeight],
          inner: [innerWidth, innerHeight],
        };
      });
      assert.equal(look.userSelect, 'none');
      assert.equal(look.touchAction, 'none');
      assert.equal(look.overflow, 'hidden');
      assert.match(look.viewport, /user-scalable=no/);
      assert.match(look.viewport, /viewport-fit=cover/);
      assert.ok(look.menuPrevented, 'a long press shows no context menu');
      assert.deepEqual(look.css, look.inner, 'the canvas covers the whole viewport');
      // A finger dragged up the page and a two-finger pinch move nothing.
      await page.touchscreen.touchStart(180, 500);
      for (let y = 480; y > 100; y -= 40) await page.touchscreen.touchMove(180, y);
      await page.touchscreen.touchEnd();
      const after = await page.evaluate(() => ({
        scroll: [scrollX, scrollY, document.scrollingElement.scrollTop],
        scale: visualViewport ? visualViewport.scale : 1,
        selection: String(getSelection()),
      }));
      assert.deepEqual(after.scroll, [0, 0, 0]);
      assert.equal(after.scale, 1);
      assert.equal(after.selection, '');
      // The drawing buffer honours the device pixel ratio (sharp text on a phone).
      await page.waitForFunction(() => {
        const c = document.getElementById('canvas');
        return Math.abs(c.width - c.clientWidth * devicePixelRatio) <= 1 &&
          Math.abs(c.height - c.clientHeight * devicePixelRatio) <= 1;
      }, { timeout: 5000 }).catch(async () => {
        const size = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          return `${c.width} x ${c.height} for ${c.clientWidth} x ${c.clientHeight} CSS px at ${devicePixelRatio}`;
        });
        throw new Error(`the canvas is drawn at ${size}`);
      });
      // The safe area reaches the page's code in CSS pixels.
      const inset = await page.evaluate(() => window.tilerushPage.safeArea());
      assert.deepEqual(Object.keys(inset).sort(), ['bottom', 'left', 'right', 'top']);
    },
  },
  {
    name: 'page: runs inside another site\'s iframe',
    async run(ctx) {
      const game = await ctx.serve();
      // The portal: another origin (localhost against 127.0.0.1) with the game in a frame.
      const portal = await ctx.serve({
        pages: {
          '/portal.html': `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1"><link rel="icon" href="data:,"></head><body style="margin:0;background:#222">
<iframe id="game" src="${game.origin}/" style="border:0;width:360px;height:640px"
 allow="autoplay; fullscreen"></iframe></body></html>`,
        },
      });
      const { browser } = await ctx.browser();
      const tab = await ctx.openTab(browser);
      await tab.page.goto(`http://localhost:${portal.port}/portal.html`, { waitUntil: 'load' });
      const frame = await (await tab.page.$('#game')).contentFrame();
      await frame.waitForFunction(() => window.tilerushPage && window.tilerushPage.state() === 'running',
        { timeout: 60000, polling: 100 });
      await new Promise((r) => setTimeout(r, 500));
      await sleep(500);
      // The frame fills the portal's page here: the whole picture is the game's menu.
      assertMenu(await screenshot(tab.page, ctx.shot('iframe')), 'the menu inside the frame');
      assert.deepEqual(problems(tab.watch), []);
    },
  },
  {
    name: 'page: a browser without WebGL 2 gets a clear message and downloads nothing more',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser({ extraArgs: ['--disable-3d-apis'] });
      const tab = await ctx.openTab(browser);
      await tab.page.goto(`${server.origin}/?lang=fr`, { waitUntil: 'load' });
      await waitForState(tab.page, 'stopped', 10000);
      const shown = await tab.page.evaluate(() => ({
        visible: !document.getElementById('problem').hidden,
        title: document.getElementById('problem-title').textContent,
        detail: document.getElementById('problem-detail').textContent,
      }));
      assert.ok(shown.visible);
      assert.equal(shown.title, 'Ce navigateur ne peut pas afficher le jeu');
      assert.match(shown.detail, /WebGL 2/);
      await new Promise((r) => setTimeout(r, 500));
      const engine = server.requests.filter((r) => /\.(wasm|data)$|tilerush\.js$/.test(r.path));
      assert.deepEqual(engine, [], 'the engine is not downloaded for nothing');
    },
  },
  {
    name: 'page: the second visit starts offline',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const first = await open(ctx, browser, server);
      await waitForWorker(first.page);
      await first.page.close();
      await server.close(); // the host is gone: only the worker's cache is left
      const second = await ctx.openTab(browser);
      await second.page.goto(`${server.origin}/?lang=de`, { waitUntil: 'load' });
      await waitForState(second.page, 'running');
      await new Promise((r) => setTimeout(r, 500));
      assertMenu(await screenshot(second.page, ctx.shot('offline')), 'the menu offline');
      assert.deepEqual(problems(second.watch), []);
    },
  },
  {
    name: 'page: a new build on the server replaces the cached one at the next visit',
    async run(ctx) {
      const server = await ctx.serve({ pages: { '/blank.html': '<!doctype html><link rel="icon" href="data:,">' } });
      const { browser } = await ctx.browser();
      const game = await open(ctx, browser, server);
      await waitForWorker(game.page);
      const oldHash = await game.page.evaluate(() => window.tilerushPage.build());
      // The host now serves another build: another hash in the worker and the page.
      const newHash = 'f00dfeedf00dfeed';
      const swap = (bytes) => bytes.toString('utf8').split(oldHash).join(newHash);
      server.override('/sw.js', swap);
      server.override('/index.html', swap);
      // The next visit still plays the cached build and asks the host for a newer one. (Headless
      // Chromium drawing the race in software leaves the browser no idle time for the check, so
      // the player switches to another tab for a moment: the hidden game pauses.)
      await game.page.reload({ waitUntil: 'load' });
      await waitForState(game.page, 'running');
      assert.equal(await game.page.evaluate(() => window.tilerushPage.build()), oldHash);
      const other = await ctx.openTab(browser);
      await other.page.goto(`${server.origin}/blank.html`);
      await other.page.bringToFront();
      await other.page.waitForFunction(async (h) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === 'tilerush-' + h;
      }, { timeout: 30000, polling: 100 }, newHash);
      // The visit after plays the new build, from the new cache alone.
      await game.page.bringToFront();
      await game.page.reload({ waitUntil: 'load' });
      await waitForState(game.page, 'running');
      assert.equal(await game.page.evaluate(() => window.tilerushPage.build()), newHash);
      assert.deepEqual(problems(game.watch), []);
    },
  },
  {
    name: 'page: the screen\'s safe area reaches the game, which keeps its interface inside it',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const plain = await open(ctx, browser, server);
      await sleep(800);
      const full = await screenshot(plain.page);
      // A phone with a notch above and a home bar below (CSS pixels).
      const notch = { top: 48, bottom: 34, left: 0, right: 0 };
      const tab = await ctx.openTab(browser);
      const cdp = await tab.page.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
      await tab.page.goto(`${server.origin}/`, { waitUntil: 'load' });
      await waitForState(tab.page, 'running');
      await sleep(800);
      assert.deepEqual(await tab.page.evaluate(() => window.tilerushPage.safeArea()), notch);
      const cut = await screenshot(tab.page, ctx.shot('notch'));
      // The coin counter (top left) comes down below the notch.
      const coin = '#F2C230';
      const top = { x0: 0, x1: 0.4, y0: 0, y1: 0.25 };
      const before = firstRow(full, coin, top);
      const after = firstRow(cut, coin, top);
      assert.ok(before >= 0 && after >= 0, `the coin shows (rows ${before}, ${after})`);
      assert.ok(after - before >= notch.top * PHONE.deviceScaleFactor * 0.5,
        `the coin counter moves below the notch (row ${before} -> ${after})`);
      assert.deepEqual(problems(tab.watch), []);
    },
  },
  // ---- The game in the page.
  {
    name: 'game: the main menu is drawn, with no console error',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const { page, watch } = await open(ctx, browser, server);
      await sleep(1000);
      assertMenu(await screenshot(page, ctx.shot('menu')));
      assert.deepEqual(problems(watch), []);
    },
  },
  {
    name: 'game: a tap on the play button starts level 1',
    async run(ctx) {
      const { page, watch, line } = await startRace(ctx);
      assert.equal(STARTED.exec(line.text)[1], 'level_1');
      await sleep(500);
      const image = await screenshot(page, ctx.shot('race'));
      assert.ok(shareNear(image, [PLAY_BLUE], PLAY_BOX, 45) < 0.1, 'the menu\'s play button is gone');
      assert.deepEqual(problems(watch), []);
    },
  },
  {
    name: 'game: a finger dragged on the screen runs the player',
    async run(ctx) {
      const { page, watch } = await startRace(ctx);
      // The player stands still for a moment: what changes meanwhile is the rivals' doing.
      await sleep(300);
      const still0 = await screenshot(page, ctx.shot('still-0'));
      await sleep(1200);
      const still1 = await screenshot(page, ctx.shot('still-1'));
      // Then a finger goes down and drags towards the top-left, held there for the same time.
      const x = PHONE.width * 0.5;
      const y = PHONE.height * 0.7;
      await page.touchscreen.touchStart(x, y);
      for (let i = 1; i <= 6; i++) {
        await page.touchscreen.touchMove(x - i * 8, y - i * 12);
        await sleep(30);
      }
      const run0 = await screenshot(page, ctx.shot('run-0'));
      await sleep(1200);
      const run1 = await screenshot(page, ctx.shot('run-1'));
      await page.touchscreen.touchEnd();
      const around = { x0: 0.15, x1: 0.85, y0: 0.45, y1: 0.95 }; // where the player runs
      const still = changedShare(still0, still1, around);
      const run = changedShare(run0, run1, around);
      assert.ok(run > 2 * still + 0.05,
        `the picture around the player changes while it runs (${(run * 100).toFixed(1)} % of the pixels, ` +
        `against ${(still * 100).toFixed(1)} % while it stood still)`);
      assert.deepEqual(problems(watch), []);
    },
  },
  {
    name: 'game: ?lang=fr shows the menu in French',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const label = {};
      for (const lang of ['en', 'fr']) {
        const { page, watch } = await open(ctx, browser, server, `?lang=${lang}`);
        await sleep(1000);
        const image = await screenshot(page, ctx.shot(`menu-${lang}`));
        assertMenu(image, `the main menu in "${lang}"`);
        label[lang] = playLabelWidth(image);
        assert.deepEqual(problems(watch), []);
        await page.close();
      }
      // "TOUCHEZ POUR JOUER" where "TAP TO PLAY" was: the button's label is the French one.
      assert.ok(label.en > 0.1, `the English label shows (${label.en.toFixed(2)} of the width)`);
      assert.ok(label.fr > label.en * 1.25,
        `the French label is the longer one (${label.fr.toFixed(2)} against ${label.en.toFixed(2)} of the width)`);
    },
  },
  {
    name: 'game: a reload keeps the level and the coins won on the first visit',
    timeout: 300000,
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      // The bot plays the player (its progress has a folder of its own, as on the desktop) and
      // wins a level: the victory pays coins and the next level waits behind the menu.
      const folder = `${SAVE_FOLDER}/autoplay`;
      const file = `${folder}/saved_data.json`;
      const first = await open(ctx, browser, server, '?autoplay=1');
      let won = null;
      const end = Date.now() + 240000;
      while (!won) {
        const text = (await readSaves(first.page, folder))[file];
        const record = text ? JSON.parse(text) : null;
        if (record && levelOf(record) >= 1 && coinsOf(record) > 0) won = record;
        else if (Date.now() > end) throw new Error(`no won level reached the browser's storage: ${text}`);
        else await sleep(1000);
      }
      await first.page.close();
      // The second visit starts from there: the bot's first race is the next level.
      const second = await open(ctx, browser, server, '?autoplay=1');
      const line = await waitForLine(second.watch, STARTED, { timeout: 30000 });
      assert.equal(STARTED.exec(line.text)[1], `level_${levelOf(won) + 1}`, 'the level after the one won');
      const again = JSON.parse((await readSaves(second.page, folder))[file]);
      assert.ok(coinsOf(again) >= coinsOf(won), `the coins are still there (${coinsOf(won)} -> ${coinsOf(again)})`);
      assert.deepEqual(problems(second.watch), []);
    },
  },
  {
    name: 'game: a damaged save in the browser\'s storage is kept aside and a fresh one used',
    async run(ctx) {
      const server = await ctx.serve({ pages: { '/blank.html': '<!doctype html><link rel="icon" href="data:,">' } });
      const { browser } = await ctx.browser();
      const first = await open(ctx, browser, server);
      const save = '/home/web_user/.local/share/tilerush/saved_data.json';
      await first.page.waitForFunction(() => true);
      await first.page.close();
      const tab = await ctx.openTab(browser);
      await tab.page.goto(`${server.origin}/blank.html`);
      await writeSave(tab.page, save, '{"_keys": [1, 2');
      await tab.page.close();
      const second = await open(ctx, browser, server);
      await sleep(1500);
      const aside = second.watch.console.filter((l) => /kept aside/.test(l.text));
      assert.equal(aside.length, 1, `one line says the save was kept aside:\n${aside.map((l) => l.text).join('\n')}`);
      assert.match(aside[0].text, /saved_data\.json/);
      assertMenu(await screenshot(second.page, ctx.shot('fresh')), 'the menu over a fresh save');
      const records = await readSaves(second.page);
      const kept = Object.keys(records).filter((k) => k.includes('saved_data.json.corrupt-'));
      assert.equal(kept.length, 1, `the damaged copy is kept in the storage (${Object.keys(records).join(', ')})`);
      assert.equal(records[kept[0]], '{"_keys": [1, 2');
      // The damaged bytes are no longer the save: the next visit starts clean, with no second copy.
      assert.notEqual(records[save], '{"_keys": [1, 2');
      if (records[save] !== undefined) assert.equal(levelOf(JSON.parse(records[save])), 0);
    },
  },
  {
    name: 'game: with the browser\'s storage blocked the game plays in memory and says so once',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const tab = await ctx.openTab(browser);
      // As some private modes do: no IndexedDB at all for the page.
      await tab.page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get: () => undefined, configurable: true });
      });
      await tab.page.goto(`${server.origin}/`, { waitUntil: 'load' });
      await waitForState(tab.page, 'running');
      await sleep(500);
      const before = tab.watch.console.length;
      await tap(tab.page, PLAY);
      await waitForLine(tab.watch, STARTED, { timeout: 15000, after: before });
      const said = tab.watch.console.filter((l) => /plays in memory/.test(l.text));
      assert.equal(said.length, 1, `one line says the progress stays in memory:\n${said.map((l) => l.text).join('\n')}`);
      assert.deepEqual(problems(tab.watch), []);
    },
  },
  {
    name: 'game: a damaged data file shows the game\'s error on the page',
    async run(ctx) {
      const server = await ctx.serve();
      // The package's table of contents (in the engine's script) gives the file's place.
      const engine = readFileSync(join(ctx.buildDir, 'index.js'), 'utf8');
      const entry = /\{"filename":"\/data\/core\/core_def\.json","start":(\d+),"end":(\d+)\}/.exec(engine);
      assert.ok(entry, 'the data package lists data/core/core_def.json');
      const [start, end] = [Number(entry[1]), Number(entry[2])];
      server.override('/index.data', (bytes) => {
        const damaged = Buffer.from(bytes);
        damaged.fill(0x20, start, end);
        damaged.write('{"charaDef": [', start, 'latin1');
        return damaged;
      });
      const { browser } = await ctx.browser();
      const tab = await ctx.openTab(browser);
      await tab.page.goto(`${server.origin}/`, { waitUntil: 'load' });
      await waitForState(tab.page, 'stopped');
      const shown = await tab.page.evaluate(() => ({
        visible: !document.getElementById('problem').hidden,
        canvas: getComputedStyle(document.getElementById('canvas')).visibility,
        detail: document.getElementById('problem-detail').textContent,
      }));
      await screenshot(tab.page, ctx.shot('damaged'));
      assert.ok(shown.visible, 'the problem is shown');
      assert.equal(shown.canvas, 'hidden', 'instead of a blank canvas');
      assert.match(shown.detail, /core_def\.json/, `the message names the file: ${shown.detail}`);
      // The same words the desktop prints for the same damage (its content folder aside).
      const desktop = join(ctx.buildDir, '..', 'dev', 'tilerush');
      if (existsSync(desktop)) {
        const dir = mkdtempSync(join(tmpdir(), 'tilerush-damaged-'));
        try {
          cpSync(join(ctx.buildDir, '..', '..', 'data'), join(dir, 'data'), { recursive: true });
          const file = join(dir, 'data', 'core', 'core_def.json');
          const damaged = Buffer.alloc(end - start, 0x20);
          damaged.write('{"charaDef": [', 0, 'latin1');
          writeFileSync(file, damaged);
          const run = spawnSync(desktop, ['--headless', '--content-dir', join(dir, 'data'), '--data-dir', join(dir, 'player')],
            { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
          // On the terminal: the fault's "[error] ..." line, then "tilerush: ..." with what it stops;
          // the page shows the same lines.
          const said = (run.stderr || '').split('\n').filter((l) => /^(\[error\] |tilerush: )/.test(l))
            .map((l) => l.replace(/^tilerush: /, '').split(join(dir, 'data')).join('/data'));
          assert.ok(said.length >= 2, `the desktop names the fault: ${run.stderr}`);
          for (const line of said) assert.ok(shown.detail.includes(line), `the page shows "${line}":\n${shown.detail}`);
        } finally {
          rmSync(dir, { recursive: true, force: true });
        }
      }
    },
  },
];

export { open, problems, waitForLine, waitForState };
