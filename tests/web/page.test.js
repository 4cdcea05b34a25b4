// The web page in Debian's headless Chromium, against the Linux program's run of the same options:
// the same picture, the same scene, Space's pause, the keys it leaves the browser, a bad option's
// line, a WebGL context lost and given back, and the canvas following the page's size.
//
//   SYLVARO_PROGRAM=build/app/Sylvaro SYLVARO_PAGE=build-web node --test
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  actOnContext,
  animationFrames,
  canvasPixels,
  consoleLine,
  framesDrawn,
  launch,
  open,
  pngPixels,
  sceneDump,
  waitForFrames,
} from './browser.js';
import { serve } from './server.js';

const program = process.env.SYLVARO_PROGRAM;
const folder = process.env.SYLVARO_PAGE;
if (!program || !folder) throw new Error('set SYLVARO_PROGRAM (the Linux program) and SYLVARO_PAGE (build-web)');

let site;
let browser;
let scratch;
before(async () => {
  site = await serve(folder);
  browser = await launch();
  scratch = mkdtempSync(join(tmpdir(), 'sylvaro-web-'));
});
after(async () => {
  await browser?.close();
  await site?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The Linux program's offscreen run of the same options, writing File as the option Output asks.
function linuxRun(options, output, file) {
  const path = join(scratch, file);
  execFileSync(program, ['--offscreen', ...options, output, path]);
  return readFileSync(path);
}

// How far two pictures of one size are apart: the mean difference of their channels, and the
// share of channels that differ by more than 16 of 255.
function difference(a, b) {
  assert.deepEqual([a.width, a.height], [b.width, b.height]);
  let sum = 0;
  let far = 0;
  for (let i = 0; i < a.data.length; ++i) {
    const d = Math.abs(a.data[i] - b.data[i]);
    sum += d;
    if (d > 16) ++far;
  }
  return { mean: sum / a.data.length, far: far / a.data.length };
}

// Chromium's SwiftShader and the Linux program's llvmpipe rasterise a few edge texels apart
// (measured: mean 0.34, a few dozen channels beyond 16); a texture drawn flipped or a card out of
// place is a mean of several units and thousands of channels beyond.
function assertLooksAlike(a, b) {
  const { mean, far } = difference(a, b);
  assert.ok(mean < 1 && far < 0.0005, `pictures differ: mean ${mean.toFixed(3)}, ${(far * 100).toFixed(3)}% far`);
}

describe('a run with the Linux program\'s options', () => {
  test('draws the Linux program\'s picture of the same run, and says nothing on the console', async () => {
    const page = await open(browser, site, '?seed=21&tick-ms=10&frames=120');
    await waitForFrames(page, 120);
    const linux = await pngPixels(page, linuxRun(['--seed', '21', '--tick-ms', '10', '--frames', '120'], '--screenshot', 'seed21.png'));
    assertLooksAlike(await canvasPixels(page), linux);
    assert.equal(await framesDrawn(page), 120, 'the run stops at its frame limit');
    assert.equal(await page.locator('#message').isHidden(), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('hands over the Linux program\'s scene dump of the same run', async () => {
    const page = await open(browser, site, '?seed=5&tick-ms=10&frames=30');
    await waitForFrames(page, 30);
    const linux = linuxRun(['--seed', '5', '--tick-ms', '10', '--frames', '30'], '--dump-scene', 'seed5.json');
    assert.equal(await sceneDump(page), linux.toString());
    await page.close();
  });

  test('prints the figures of --stats on the console', async () => {
    const page = await open(browser, site, '?seed=1&tick-ms=10&frames=5&stats');
    assert.match(await consoleLine(page, /^frames /), /^frames 5 {2}median \d+\.\d\d ms {2}p95 \d+\.\d\d ms {2}fps \d+\.\d$/);
    assert.match(await consoleLine(page, /^renderer /), /^renderer WebGL 2\.0 .* on .+$/);
    await page.close();
  });
});

// The browser's animation frames come 60 a second; max-fps skips those that come too early. Below
// the limit the page's pace is the browser's, which a busy machine slows (measured: 3 frames a
// second with a load of 20 on 2 cores), so what is held here is the limit; the pacing itself is
// the frame loop's, tested with turns that come early, late and on time.
test('max-fps=10 draws at most 10 frames a second', async () => {
  const page = await open(browser, site, '?seed=1&max-fps=10&frames=31&stats', { width: 160, height: 120 });
  const line = await consoleLine(page, /^frames /, 120_000);
  const fps = Number(line.match(/ fps (\d+\.\d)$/)?.[1]);
  assert.ok(fps > 0 && fps <= 10.5, `frames at ${fps} a second: ${line}`);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Space pauses the meadow, wind and all, and resumes it', async () => {
  const page = await open(browser, site, '?seed=3');
  await waitForFrames(page, 3);
  await page.keyboard.press('Space');
  // The key is heard at the next animation frame, which may still draw.
  await animationFrames(page, 2);
  const pausedAt = await framesDrawn(page);
  const before = await canvasPixels(page);
  await animationFrames(page, 60);
  assert.equal(await framesDrawn(page), pausedAt, 'no frame is drawn while paused');
  assert.deepEqual(difference(await canvasPixels(page), before), { mean: 0, far: 0 });

  await page.keyboard.press('Space');
  await waitForFrames(page, pausedAt + 10);
  assert.ok(difference(await canvasPixels(page), before).mean > 0, 'the meadow moves again');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('F11, a double click and the button enter full screen, and F11, a double click and Esc leave it', async () => {
  const page = await open(browser, site, '?seed=1');
  await waitForFrames(page, 2);
  for (const [act, expected] of [
    [() => page.keyboard.press('F11'), 'canvas'],
    [() => page.keyboard.press('Escape'), null],
    [() => page.dblclick('#canvas'), 'canvas'],
    [() => page.dblclick('#canvas'), null],
    [() => page.click('#fullscreen'), 'canvas'],
    [() => page.keyboard.press('F11'), null],
  ]) {
    // The browser's event, which the page hears too, says the change is done.
    const changed = page.evaluate(
      () => new Promise((done) => document.addEventListener('fullscreenchange', done, { once: true })),
    );
    await act();
    await changed;
    assert.equal(await page.evaluate(() => document.fullscreenElement?.id ?? null), expected, `${act}`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

describe('a bad option', () => {
  const kPageTakes = 'which takes seed, frames, tick-ms, max-fps, plants and stats';
  for (const [query, line] of [
    ['?seed=abc', "Sylvaro: seed: 'abc' is not a whole number"],
    // The whole query is set aside: the meadow has the defaults' 600 cards, not 5.
    ['?blades=5&tick-ms=0&seed=1', 'Sylvaro: tick-ms: must be at least 1'],
    ['?offscreen', `Sylvaro: 'offscreen' is not an option of the page, ${kPageTakes}`],
    // A line break, a NUL, bytes that are not UTF-8 or a bidirectional control (which would turn
    // the line about) are shown escaped, the line whole.
    ['?seed=%0A5', String.raw`Sylvaro: seed: '\n5' is not a whole number`],
    ['?seed=5%00junk', String.raw`Sylvaro: seed: '5\0junk' is not a whole number`],
    ['?stats%00=1', String.raw`Sylvaro: 'stats\0' is not an option of the page, ` + kPageTakes],
    ['?%FF%FE=1', String.raw`Sylvaro: '\xFF\xFE' is not an option of the page, ` + kPageTakes],
    ['?seed=%E2%80%AE5', String.raw`Sylvaro: seed: '\u202E5' is not a whole number`],
    ['?seed=%E2%81%A7%D8%9C1', String.raw`Sylvaro: seed: '\u2067\u061C1' is not a whole number`],
  ]) {
    test(`${query} shows its line over a meadow drawn with the defaults`, async () => {
      const page = await open(browser, site, query);
      await page.locator('#message').waitFor({ state: 'visible' });
      assert.equal(await page.locator('#message').textContent(), line);
      await waitForFrames(page, 3);
      assert.equal(JSON.parse(await sceneDump(page)).blades.length, 600);
      const top = (await canvasPixels(page)).data.slice(0, 4);
      assert.ok(top[2] > 200 && top[0] < 60, `top left is sky blue: ${top}`);
      assert.equal(await page.locator('#message').textContent(), line, 'the line stays while the meadow is drawn');
      assert.equal(await page.locator('#progress').isHidden(), true);
      await page.close();
    });
  }
});

test('a browser without WebGL 2 gets a line that says so', async () => {
  const page = await browser.newPage({ viewport: { width: 640, height: 480 } });
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await page.goto(site.url + '?seed=1');
  await page.locator('#message').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#message').textContent(), 'Sylvaro: this browser offers no WebGL 2, which the meadow is drawn with');
  await page.close();
});

describe('while the program loads', () => {
  // The gradient's two ends as the Linux program draws them: #09D5ED at the top, #A77A03 below.
  const kSky = [0x09, 0xd5, 0xed];
  const kOchre = [0xa7, 0x7a, 0x03];
  const near = (pixel, colour) => colour.every((c, i) => Math.abs(pixel[i] - c) <= 3);

  test('the page shows the sky-to-ochre gradient and how much has come, then fades the meadow in', async () => {
    const release = site.holdHalf('/sylvaro.wasm');
    const page = await open(browser, site, '?seed=21&tick-ms=10&frames=30');
    try {
      await page.waitForFunction(() => /· \d+%$/.test(document.getElementById('progress').textContent), null, {
        timeout: 30_000,
      });
      const share = Number((await page.locator('#progress').textContent()).match(/(\d+)%$/)[1]);
      assert.ok(share >= 40 && share <= 60, `half the program has come, the page says ${share}%`);
      const shown = await pngPixels(page, await page.screenshot());
      for (const x of [0, 320, 639]) {
        const top = shown.data.slice(x * 4, x * 4 + 3);
        const bottom = shown.data.slice((479 * 640 + x) * 4, (479 * 640 + x) * 4 + 3);
        assert.ok(near(top, kSky) && near(bottom, kOchre), `at ${x}: top ${top}, bottom ${bottom}`);
      }
      assert.equal(await page.locator('#message').isHidden(), true);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).opacity), '0');
    } finally {
      release();
    }
    await waitForFrames(page, 30);
    const linux = await pngPixels(page, linuxRun(['--seed', '21', '--tick-ms', '10', '--frames', '30'], '--screenshot', 'loaded.png'));
    assertLooksAlike(await canvasPixels(page), linux);
    assert.equal(await page.locator('#progress').isHidden(), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a program that does not come is said in the page\'s line', async () => {
    const page = await browser.newPage({ viewport: { width: 640, height: 480 } });
    await page.route('**/sylvaro.wasm', (route) => route.fulfill({ status: 404 }));
    await page.goto(site.url + '?seed=1');
    await page.locator('#message').waitFor({ state: 'visible' });
    assert.equal(await page.locator('#message').textContent(), "Sylvaro: the page's program did not load: sylvaro.wasm: 404 Not Found");
    assert.equal(await page.locator('#progress').isHidden(), true);
    await page.close();
  });

  // What a visitor downloads, compressed as a server would send it.
  test('the whole page is at most 280 KB gzipped', () => {
    const bytes = ['index.html', 'sylvaro.js', 'sylvaro.wasm']
      .map((file) => gzipSync(readFileSync(join(folder, file)), { level: 9 }).length)
      .reduce((sum, size) => sum + size);
    assert.ok(bytes <= 280 * 1024, `${(bytes / 1024).toFixed(1)} KB`);
  });
});

describe('the canvas', () => {
  test('is drawn at the device\'s pixel ratio', async () => {
    const page = await open(browser, site, '?seed=21&tick-ms=10&frames=1', { width: 320, height: 240, deviceScaleFactor: 2 });
    await waitForFrames(page, 1);
    const pixels = await canvasPixels(page);
    assert.deepEqual([pixels.width, pixels.height], [640, 480]);
    await page.close();
  });

  test('follows the page\'s size', async () => {
    const page = await open(browser, site, '?seed=21&tick-ms=10');
    await waitForFrames(page, 2);
    await page.setViewportSize({ width: 320, height: 400 });
    await page.waitForFunction(() => {
      const canvas = document.getElementById('canvas');
      return canvas.width === 320 && canvas.height === 400;
    });
    await waitForFrames(page, (await framesDrawn(page)) + 2);
    const pixels = await canvasPixels(page);
    assert.deepEqual([pixels.width, pixels.height], [320, 400]);
    // The gradient fills the new size: sky blue at the top, the meadow's ochre end toward the bottom.
    const top = pixels.data.slice(0, 4);
    assert.ok(top[2] > 200 && top[0] < 60, `top left is sky blue: ${top}`);
    await page.close();
  });
});

describe('a lost WebGL context', () => {
  test('draws and counts nothing while lost, and once given back draws the run the Linux program draws', async () => {
    const page = await open(browser, site, '?seed=21&tick-ms=10&frames=60&stats');
    await waitForFrames(page, 10);
    assert.equal(await actOnContext(page, 'loseContext'), true);
    const lostAt = await framesDrawn(page);
    await animationFrames(page, 30);
    assert.equal(await framesDrawn(page), lostAt, 'no frame is counted while the context is lost');
    assert.equal(await actOnContext(page, 'restoreContext'), true, 'the browser gives the context back');

    await waitForFrames(page, 60);
    const linux = await pngPixels(page, linuxRun(['--seed', '21', '--tick-ms', '10', '--frames', '60'], '--screenshot', 'lost.png'));
    assertLooksAlike(await canvasPixels(page), linux);
    assert.match(await consoleLine(page, /^frames /), /^frames 60 /);
    assert.match(await consoleLine(page, /^renderer /), /^renderer WebGL 2\.0 .* on (?!null$).+$/);

    // A finished run draws no new frame: its last comes back as it was.
    assert.equal(await actOnContext(page, 'loseContext'), true);
    assert.equal(await actOnContext(page, 'restoreContext'), true);
    await animationFrames(page, 2);
    assertLooksAlike(await canvasPixels(page), linux);
    assert.equal(await framesDrawn(page), 60);
    assert.equal(await page.locator('#message').isHidden(), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('that the browser does not give back is said on the page, and given back late is drawn again', async () => {
    const page = await open(browser, site, '?seed=1');
    await waitForFrames(page, 2);
    assert.equal(await actOnContext(page, 'loseContext'), true);
    const lostAt = await framesDrawn(page);
    await page.locator('#message').waitFor({ state: 'visible', timeout: 20_000 });
    assert.match(await page.locator('#message').textContent(), /^Sylvaro: .*WebGL context was lost .*reloading the page/);
    assert.equal(await framesDrawn(page), lostAt);

    assert.equal(await actOnContext(page, 'restoreContext'), true, 'the browser gives the context back');
    await waitForFrames(page, lostAt + 5, 20_000);
    assert.equal(await page.locator('#message').isHidden(), true, 'the line goes');
    const top = (await canvasPixels(page)).data.slice(0, 4);
    assert.ok(top[2] > 200 && top[0] < 60, `top left is sky blue: ${top}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // A context lost at each stage of the page's start: as it is made, while the shaders are built,
  // while the textures go up, and at the first frame's first draw. The page hears the loss whenever
  // it comes and, the context given back, draws the run the Linux program draws.
  for (const stage of ['getContext', 'compileShader', 'texImage3D', 'drawArrays']) {
    test(`lost at ${stage} while the page starts is drawn on once given back, and no shader is blamed`, async () => {
      const page = await browser.newPage({ viewport: { width: 640, height: 480 } });
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(error.message));
      await page.addInitScript((stage) => {
        const lose = (context) => {
          window.loseContextExtension = context.getExtension('WEBGL_lose_context');
          window.loseContextExtension.loseContext();
        };
        // Before the page's own listener, which may prevent the default of the same event.
        document.addEventListener('webglcontextlost', () => (window.contextLostHeard = true), true);
        let first = true;
        if (stage === 'getContext') {
          const getContext = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            const context = getContext.call(this, kind, ...rest);
            if (kind === 'webgl2' && context && first) {
              first = false;
              lose(context);
            }
            return context;
          };
        } else {
          const call = WebGL2RenderingContext.prototype[stage];
          WebGL2RenderingContext.prototype[stage] = function (...args) {
            if (first) {
              first = false;
              lose(this);
            }
            return call.apply(this, args);
          };
        }
      }, stage);
      await page.goto(site.url + '?seed=21&tick-ms=10&frames=60');
      await page.waitForFunction(() => window.contextLostHeard, null, { timeout: 30_000 });
      assert.equal(await actOnContext(page, 'restoreContext'), true, 'the browser gives the context back');
      await waitForFrames(page, 60);
      const linux = await pngPixels(page, linuxRun(['--seed', '21', '--tick-ms', '10', '--frames', '60'], '--screenshot', `lost-${stage}.png`));
      assertLooksAlike(await canvasPixels(page), linux);
      assert.equal(await page.locator('#message').isHidden(), true, await page.locator('#message').textContent());
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('the settings panel', () => {
  test('is hidden until asked for, reached from the keyboard, and keeps its choices in the address and the browser', async () => {
    const page = await open(browser, site, '?seed=3');
    await waitForFrames(page, 2);
    assert.equal(await page.locator('#settings').isVisible(), false);
    // The page's first control is the panel's button; Enter opens it.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'settings-button');
    await page.keyboard.press('Enter');
    await page.locator('#settings').waitFor({ state: 'visible' });
    // Its fields are the options a screensaver's settings offer, bounded as the query bounds them.
    const bounds = await page.$$eval('#settings input[type=number]', (inputs) => inputs.map((i) => [i.name, i.min, i.max]));
    assert.deepEqual(bounds, [['max-fps', '1', '1000'], ['plants', '0', '1000000']]);

    // A value beyond the bounds is refused where it is typed; the page stays as it is.
    await page.fill('#settings input[name=plants]', '2000000');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#settings').isVisible(), true);

    await page.fill('#settings input[name=plants]', '50');
    await page.fill('#settings input[name=max-fps]', '30');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
    assert.equal(new URL(page.url()).search, '?seed=3&max-fps=30&plants=50');
    await waitForFrames(page, 2);
    assert.equal(JSON.parse(await sceneDump(page)).blades.length, 50);

    // The address without a query takes the choices made last.
    await page.goto(site.url);
    assert.equal(new URL(page.url()).search, '?max-fps=30&plants=50');
    await waitForFrames(page, 2);
    assert.equal(JSON.parse(await sceneDump(page)).blades.length, 50);

    // Pause holds the meadow as Space does, and the panel leaves Space to its own controls.
    await page.click('#settings-button');
    await page.focus('#settings-pause');
    await page.keyboard.press('Space');
    assert.equal(await page.isChecked('#settings-pause'), true);
    await page.keyboard.press('Escape');
    await animationFrames(page, 2);
    const pausedAt = await framesDrawn(page);
    await animationFrames(page, 30);
    assert.equal(await framesDrawn(page), pausedAt, 'no frame is drawn while paused');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('is not offered in a run of a set number of frames', async () => {
    const page = await open(browser, site, '?seed=3&frames=5');
    await waitForFrames(page, 5);
    assert.equal(await page.locator('#settings-button').isHidden(), true);
    await page.close();
  });
});

describe('keys', () => {
  // Whether the page stopped the browser's own use of a key pressed with Modifiers.
  function takes(page, init) {
    return page.evaluate((init) => {
      const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    }, init);
  }

  test('the browser\'s shortcuts stay the browser\'s; Space is the page\'s', async () => {
    const page = await open(browser, site, '?seed=3');
    await waitForFrames(page, 2);
    for (const [name, init] of [
      ['Ctrl+F', { key: 'f', ctrlKey: true }],
      ['Ctrl+R', { key: 'r', ctrlKey: true }],
      ['Ctrl+0', { key: '0', ctrlKey: true }],
      ['Ctrl+Shift+I', { key: 'I', ctrlKey: true, shiftKey: true }],
      ['Ctrl+Enter', { key: 'Enter', ctrlKey: true }],
      ['Alt+D', { key: 'd', altKey: true }],
      ['Meta+Space', { key: ' ', metaKey: true }],
      ['P', { key: 'p' }],
      ['Enter', { key: 'Enter' }],
    ])
      assert.equal(await takes(page, init), false, name);
    assert.equal(await takes(page, { key: ' ' }), true, 'Space');
    assert.equal(await takes(page, { key: ' ' }), true, 'Space');
    await page.close();
  });

  test('the focused full-screen button is pressed by Enter and Space; pressed with the mouse, it leaves them to the meadow', async () => {
    const page = await open(browser, site, '?seed=3');
    await waitForFrames(page, 2);
    // The full-screen element once the browser says it changed; 'unchanged' after a while.
    const fullScreenAfter = async (act) => {
      const changed = page.evaluate(
        () =>
          new Promise((done) => {
            document.addEventListener('fullscreenchange', () => done(document.fullscreenElement?.id ?? null), { once: true });
            setTimeout(() => done('unchanged'), 5_000);
          }),
      );
      await act();
      return changed;
    };
    for (const key of ['Enter', 'Space']) {
      await page.focus('#fullscreen');
      assert.equal(await fullScreenAfter(() => page.keyboard.press(key)), 'canvas', key);
      assert.equal(await fullScreenAfter(() => page.keyboard.press('Escape')), null);
    }
    const count = await framesDrawn(page);
    await waitForFrames(page, count + 5, 10_000);

    assert.equal(await fullScreenAfter(() => page.click('#fullscreen')), 'canvas');
    assert.equal(await fullScreenAfter(() => page.keyboard.press('Escape')), null);
    await page.keyboard.press('Space');
    await animationFrames(page, 2);
    const pausedAt = await framesDrawn(page);
    await animationFrames(page, 30);
    assert.equal(await framesDrawn(page), pausedAt, 'Space paused the meadow');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('a frame drawn smaller than asked', () => {
  // WebGL's limits as a smaller device states them: the frame drawn smaller and scaled up, or
  // with fewer samples.
  for (const [what, limit, note] of [
    ['than WebGL draws', { name: 0x84e8 /* MAX_RENDERBUFFER_SIZE */, value: 512 }, /^Sylvaro: 640x480 pixels is more than this .* draws .*: drawing at 512x384 and scaling up$/],
    ['with fewer samples', { name: 0x8d57 /* MAX_SAMPLES */, value: 2 }, /^Sylvaro: 4-sample multisampling is not available; drawing with 2$/],
  ]) {
    test(`${what} is a note on the console, not the page's line`, async () => {
      const page = await browser.newPage({ viewport: { width: 640, height: 480 } });
      page.lines = [];
      page.on('console', (message) => page.lines.push(`${message.type()} ${message.text()}`));
      await page.addInitScript((limit) => {
        const getParameter = WebGL2RenderingContext.prototype.getParameter;
        WebGL2RenderingContext.prototype.getParameter = function (name) {
          return name === limit.name ? limit.value : getParameter.call(this, name);
        };
      }, limit);
      await page.goto(site.url + '?seed=21');
      await waitForFrames(page, 5);
      assert.equal(await page.locator('#message').isHidden(), true);
      assert.ok(page.lines.some((line) => line.startsWith('info ') && note.test(line.slice(5))), page.lines.join('\n'));
      const top = (await canvasPixels(page)).data.slice(0, 4);
      assert.ok(top[2] > 200 && top[0] < 60, `top left is sky blue: ${top}`);
      await page.close();
    });
  }
});

// The mean colour of each of Columns x Rows cells of a Width x Height box at X, Y of Pixels.
function cellMeans(pixels, [x, y, width, height], columns, rows) {
  const means = [];
  for (let row = 0; row < rows; ++row)
    for (let column = 0; column < columns; ++column) {
      const sum = [0, 0, 0];
      let count = 0;
      for (let py = Math.ceil(y + (row * height) / rows); py < y + ((row + 1) * height) / rows; ++py)
        for (let px = Math.ceil(x + (column * width) / columns); px < x + ((column + 1) * width) / columns; ++px) {
          const i = (py * pixels.width + px) * 4;
          for (let c = 0; c < 3; ++c) sum[c] += pixels.data[i + c];
          ++count;
        }
      means.push(sum.map((s) => s / count));
    }
  return means;
}

test('a finished run keeps its last frame\'s shape when the page is resized', async () => {
  const page = await open(browser, site, '?seed=21&tick-ms=10&frames=30');
  await waitForFrames(page, 30);
  const drawn = await canvasPixels(page);
  await page.setViewportSize({ width: 1000, height: 250 });
  await animationFrames(page, 2);
  const shown = await canvasPixels(page);
  assert.deepEqual([shown.width, shown.height], [1000, 250]);

  // The whole picture, 250 rows high at its own shape, in the middle; the page's dark grey beside.
  const width = (250 * 640) / 480;
  const left = (1000 - width) / 2;
  for (const [x0, x1] of [[0, Math.floor(left) - 1], [Math.ceil(left + width) + 1, 1000]])
    for (let x = x0; x < x1; x += 7)
      for (const y of [0, 125, 249]) {
        const i = (y * 1000 + x) * 4;
        assert.deepEqual(shown.data.slice(i, i + 3), [0x20, 0x20, 0x20], `beside the picture at ${x},${y}`);
      }
  const was = cellMeans(drawn, [0, 0, 640, 480], 16, 12);
  const is = cellMeans(shown, [left, 0, width, 250], 16, 12);
  const far = was.filter((cell, i) => cell.some((c, k) => Math.abs(c - is[i][k]) > 12));
  assert.ok(far.length <= 4, `${far.length} of 192 cells of the picture differ from the frame drawn`);
  await page.close();
});
