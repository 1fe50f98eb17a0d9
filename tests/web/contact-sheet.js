// One picture of the journeys' pictures: the menu, a run, the win screen and the shop at each size, side by
// side, drawn by Chromium from a page of images. Usage: node contact-sheet.js OUT.png FOLDER SIZE...
'use strict';
const fs = require('fs');
const path = require('path');
const { launchBrowser } = require('./GamePage');

const [outFile, folder, ...sizes] = process.argv.slice(2);
const shots = ['menu', 'run', 'win', 'shop'];

async function main() {
  let cells = '';
  for (const size of sizes) {
    cells += '<tr><th>' + size + '</th>';
    for (const shot of shots) {
      const file = path.join(folder, size, shot + '.png');
      const src = fs.existsSync(file) ? 'data:image/png;base64,' + fs.readFileSync(file).toString('base64') : '';
      cells += '<td>' + (src ? '<img src="' + src + '">' : 'missing') + '<div>' + shot + '</div></td>';
    }
    cells += '</tr>';
  }
  const html = '<html><body style="margin:0;background:#222;color:#ddd;font:14px sans-serif">' +
    '<table cellspacing="8">' + cells + '</table></body></html>';
  const browser = await launchBrowser(null);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 800 });
    await page.setContent(html.replace(/<img /g, '<img style="height:360px;display:block" '), { waitUntil: 'load' });
    await page.screenshot({ path: outFile, fullPage: true });
    console.log('contact sheet: ' + outFile);
  } finally {
    await browser.close();
  }
}

main().catch(function (error) {
  console.error('contact sheet: ' + error.message);
  process.exit(1);
});
