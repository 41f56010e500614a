// The browser build played in headless Chromium from a page served on 127.0.0.1: the page loads
// and draws the raid, a touch on the joystick walks the player, and coins earned survive a
// reload. Run by CTest in the web preset:
//   RR_WEB_APP=build/web/app RR_WEB_NODE=build/web-deps/node node browser_page_test.mjs
// Chromium is the one on PATH unless RR_CHROMIUM names another. Nothing here is timed: the
// waits only guard against a page that never gets there, so a slow machine passes too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { accessSync, constants } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { serve } from '../../scripts/web/serve.mjs';

const appDir = resolve(process.env.RR_WEB_APP || 'build/web/app');
const puppeteer = createRequire(join(resolve(process.env.RR_WEB_NODE || 'build/web-deps/node'), 'package.json'))(
  'puppeteer-core');

function findChromium() {
  if (process.env.RR_CHROMIUM) return process.env.RR_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (scripts/setup-web installs it; RR_CHROMIUM names another)');
}

// The raid at the phone's landscape size; touches as a phone's.
const viewport = { width: 1480, height: 720, hasTouch: true };
const raid = '?args=' + encodeURIComponent('--scene CollectRots --seed 3');
let server, url, browser, page;
const pageErrors = [];

before(async () => {
  ({ server, url } = await serve(appDir));
  browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      // WebGL2 on the CPU: the machine may have no GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // Nothing but the page talks to the network; the machine may have none.
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
      '--no-first-run', '--no-default-browser-check',
      // Chromium refuses to start as root with its sandbox on.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => pageErrors.push(e.message));
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function load(query) {
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.rotraid && window.rotraid.module.firstFrameAt > 0, { timeout: 120000 });
  return page.evaluate(() => window.rotraid.module.firstFrameAt);
}

const dump = () => page.evaluate(() => window.rotraid.dump());
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
function findObject(d, path) {
  const o = d.objects.find((x) => x.path === path);
  assert.ok(o, `no object ${path} in the dump`);
  return o;
}

// Mean colour of a rectangle of a PNG screenshot, decoded by the page itself.
async function meanColour(png, [x, y, w, h]) {
  return page.evaluate(async (b64, x, y, w, h) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(x, y, w, h).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += d[i + k];
    return sum.map((s) => s / (d.length / 4));
  }, png, x, y, w, h);
}

test('the page loads and draws the raid: sky above, grass below, the joystick and HIT button', async () => {
  const firstFrameMs = await load(raid);
  console.log(`# first frame ${firstFrameMs.toFixed(0)} ms after the page was opened`);
  assert.ok(await page.evaluate(() => window.crossOriginIsolated), 'served without cross-origin isolation');
  await sleep(500);
  const png = await page.screenshot({ encoding: 'base64' });
  const [sky, grass, joystick, hit] = await Promise.all([
    meanColour(png, [600, 100, 280, 30]),    // between the coin counter and the map
    meanColour(png, [900, 600, 200, 80]),    // the ground in front of the player
    meanColour(png, [170, 490, 60, 60]),     // the joystick's knob
    meanColour(png, [1270, 530, 100, 60]),   // the HIT button
  ]);
  const grey = (c) => Math.max(...c) - Math.min(...c);
  assert.ok(sky[2] >= sky[0] && grey(sky) < 60 && sky[2] > 30, `sky ${sky}`);
  assert.ok(grass[1] > grass[0] + 15 && grass[1] > grass[2] + 15, `grass ${grass}`);
  assert.ok(Math.min(...joystick) > 180, `joystick knob ${joystick}`);
  assert.ok(hit[0] > 170 && hit[1] < 110, `HIT button ${hit}`);
  assert.deepEqual(pageErrors, []);
});

test('a touch dragged up on the joystick walks the player forward', async () => {
  const before = findObject(await dump(), 'Players/Player').position;
  const knob = { x: 200, y: 520 };
  await page.touchscreen.touchStart(knob.x, knob.y);
  for (let i = 1; i <= 5; i++) {
    await page.touchscreen.touchMove(knob.x, knob.y - 20 * i);
    await sleep(30);
  }
  // Held until the player is 2 m on, however many frames that takes here.
  const away = (from) => {
    const p = window.rotraid.dump().objects.find((o) => o.path === 'Players/Player').position;
    return Math.hypot(p[0] - from[0], p[2] - from[2]) > 2;
  };
  await page.waitForFunction(away, { timeout: 60000, polling: 100 }, before);
  const walking = findObject(await dump(), 'Players/Player');
  await page.touchscreen.touchEnd();
  assert.equal(walking.components.PlayerCharacterController.currentState, 'Move');
});

test('coins granted by a rewarded video survive the page being hidden and reloaded', async () => {
  // The video is answered by a script, as a player who watched it to the end. The ad service
  // asks for its first videos 8 s after it starts; 0.2 s frames get there sooner. The run goes
  // on after the script's end, as play does.
  const script = 'wait 10\nclick FreeCoinsBtn\nad watch\nwait 3\n';
  const args = '--scene CollectRots --seed 3 --dt 0.2 --seconds 100000';
  await load('?args=' + encodeURIComponent(args) + '&script=' + encodeURIComponent(script));
  const before = (await dump()).prefs.Coins;
  await page.waitForFunction((b) => window.rotraid.dump().prefs.Coins !== b, { timeout: 120000 }, before);
  const earned = (await dump()).prefs.Coins;
  // The player switches away: the page is hidden, the game pauses and its store is flushed and
  // copied to IndexedDB; wait for the copy, then come back with a reload.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => window.rotraid.module.storeSettled(), { timeout: 60000 });
  await load(raid);
  assert.equal((await dump()).prefs.Coins, earned);
  assert.deepEqual(pageErrors, []);
});
