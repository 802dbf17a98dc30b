'use strict';
// The phone watch page ("/watch") in headless Chromium against the real server.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pageSuite, openPage, hookPageAndWorkers, screenshot, settle, until, fixture, clone, entry } = require('./support');

const DISPLAY = '5B0C2D43-8E1F-4C4A-9A57-2F1D3E6B7C80';
const base = fixture('pages-event.json');
const suite = pageSuite(base, { reset: true });

// Each phone is a browser context of its own (own storage, own viewer id).
async function phone(address, options = {}) {
  const context = await suite.browser.createBrowserContext();
  const page = await openPage(suite.browser, { width: 390, height: 844, ...options, context });
  if (options.onNewDocument) await page.evaluateOnNewDocument(options.onNewDocument);
  if (options.scheme) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: options.scheme }]);
  if (options.hookWorkers) {
    // Each stream worker records the newest sentence of the last feed it parsed.
    await hookPageAndWorkers(page, () => {
      const parse = JSON.parse;
      JSON.parse = function (text, ...rest) {
        const value = parse.call(this, text, ...rest);
        if (value && Array.isArray(value.feed) && value.feed.length) globalThis.lastFeedId = value.feed[value.feed.length - 1].id;
        return value;
      };
    });
  }
  const close = page.close.bind(page);
  page.close = async () => {
    // No script error on the way.
    assert.deepEqual(page.problems, []);
    await close();
    await context.close();
  };
  await page.goto(suite.server.origin + address);
  await until(page, () => document.getElementById('dot').classList.contains('on'));
  // The stream opens a moment before its first snapshot is drawn.
  await until(page, () => document.querySelectorAll('#language option').length > 1
    || document.querySelectorAll('#list .item').length > 0, undefined, 3000).catch(() => {});
  return page;
}

// The newest sentence each stream worker of the page has parsed.
async function lastFeedIds(page) {
  const ids = [];
  for (const worker of page.workers()) {
    const id = await worker.evaluate(() => globalThis.lastFeedId).catch(() => undefined);
    if (id) ids.push(id);
  }
  return ids;
}

function items(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#list .item')).map((item) => ({
    main: item.querySelector('.main').textContent,
    pending: item.querySelector('.main').classList.contains('pending'),
    second: item.querySelector('.orig') ? item.querySelector('.orig').textContent : null,
  })));
}

// The interests of the open watch streams.
async function watchInterests() {
  return (await suite.server.audience()).filter((i) => i.page === 'watch');
}

async function untilAudience(predicate, what) {
  for (let i = 0; i < 100; i++) {
    const audience = await suite.server.audience();
    if (predicate(audience)) return audience;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('audience never showed ' + what + ': ' + JSON.stringify(await suite.server.audience()));
}

test('the language is picked from the browser languages', async () => {
  const cases = [
    { languages: ['zh-TW', 'en'], targets: ['zh-Hans', 'en'], catalog: [], pick: 'zh-Hans' },
    { languages: ['zh-HK'], targets: ['zh-Hant', 'zh-Hans'], catalog: [], pick: 'zh-Hant' },
    { languages: ['pt-PT'], targets: ['pt-BR', 'en'], catalog: [], pick: 'pt-BR' },
    { languages: ['EN-us'], targets: ['ja', 'en'], catalog: [], pick: 'en' },
    // Not offered, but the viewer may request it.
    { languages: ['fr-FR', 'en'], targets: ['zh-Hans', 'en'], catalog: ['zh-Hans', 'en', 'fr'], pick: 'en' },
    { languages: ['fr-FR'], targets: ['zh-Hans', 'en'], catalog: ['zh-Hans', 'en', 'fr'], pick: 'fr', requested: true },
    { languages: ['sv'], targets: ['ja', 'en'], catalog: [], pick: 'ja' },
    { languages: ['sv'], targets: [], catalog: [], pick: 'orig' },
  ];
  for (const c of cases) {
    const snapshot = clone(base);
    snapshot.targets = c.targets;
    snapshot.catalog = c.catalog;
    await suite.server.publish(snapshot);
    const page = await phone('/watch', { languages: c.languages });
    const label = `${c.languages} → ${c.pick}`;
    await until(page, (pick) => document.getElementById('language').value === pick, c.pick).catch(() => {});
    assert.equal(await page.$eval('#language', (s) => s.value), c.pick, label);
    const want = c.pick === 'orig' ? '' : c.pick;
    await untilAudience((a) => a.some((i) => i.page === 'watch' && i.want === want), `want=${want}`);
    const notice = await page.$eval('#notice', (n) => ({ shown: n.style.display === 'block', text: n.textContent }));
    assert.equal(notice.shown, !!c.requested, label);
    if (c.requested) {
      assert.match(notice.text, /requested from the organizer/);
      // The requestable language sits in the "More languages" group.
      assert.equal(await page.$eval('#language optgroup', (g) => g.label), 'More languages');
      // Originals in the pending colour until the language is turned on.
      assert.ok((await items(page)).every((i) => i.pending && i.second === null));
      await screenshot(page, 'watch-requested');
    }
    await page.close();
  }
  await suite.server.publish(base);
});

test('a requested language appears once the operator turns it on', async () => {
  const snapshot = clone(base);
  snapshot.catalog = ['zh-Hans', 'en', 'fr'];
  await suite.server.publish(snapshot);
  const page = await phone('/watch', { languages: ['fr'] });
  await until(page, () => document.querySelectorAll('#list .item .main.pending').length === 3);
  const on = clone(snapshot);
  on.targets = ['zh-Hans', 'en', 'fr'];
  on.feed.forEach((e, i) => { e.tr.fr = `Phrase ${i}`; });
  await suite.server.publish(on);
  await until(page, () => document.getElementById('notice').style.display === 'none');
  const shown = await items(page);
  assert.deepEqual(shown.map((i) => i.main), ['Phrase 0', 'Phrase 1', 'Phrase 2']);
  assert.equal(shown[0].second, '简  大家好，欢迎来到今天的发布会。');
  await page.close();
  await suite.server.publish(base);
});

test('the snapshot the program builds fills the list', async () => {
  const built = fixture('../flow/snapshot.json');
  await suite.server.publish(built);
  const page = await phone('/watch?lang=ja');
  assert.deepEqual(await items(page), [
    { main: '皆さん、こんにちは。', pending: false, second: '中  大家好。' },
    { main: 'Thank you.', pending: true, second: null },
  ]);
  assert.equal(await page.$eval('#announcement', (a) => a.textContent), '休息十分钟');
  assert.equal(await page.$eval('#partial', (p) => p.textContent), '接下来');
  await page.close();
});

test('the header fits phones from 320 px wide with the whole catalogue', async () => {
  // The program's own snapshot: every catalogue language is offered.
  const built = fixture('../flow/snapshot.json');
  assert.ok(built.catalog.length > 50);
  await suite.server.publish(built);
  // The packaged brand shows its bar (the header's title stays empty); a brand
  // with nothing to show leaves the title in the header.
  const packaged = path.join(__dirname, '..', '..', 'resources', 'branding', 'brand.json');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrino-brand-'));
  const plain = path.join(folder, 'brand.json');
  fs.writeFileSync(plain, JSON.stringify({ appName: '' }));
  for (const width of [320, 360, 375]) {
    for (const [languages, brand] of [[['en'], packaged], [['en'], plain], [['zh-CN'], plain], [['id'], plain]]) {
      await suite.server.command('brand ' + brand);
      const label = `${width} px, ${languages}${brand === packaged ? ', brand bar' : ''}`;
      const page = await phone('/watch', { width, height: 740, languages });
      const layout = await page.evaluate(() => ({
        page: document.documentElement.scrollWidth,
        view: window.innerWidth,
        parts: Array.from(document.querySelectorAll('header > *')).map((e) => {
          const r = e.getBoundingClientRect();
          return { id: e.id, left: r.left, right: r.right, width: r.width, text: e.textContent };
        }),
      }));
      assert.ok(layout.page <= layout.view, `${label}: the page is ${layout.page} px wide`);
      for (const part of layout.parts) {
        assert.ok(part.left >= 0 && part.right <= layout.view, `${label}: #${part.id} spans ${part.left}…${part.right}`);
      }
      const [title, menu] = ['title', 'language'].map((id) => layout.parts.find((p) => p.id === id));
      assert.ok(menu.width >= 60, `${label}: the language menu is ${menu.width} px wide`);
      // The title is empty while the brand bar names the event.
      assert.ok(title.text === '' || title.width >= 40, `${label}: the title is ${title.width} px wide`);
      if (width === 320) await screenshot(page, `watch-header-320-${languages}${brand === packaged ? '-brand' : ''}`);
      // The subtitle-mode button still works where it is drawn.
      await page.click('#subButton');
      await until(page, () => document.getElementById('sub').classList.contains('on'));
      await page.close();
    }
  }
  fs.rmSync(folder, { recursive: true, force: true });
  await suite.server.command('brand ' + packaged);
  await suite.server.publish(base);
});

test('the scroll-back keeps at most 200 sentences in first-seen order', async () => {
  const page = await phone('/watch?lang=en');
  const sentence = (i, text) => entry(`F0000000-0000-0000-0000-${String(i).padStart(12, '0')}`, `原文${i}`, { en: text || `Line ${i}` });
  // Feeds of 30 as the program sends them, 240 sentences in all.
  for (let start = 0; start < 240; start += 30) {
    const snapshot = clone(base);
    snapshot.entries = [];
    snapshot.feed = Array.from({ length: 30 }, (_, i) => sentence(start + i));
    await suite.server.publish(snapshot);
    await until(page, (last) => document.getElementById('list').textContent.includes(last), `Line ${start + 29}`);
  }
  let shown = await items(page);
  assert.equal(shown.length, 200);
  assert.equal(shown[0].main, 'Line 40');
  assert.equal(shown[199].main, 'Line 239');
  // A sentence that comes back keeps its place and takes its new text.
  const again = clone(base);
  again.feed = [sentence(100, 'Line 100, corrected'), sentence(240)];
  await suite.server.publish(again);
  await until(page, () => document.getElementById('list').textContent.includes('Line 240'));
  shown = await items(page);
  assert.equal(shown.length, 200);
  assert.equal(shown[0].main, 'Line 41');
  assert.equal(shown[59].main, 'Line 100, corrected');
  assert.equal(shown[199].main, 'Line 240');
  // One that had left the scroll-back and comes back is new again: last.
  const returned = clone(base);
  returned.feed = [sentence(40, 'Line 40, back')];
  await suite.server.publish(returned);
  await until(page, () => document.getElementById('list').textContent.includes('Line 40, back'));
  shown = await items(page);
  assert.equal(shown.length, 200);
  assert.deepEqual([shown[0].main, shown[58].main, shown[198].main, shown[199].main],
    ['Line 42', 'Line 100, corrected', 'Line 240', 'Line 40, back']);
  // Scrolled to the newest.
  assert.ok(await page.evaluate(() => {
    const s = document.scrollingElement;
    return s.scrollHeight - s.scrollTop - window.innerHeight < 2;
  }));
  await screenshot(page, 'watch-list');
  await page.close();
  await suite.server.publish(base);
});

// Around its lines the subtitle view is clear or the event's see-through
// background: in subtitle mode the black beneath shows through it in either
// colour scheme, never a white canvas behind the white lines.
test('subtitle mode is black around the lines in both colour schemes', async () => {
  for (const scheme of ['light', 'dark']) {
    const page = await phone('/watch?lang=en', { scheme });
    try {
      await page.click('#subButton');
      await until(page, () => document.getElementById('sub').classList.contains('on'));
      const frame = await page.waitForFrame((f) => f.url().includes('/view?'), { timeout: 10000 });
      await until(frame, () => document.readyState === 'complete'
        && document.getElementById('column').textContent.includes('Please set your phones to silent.'));
      await screenshot(page, `watch-subtitles-${scheme}`);
      // A strip across the screen, below the toolbar and above the lines.
      const strip = await page.screenshot({ clip: { x: 0, y: 330, width: 390, height: 40 }, encoding: 'base64' });
      const brightest = await page.evaluate(async (data) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let most = 0;
        for (let i = 0; i < pixels.length; i += 4) most = Math.max(most, pixels[i], pixels[i + 1], pixels[i + 2]);
        return most;
      }, strip);
      assert.equal(brightest, 0, `${scheme}: the screen around the lines is not black`);
    } finally {
      await page.close();
    }
  }
});

test('what arrives in subtitle mode is in the list on the way back', async () => {
  const page = await phone('/watch?lang=en', { hookWorkers: true });
  await page.click('#subButton');
  await until(page, () => document.getElementById('sub').classList.contains('on'));
  // The page's own stream has come back quiet, without a language of its
  // own. The first snapshot of a stream reaches the page whole, so the
  // sentences go out only after it: the server sends a new stream the
  // snapshot it holds before any later one.
  await untilAudience((a) => a.some((i) => i.page === 'watch' && i.want === ''), 'the quiet watch stream');
  // 450 sentences, more than the scroll-back holds twice over, while the list is hidden.
  const sentence = (i) => entry(`E0000000-0000-0000-0000-${String(i).padStart(12, '0')}`, `原文${i}`, { en: `Line ${i}` });
  for (let start = 0; start < 450; start += 30) {
    const snapshot = clone(base);
    snapshot.feed = Array.from({ length: 30 }, (_, i) => sentence(start + i));
    await suite.server.publish(snapshot);
    // The page's own stream, quiet in subtitle mode, has taken it.
    const last = sentence(start + 29).id;
    const seen = await settle(async () => {
      const ids = await lastFeedIds(page);
      return ids.length && ids.every((id) => id === last) ? ids : null;
    }, 10000);
    assert.ok(seen, `every stream took the feed ending ${last}`);
  }
  // The view draws them: the phone page's own thread took none of them.
  assert.equal(await page.evaluate(() => snapshot.feed.some((e) => e.id.startsWith('E0000000'))), false);
  // What its toolbar shows still reaches it: a second display to follow.
  const another = clone(base);
  another.feed = [sentence(449)];
  another.displays['6C1D3E54-9F20-4D5B-8B68-3A2E4F7C8D91'] = { ...another.displays[DISPLAY], name: 'Hall B' };
  await suite.server.publish(another);
  await until(page, () => Array.from(document.querySelectorAll('#content option'), (o) => o.textContent)
    .some((label) => label.endsWith('Hall B')));
  await page.click('#exitButton');
  await until(page, () => document.getElementById('list').textContent.includes('Line 449'));
  const shown = await items(page);
  assert.deepEqual([shown.length, shown[0].main, shown[199].main], [200, 'Line 250', 'Line 449']);
  assert.ok(shown.every((item, i) => item.main === `Line ${250 + i}` && item.second === `简  原文${250 + i}`));
  await page.close();
});

test('blackout, a cleared screen and an announcement leave the list alone', async () => {
  const page = await phone('/watch?lang=en');
  const dark = clone(base);
  dark.blackout = true;
  dark.entries = [];
  dark.partial = '';
  dark.announcement = '稍后继续';
  await suite.server.publish(dark);
  await until(page, () => document.getElementById('announcement').style.display === 'block');
  assert.equal(await page.$eval('#announcement', (a) => a.textContent), '稍后继续');
  assert.deepEqual((await items(page)).map((i) => i.main), base.feed.map((e) => e.tr.en));
  assert.equal(await page.$eval('#partial', (p) => p.textContent), '接下来');
  await page.close();
  await suite.server.publish(base);
});

test('the page reconnects after the server restarts', async () => {
  const page = await phone('/watch?lang=en');
  await suite.server.command('stop');
  await until(page, () => !document.getElementById('dot').classList.contains('on'));
  await suite.server.command('start');
  const next = clone(base);
  const added = entry('3B0D4F85-6EC0-4293-9D54-9F7081021324', '我们回来了。', { en: 'We are back.' });
  next.feed.push(added);
  await suite.server.publish(next);
  await until(page, () => document.getElementById('list').textContent.includes('We are back.'), undefined, 20000);
  assert.ok(await page.$eval('#dot', (d) => d.classList.contains('on')));
  await untilAudience((a) => a.some((i) => i.page === 'watch' && i.want === 'en'), 'the watch stream again');
  await page.close();
  await suite.server.publish(base);
});

test('a program that has not published yet leaves the viewer\'s language alone', async () => {
  // A restarted program serves an empty snapshot until its first publication.
  const page = await phone('/watch?lang=ja', { languages: ['zh-CN'] });
  await until(page, () => document.querySelectorAll('#list .item').length > 0);
  await suite.server.command('publish-json {}');
  // The menu offers no language while the program names none.
  await until(page, () => document.querySelectorAll('#language option').length <= 1);
  await suite.server.publish(base);
  await until(page, () => document.querySelectorAll('#language option').length > 1);
  assert.equal(await page.$eval('#language', (s) => s.value), 'ja');
  await untilAudience((a) => a.some((i) => i.page === 'watch' && i.want === 'ja'), 'want=ja');
  await page.close();
});

test('subtitle mode embeds the view and reports its own languages', async () => {
  const page = await phone('/watch?lang=en');
  await page.click('#subButton');
  // Coming from the list it shows the viewer's language with the original, as the list does.
  await until(page, () => document.getElementById('frame').getAttribute('src').startsWith('/view?langs=en&original=top&'));
  assert.equal(await page.evaluate(() => localStorage.getItem('kt.content')), 'mineOrig');
  await page.select('#content', 'mine');
  const address = '/view?langs=en&original=0&transparent=0&quiet&fit=1&viewer=1&scale=1';
  await until(page, (a) => document.getElementById('frame').getAttribute('src') === a, address);
  assert.equal(await page.evaluate(() => localStorage.getItem('kt.sub')), '1');
  await untilAudience((a) => a.some((i) => i.page === 'watch' && i.want === '')
    && a.some((i) => i.page === 'view' && i.viewer === '1' && i.langs === 'en'), 'the embedded view');
  const frame = page.frames().find((f) => f.url().includes('/view?'));
  await until(frame, () => document.getElementById('column').textContent.includes('Please set your phones to silent.'));
  await screenshot(page, 'watch-subtitles');

  // Size and content change the embedded address.
  await page.click('#larger');
  await until(page, () => document.getElementById('frame').getAttribute('src').endsWith('&scale=1.15'));
  await page.select('#content', 'mineOrig');
  await until(page, () => document.getElementById('frame').getAttribute('src').startsWith('/view?langs=en&original=top&'));
  assert.equal(await page.evaluate(() => localStorage.getItem('kt.content')), 'mineOrig');

  await page.click('#exitButton');
  await until(page, () => !document.getElementById('sub').classList.contains('on'));
  assert.equal(await page.evaluate(() => localStorage.getItem('kt.sub')), '0');
  await untilAudience((a) => a.some((i) => i.page === 'watch' && i.want === 'en')
    && !a.some((i) => i.page === 'view' && i.viewer === '1'), 'the list again');
  await page.close();
});

test('the home-screen address starts in subtitle mode following the first display', async () => {
  for (const stored of [null, 'display:00000000-0000-0000-0000-000000000000']) {
    const context = await suite.browser.createBrowserContext();
    const page = await openPage(suite.browser, { context, languages: ['en'] });
    if (stored) {
      await page.goto(suite.server.origin + '/state.json');
      await page.evaluate((v) => localStorage.setItem('kt.content', v), stored);
    }
    await page.goto(suite.server.origin + '/watch?mode=sub&k=');
    const expected = `/view?display=${DISPLAY}&transparent=0&quiet&fit=1&viewer=1&scale=1`;
    await until(page, (a) => document.getElementById('frame').getAttribute('src') === a, expected);
    assert.equal(await page.$eval('#content', (s) => s.value), `display:${DISPLAY}`);
    assert.equal(await page.$eval('#content option', (o) => o.textContent), 'Follow main screen：主屏幕');
    await page.close();
    await context.close();
  }
});

test('subtitle-mode toolbar: fades after the last tap, full-screen hint when refused', async () => {
  // The toolbar's states from the moment the parser makes it, before the
  // page's script runs and starts the fade, however long the test takes to look.
  const onNewDocument = () => {
    window.toolbarStates = [];
    const found = new MutationObserver(() => {
      const toolbar = document.getElementById('toolbar');
      if (!toolbar) return;   // not yet, or the embedded view
      found.disconnect();
      const note = () => window.toolbarStates.push({ at: performance.now(), hidden: toolbar.classList.contains('hidden') });
      note();
      new MutationObserver(note).observe(toolbar, { attributes: true, attributeFilter: ['class'] });
    });
    found.observe(document, { childList: true, subtree: true });
  };
  const page = await phone('/watch?mode=sub&lang=ja', { languages: ['ja'], onNewDocument });
  await until(page, () => !!document.getElementById('frame').getAttribute('src'));
  await until(page, () => document.getElementById('toolbar').classList.contains('hidden'), undefined, 15000);
  // Shown at the start, and hidden 3.5 s later.
  const states = await page.evaluate(() => window.toolbarStates);
  assert.equal(states[0].hidden, false);
  const hidden = states.find((state) => state.hidden);
  assert.ok(hidden.at - states[0].at >= 3000, `hidden after ${hidden.at - states[0].at} ms`);
  await page.mouse.click(200, 400);
  await until(page, () => !document.getElementById('toolbar').classList.contains('hidden'));
  // A browser that refuses full screen gets the hint, in the page's language.
  await page.evaluate(() => {
    document.documentElement.requestFullscreen = () => Promise.reject(new Error('refused'));
  });
  await page.click('#fullButton');
  await until(page, () => document.getElementById('tip').style.display === 'block');
  assert.equal(await page.$eval('#tip', (t) => t.textContent),
    'iPhone で全画面にするには、Safari の「共有」→「ホーム画面に追加」から開いてください。横向きにするとより多く表示できます。');
  assert.equal(await page.$eval('#fullButton', (b) => b.title), '全画面');
  await page.close();
});

test('list buttons: original line, text size', async () => {
  const page = await phone('/watch?lang=en');
  assert.equal((await items(page))[0].second, '简  大家好，欢迎来到今天的发布会。');
  await page.click('#origButton');
  await until(page, () => !document.querySelector('#list .item .orig'));
  assert.equal(await page.evaluate(() => localStorage.getItem('kt.orig')), '0');
  const sizes = [];
  for (const expected of ['120%', '140%', '160%', '80%', '100%']) {
    await page.click('#sizeButton');
    await until(page, (size) => document.getElementById('list').style.fontSize === size, expected, 2000).catch(() => {});
    sizes.push(await page.$eval('#list', (l) => l.style.fontSize));
  }
  assert.deepEqual(sizes, ['120%', '140%', '160%', '80%', '100%']);
  // A reload keeps the choices.
  await page.reload();
  await until(page, () => document.querySelectorAll('#list .item').length === 3);
  assert.equal((await items(page))[0].second, null);
  assert.equal(await page.$eval('#list', (l) => l.style.fontSize), '100%');
  await page.close();
});

test('brand bar: name, tagline by language, and only web links', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrino-brand-'));
  const cases = [
    { linkURL: 'https://example.org/event', link: 'Programme ›' },
    { linkURL: 'HTTP://example.org/', link: 'Programme ›' },
    { linkURL: 'javascript:window.__hit=1', link: null },
    { linkURL: 'example.org', link: null },
  ];
  for (const c of cases) {
    const file = path.join(folder, 'brand.json');
    fs.writeFileSync(file, JSON.stringify({
      appName: 'Tavrino', name: 'Expo <b>2026</b>', linkText: 'Programme', linkURL: c.linkURL,
      tagline: { '*': 'Welcome', 'zh-Hans': '欢迎光临', en: 'Welcome in' }, accentColor: '#ff8800', viewerTitle: {},
    }));
    await suite.server.command('brand ' + file);
    const page = await phone('/watch?lang=zh-Hans');
    await until(page, () => document.getElementById('brand').style.display === 'block');
    const bar = await page.evaluate(() => ({
      name: document.querySelector('#brand .name').textContent,
      tagline: document.querySelector('#brand .tagline').textContent,
      link: document.querySelector('#brand a').style.display === 'none' ? null : document.querySelector('#brand a').textContent,
      href: document.querySelector('#brand a').getAttribute('href'),
      bold: document.querySelectorAll('#brand b').length,
      title: document.title,
      header: document.getElementById('title').textContent,
      accents: ['#sizeButton', '#larger', '#exitButton']
        .map((s) => getComputedStyle(document.querySelector(s)).getPropertyValue('--accent').trim()),
    }));
    assert.equal(bar.name, 'Expo <b>2026</b>');
    assert.equal(bar.tagline, '欢迎光临');
    assert.equal(bar.link, c.link, c.linkURL);
    assert.equal(bar.href, c.link ? c.linkURL : null);
    assert.equal(bar.bold, 0);
    assert.equal(bar.title, 'Expo <b>2026</b>');
    assert.equal(bar.header, '');
    // The brand's accent colours the header and the subtitle-mode toolbar alike
    // (each made readable on what it is drawn on).
    assert.deepEqual(bar.accents, ['#ff8800', '#ff8800', '#ff8800']);
    await page.close();
  }
  fs.rmSync(folder, { recursive: true, force: true });
  await suite.server.command('brand ' + path.join(__dirname, '..', '..', 'resources', 'branding', 'brand.json'));
});

test('a right-to-left original under its translation keeps its own direction', async () => {
  const snapshot = clone(base);
  const arabic = 'مرحبا بكم في مؤتمر اليوم';
  snapshot.feed = [entry('E0000000-0000-0000-0000-000000000003', arabic, { en: 'Welcome' },
    { lang: 'ar', label: 'AR', same: ['ar'] })];
  await suite.server.publish(snapshot);
  const page = await phone('/watch?lang=en');
  await until(page, () => document.getElementById('list').textContent.includes('Welcome'));
  const second = await page.$eval('#list .item .orig', (o) => ({ text: o.textContent, rtl: o.matches(':dir(rtl)') }));
  assert.deepEqual(second, { text: 'AR  ' + arabic, rtl: true });
  await page.close();
  await suite.server.publish(base);
});

test('speech that looks like markup is shown as text', async () => {
  const snapshot = clone(base);
  const payload = '<img src=x onerror="window.__hit=1">';
  snapshot.feed = [entry('E0000000-0000-0000-0000-000000000001', payload, { en: payload + '<b>b</b>' }, { label: '<i>L</i>' })];
  snapshot.livePartial = '<script>window.__hit=2</script>';
  snapshot.announcement = '<img src=y onerror="window.__hit=3">';
  snapshot.titles.en = '<u>English</u>';
  await suite.server.publish(snapshot);
  const page = await phone('/watch?lang=en');
  await until(page, () => document.getElementById('list').textContent.includes('<b>b</b>'));
  const found = await page.evaluate(() => ({
    list: document.getElementById('list').textContent,
    elements: document.querySelectorAll('img, b, i, u, #partial script, #list script').length,
    option: document.querySelector('#language option[value="en"]').textContent,
    hit: window.__hit,
  }));
  assert.ok(found.list.includes(payload + '<b>b</b>') && found.list.includes('<i>L</i>  ' + payload));
  assert.equal(found.option, '<u>English</u>');
  assert.equal(found.elements, 0);
  assert.equal(found.hit, undefined);
  // The embedded view shows it as text too.
  await page.click('#subButton');
  let frame = null;
  for (let i = 0; i < 100 && !frame; i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    frame = page.frames().find((f) => f.url().includes('/view?'));
  }
  assert.ok(frame);
  // Drawn: the announcement's markup is on the screen as text.
  await frame.waitForFunction(() => document.body && document.body.textContent.includes('onerror="window.__hit=3"'),
    { timeout: 10000, polling: 50 });
  assert.equal(await frame.evaluate(() => window.__hit), undefined);
  assert.deepEqual(page.problems, []);
  await page.close();
  await suite.server.publish(base);
});
