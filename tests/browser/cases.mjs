// The cases of the browser build. Each one plays the page as a player (or a portal) would and checks
// what the page and the game show or say; the game's own console lines are its log.
import assert from 'node:assert/strict';
import { screenshot, waitForLine } from './lib/browser.mjs';
import { colourCount } from './lib/pixels.mjs';

const state = (page) => page.evaluate(() => (window.tilerushPage ? window.tilerushPage.state() : 'none'));

async function waitForState(page, wanted, timeout = 60000) {
  await page.waitForFunction((w) => window.tilerushPage && window.tilerushPage.state() === w,
    { timeout, polling: 50 }, wanted).catch(async (error) => {
    throw new Error(`the page did not reach "${wanted}" (it is "${await state(page)}"): ${error.message}`);
  });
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
          '/portal.html': `<!doctype html><html><head><link rel="icon" href="data:,"></head><body style="margin:0;background:#222">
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
      const image = await screenshot(tab.page, ctx.shot('iframe'));
      // The frame's part of the portal holds a picture, not a blank rectangle.
      assert.ok(colourCount(image) > 1);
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
      const image = await screenshot(second.page, ctx.shot('offline'));
      assert.ok(colourCount(image) > 1, 'the game draws offline');
      assert.deepEqual(problems(second.watch), []);
    },
  },
  {
    name: 'page: a new build on the server replaces the cached one at the next visit',
    async run(ctx) {
      const server = await ctx.serve();
      const { browser } = await ctx.browser();
      const first = await open(ctx, browser, server);
      await waitForWorker(first.page);
      const oldHash = await first.page.evaluate(() => window.tilerushPage.build());
      // The host now serves another build: another hash in the worker and the page.
      const newHash = 'f00dfeedf00dfeed';
      const swap = (bytes) => bytes.toString('utf8').split(oldHash).join(newHash);
      server.override('/sw.js', swap);
      server.override('/index.html', swap);
      await first.page.reload({ waitUntil: 'load' });
      await first.page.waitForFunction(async (h) => {
        const names = await caches.keys();
        return names.includes('tilerush-' + h) && names.length === 1;
      }, { timeout: 30000, polling: 100 }, newHash);
      await first.page.reload({ waitUntil: 'load' });
      await waitForState(first.page, 'running');
      assert.equal(await first.page.evaluate(() => window.tilerushPage.build()), newHash);
    },
  },
];

export { open, problems, waitForLine, waitForState };
