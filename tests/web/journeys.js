// The browser journeys: the game's page at one phone size, played by touch in headless Chromium, from a fresh
// profile. Fails (exit 1) with the step that went wrong; leaves its pictures and the page's console in OUT.
// Usage: node tests/web/journeys.js SITE OUT WIDTHxHEIGHT
'use strict';
const fs = require('fs');
const path = require('path');
const { GamePage, serve, sleep } = require('./GamePage');
const { distinctColours } = require('./Png');

const [site, out, size] = process.argv.slice(2);
if (!site || !out || !/^\d+x\d+$/.test(size || '')) {
  console.error('usage: node tests/web/journeys.js SITE OUT WIDTHxHEIGHT');
  process.exit(2);
}
const [width, height] = size.split('x').map(Number);
const profile = path.join(out, 'profile');
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

function expect(condition, what) {
  if (!condition) throw new Error('expected ' + what);
}
function step(text) { console.log('-- ' + text); }

// Through the win screen as a player who takes no bonus: the leaderboard's continue, then no thanks.
async function leaveWinScreen(game) {
  await game.tap('LeaderboardContinueButton', 20);
  await game.tap('WinNoThanksButton', 25);
  await game.waitForScreen('menu', 20);
}

// Leaves a lost level for the menu as a player does: "No thanks" under the offers, or "Try again" on the plain
// panel that follows them, whichever shows.
async function leaveLostLevel(game) {
  await game.waitFor('the menu after a lost level', 40, async () => {
    if ((await game.screen()) === 'menu') return true;
    for (const control of ['NoThanksButton', 'BackToMenuButton']) {
      const where = await game.hook('wendrix_locate', control);
      if (where && !where.startsWith('!')) {
        await game.tap(control, 1).catch(() => {});
        break;
      }
    }
    await sleep(300);
    return false;
  });
}

// Plays the level on screen to its end, the autopilot steering; closes interstitials as a player does. A run
// the autopilot loses (a swipe of the test's may have set it up badly) is left with "no thanks" and played again.
async function playToWin(game, picture) {
  await game.page.evaluate(function () { window.Module._wendrix_autopilot(1); });
  let pictured = false;
  let tries = 1;
  const end = Date.now() + 240000;
  for (;;) {
    const screen = await game.screen();
    if (screen === 'win') break;
    if (screen === 'fail') {
      expect(tries < 3, 'the autopilot to win the level within three runs');
      ++tries;
      pictured = false;  // the picture of a run is one of the run that wins
      await leaveLostLevel(game);
      await game.tap('PlayButton');
      continue;
    }
    if (!pictured && screen === 'game') {
      await sleep(1500);
      await game.picture(picture);
      pictured = true;
    }
    await game.closeAdIfShown();
    expect(Date.now() < end, 'the level to end within 240 s');
    await sleep(200);
  }
  await game.page.evaluate(function () { window.Module._wendrix_autopilot(0); });
}

async function main() {
  const server = await serve(site);
  let game = null;
  try {
    step('first visit: the first picture is the menu');
    game = await GamePage.open(server.url, profile, width, height);
    await game.waitForScreen('menu', 60);
    await sleep(1500);  // the menu's entrance tweens settle
    const menu = await game.picture(path.join(out, 'menu.png'));
    expect(distinctColours(menu) >= 12, 'a drawn menu (the picture has ' + distinctColours(menu) + ' colours)');
    expect(await game.page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'),
      'the loading cover gone once the menu shows');

    step('PLAY by touch, then a swipe turns the ball');
    await game.tap('PlayButton');
    await game.waitForScreen('game', 10);
    await sleep(500);
    const before = (await game.dump()).run.ballAngle;
    await game.swipe(width * 0.4);
    await sleep(200);
    const after = (await game.dump()).run.ballAngle;
    expect(typeof before === 'number' && typeof after === 'number' && Math.abs(after - before) > 5,
      'a swipe to turn the ball (angle ' + before + ' -> ' + after + ')');

    step('the level played through the win screen');
    await playToWin(game, path.join(out, 'run.png'));
    await sleep(1500);
    await game.picture(path.join(out, 'win.png'));
    await leaveWinScreen(game);
    const won = await game.dump();
    expect(won.storedLevel === 2, 'level 2 stored after the win (' + won.storedLevel + ')');
    expect(won.score > 0, 'a banked score (' + won.score + ')');

    step('reloaded: level 2 and the banked score');
    await game.page.reload({ waitUntil: 'load' });
    await game.waitForScreen('menu', 60);
    const reloaded = await game.dump();
    expect(reloaded.storedLevel === 2 && reloaded.score === won.score,
      'level 2 and score ' + won.score + ' after a reload (' + reloaded.storedLevel + ', ' + reloaded.score + ')');

    step('a second win, then the browser killed a second later: still banked on the next start');
    await game.tap('PlayButton');
    await playToWin(game, path.join(out, 'run2.png'));
    await leaveWinScreen(game);
    const banked = await game.dump();
    expect(banked.storedLevel === 3, 'level 3 stored (' + banked.storedLevel + ')');
    await sleep(1000);
    game.kill();
    await sleep(500);
    game = await GamePage.open(server.url, profile, width, height);
    await game.waitForScreen('menu', 60);
    const restarted = await game.dump();
    expect(restarted.storedLevel === 3 && restarted.score === banked.score && restarted.coins === banked.coins,
      'level 3, score ' + banked.score + ' and ' + banked.coins + ' coins after the kill (' +
      restarted.storedLevel + ', ' + restarted.score + ', ' + restarted.coins + ')');

    step('the shop: coins from its videos buy a ball, worn after a reload');
    await game.tap('ShopButton');
    await game.waitForScreen('shop', 10);
    await sleep(1000);
    await game.picture(path.join(out, 'shop.png'));
    for (let video = 0; (await game.dump()).coins < 500; ++video) {
      expect(video < 4, 'three videos to pay for a ball');
      await game.tap('ShopScreen/payment/reward', 15);
      await game.waitFor('the video', 10, async () => await game.hook('wendrix_ad'));
      await game.waitFor('the video to end', 30, async () => !(await game.hook('wendrix_ad')));
      await sleep(500);
    }
    const coins = (await game.dump()).coins;
    await game.tap('ShopScreen/payment/buy');
    const bought = await game.waitFor('a new ball selected', 10, async () => {
      const d = await game.dump();
      return d.selectedBall !== 'Ball Classic' && d.coins < coins ? d : null;
    });
    await sleep(1500);
    await game.picture(path.join(out, 'shop-bought.png'));
    await game.page.reload({ waitUntil: 'load' });
    await game.waitForScreen('menu', 60);
    await game.tap('PlayButton');
    await game.waitForScreen('game', 10);
    const wearing = await game.dump();
    expect(wearing.ballWorn === bought.selectedBall,
      'the bought ball ' + bought.selectedBall + ' worn after a reload (' + wearing.ballWorn + ')');

    step('a second tab plays without saving, and the first one\'s saves stay whole');
    const saved = await game.dump();
    const second = await game.newTab(server.url);
    await game.waitForScreen('menu', 60, second);
    const notice = await second.evaluate(() => document.getElementById('notice').textContent);
    expect(/another tab/.test(notice), 'the second tab to say it does not save ("' + notice + '")');
    await game.picture(path.join(out, 'second-tab.png'), second);
    await second.close();
    await game.page.reload({ waitUntil: 'load' });
    await game.waitForScreen('menu', 60);
    const after2 = await game.dump();
    expect(after2.storedLevel === saved.storedLevel && after2.coins === saved.coins &&
      after2.selectedBall === saved.selectedBall, 'the first tab\'s saves unchanged by the second tab');

    const errors = game.console.filter((line) => /^(error|pageerror)/.test(line));
    expect(errors.length === 0, 'no error in the page\'s console: ' + errors.join(' | '));
    console.log('journeys at ' + size + ': passed');
  } finally {
    if (game) {
      fs.writeFileSync(path.join(out, 'console.txt'), game.console.join('\n') + '\n');
      await game.close().catch(() => {});
    }
    server.stop();
  }
}

main().catch(function (error) {
  console.error('journeys at ' + size + ': ' + error.message);
  process.exit(1);
});
