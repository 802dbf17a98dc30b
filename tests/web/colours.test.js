'use strict';
// Text on the brand's accent and the accent as text, measured in the pixels
// the pages paint, for light, middle and dark accents in both colour schemes,
// in this browser and in one without relative colours; and the "Original"
// button's on-state shows by more than its text colour.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pageSuite, openPage, withoutRelativeColours, screenshot, until, fixture, clone } = require('./support');

const base = fixture('pages-event.json');
base.announcement = 'The session resumes at 14:30';
const suite = pageSuite(base);

const ACCENTS = [null, '#ffd84d', '#4da3ff', '#0b2a6b', '#1a1a1a'];
const SCHEMES = ['light', 'dark'];

// Makes the text of `selector` transparent (`hidden`) or shows it again.
async function hideText(page, selector, hidden) {
  await page.$eval(selector, (e, hide) => {
    if (!hide) {
      e.removeAttribute('data-measured');
      document.getElementById('hide-text').remove();
      return;
    }
    e.setAttribute('data-measured', '');
    const style = document.createElement('style');
    style.id = 'hide-text';
    style.textContent = '[data-measured], [data-measured] * { color: transparent !important;'
      + ' -webkit-text-fill-color: transparent !important; transition: none !important; }';
    document.head.append(style);
  }, hidden);
}

// Two pictures of the same place (PNG, base64), compared pixel by pixel in
// the decoder page: the strongest contrast between a pixel of one and the
// same pixel of the other, and the number of pixels that differ.
function strongestDifference(decoder, a, b) {
  return decoder.evaluate(async (a, b) => {
    const load = (data) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = reject;
      image.src = 'data:image/png;base64,' + data;
    });
    const pixels = (image) => {
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, canvas.width, canvas.height).data;
    };
    const [pa, pb] = (await Promise.all([load(a), load(b)])).map(pixels);
    const channel = (v) => { const c = v / 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
    const luminance = (p, i) => 0.2126 * channel(p[i]) + 0.7152 * channel(p[i + 1]) + 0.0722 * channel(p[i + 2]);
    let best = 1;
    let changed = 0;
    for (let i = 0; i < Math.min(pa.length, pb.length); i += 4) {
      if (pa[i] === pb[i] && pa[i + 1] === pb[i + 1] && pa[i + 2] === pb[i + 2]) continue;
      changed++;
      const la = luminance(pa, i);
      const lb = luminance(pb, i);
      best = Math.max(best, (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05));
    }
    return { ratio: best, changed };
  }, a, b);
}

// The strongest contrast of a painted text against what is beneath it: the
// element is photographed with its text and with its text made transparent,
// and each pixel the text changed is measured against the pixel beneath.
// Returns the ratio and the number of pixels the text changed.
async function textContrast(page, decoder, selector) {
  const clip = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  assert.ok(clip.width > 0 && clip.height > 0, `${selector} is not shown`);
  const shoot = () => page.screenshot({ clip, encoding: 'base64', captureBeyondViewport: false });
  const inked = await shoot();
  await hideText(page, selector, true);
  const bare = await shoot();
  await hideText(page, selector, false);
  return strongestDifference(decoder, inked, bare);
}

// How far a control's on-state stands out from its off-state besides its
// text colour: the control (and its edge) photographed in each state with
// its text made transparent, the strongest contrast between the two.
async function stateContrast(page, decoder, selector, toggle) {
  const shoot = async () => {
    await hideText(page, selector, true);
    const clip = await page.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x - 2, y: r.y - 2, width: r.width + 4, height: r.height + 4 };
    });
    const picture = await page.screenshot({ clip, encoding: 'base64', captureBeyondViewport: false });
    await hideText(page, selector, false);
    return picture;
  };
  const on = await shoot();
  await toggle();
  const off = await shoot();
  await toggle();
  return (await strongestDifference(decoder, on, off)).ratio;
}

function judge({ ratio, changed }, selector, what, found) {
  assert.ok(changed > 0, `${what}: ${selector} painted no text`);
  if (ratio < 4.5) found.push(`${what}: ${selector} ${ratio.toFixed(2)}:1`);
}

async function expectReadable(page, decoder, selector, what, found) {
  judge(await textContrast(page, decoder, selector), selector, what, found);
}

// The subtitle mode's toolbar fades away 3.5 s after a tap. On a slow machine
// it may start to fade while it is photographed: such a measurement is taken
// again after another tap, as a viewer would tap again.
async function expectReadableOnToolbar(page, decoder, selector, what, found) {
  const shown = () => {
    const toolbar = document.getElementById('toolbar');
    return !toolbar.classList.contains('hidden') && getComputedStyle(toolbar).opacity === '1';
  };
  for (let attempt = 0; attempt < 5; attempt++) {
    await page.click('#tapper');
    await until(page, shown);
    const result = await textContrast(page, decoder, selector);
    if (await page.evaluate(shown)) {
      judge(result, selector, what, found);
      return;
    }
  }
  assert.fail(`${what}: the toolbar faded each time ${selector} was measured`);
}

async function schemePage(browser, scheme, options, prepare) {
  const context = await browser.createBrowserContext();
  const page = await openPage(browser, { ...options, context });
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
  if (prepare) await prepare(page);
  const close = page.close.bind(page);
  page.close = async () => {
    assert.deepEqual(page.problems, []);
    await close();
    await context.close();
  };
  return page;
}

// The phone page with each accent in both schemes, in pages made ready by
// `prepare`: every text measured, and the "Original" button's on-state.
async function phonePageReads(prepare, shots) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrino-accent-'));
  const decoder = await suite.browser.newPage();
  const found = [];
  for (const accent of ACCENTS) {
    const file = path.join(folder, 'brand.json');
    fs.writeFileSync(file, JSON.stringify({
      appName: 'Tavrino', name: 'Expo 2026', tagline: { '*': 'Welcome' }, linkText: 'Programme',
      linkURL: 'https://example.org/', viewerTitle: {}, ...(accent ? { accentColor: accent } : {}),
    }));
    await suite.server.command('brand ' + file);
    for (const scheme of SCHEMES) {
      const what = `${accent || 'default accent'} ${scheme}`;
      const page = await schemePage(suite.browser, scheme, { width: 390, height: 844 }, prepare);
      await page.goto(suite.server.origin + '/watch?lang=en');
      // Ten pages a mode, each loaded through the rewriting proxy in the plain
      // mode: on a loaded machine one may take longer than the usual wait.
      await until(page, () => document.getElementById('brand').style.display === 'block'
        && getComputedStyle(document.getElementById('announcement')).display !== 'none'
        && document.getElementById('origButton').classList.contains('on')
        && document.querySelectorAll('#language option').length > 1, undefined, 30000).catch(async (error) => {
        const state = await page.evaluate(() => ({
          brand: document.getElementById('brand').style.display,
          announcement: getComputedStyle(document.getElementById('announcement')).display,
          original: document.getElementById('origButton').className,
          languages: document.querySelectorAll('#language option').length,
          connected: document.getElementById('dot').className,
        })).catch(String);
        throw new Error(`${what}: the page was not ready: ${JSON.stringify(state)} (${error.message})`);
      });
      if (accent) {
        assert.equal(await page.evaluate(() => document.documentElement.style.getPropertyValue('--accent')), accent);
      }
      await screenshot(page, `${shots}-${(accent || 'default').replace('#', '')}-${scheme}-list`);
      for (const selector of ['#brand .name', '#brand .tagline', '#brand a', '#announcement', '#origButton',
        '#sizeButton', '#language']) {
        await expectReadable(page, decoder, selector, what, found);
      }
      // Switched on, "Original" stands out from its off-state by more than
      // its text colour, whatever the accent's fill is against the page.
      const toggle = async () => {
        const on = await page.$eval('#origButton', (b) => b.classList.contains('on'));
        await page.click('#origButton');
        await until(page, (was) => document.getElementById('origButton').classList.contains('on') !== was, on);
      };
      const state = await stateContrast(page, decoder, '#origButton', toggle);
      if (state < 3) found.push(`${what}: #origButton on and off differ by ${state.toFixed(2)}:1 besides the text`);
      // The subtitle mode's toolbar, on the dark subtitles.
      await page.click('#subButton');
      await until(page, () => document.getElementById('sub').classList.contains('on'));
      await page.click('#tapper');
      await until(page, () => getComputedStyle(document.getElementById('toolbar')).opacity === '1');
      await screenshot(page, `${shots}-${(accent || 'default').replace('#', '')}-${scheme}-subtitles`);
      for (const selector of ['#content', '#larger', '#exitButton']) {
        await expectReadableOnToolbar(page, decoder, selector, what, found);
      }
      await page.evaluate(() => localStorage.clear());
      await page.close();
    }
  }
  await decoder.close();
  fs.rmSync(folder, { recursive: true, force: true });
  await suite.server.command('brand ' + path.join(__dirname, '..', '..', 'resources', 'branding', 'brand.json'));
  return found;
}

test('the phone page reads on every accent in both schemes', async () => {
  assert.deepEqual(await phonePageReads(null, 'accent'), []);
});

test('the phone page reads on every accent in a browser without relative colours', async () => {
  assert.deepEqual(await phonePageReads(withoutRelativeColours, 'accent-plain'), []);
});

async function directoryReads(prepare) {
  const decoder = await suite.browser.newPage();
  const found = [];
  for (const scheme of SCHEMES) {
    const page = await schemePage(suite.browser, scheme, { width: 900, height: 700 }, prepare);
    await page.goto(suite.server.origin + '/');
    await until(page, () => document.querySelectorAll('#languages .row button').length > 0);
    const selector = '#languages .row button';
    await page.$eval(selector, (b) => { b.id = 'measured'; });
    await expectReadable(page, decoder, '#measured', `${scheme} at rest`, found);
    await page.hover('#measured');
    await until(page, () => document.getElementById('measured').matches(':hover'));
    await expectReadable(page, decoder, '#measured', `${scheme} under the pointer`, found);
    await page.close();
  }
  await decoder.close();
  return found;
}

test('the directory\'s buttons read at rest and under the pointer in both schemes', async () => {
  assert.deepEqual(await directoryReads(null), []);
});

test('the directory\'s buttons read in a browser without relative colours', async () => {
  assert.deepEqual(await directoryReads(withoutRelativeColours), []);
});
