'use strict';
// What the view and watch pages share: viewer ids, the event stream query,
// keep-alive reports and reconnection.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pageSuite, openPage, hookPageAndWorkers, sumPageAndWorkers, until, fixture } = require('./support');

const suite = pageSuite(fixture('pages-event.json'));

// A page in a fresh browser context that records the queries of its
// "/events" and "/alive" requests.
async function recorded(options = {}) {
  const context = options.context || await suite.browser.createBrowserContext();
  const page = await openPage(suite.browser, { ...options, context });
  page.events = [];
  page.alive = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.pathname === '/events') page.events.push(Object.fromEntries(url.searchParams));
    if (url.pathname === '/alive') page.alive.push(Object.fromEntries(url.searchParams));
  });
  page.context = context;
  return page;
}

async function storeVid(page, value) {
  await page.goto(suite.server.origin + '/state.json');
  await page.evaluate((v) => localStorage.setItem('kt.vid', v), value);
}

async function waitFor(check, what, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('timed out waiting for ' + what);
}

test('the view and watch pages are served with the shared connection code', async () => {
  const shared = fs.readFileSync(path.join(process.env.TAVRINO_PAGES, 'connection.js'), 'utf8');
  assert.ok(shared.includes('/alive'));
  for (const route of ['/view', '/watch']) {
    const text = await (await fetch(suite.server.origin + route)).text();
    assert.ok(text.includes(shared), route);
    assert.ok(!text.includes('@include'), route);
  }
});

test('viewer ids: kept when valid, replaced otherwise, shared by tabs', async () => {
  const generated = /^v[0-9a-z]+-[0-9a-z]{8}$/;
  const cases = [
    { stored: null, keep: false },
    { stored: 'abcde', keep: false },
    { stored: 'abc_def', keep: false },
    { stored: 'x'.repeat(65), keep: false },
    { stored: 'phone-123456', keep: true },
    { stored: 'A'.repeat(64), keep: true },
  ];
  for (const c of cases) {
    for (const address of ['/view?langs=en', '/watch']) {
      const page = await recorded();
      if (c.stored !== null) await storeVid(page, c.stored);
      await page.goto(suite.server.origin + address);
      await waitFor(() => page.events.length > 0, 'the event stream');
      const vid = page.events[0].vid;
      if (c.keep) assert.equal(vid, c.stored);
      else assert.match(vid, generated, `${c.stored} on ${address}`);
      assert.equal(await page.evaluate(() => localStorage.getItem('kt.vid')), vid);
      // A second tab of the same browser uses the same id.
      const tab = await recorded({ context: page.context });
      await tab.goto(suite.server.origin + '/watch');
      await waitFor(() => tab.events.length > 0, 'the second tab\'s stream');
      assert.equal(tab.events[0].vid, vid);
      await page.context.close();
    }
  }
});

test('the stream query carries the key, the page kind and the tablet hint', async () => {
  const page = await recorded();
  await page.setUserAgent('Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.0 Safari/605.1.15');
  await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'maxTouchPoints', { get: () => 5 }));
  await page.goto(suite.server.origin + '/view?k=a%20b&display=D1&langs=en,ja&viewer=1&top=3');
  await waitFor(() => page.events.length > 0, 'the event stream');
  const { vid, ...rest } = page.events[0];
  assert.ok(vid);
  assert.deepEqual(rest, { k: 'a b', page: 'view', dev: 'iPad', display: 'D1', langs: 'en,ja', viewer: '1' });

  const plain = await recorded();
  await plain.goto(suite.server.origin + '/watch?lang=en');
  await waitFor(() => plain.events.length > 0, 'the event stream');
  assert.deepEqual(Object.keys(plain.events[0]).sort(), ['page', 'vid', 'want']);
  await page.context.close();
  await plain.context.close();
});

test('the same snapshot again is not parsed again', async () => {
  const base = fixture('pages-event.json');
  for (const address of ['/view?langs=en', '/watch?lang=en']) {
    const page = await recorded();
    await hookPageAndWorkers(page, () => {
      const parse = JSON.parse;
      globalThis.snapshotsParsed = 0;
      JSON.parse = function (text, ...rest) {
        if (typeof text === 'string' && text.includes('"feed"')) globalThis.snapshotsParsed += 1;
        return parse.call(this, text, ...rest);
      };
    });
    await page.goto(suite.server.origin + address);
    await until(page, () => document.body.textContent.includes('Please set your phones to silent.'));
    assert.equal(await sumPageAndWorkers(page, 'snapshotsParsed'), 1, address);
    await suite.server.publish(base);
    await suite.server.publish(base);
    const next = JSON.parse(JSON.stringify(base));
    const added = { id: 'E0000000-0000-0000-0000-000000000001', lang: 'zh-Hans', label: '简', original: '再说一次。',
      tr: { en: 'Once more.' }, same: ['zh-Hans'] };
    next.entries.push(added);
    next.feed.push(added);
    await suite.server.publish(next);
    await until(page, () => document.body.textContent.includes('Once more.'));
    // Messages arrive in order: the two copies came before the changed snapshot.
    assert.equal(await sumPageAndWorkers(page, 'snapshotsParsed'), 2, address);
    await suite.server.publish(base);
    await page.context.close();
  }
});

test('fields that did not change since the previous snapshot still apply', async () => {
  const base = fixture('pages-event.json');
  const added = (id, text) => ({ id, lang: 'zh-Hans', label: '简', original: '再说一次。', tr: { en: text }, same: ['zh-Hans'] });
  // Each step changes some fields and keeps the others as they were.
  const steps = [
    { change: (s) => { s.feed.push(added('E0000000-0000-0000-0000-000000000011', 'Once more.')); },
      title: 'English', colour: 'rgb(255, 255, 255)', shows: 'Once more.' },
    { change: (s) => { s.titles.en = 'English (UK)'; s.style.textColor = 'rgba(0,255,0,1)'; },
      title: 'English (UK)', colour: 'rgb(0, 255, 0)' },
    { change: (s) => { s.livePartial = '下一位'; s.feed.push(added('E0000000-0000-0000-0000-000000000012', 'And again.')); },
      title: 'English (UK)', colour: 'rgb(0, 255, 0)', shows: 'And again.' },
  ];
  const context = await suite.browser.createBrowserContext();
  const watch = await openPage(suite.browser, { width: 390, height: 844, context });
  const view = await openPage(suite.browser, { context });
  await watch.goto(suite.server.origin + '/watch?lang=en');
  await view.goto(suite.server.origin + '/view?langs=en&original=0');
  for (const page of [watch, view]) await until(page, () => document.body.textContent.includes('Please set your phones to silent.'));
  const snapshot = JSON.parse(JSON.stringify(base));
  for (const step of steps) {
    step.change(snapshot);
    snapshot.entries = snapshot.feed.slice(-3);
    await suite.server.publish(snapshot);
    const newest = snapshot.feed[snapshot.feed.length - 1].tr.en;
    // The phone page's menu names the languages by the titles; the view
    // draws the newest sentence in the style's colour.
    await until(watch, ({ title, shows }) => Array.from(document.querySelectorAll('#language option'), (o) => o.textContent)
      .includes(title) && document.getElementById('list').textContent.includes(shows), { title: step.title, shows: newest });
    await until(view, ({ colour, shows }) => Array.from(document.querySelectorAll('#column .line'))
      .some((l) => l.textContent.includes(shows) && getComputedStyle(l).color === colour), { colour: step.colour, shows: newest });
    assert.equal(await watch.evaluate(() => document.getElementById('partial').textContent), snapshot.livePartial);
  }
  await context.close();
  await suite.server.publish(base);
});

test('without a worker, or with one that cannot open the stream, the pages take the stream themselves', async () => {
  const base = fixture('pages-event.json');
  const cases = [
    { name: 'no worker', hook: (page) => page.evaluateOnNewDocument(() => { window.Worker = undefined; }) },
    { name: 'a worker without an event source',
      hook: (page) => hookPageAndWorkers(page, () => { if (typeof window === 'undefined') self.EventSource = undefined; }) },
  ];
  for (const c of cases) {
    for (const address of ['/view?langs=en', '/watch?lang=en']) {
      const page = await recorded();
      await c.hook(page);
      await page.goto(suite.server.origin + address);
      await until(page, () => document.body.textContent.includes('Please set your phones to silent.'));
      // A corrected sentence and a new one: the entries that did not change are kept.
      const next = JSON.parse(JSON.stringify(base));
      next.entries[2].tr.en = 'Please switch your phones to silent.';
      next.feed[2].tr.en = 'Please switch your phones to silent.';
      const added = { id: 'E0000000-0000-0000-0000-000000000002', lang: 'zh-Hans', label: '简', original: '谢谢。',
        tr: { en: 'Thank you.' }, same: ['zh-Hans'] };
      next.entries.push(added);
      next.feed.push(added);
      await suite.server.publish(next);
      await until(page, () => document.body.textContent.includes('Thank you.')
        && document.body.textContent.includes('Please switch your phones to silent.'));
      assert.ok(!(await page.evaluate(() => document.body.textContent.includes('Please set your phones'))), `${c.name} on ${address}`);
      assert.ok(await page.evaluate(() => document.body.textContent.includes('First we introduce the new product line.')),
        `${c.name} on ${address}`);
      assert.deepEqual(page.problems, [], `${c.name} on ${address}`);
      await suite.server.publish(base);
      await page.context.close();
    }
  }
});

// Hides or shows the page as the browser would for another app or tab.
async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden phone page holds no stream and comes back with an alive report', async () => {
  const page = await recorded();
  await page.goto(suite.server.origin + '/watch?lang=en');
  await waitFor(async () => (await suite.server.audience()).some((i) => i.page === 'watch'), 'the watch stream');
  // A browser source keeps its stream while hidden.
  const source = await recorded();
  await source.goto(suite.server.origin + '/view?langs=ja');
  await waitFor(async () => (await suite.server.audience()).some((i) => i.langs === 'ja'), 'the view stream');

  await setHidden(page, true);
  await setHidden(source, true);
  await waitFor(async () => !(await suite.server.audience()).some((i) => i.page === 'watch'), 'the watch stream to close');
  assert.ok((await suite.server.audience()).some((i) => i.langs === 'ja'));
  const opened = page.events.length;
  const reported = page.alive.length;
  await setHidden(page, false);
  await waitFor(async () => (await suite.server.audience()).some((i) => i.page === 'watch'), 'the watch stream again');
  // The browser reports its requests to the test a little later than the server sees them.
  await waitFor(() => page.events.length === opened + 1, 'one new stream request');
  await waitFor(() => page.alive.length > reported, 'an alive report');
  await page.context.close();
  await source.context.close();
});

test('twenty seconds of silence make the page connect again', async () => {
  const page = await recorded();
  // No heartbeat reaches the page, and its clock stands still until the test
  // moves it: the silence the page sees is exactly what the test sets, however
  // long a busy machine takes between the page's checks.
  await hookPageAndWorkers(page, () => {
    const add = EventSource.prototype.addEventListener;
    EventSource.prototype.addEventListener = function (type, ...rest) {
      if (type !== 'ping') add.call(this, type, ...rest);
    };
  });
  await page.evaluateOnNewDocument(() => {
    const start = Date.now();
    window.__skip = 0;
    Date.now = () => start + window.__skip;
  });
  await page.goto(suite.server.origin + '/view?langs=en');
  await waitFor(() => page.events.length === 1, 'the event stream');
  // The stream has been heard (opened and the snapshot drawn) before the clock moves.
  await until(page, () => document.getElementById('column').childElementCount > 0, undefined, 20000);
  // 19.9 s of silence over one of the page's 5-second checks: no new stream.
  await page.evaluate(() => { window.__skip = 19900; });
  await new Promise((resolve) => setTimeout(resolve, 5500));
  assert.equal(page.events.length, 1, 'no new stream before 20 s of silence');
  await page.evaluate(() => { window.__skip = 20100; });
  // At the next check (with room for a busy machine).
  await waitFor(() => page.events.length === 2, 'a new stream at the next check', 20000);
  await page.context.close();
});
