'use strict';
// The subtitle view page ("/view") in headless Chromium against the real server.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { pageSuite, openPage, screenshot, until, settle, fixture, clone, entry } = require('./support');

const DISPLAY = '5B0C2D43-8E1F-4C4A-9A57-2F1D3E6B7C80';
const base = fixture('pages-event.json');
const suite = pageSuite(base, { reset: true });

// The drawn blocks: each sentence as its line texts (labels left out), other
// blocks (announcement, pending line) as one text.
function blocks(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#column > *')).map((block) =>
    block.classList.contains('sentence')
      ? Array.from(block.children).map((line) => line.lastChild.textContent)
      : block.lastChild.textContent));
}

// Each page in a browser context of its own: one browser's view pages share a
// viewer id, and the server keeps one view stream per viewer.
async function open(path, options = {}) {
  const context = await suite.browser.createBrowserContext();
  const page = await openPage(suite.browser, { ...options, context });
  const close = page.close.bind(page);
  page.close = async () => {
    // No script error on the way.
    assert.deepEqual(page.problems, []);
    await close();
    await context.close();
  };
  await page.goto(suite.server.origin + path);
  await until(page, () => document.getElementById('stage').style.paddingTop !== '');
  return page;
}

// Whether the drawn column fits the space inside the stage's padding.
function fits(page) {
  return page.evaluate(() => {
    const stage = document.getElementById('stage');
    const room = stage.clientHeight - parseFloat(stage.style.paddingTop) - parseFloat(stage.style.paddingBottom);
    return document.getElementById('column').getBoundingClientRect().height <= room + 1;
  });
}

test('languages and original position follow the address', async () => {
  const hello = '大家好，欢迎来到今天的发布会。';
  const first = "Hello everyone, welcome to today's launch.";
  const cases = [
    // All targets with the original on top; Chinese is the original, so it is not repeated.
    { path: '/view', first: [hello, first], count: 3 },
    { path: '/view?langs=en', first: [first], count: 3 },
    { path: '/view?langs=en&original=1', first: [hello, first], count: 3 },
    { path: '/view?langs=en&original=bottom', first: [first, hello], count: 3 },
    // A language that is not a target is dropped.
    { path: '/view?langs=fr,%20en,', first: [first], count: 3 },
    // The display's languages (en), original on top and maximum of two sentences.
    { path: `/view?display=${DISPLAY}`, first: ['我们先介绍新的产品线。', 'First we introduce the new product line.'], count: 2 },
    // An unknown display is ignored.
    { path: '/view?display=00000000-0000-0000-0000-000000000000', first: [hello, first], count: 3 },
  ];
  for (const c of cases) {
    const page = await open(c.path);
    const drawn = await blocks(page);
    const sentences = drawn.filter(Array.isArray);
    assert.equal(sentences.length, c.count, c.path);
    assert.deepEqual(sentences[0], c.first, c.path);
    await page.close();
  }
});

test('follows new snapshots, and the stream carries the page\'s interest', async () => {
  const pages = [await open('/view?langs=en'), await open(`/view?display=${DISPLAY}`)];
  const next = clone(base);
  const added = entry('3B0D4F85-6EC0-4293-9D54-9F7081021324', '谢谢大家。', { en: 'Thank you all.' });
  next.entries.push(added);
  next.feed.push(added);
  await suite.server.publish(next);
  for (const page of pages) {
    await until(page, () => document.getElementById('column').textContent.includes('Thank you all.'));
  }
  const audience = await suite.server.audience();
  const views = audience.filter((interest) => interest.page === 'view');
  assert.deepEqual(views.map((i) => i.langs || i.display).sort(), [DISPLAY, 'en'].sort());
  assert.ok(views.every((i) => !('viewer' in i) && !('want' in i)));
  for (const page of pages) await page.close();
  await suite.server.publish(base);
});

test('two view pages of one browser with different content both keep their streams', async () => {
  // Browser sources of one streaming program share storage, hence one viewer id.
  const context = await suite.browser.createBrowserContext();
  const pages = [];
  const requests = [0, 0];
  for (const [i, address] of [`/view?display=${DISPLAY}`, '/view?langs=en'].entries()) {
    const page = await openPage(suite.browser, { context });
    page.on('request', (r) => { if (new URL(r.url()).pathname === '/events') requests[i] += 1; });
    await page.goto(suite.server.origin + address);
    pages.push(page);
  }
  // Longer than the browser's 2-second retry, twice over.
  await new Promise((resolve) => setTimeout(resolve, 4500));
  assert.deepEqual(requests, [1, 1]);
  const views = (await suite.server.audience()).filter((i) => i.page === 'view');
  assert.deepEqual(views.map((i) => i.display || i.langs).sort(), [DISPLAY, 'en'].sort());
  assert.ok(await pages[0].evaluate(() => document.getElementById('offline').style.display !== 'block'));
  await context.close();
});

test('the snapshot the program builds is drawn as its displays say', async () => {
  // The snapshot builder's own reference output.
  const built = fixture('../flow/snapshot.json');
  built.announcement = '';
  await suite.server.publish(built);
  const main = await open('/view?display=1F0C2B7A-5D3E-4C8B-9A61-2E7F4D0B9C13');
  // Original below; a language identical to the speaker's is not repeated.
  assert.deepEqual(await blocks(main), [['Hello, everyone.', '大家好。'], ['谢谢。', 'Thank you.'], built.partial]);
  assert.deepEqual(await main.$$eval('#column .sentence:first-child .label', (l) => l.map((e) => e.textContent)), ['EN', '中']);
  assert.equal(await main.$eval('#stage', (s) => s.style.textAlign), 'start');
  await screenshot(main, 'view-built-snapshot');
  await main.close();
  // Original hidden, Japanese only, newest first, one sentence at most.
  const side = await open('/view?display=A0B1C2D3-E4F5-4A6B-8C7D-9E0F1A2B3C4D');
  assert.deepEqual(await blocks(side), [['皆さん、こんにちは。']]);
  assert.equal(await side.$eval('#stage', (s) => s.style.justifyContent), 'flex-start');
  await side.close();
});

test('sentences without a translation in the chosen languages are not counted while the original is hidden', async () => {
  const snapshot = clone(base);
  snapshot.style.maxEntries = 2;
  snapshot.entries = [
    entry('A0000000-0000-0000-0000-000000000001', '一', { en: 'One' }),
    entry('A0000000-0000-0000-0000-000000000002', '二', {}),
    entry('A0000000-0000-0000-0000-000000000003', '三', { en: 'Three' }),
  ];
  await suite.server.publish(snapshot);
  const hidden = await open('/view?langs=en');
  assert.deepEqual(await blocks(hidden), [['One'], ['Three']]);
  // With the original shown every sentence counts: the last two.
  const shown = await open('/view?langs=en&original=top');
  assert.deepEqual((await blocks(shown)).filter(Array.isArray), [['二'], ['三', 'Three']]);
  await hidden.close();
  await shown.close();
  await suite.server.publish(base);
});

test('an English sentence with the original shown is written once', async () => {
  const snapshot = clone(base);
  snapshot.entries = [entry('B0000000-0000-0000-0000-000000000001', 'Good morning.', { en: 'Good morning.', 'zh-Hans': '早上好。' },
    { lang: 'en', label: 'EN', same: ['en'] })];
  snapshot.partial = '';
  await suite.server.publish(snapshot);
  const page = await open('/view?langs=en&original=1');
  assert.deepEqual(await blocks(page), [['Good morning.']]);
  await page.close();
  await suite.server.publish(base);
});

test('announcement, blackout and the pending line', async () => {
  const page = await open('/view');
  // The pending line follows the sentences at 55 % opacity.
  const drawn = await blocks(page);
  assert.equal(drawn[drawn.length - 1], '接下来');
  assert.equal(await page.evaluate(() => document.getElementById('column').lastChild.style.opacity), '0.55');
  // Hidden original: no pending line.
  const english = await open('/view?langs=en');
  assert.ok(!(await blocks(english)).includes('接下来'));
  await english.close();

  const announced = clone(base);
  announced.announcement = '休息十分钟';
  await suite.server.publish(announced);
  await until(page, () => document.getElementById('column').textContent.includes('休息十分钟'));
  assert.deepEqual(await blocks(page), ['休息十分钟']);

  const dark = clone(announced);
  dark.blackout = true;
  await suite.server.publish(dark);
  await until(page, () => document.getElementById('column').childElementCount === 0);
  await page.close();
  await suite.server.publish(base);
});

test('the fit loop keeps the text inside the window at two sizes', async () => {
  const snapshot = clone(base);
  snapshot.style.maxEntries = 10;
  snapshot.partial = '';
  snapshot.entries = Array.from({ length: 10 }, (_, i) => entry(`C0000000-0000-0000-0000-00000000000${i}`,
    `第${i}句：这是一句相当长的发言，用来检查字幕在窗口里能否完整显示而不会超出边界。`,
    { en: `Sentence ${i}: a fairly long remark that checks whether the subtitles stay fully inside the window without running past its edges.` }));
  await suite.server.publish(snapshot);
  // Opened at the first size, then resized: the page fits again on resize.
  const page = await open('/view?transparent=0', { width: 1280, height: 720 });
  for (const [width, height] of [[1280, 720], [480, 270]]) {
    await page.setViewport({ width, height });
    await until(page, (w) => window.innerWidth === w, width);
    // The page fits again on its resize, which comes a frame or more after the viewport changes.
    const settled = await settle(async () => await fits(page)
      && (await blocks(page)).filter(Array.isArray).length < 10);
    assert.ok(settled, `${width}×${height}`);
    const sentences = (await blocks(page)).filter(Array.isArray);
    assert.ok(sentences.length >= 1 && sentences.length < 10, `${width}×${height}: ${sentences.length} sentences`);
    // The newest sentences stay.
    assert.match(sentences[sentences.length - 1][1], /^Sentence 9:/);
    await screenshot(page, `view-fit-${width}x${height}`);
  }
  await page.close();
  await suite.server.publish(base);
});

test('one sentence too long for full size shrinks along the ladder', async () => {
  const ladder = [0.85, 0.72, 0.6, 0.5, 0.4].map((s) => 48 * s);
  const long = Array.from({ length: 12 }, () => 'A remark long enough to need smaller letters.').join(' ');
  const huge = Array.from({ length: 200 }, () => 'Far too much text for any window.').join(' ');
  for (const [text, expectFit] of [[long, true], [huge, false]]) {
    const snapshot = clone(base);
    snapshot.partial = '';
    snapshot.entries = [entry('D0000000-0000-0000-0000-000000000001', '长', { en: text })];
    await suite.server.publish(snapshot);
    const page = await open('/view?langs=en');
    const size = await page.evaluate(() => parseFloat(document.querySelector('#column .line').style.fontSize));
    assert.ok(ladder.some((f) => Math.abs(f - size) < 0.01), `size ${size}`);
    assert.equal(await fits(page), expectFit);
    if (!expectFit) assert.ok(Math.abs(size - 48 * 0.4) < 0.01);
    await screenshot(page, expectFit ? 'view-shrunk' : 'view-smallest');
    await page.close();
  }
  await suite.server.publish(base);
});

test('too many sentences to fit: the newest stay in their order, and a newest too long alone shrinks', async () => {
  const ladder = [0.85, 0.72, 0.6, 0.5, 0.4];
  const remark = (i) => `Sentence ${i}: a fairly long remark that checks which of the sentences stay on screen when not all fit.`;
  const cases = [
    // Long older sentences before one that needs smaller letters: that one alone, shrunk.
    { name: 'newest too long', path: '/view?langs=en', size: [390, 844], order: 'oldest first', shrunk: true,
      entries: [remark(0).repeat(12), remark(1).repeat(12), Array.from({ length: 12 }, () => 'A remark long enough to need smaller letters.').join(' ')] },
    // Newest on top under the pending line: as many of the newest as fit, newest first.
    { name: 'newest on top', path: `/view?display=${DISPLAY}&transparent=0`, size: [1280, 720], order: 'newest first', shrunk: false,
      entries: Array.from({ length: 10 }, (_, i) => remark(i)) },
    // Oldest first above the pending line.
    { name: 'oldest first', path: '/view?langs=en&original=top', size: [1280, 720], order: 'oldest first', shrunk: false,
      entries: Array.from({ length: 10 }, (_, i) => remark(i)) },
  ];
  for (const c of cases) {
    const snapshot = clone(base);
    snapshot.style.maxEntries = 10;
    Object.assign(snapshot.displays[DISPLAY], { maxEntries: 10, newestOnTop: true, original: 'top' });
    snapshot.partial = '接下来';
    snapshot.entries = c.entries.map((en, i) => entry(`E0000000-0000-0000-0000-00000000000${i}`, `第${i}句`, { en }));
    await suite.server.publish(snapshot);
    const page = await open(c.path, { width: c.size[0], height: c.size[1] });
    await until(page, (t) => document.getElementById('column').textContent.includes(t), c.entries[c.entries.length - 1].slice(0, 12));
    const drawn = await blocks(page);
    const sentences = drawn.filter(Array.isArray).map((lines) => lines[lines.length - 1]);
    const newest = c.entries.length - 1;
    // Always the newest ones, each once, in the display's order.
    const expected = c.entries.slice(newest + 1 - sentences.length);
    assert.deepEqual(sentences, c.order === 'newest first' ? expected.slice().reverse() : expected, c.name);
    assert.ok(sentences.length >= 1 && sentences.length < c.entries.length, `${c.name}: ${sentences.length} sentences`);
    // The pending line, when shown, sits on the side of the newest.
    const pendingAt = drawn.findIndex((b) => b === '接下来');
    if (c.path.includes('original')) assert.equal(pendingAt, c.order === 'newest first' ? 0 : drawn.length - 1, c.name);
    assert.equal(await fits(page), true, c.name);
    const size = await page.evaluate(() => parseFloat(document.querySelector('#column .sentence .line:last-child').style.fontSize));
    if (c.shrunk) {
      assert.equal(sentences.length, 1, c.name);
      assert.ok(ladder.some((s) => Math.abs(48 * s - size) < 0.01), `${c.name}: size ${size}`);
    } else {
      // Several fit at full size: the ones that do not are dropped, not shrunk.
      assert.ok(sentences.length > 1, `${c.name}: ${sentences.length} sentences`);
      assert.equal(size, 48, c.name);
    }
    await page.close();
  }
  await suite.server.publish(base);
});

// What the column shows: each block's line texts and each line's text size.
function drawnState(page) {
  return page.evaluate(() => ({
    blocks: Array.from(document.querySelectorAll('#column > *')).map((block) =>
      (block.classList.contains('sentence') ? Array.from(block.children) : [block])
        .map((line) => `${line.style.fontSize} ${line.lastChild.textContent}`)),
    padding: document.getElementById('stage').style.paddingTop,
  }));
}

test('a page that follows snapshots shows what a page opened on the last one shows', async () => {
  // A page kept open keeps the sentences it built and lays out only new ones;
  // whatever comes, it must end where a page drawing the snapshot afresh does.
  const remark = (i) => `Sentence ${i}: a remark of ordinary length for the phone.`;
  const ids = (i) => `F0000000-0000-0000-0000-${String(i).padStart(12, '0')}`;
  const sentence = (i, en = remark(i)) => entry(ids(i), `第${i}句`, { en });
  const long = Array.from({ length: 14 }, () => 'A remark long enough to need smaller letters.').join(' ');
  const range = (from, to) => Array.from({ length: to - from }, (_, k) => sentence(from + k));
  const steps = [
    ['ten sentences', (s) => { s.entries = range(0, 10); }],
    ['one more', (s) => { s.entries = range(1, 11); s.partial = '接下来我们'; }],
    ['a late translation of one on screen', (s) => { s.entries = range(1, 11); s.entries[8] = sentence(9, `${remark(9)} With its late, longer translation that takes more room.`); }],
    ['a newest too long for full size', (s) => { s.entries = range(2, 11).concat([sentence(11, long)]); }],
    ['a short one after it', (s) => { s.entries = range(3, 11).concat([sentence(11, long), sentence(12)]); }],
    ['the long one removed', (s) => { s.entries = range(4, 11).concat([sentence(12)]); }],
    ['no pending line', (s) => { s.entries = range(4, 11).concat([sentence(12)]); s.partial = ''; }],
    ['the oldest leave', (s) => { s.entries = range(10, 11).concat([sentence(12)]); s.partial = ''; }],
    ['smaller text', (s) => { s.entries = range(6, 13); s.style.fontSize = 36; }],
    ['an announcement', (s) => { s.entries = range(6, 13); s.announcement = '休息十分钟'; }],
    ['sentences again', (s) => { s.entries = range(7, 14); }],
  ];
  for (const [path, size] of [['/view?langs=en&original=top&transparent=0&quiet&fit=1&viewer=1&scale=1', [390, 844]],
    [`/view?display=${DISPLAY}&transparent=0`, [1280, 720]]]) {
    const live = await open(path, { width: size[0], height: size[1] });
    for (const [name, change] of steps) {
      const snapshot = clone(base);
      snapshot.style.maxEntries = 10;
      Object.assign(snapshot.displays[DISPLAY], { maxEntries: 10, newestOnTop: true, original: 'top' });
      snapshot.partial = '接下来';
      change(snapshot);
      await suite.server.publish(snapshot);
      const fresh = await open(path, { width: size[0], height: size[1] });
      const expected = await drawnState(fresh);
      await fresh.close();
      assert.ok(expected.blocks.length > 0, `${path}, ${name}: the fresh page shows something`);
      const found = await settle(async () => {
        const state = await drawnState(live);
        return JSON.stringify(state) === JSON.stringify(expected) ? state : null;
      });
      assert.deepEqual(found || await drawnState(live), expected, `${path}, ${name}`);
    }
    await live.close();
  }
  await suite.server.publish(base);
});

test('text size, fit factor and background', async () => {
  const cases = [
    { path: '/view?scale=0.1', size: 14, background: 'rgba(0, 0, 0, 0)' },
    { path: '/view?scale=0', size: 48, background: 'rgba(0, 0, 0, 0)' },
    { path: '/view?scale=x&transparent=0', size: 48, background: 'rgba(0, 0, 0, 0.85)' },
    { path: '/view?fit=1&transparent', size: 48 * 0.5, width: 640, background: 'rgba(0, 0, 0, 0)' },
    { path: '/view?fit=1&scale=2', size: 48 * 0.4 * 2, width: 320, background: 'rgba(0, 0, 0, 0)' },
  ];
  for (const c of cases) {
    const page = await open(c.path + (c.path.includes('?') ? '&' : '?') + 'langs=en', { width: c.width || 1280 });
    const found = await page.evaluate(() => ({
      size: parseFloat(document.querySelector('#column .line').style.fontSize),
      background: getComputedStyle(document.body).backgroundColor,
    }));
    assert.ok(Math.abs(found.size - c.size) < 0.01 || found.size < c.size, `${c.path}: ${found.size}`);
    assert.equal(found.background, c.background, c.path);
    await page.close();
  }
});

test('speech that looks like markup is shown as text', async () => {
  const snapshot = clone(base);
  const payload = '<img src=x onerror="window.__hit=1">';
  snapshot.entries = [entry('E0000000-0000-0000-0000-000000000001', payload, { en: payload + ' <b>bold</b>' })];
  snapshot.partial = '<script>window.__hit=2</script>';
  snapshot.labels.en = '<i>EN</i>';
  snapshot.style.showLabels = true;
  await suite.server.publish(snapshot);
  const page = await open('/view');
  await until(page, (text) => document.getElementById('column').textContent.includes(text), payload);
  const found = await page.evaluate(() => ({
    text: document.getElementById('column').textContent,
    elements: document.querySelectorAll('#column img, #column b, #column i, #column script').length,
    hit: window.__hit,
  }));
  assert.ok(found.text.includes(payload) && found.text.includes('<b>bold</b>') && found.text.includes('<i>EN</i>'));
  assert.equal(found.elements, 0);
  assert.equal(found.hit, undefined);
  assert.deepEqual(page.problems, []);
  await page.close();
  await suite.server.publish(base);
});

test('with labels on, right-to-left lines keep their own direction', async () => {
  const snapshot = clone(base);
  const rtl = {
    ar: 'مرحبا بكم في مؤتمر اليوم',
    he: 'ברוכים הבאים לכנס של היום',
    fa: 'به کنفرانس امروز خوش آمدید',
    ur: 'آج کی کانفرنس میں خوش آمدید',
  };
  snapshot.targets = ['en', ...Object.keys(rtl)];
  Object.assign(snapshot.labels, { ar: 'AR', he: 'HE', fa: 'FA', ur: 'UR' });
  snapshot.style.showLabels = true;
  // An Arabic sentence: its own line is the original, not repeated as a translation.
  snapshot.entries = [
    entry('E0000000-0000-0000-0000-000000000002', rtl.ar, { en: 'Welcome to today\'s conference', ...rtl },
      { lang: 'ar', label: 'AR', same: ['ar'] }),
  ];
  await suite.server.publish(snapshot);
  const page = await open('/view?langs=en,ar,he,fa,ur&original=1');
  await until(page, () => document.querySelectorAll('#column .sentence .line').length === 5);
  const lines = await page.evaluate(() => Array.from(document.querySelectorAll('#column .sentence .line')).map((line) => {
    const label = line.querySelector('.label').getBoundingClientRect();
    const range = document.createRange();
    range.selectNodeContents(line.lastChild);
    const text = range.getBoundingClientRect();
    return { text: line.lastChild.textContent, rtl: line.matches(':dir(rtl)'), gapAfterLabel: text.left - label.right, gapBeforeLabel: label.left - text.right };
  }));
  assert.deepEqual(lines.map((l) => l.text), [rtl.ar, 'Welcome to today\'s conference', rtl.he, rtl.fa, rtl.ur]);
  for (const line of lines) {
    const rightToLeft = line.text !== 'Welcome to today\'s conference';
    assert.equal(line.rtl, rightToLeft, line.text);
    // The label leads the line (at its right end in a right-to-left line),
    // apart from the text.
    const gap = rightToLeft ? line.gapBeforeLabel : line.gapAfterLabel;
    assert.ok(gap >= 5, `${line.text}: ${gap} px between label and text`);
  }
  await screenshot(page, 'view-right-to-left-labels');
  await page.close();
  await suite.server.publish(base);
});

test('the offline mark shows while the server is gone and the page comes back by itself', async () => {
  const page = await open('/view?langs=en', { languages: ['zh-CN'] });
  const english = await open('/view?langs=en', { languages: ['en-GB'] });
  const quiet = await open('/view?langs=en&quiet');
  await suite.server.command('stop');
  await until(page, () => document.getElementById('offline').style.display === 'block');
  assert.equal(await page.$eval('#offline', (e) => e.textContent), 'Tavrino 未连接');
  await until(english, () => document.getElementById('offline').style.display === 'block');
  assert.equal(await english.$eval('#offline', (e) => e.textContent), 'Tavrino not connected');
  await english.close();
  assert.equal(await quiet.$eval('#offline', (e) => e.style.display), 'none');
  await suite.server.command('start');
  const next = clone(base);
  next.entries[0].tr.en = 'Back on air.';
  await suite.server.publish(next);
  await until(page, () => document.getElementById('column').textContent.includes('Back on air.'), undefined, 20000);
  assert.equal(await page.$eval('#offline', (e) => e.style.display), 'none');
  await page.close();
  await quiet.close();
  await suite.server.publish(base);
});
