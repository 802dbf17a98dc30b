'use strict';
// The phone page at phone sizes: layout, touch targets and text sizes in both
// modes, subtitle mode in the viewer's language, and a list that changes in
// place under the viewer's selection and scrolled-back position.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pageSuite, openPage, screenshot, settle, until, fixture, clone, entry } = require('./support');

const base = fixture('pages-event.json');
const suite = pageSuite(base, { reset: true });
const PACKAGED_BRAND = path.join(__dirname, '..', '..', 'resources', 'branding', 'brand.json');

async function phone(address, options = {}) {
  const context = await suite.browser.createBrowserContext();
  const page = await openPage(suite.browser, { width: 390, height: 844, ...options, context });
  await page.goto(suite.server.origin + address);
  await until(page, () => document.getElementById('dot').classList.contains('on'));
  // The stream opens a moment before its first snapshot is drawn.
  await until(page, () => document.querySelectorAll('#language option').length > 1, undefined, 3000).catch(() => {});
  page.context = context;
  return page;
}

async function closePhone(page) {
  assert.deepEqual(page.problems, []);
  await page.context.close();
}

// What a viewer could trip over on one document: sideways scrolling, text
// under 12 px, controls under 44 px, menu entries wider than their menu.
function audit(target) {
  return target.evaluate(() => {
    const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    const small = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      const node = walker.currentNode;
      const element = node.parentElement;
      if (!node.data.trim() || !element || !shown(element) || element.closest('select, script, style')) continue;
      const size = parseFloat(getComputedStyle(element).fontSize);
      if (size < 11.95) small.push(`${node.data.trim().slice(0, 20)}: ${size} px`);
    }
    const controls = [];
    const menus = [];
    const canvas = document.createElement('canvas').getContext('2d');
    for (const control of document.querySelectorAll('button, select')) {
      if (!shown(control)) continue;
      const box = control.getBoundingClientRect();
      if (box.height < 44 || box.width < 44) controls.push(`${control.id}: ${box.width}×${box.height}`);
      if (parseFloat(getComputedStyle(control).fontSize) < 11.95) small.push(`#${control.id}`);
      if (control.id === 'content') {
        const style = getComputedStyle(control);
        canvas.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        // The room for the chosen entry's text: the box less its padding and the arrow.
        const room = control.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 20;
        for (const option of control.options) {
          const width = canvas.measureText(option.textContent).width;
          if (width > room) menus.push(`${control.id}: "${option.textContent}" is ${Math.round(width)} px in ${Math.round(room)} px`);
        }
      }
    }
    const scroller = document.scrollingElement || document.documentElement;
    return { sideways: scroller.scrollWidth - window.innerWidth, small, controls, menus };
  });
}

const SIZES = [[320, 568], [360, 740], [375, 667], [390, 844], [414, 896], [844, 390]];

test('at every phone size: no sideways scroll, 44 px controls, no text under 12 px, a readable menu', async () => {
  // The program's own snapshot with the whole catalogue, the packaged brand and the original shown.
  const built = fixture('../flow/snapshot.json');
  built.announcement = '';
  await suite.server.publish(built);
  await suite.server.command('brand ' + PACKAGED_BRAND);
  for (const [width, height] of SIZES) {
    for (const languages of [['en'], ['zh-CN']]) {
      const label = `${width}×${height} ${languages}`;
      const page = await phone('/watch', { width, height, languages });
      await settle(async () => (await audit(page)).sideways <= 0);
      const list = await audit(page);
      assert.ok(list.sideways <= 0, `${label} list: ${list.sideways} px sideways`);
      assert.deepEqual(list.small, [], `${label} list`);
      assert.deepEqual(list.controls, [], `${label} list`);
      if (languages[0] === 'en') await screenshot(page, `phone-list-${width}x${height}`);

      await page.click('#subButton');
      let frame = null;
      await settle(() => (frame = page.frames().find((f) => f.url().includes('/view?'))));
      assert.ok(frame, label);
      await until(frame, () => document.querySelectorAll('#column .line').length > 0);
      const menu = await settle(async () => {
        const found = await audit(page);
        return found.menus.length === 0 && found.controls.length === 0 ? found : null;
      }) || await audit(page);
      assert.ok(menu.sideways <= 0, `${label} subtitles: ${menu.sideways} px sideways`);
      assert.deepEqual(menu.controls, [], `${label} subtitles`);
      assert.deepEqual(menu.menus, [], `${label} subtitles`);
      assert.deepEqual(menu.small, [], `${label} subtitles`);
      const drawn = await settle(async () => (await audit(frame)).small.length === 0) ? [] : (await audit(frame)).small;
      assert.deepEqual(drawn, [], `${label} embedded view`);
      if (languages[0] === 'en') await screenshot(page, `phone-subtitles-${width}x${height}`);
      await closePhone(page);
    }
  }
});

test('subtitle mode starts with the language the viewer reads in the list', async () => {
  const snapshot = clone(base);
  snapshot.targets = ['zh-Hans', 'en', 'ar'];
  snapshot.titles.ar = 'العربية';
  snapshot.feed.forEach((e, i) => { e.tr.ar = `جملة رقم ${i}`; });
  snapshot.entries.forEach((e, i) => { e.tr.ar = `جملة رقم ${i}`; });
  await suite.server.publish(snapshot);
  for (const withOriginal of [true, false]) {
    const page = await phone('/watch', { languages: ['ar-EG', 'en'] });
    assert.equal(await page.$eval('#language', (s) => s.value), 'ar');
    if (!withOriginal) await page.click('#origButton');
    await page.click('#subButton');
    const expected = `/view?langs=ar&original=${withOriginal ? 'top' : '0'}&`;
    await until(page, (a) => (document.getElementById('frame').getAttribute('src') || '').startsWith(a), expected);
    assert.equal(await page.$eval('#content', (s) => s.value), withOriginal ? 'mineOrig' : 'mine');
    if (withOriginal) await screenshot(page, 'phone-subtitles-arabic');
    await closePhone(page);
  }
});

test('the list changes in place: a selection and a scrolled-back position survive updates', async () => {
  const sentence = (i, text) => entry(`B1000000-0000-0000-0000-${String(i).padStart(12, '0')}`, `原文${i}`,
    { en: text || `Line ${i}: a sentence long enough to wrap on a phone screen, once or twice.` });
  let next = 0;
  const feedUpTo = async (count) => {
    while (next < count) {
      const snapshot = clone(base);
      snapshot.feed = Array.from({ length: Math.min(30, count - next) }, (_, i) => sentence(next + i));
      next += snapshot.feed.length;
      await suite.server.publish(snapshot);
    }
  };
  const page = await phone('/watch?lang=en');
  await feedUpTo(190);
  await until(page, () => document.getElementById('list').textContent.includes('Line 189:'));

  // The viewer scrolls back and selects words of an older sentence.
  await page.evaluate(() => {
    const items = document.querySelectorAll('#list .item');
    items[100].scrollIntoView();
    window.scrollBy(0, -200);
    const text = items[101].querySelector('.main').firstChild;
    getSelection().setBaseAndExtent(text, 0, text, 8);
    window.__marked = items[101];
  });
  const place = () => page.evaluate(() => ({
    selected: getSelection().toString(),
    same: window.__marked.isConnected,
    top: window.__marked.getBoundingClientRect().top,
    scrollY: window.scrollY,
  }));
  const before = await place();
  assert.match(before.selected, /^Line \d/);

  // Ten updates: new sentences, a corrected one above the viewer, and the
  // oldest leaving the list once it holds 200.
  for (let update = 0; update < 10; update++) {
    const snapshot = clone(base);
    snapshot.feed = [sentence(20 + update, `Line ${20 + update}, corrected:\nnow two lines long.`), sentence(next), sentence(next + 1)];
    next += 2;
    snapshot.livePartial = `still speaking ${update}`;
    await suite.server.publish(snapshot);
    await until(page, (t) => document.getElementById('partial').textContent === t, `still speaking ${update}`);
    const now = await settle(async () => {
      const found = await place();
      return Math.abs(found.top - before.top) < 2 ? found : null;
    }, 2000) || await place();
    assert.equal(now.selected, before.selected, `update ${update}: the selection`);
    assert.ok(now.same, `update ${update}: the item was replaced`);
    assert.ok(Math.abs(now.top - before.top) < 2, `update ${update}: the sentence moved from ${before.top} to ${now.top}`);
  }
  const count = await page.evaluate(() => document.querySelectorAll('#list .item').length);
  assert.equal(count, 200);
  await screenshot(page, 'phone-list-scrolled-back');
  await closePhone(page);
});

test('an update brings the page only the sentences that changed, and redraws only their items', async () => {
  const sentence = (i, note = '') => entry(`D1000000-0000-0000-0000-${String(i).padStart(12, '0')}`,
    `原文${i}${note}：` + '今天我们讨论实时字幕。'.repeat(150),
    { en: `Sentence ${i}${note}: ` + 'we discuss live subtitles at large events. '.repeat(40) });
  const page = await phone('/watch?lang=en');
  // What the page's thread receives: the data of every message it reads.
  await page.evaluate(() => {
    const data = Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'data').get;
    const seen = new WeakSet();
    window.__received = [];
    Object.defineProperty(MessageEvent.prototype, 'data', {
      configurable: true,
      get() {
        const value = data.call(this);
        if (!seen.has(this)) {
          seen.add(this);
          window.__received.push(typeof value === 'string' ? value : JSON.stringify(value));
        }
        return value;
      },
    });
  });
  const first = clone(base);
  first.feed = Array.from({ length: 30 }, (_, i) => sentence(i));
  first.livePartial = 'first';
  await suite.server.publish(first);
  await until(page, () => document.getElementById('partial').textContent === 'first');

  // The next snapshot: the oldest sentence leaves the feed, one is corrected, one is new.
  await page.evaluate(() => {
    window.__received = [];
    window.__touched = new Set();
    new MutationObserver((records) => {
      for (const record of records) {
        const nodes = [record.target, ...record.addedNodes, ...record.removedNodes];
        for (const node of nodes) {
          const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
          const item = element && (element.matches('.item') ? element : element.closest('.item'));
          if (item) window.__touched.add(item.querySelector('.main').textContent.split(':')[0]);
        }
      }
    }).observe(document.getElementById('list'), { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const second = clone(first);
  second.feed = first.feed.slice(1);
  second.feed[9] = sentence(10, ' (corrected)');
  second.feed.push(sentence(30));
  second.livePartial = 'second';
  await suite.server.publish(second);
  await until(page, () => document.getElementById('partial').textContent === 'second');

  const received = (await page.evaluate(() => window.__received)).join('\n');
  const changed = [second.feed[9], second.feed[29]];
  for (const sent of changed) assert.ok(received.includes(sent.tr.en), `${sent.tr.en.slice(0, 24)} reached the page`);
  const unchanged = second.feed.filter((sent) => !changed.includes(sent));
  const repeated = unchanged.filter((sent) => received.includes(sent.tr.en) || received.includes(sent.original));
  assert.deepEqual(repeated.map((sent) => sent.tr.en.split(':')[0]), [], 'unchanged sentences sent to the page again');
  assert.ok(received.length < 4 * JSON.stringify(changed).length,
    `${received.length} characters for ${JSON.stringify(changed).length} characters of changes`);
  // The scroll-back keeps the sentence that left the feed; only the two items changed.
  assert.deepEqual((await page.evaluate(() => Array.from(window.__touched))).sort(),
    ['Sentence 10 (corrected)', 'Sentence 30']);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#list .item').length), 3 + 31);
  await closePhone(page);
});

test('a long brand name breaks in the header, and the document takes the chosen language', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrino-brand-'));
  const file = path.join(folder, 'brand.json');
  fs.writeFileSync(file, JSON.stringify({ name: 'Internationalisierungskonferenzveranstaltungsorganisationsteam2026X' }));
  await suite.server.command('brand ' + file);
  const snapshot = clone(base);
  snapshot.targets = ['zh-Hans', 'en', 'ar', 'pt-BR'];
  await suite.server.publish(snapshot);
  for (const [lang, dir] of [['ar', 'rtl'], ['pt-BR', 'ltr'], ['en', 'ltr']]) {
    const page = await phone(`/watch?lang=${lang}`, { width: 320, height: 640 });
    await until(page, () => document.getElementById('brand').style.display === 'block');
    const found = await settle(async () => {
      const f = await audit(page);
      return f.sideways <= 0 ? f : null;
    }) || await audit(page);
    assert.ok(found.sideways <= 0, `${lang}: ${found.sideways} px sideways`);
    assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]), [lang, dir]);
    if (lang === 'ar') await screenshot(page, 'phone-long-brand-arabic');
    await closePhone(page);
  }
  await suite.server.command('brand ' + PACKAGED_BRAND);
  fs.rmSync(folder, { recursive: true, force: true });
});
