// The game's page in Debian's Chromium, driven as a player on a phone meets it: a touch screen at a phone's size
// and density, taps and swipes through the DevTools protocol. The page's test hooks (apps/wendrix/WebHooks.h)
// only read the game (screen, state dump, where a named control or the ad's close button is) and switch the
// autopilot, which steers; every tap is the test's own.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

function findChromium() {
  if (process.env.WENDRIX_CHROMIUM) return process.env.WENDRIX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (scripts/web test installs Debian\'s); or set WENDRIX_CHROMIUM');
}

/// Serves the site (web/serve.js) on a free loopback port; resolves to {url, stop}.
function serve(site) {
  const server = spawn(process.execPath, [path.join(__dirname, '..', '..', 'web', 'serve.js'), site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise(function (resolve, reject) {
    server.on('error', reject);
    server.stdout.on('data', function (chunk) {
      const m = /serving (http:\/\/\S+)/.exec(String(chunk));
      if (m) resolve({ url: m[1], stop: function () { server.kill(); } });
    });
    server.on('exit', function (code) { reject(new Error('the server stopped (' + code + ')')); });
  });
}

function sleep(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }

/// Headless Debian Chromium with WebGL 2 in software and nothing reaching out to the network; `profile` is its
/// user data folder (null: a fresh one).
function launchBrowser(profile) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-quic',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required', '--enable-precise-memory-info'];
  // Chromium refuses to start as root with its sandbox; a player's browser never runs as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile || undefined,
    args, protocolTimeout: 120000 });
}

class GamePage {
  /// A browser on `profile` (kept across launches, like a phone's) showing `url` at `width` x `height` CSS px.
  static async open(url, profile, width, height) {
    const browser = await launchBrowser(profile);
    const game = new GamePage(browser, width, height);
    game.page = await game.newTab(url);
    return game;
  }

  constructor(browser, width, height) {
    this.browser = browser;
    this.width = width;
    this.height = height;
    this.console = [];
  }

  async newTab(url) {
    const page = await this.browser.newPage();
    await page.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
        'Chrome/156.0.0.0 Mobile Safari/537.36',
      viewport: { width: this.width, height: this.height, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    });
    page.on('console', (message) => this.console.push(message.type() + ': ' + message.text()));
    page.on('pageerror', (error) => this.console.push('pageerror: ' + error.message));
    await page.goto(url, { waitUntil: 'load' });
    return page;
  }

  /// Calls a hook of the page that returns text; null until the game runs.
  async hook(name, arg, page) {
    return (page || this.page).evaluate(function (name, arg) {
      const M = window.Module;
      if (!M || !M.calledRun || !M['_' + name]) return null;
      return arg === undefined ? M.UTF8ToString(M['_' + name]()) : M.ccall(name, 'string', ['string'], [arg]);
    }, name, arg);
  }

  async screen(page) { return this.hook('wendrix_screen', undefined, page); }
  async dump(page) {
    const text = await this.hook('wendrix_state', undefined, page);
    return text ? JSON.parse(text) : null;
  }

  /// Waits until `check()` gives a truthy value; fails with `what` after `seconds`.
  async waitFor(what, seconds, check) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await check();
      if (value) return value;
      if (Date.now() > end) throw new Error('waited ' + seconds + ' s for ' + what);
      await sleep(100);
    }
  }

  async waitForScreen(name, seconds, page) {
    let last = null;
    try {
      await this.waitFor('screen ' + name, seconds, async () => (last = await this.screen(page)) === name);
    } catch (error) {
      throw new Error(error.message + ' (the screen is ' + last + ')');
    }
  }

  async pixelRatio(page) {
    return (page || this.page).evaluate(function () {
      const canvas = document.getElementById('canvas');
      return canvas.width / canvas.clientWidth;
    });
  }

  /// Taps the control named `name` with a finger, once a player could (it shows, nothing covers it).
  async tap(name, seconds = 10) {
    let last = '';
    const where = await this.waitFor('control ' + name, seconds, async () => {
      last = await this.hook('wendrix_locate', name);
      return last && !last.startsWith('!') ? last : null;
    }).catch((error) => { throw new Error(error.message + ': ' + last); });
    const [x, y] = where.split(' ').map(Number);
    const ratio = await this.pixelRatio();
    await this.page.touchscreen.tap(x / ratio, y / ratio);
  }

  /// A sideways swipe across the middle of the screen, `dx` CSS px, in small steps as a thumb moves.
  async swipe(dx) {
    const y = this.height * 0.6, x0 = this.width / 2 - dx / 2;
    await this.page.touchscreen.touchStart(x0, y);
    for (let i = 1; i <= 10; ++i) {
      await this.page.touchscreen.touchMove(x0 + dx * i / 10, y);
      await sleep(16);
    }
    await this.page.touchscreen.touchEnd();
  }

  /// Closes the ad on screen with its close button as soon as it shows; true if there was an ad.
  async closeAdIfShown(seconds = 15) {
    const ad = await this.hook('wendrix_ad');
    if (!ad) return false;
    const where = await this.waitFor('the close button of ' + ad, seconds, async () => {
      const point = await this.hook('wendrix_ad_close');
      if (point) return point;
      return (await this.hook('wendrix_ad')) ? null : 'gone';
    });
    if (where !== 'gone') {
      const [x, y] = where.split(' ').map(Number);
      await this.page.touchscreen.tap(x, y);
    }
    await this.waitFor('the ad to close', 5, async () => !(await this.hook('wendrix_ad')));
    return true;
  }

  async picture(file, page) {
    const bytes = await (page || this.page).screenshot({ type: 'png' });
    fs.writeFileSync(file, bytes);
    return bytes;
  }

  async close() { await this.browser.close(); }
  /// The browser process ends at once, as the phone's OS ends an app: no unload, no last write.
  kill() { this.browser.process().kill('SIGKILL'); }
}

module.exports = { GamePage, launchBrowser, serve, sleep };
