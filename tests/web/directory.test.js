'use strict';
// The address directory ("/") and the web-app manifest.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { pageSuite, openPage, until, fixture, clone } = require('./support');

const DISPLAY = '5B0C2D43-8E1F-4C4A-9A57-2F1D3E6B7C80';
const snapshot = fixture('pages-event.json');
snapshot.targets = ['zh-Hans', 'en', 'xx'];
snapshot.displays['6C1D3E54-9F20-4D5B-8B68-3A2E4F7C8D91'] = {
  ...snapshot.displays[DISPLAY], name: '<img src=x onerror="window.__hit=1">',
};
const suite = pageSuite(snapshot);

function rows(page, section) {
  return page.$$eval(`#${section} .row`, (list) => list.map((row) => ({
    name: row.querySelector('.name').textContent,
    address: row.querySelector('.address').textContent,
  })));
}

test('the directory lists every address, with the key when it has one', async () => {
  for (const [query, suffix] of [['', ''], ['?k=a%20b%26c', 'k=a%20b%26c']]) {
    const page = await openPage(suite.browser);
    await page.goto(suite.server.origin + '/' + query);
    await until(page, () => document.querySelectorAll('#languages .row').length > 0);
    const o = suite.server.origin;
    const keyed = (p) => (suffix ? p + (p.includes('?') ? '&' : '?') + suffix : p);
    assert.deepEqual(await rows(page, 'displays'), [
      { name: '主屏幕', address: o + keyed(`/view?display=${DISPLAY}`) },
      { name: '<img src=x onerror="window.__hit=1">', address: o + keyed('/view?display=6C1D3E54-9F20-4D5B-8B68-3A2E4F7C8D91') },
    ]);
    assert.deepEqual(await rows(page, 'languages'), [
      { name: '简体中文', address: o + keyed('/view?langs=zh-Hans') },
      { name: 'English', address: o + keyed('/view?langs=en') },
      { name: 'xx', address: o + keyed('/view?langs=xx') },
    ]);
    assert.deepEqual(await rows(page, 'all'), [{ name: '聚合', address: o + keyed('/view') }]);
    assert.deepEqual(await rows(page, 'watch'), [{ name: '观众页', address: o + keyed('/watch') }]);
    assert.equal(await page.evaluate(() => window.__hit), undefined);
    assert.equal(await page.evaluate(() => document.querySelectorAll('main img').length), 0);
    await page.close();
  }
});

test('copy and preview', async () => {
  const context = await suite.browser.createBrowserContext();
  await context.overridePermissions(suite.server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await openPage(suite.browser, { context });
  await page.goto(suite.server.origin + '/?k=key1');
  await until(page, () => document.querySelectorAll('#displays .row').length > 0);
  const copyButton = await page.$('#displays .row button');
  await copyButton.click();
  await until(page, () => document.querySelector('#displays .row button').textContent === '已复制');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    `${suite.server.origin}/view?display=${DISPLAY}&k=key1`);
  await until(page, () => document.querySelector('#displays .row button').textContent === '复制', undefined, 3000);

  const previews = [
    ['#displays', `/view?display=${DISPLAY}&transparent=0&k=key1`],
    ['#watch', '/watch?k=key1'],
  ];
  for (const [section, expected] of previews) {
    const opened = suite.browser.waitForTarget((t) => t.url().startsWith(suite.server.origin + expected.split('?')[0] + '?'));
    await page.click(`${section} .row button:nth-of-type(2)`);
    const target = await opened;
    assert.equal(target.url(), suite.server.origin + expected);
    const preview = await target.page();
    if (preview) await preview.close();
  }
  await context.close();
});

test('the manifest opens the watch page full screen in subtitle mode', async () => {
  const page = await openPage(suite.browser);
  await page.goto(suite.server.origin + '/watch?k=abc');
  const href = await until(page, () => {
    const link = document.querySelector('link[rel="manifest"]');
    return link && link.getAttribute('href');
  });
  assert.equal(href, '/manifest.json?k=abc');
  const manifest = await page.evaluate(async (address) => (await fetch(address)).json(), href);
  assert.deepEqual(manifest, {
    name: 'Tavrino', short_name: 'Tavrino', start_url: '/watch?mode=sub&k=abc', display: 'fullscreen',
    orientation: 'any', background_color: '#000000', theme_color: '#111111',
  });
  await page.close();
});

test('the brand name reaches every page title as text', async () => {
  const fs = require('node:fs');
  const os = require('node:os');
  const path = require('node:path');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrino-brand-'));
  const file = path.join(folder, 'brand.json');
  const name = 'Expo & "Co" <b>';
  fs.writeFileSync(file, JSON.stringify({ appName: 'Tavrino', name }));
  await suite.server.command('brand ' + file);
  const page = await openPage(suite.browser);
  for (const address of ['/', '/view', '/watch']) {
    await page.goto(suite.server.origin + address);
    const found = await page.evaluate(() => ({
      title: document.title,
      og: document.querySelector('meta[property="og:title"]').getAttribute('content'),
      site: document.querySelector('meta[property="og:site_name"]').getAttribute('content'),
      bold: document.querySelectorAll('head b, body b').length,
    }));
    assert.deepEqual(found, { title: name, og: name, site: name, bold: 0 }, address);
  }
  assert.equal(await page.$eval('meta[name="apple-mobile-web-app-title"]', (m) => m.getAttribute('content')), name);
  await page.close();
  fs.rmSync(folder, { recursive: true, force: true });
  await suite.server.command('brand ' + path.join(__dirname, '..', '..', 'resources', 'branding', 'brand.json'));
});
