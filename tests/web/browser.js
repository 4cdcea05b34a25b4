// Debian's Chromium, headless, with WebGL 2 drawn by a software rasteriser, and what a test reads
// of the page: the frames it drew, its canvas's pixels, its line and its console.
import { chromium } from 'playwright-core';

// SwiftShader, Chromium's own rasteriser, needs no display; ANGLE on Mesa's llvmpipe, the
// desktop program's rasteriser here, needs an X server (DISPLAY).
export const kRasterisers = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  llvmpipe: ['--use-angle=gl', '--ignore-gpu-blocklist'],
};

export async function launch(rasteriser = 'swiftshader') {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: process.env.HEADED ? false : true,
    args: kRasterisers[rasteriser],
  });
}

// A page at Query: every line of its console kept in `lines`, its console's errors and the page's
// own uncaught errors in `errors`.
export async function open(browser, site, query, { width = 640, height = 480, deviceScaleFactor = 1 } = {}) {
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor });
  page.lines = [];
  page.errors = [];
  page.on('console', (message) => {
    page.lines.push(message.text());
    if (message.type() === 'error') page.errors.push(message.text());
  });
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(site.url + query);
  return page;
}

// Resolves to the first console line that matches Pattern, said already or to come.
export function consoleLine(page, pattern, timeout = 30_000) {
  const said = page.lines.find((line) => pattern.test(line));
  if (said) return Promise.resolve(said);
  return page
    .waitForEvent('console', { predicate: (message) => pattern.test(message.text()), timeout })
    .then((message) => message.text());
}

// Until the page's main has run, no frame can have been drawn, and its functions are not there yet.
export function framesDrawn(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun ? Module._SylvaroFrameCount() : 0));
}

// Resolves once the page has drawn at least Count frames.
export async function waitForFrames(page, count, timeout = 120_000) {
  await page.waitForFunction(
    (least) => typeof Module !== 'undefined' && Module.calledRun && Module._SylvaroFrameCount() >= least,
    count,
    { timeout, polling: 50 },
  );
}

// Resolves after Count of the browser's animation frames: the page's own pace, not a clock's.
export function animationFrames(page, count) {
  return page.evaluate(
    (left) =>
      new Promise((done) => {
        const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
    count,
  );
}

// The canvas as the page shows it, in the device's pixels: { width, height, data }, data RGBA and
// top row first. A WebGL canvas keeps no copy of a frame once shown, so it is read from the
// screen, once the meadow has faded in whole, without what the page lays over it (its button,
// its line).
export async function canvasPixels(page) {
  await page.waitForFunction(() => getComputedStyle(document.getElementById('canvas')).opacity === '1', null, {
    timeout: 10_000,
    polling: 50,
  });
  const png = await page.locator('#canvas').screenshot({ scale: 'device', style: '#fullscreen, #message, #progress { display: none; }' });
  return pngPixels(page, png);
}

// A PNG's pixels, decoded by the browser as it decodes the page's images.
export function pngPixels(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const copy = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = copy.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
    return { width: image.width, height: image.height, data: Array.from(image.data) };
  }, png.toString('base64'));
}

export function sceneDump(page) {
  return page.evaluate(() => Module.UTF8ToString(Module._SylvaroSceneDump()));
}

// What a GPU reset or the browser's limit on contexts does to the page's canvas, through
// WEBGL_lose_context: Act is 'loseContext' or 'restoreContext'. Resolves to whether the browser
// told the page so (webglcontextlost, webglcontextrestored) within Timeout.
export function actOnContext(page, act, timeout = 10_000) {
  return page.evaluate(
    ([act, timeout]) => {
      const canvas = document.getElementById('canvas');
      const told = act === 'loseContext' ? 'webglcontextlost' : 'webglcontextrestored';
      return new Promise((done) => {
        canvas.addEventListener(told, () => done(true), { once: true });
        setTimeout(() => done(false), timeout);
        // Of the page's context, which a canvas asked again hands back. A lost context offers no
        // extension, and the one taken before still acts on it.
        window.loseContextExtension ??= canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContextExtension[act]();
      });
    },
    [act, timeout],
  );
}
