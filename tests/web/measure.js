// The browser build's figures, measured in headless Chromium at 360 x 640 (phone emulation): what a player
// downloads on a first visit (raw and gzip), navigation to the first drawn menu frame against the start-up floor
// (bench/web: a page that only clears a WebGL 2 canvas through SDL) on first and second visits (medians
// over LOADS page loads, each first visit in a fresh profile), the page's own frame time and main-thread time
// per frame in a running level, and the JavaScript heap and WebAssembly memory after that level.
// Usage: node tests/web/measure.js BUILD_DIR [LOADS] [start-only]   (BUILD_DIR is build/web; prints the figures
// and writes them to BUILD_DIR/measure.json; start-only leaves out the level)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { GamePage, serve, sleep } = require('./GamePage');

const build = path.resolve(process.argv[2] || 'build/web');
const loads = Number(process.argv[3] || 10);
const startOnly = process.argv[4] === 'start-only';
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const round = (value) => Math.round(value * 10) / 10;
const profile = () => fs.mkdtempSync(path.join(os.tmpdir(), 'wendrix-measure-'));

function downloadBytes(site) {
  let raw = 0, gzip = 0;
  const files = {};
  for (const name of fs.readdirSync(site)) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    files[name] = { raw: bytes.length, gzip: packed };
    raw += bytes.length;
    gzip += packed;
  }
  return { raw, gzip, files };
}

async function firstMenuMs(game) {
  const text = await game.waitFor('the first menu frame', 60, async () => {
    const t = await game.hook('wendrix_timing');
    return t && JSON.parse(t).firstMenuMs > 0 ? t : null;
  });
  return JSON.parse(text).firstMenuMs;
}

async function floorMs(url) {
  const game = await GamePage.open(url, profile(), 360, 640);
  try {
    return await game.waitFor('the floor\'s first frame', 30,
      () => game.page.evaluate(() => window.Module && window.Module.floorFirstFrameMs));
  } finally {
    await game.close();
  }
}

async function main() {
  const server = await serve(build);
  const site = server.url + 'site/';
  const result = { loads, download: downloadBytes(path.join(build, 'site')) };
  try {
    const floor = [], first = [], second = [];
    for (let i = 0; i < loads; ++i) {
      floor.push(await floorMs(server.url + 'floor/'));
      const dir = profile();
      let game = await GamePage.open(site, dir, 360, 640);
      first.push(await firstMenuMs(game));
      // The offline copy is complete once the service worker controls the page.
      await game.waitFor('the service worker', 30,
        () => game.page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
      await game.close();
      game = await GamePage.open(site, dir, 360, 640);
      second.push(await firstMenuMs(game));
      await game.close();
      console.log('load ' + (i + 1) + ': floor ' + round(floor[i]) + ' ms, first visit ' + round(first[i]) +
        ' ms, second visit ' + round(second[i]) + ' ms');
    }
    result.firstMenuFrame = {
      floorMedianMs: round(median(floor)), firstVisitMedianMs: round(median(first)),
      secondVisitMedianMs: round(median(second)),
      firstVisitOverFloor: round(median(first) / median(floor) * 100) / 100,
      secondVisitOverFloor: round(median(second) / median(floor) * 100) / 100,
    };

    if (!startOnly) {
      // A level: PLAY, the autopilot steering; the figures from 2 s in to the level's end.
      const game = await GamePage.open(site, profile(), 360, 640);
      await game.waitForScreen('menu', 60);
      await game.tap('PlayButton');
      await game.waitForScreen('game', 10);
      await game.page.evaluate(() => window.Module._wendrix_autopilot(1));
      await sleep(2000);
      await game.page.evaluate(() => window.Module._wendrix_timing_reset());
      await game.waitFor('the level to end', 180, async () => /^(win|fail)$/.test(await game.screen()));
      result.level = JSON.parse(await game.hook('wendrix_timing'));
      delete result.level.firstMenuMs;
      result.level.ended = await game.screen();
      await sleep(1000);
      result.memoryAfterLevel = await game.page.evaluate(() => ({
        jsHeapUsedMB: Math.round(performance.memory.usedJSHeapSize / 1048576 * 10) / 10,
        wasmMemoryMB: Math.round(window.Module.HEAP8.buffer.byteLength / 1048576 * 10) / 10,
      }));
      await game.close();
    }
  } finally {
    server.stop();
  }
  fs.writeFileSync(path.join(build, 'measure.json'), JSON.stringify(result, null, 2) + '\n');
  console.log(JSON.stringify(result, null, 2));
}

main().catch(function (error) {
  console.error('measure: ' + error.message);
  process.exit(1);
});
