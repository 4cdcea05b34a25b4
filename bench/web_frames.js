// The page's frames in Chromium on one rasteriser: the time between the frames it shows (median,
// 95th percentile, frames per second), the main thread's time per frame (the page's own ?stats),
// and its first frame after navigation.
//   node bench/web_frames.js PAGE_FOLDER RASTERISER FRAMES     (RASTERISER: swiftshader or llvmpipe)
import { consoleLine, launch } from '../tests/web/browser.js';
import { serve } from '../tests/web/server.js';

const [folder, rasteriser, frames] = process.argv.slice(2);
const site = await serve(folder);
const browser = await launch(rasteriser);
const page = await browser.newPage({ viewport: { width: 640, height: 480 } });
page.lines = [];
page.on('console', (message) => page.lines.push(message.text()));
// Every animation frame's time, and the frame count the page had by then, from navigation on.
await page.addInitScript(() => {
  window.shown = [];
  const tick = (time) => {
    const drawn = typeof Module !== 'undefined' && Module.calledRun ? Module._SylvaroFrameCount() : 0;
    window.shown.push([time, drawn]);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
});
await page.goto(`${site.url}?seed=42&tick-ms=10&frames=${frames}&stats`);
const mainThread = await consoleLine(page, /^frames /, 600_000);
const shown = await page.evaluate(() => window.shown);
await browser.close();
await site.close();

// A frame drawn in one animation frame is seen by the next one's count; the page draws one frame
// in each of its animation frames until its limit.
const starts = [];
for (let i = 1; i < shown.length; ++i) if (shown[i][1] > shown[i - 1][1]) starts.push(shown[i - 1][0]);
const intervals = starts.slice(1).map((start, i) => start - starts[i]).sort((a, b) => a - b);
const at = (fraction) => intervals[Math.floor(fraction * (intervals.length - 1))];
const seconds = (starts.at(-1) - starts[0]) / 1000;
const figures = mainThread.match(/median ([\d.]+) ms {2}p95 ([\d.]+) ms/);
console.log(
  `${rasteriser.padEnd(12)} frame median ${at(0.5).toFixed(1)} ms  p95 ${at(0.95).toFixed(1)} ms  ` +
    `fps ${((starts.length - 1) / seconds).toFixed(1)}  main thread median ${figures[1]} ms  p95 ${figures[2]} ms  ` +
    `first frame ${starts[0].toFixed(0)} ms after navigation`,
);
