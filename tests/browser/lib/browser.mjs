// Headless Chromium for the browser build: Debian's /usr/bin/chromium (or TILERUSH_CHROMIUM), a fresh
// profile per launch, software WebGL 2 through SwiftShader, and a phone-sized page with touch.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

export function findChromium() {
  const candidates = [];
  if (process.env.TILERUSH_CHROMIUM) candidates.push(process.env.TILERUSH_CHROMIUM);
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    if (dir) candidates.push(join(dir, 'chromium'), join(dir, 'chromium-browser'));
  }
  candidates.push('/usr/bin/chromium');
  for (const path of candidates) {
    try {
      accessSync(path, constants.X_OK);
      return path;
    } catch { /* next */ }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set TILERUSH_CHROMIUM to its path');
}

/** A phone in portrait: 360 x 640 CSS pixels at 1.5 device pixels each (540 x 960 pixels drawn). */
export const PHONE = { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };

export async function launch({ extraArgs = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tilerush-chromium-'));
  const args = [
    '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--autoplay-policy=user-gesture-required', ...extraArgs,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: null,
    protocolTimeout: 120000,
  });
  return {
    browser,
    profile,
    async close() {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/**
 * A new tab watching everything the page says: console lines (with their type), uncaught errors,
 * failed requests and error responses, and every URL asked for.
 */
export async function openTab(browser, viewport = PHONE) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const watch = { console: [], errors: [], failed: [], urls: [] };
  page.on('console', (msg) => watch.console.push({ type: msg.type(), text: msg.text(), time: Date.now() }));
  page.on('pageerror', (error) => watch.errors.push(String(error && error.message ? error.message : error)));
  page.on('requestfailed', (req) => watch.failed.push(`${req.url()} (${req.failure() ? req.failure().errorText : '?'})`));
  page.on('response', (res) => { if (res.status() >= 400) watch.failed.push(`${res.url()} (HTTP ${res.status()})`); });
  page.on('request', (req) => watch.urls.push(req.url()));
  page.setDefaultTimeout(60000);
  return { page, watch };
}

/** Waits until a console line matches (a RegExp or a function of the text); returns the line. */
export async function waitForLine(watch, match, { timeout = 60000, after = 0 } = {}) {
  const test = typeof match === 'function' ? match : (text) => match.test(text);
  const end = Date.now() + timeout;
  for (;;) {
    const hit = watch.console.find((line, index) => index >= after && test(line.text));
    if (hit) return hit;
    if (Date.now() > end) {
      const tail = watch.console.slice(-15).map((line) => `    [${line.type}] ${line.text}`).join('\n');
      throw new Error(`no console line matching ${match} within ${timeout} ms; the last lines:\n${tail}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** The page as the player sees it, decoded: {width, height, data (RGBA)}. */
export async function screenshot(page, path) {
  const bytes = await page.screenshot({ type: 'png', ...(path ? { path } : {}) });
  return PNG.sync.read(Buffer.from(bytes));
}
