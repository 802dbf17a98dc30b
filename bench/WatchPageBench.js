'use strict';
// Main-thread time the phone page spends per snapshot, in headless Chromium
// with the CPU slowed down 4× (a low-end phone), against the real audience
// server, side by side with a minimal page that takes the same stream and
// keeps the same 200-item list. Run by hand after a build:
//
//   node bench/WatchPageBench.js [--rounds N] [pages-folder]
//
// Each case is measured N times (default 1), the two pages one after the
// other each time, and the median of the N ratios is given: on a busy
// machine one round can be far off.
//
// With a folder, "/watch" is answered from its watch.html and connection.js
// instead of the pages built into the server (to compare two versions).
//
// What is measured: every task of the page's main thread (message handling,
// parsing, script, style, layout, paint and commit) from the DevTools
// Performance metrics, less the page's idle work over the same time. Both
// pages take their stream and parse it in a worker, whose own time is off
// the main thread and not counted. The minimal page does nothing else: its
// worker hands over the entries whose text changed, and its main thread keeps
// one element per entry, the newest 200, in the list (list mode) or in
// memory with the newest lines shown large (subtitle mode). Each case runs
// the watch page and then the minimal page in the same mode, and gives the
// ratio of the two; the target is at most 1.15×. Both are wall-clock times of
// a throttled thread, so a busy machine inflates them: give the load average
// with the figures.
// Environment, each with a default: TAVRINO_PAGE_SERVER (build/tests/
// tavrino_page_test_server), TAVRINO_WEB_MODULES (~/.cache/tavrino/web-tests/
// node_modules), TAVRINO_CHROMIUM (/usr/bin/chromium).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const ROOT = path.join(__dirname, '..');
process.env.TAVRINO_PAGE_SERVER ||= path.join(ROOT, 'build', 'tests', 'tavrino_page_test_server');
process.env.TAVRINO_WEB_MODULES ||= path.join(os.homedir(), '.cache', 'tavrino', 'web-tests', 'node_modules');
process.env.TAVRINO_CHROMIUM ||= ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p)) || 'chromium';
process.env.TAVRINO_FIXTURES ||= path.join(ROOT, 'tests', 'fixtures', 'audience');
process.env.TAVRINO_ARTEFACTS ||= path.join(os.tmpdir(), 'tavrino-bench');
const { startServer, launchBrowser, openPage, until, fixture, clone, entry } = require(path.join(ROOT, 'tests', 'web', 'support.js'));

const SNAPSHOTS = 20;
// The least a page that shows the list can do: take the stream and parse it
// in a worker, keep the newest 200 entries, touch an element only when its
// text changed, and keep the newest in view. Its items look as the watch
// page's do (font, size, line height, line breaking, width), so that both lay
// out the same text. In subtitle mode the list is kept but not drawn, and the
// newest two lines are shown instead.
const MINIMAL = `<!doctype html><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<style>
  body { margin: 0; font-family: -apple-system, "PingFang SC", "Hiragino Sans", "Apple SD Gothic Neo", sans-serif; }
  #list { padding: 4px 14px 0; }
  .item { padding: 10px 0; border-bottom: 1px solid #ddd; }
  .main { font-size: 1.15em; line-height: 1.45; white-space: pre-wrap; overflow-wrap: anywhere; }
  #subtitle { font-size: 28px; white-space: pre-wrap; }
</style>
<body><span id="dot"></span><div id="list"></div><div id="subtitle"></div><div id="partial"></div><script>
const SUB = new URLSearchParams(location.search).get('mode') === 'sub';
const worker = new Worker(URL.createObjectURL(new Blob([\`
  const shown = new Map();
  const source = new EventSource(\${JSON.stringify(location.origin)} + '/events?page=watch&vid=minimal-bench&want=en');
  source.onopen = () => postMessage({ open: true });
  source.onmessage = (event) => {
    const s = JSON.parse(event.data);
    const textOf = (e) => (e.tr && typeof e.tr.en === 'string' ? e.tr.en : e.original);
    const changed = [];
    for (const e of s.feed || []) {
      const t = textOf(e);
      if (shown.get(e.id) !== t) { shown.set(e.id, t); changed.push([e.id, t]); }
    }
    while (shown.size > 200) shown.delete(shown.keys().next().value);
    postMessage({ changed, partial: s.livePartial, last: (s.entries || []).slice(-2).map(textOf).join('\\\\n') });
  };
\`], { type: 'text/javascript' })));
const items = new Map();
const list = document.getElementById('list');
worker.onmessage = ({ data }) => {
  if (data.open) { document.getElementById('dot').classList.add('on'); return; }
  for (const [id, text] of data.changed) {
    let item = items.get(id);
    if (!item) {
      item = document.createElement('div');
      item.className = 'item';
      item.appendChild(document.createElement('div')).className = 'main';
      items.set(id, item);
      if (!SUB) list.appendChild(item);
    }
    item.firstChild.textContent = text;
  }
  while (items.size > 200) {
    const [id, item] = items.entries().next().value;
    item.remove();
    items.delete(id);
  }
  if (SUB) document.getElementById('subtitle').textContent = data.last;
  document.getElementById('partial').textContent = data.partial;
  // The newest line stays in view.
  if (!SUB) document.scrollingElement.scrollTop = document.scrollingElement.scrollHeight;
};
</script>`;
const SETTLE_MS = 1500;   // after each publish: ample for the slowed page

function pageText(folder) {
  const page = fs.readFileSync(path.join(folder, 'watch.html'), 'utf8');
  const shared = fs.readFileSync(path.join(folder, 'connection.js'), 'utf8');
  return page.replace(/^.*\/\/ @include connection\.js.*$/m, shared);
}

function sentence(i, length) {
  const fill = (text) => (length ? text.repeat(Math.ceil(length / text.length)).slice(0, length) : text);
  return entry(`C1000000-0000-0000-0000-${String(i).padStart(12, '0')}`,
    fill(`第${i}句：今天我们讨论实时字幕在大型活动中的应用。`),
    { en: fill(`Sentence ${i}: today we discuss live subtitles at large events and their latency. `) });
}

// The snapshot the program sends after `count` sentences: the last 30 in the
// feed, the last 10 on screen, and the line being spoken.
function snapshotAfter(count, length) {
  const s = clone(fixture('pages-event.json'));
  const all = [];
  for (let i = Math.max(0, count - 30); i < count; i++) all.push(sentence(i, length));
  s.feed = all;
  s.entries = all.slice(-10);
  s.livePartial = `接下来我们有请第${count}位嘉宾`;
  s.partial = s.livePartial;
  return s;
}

const PARTS = ['TaskDuration', 'ScriptDuration', 'LayoutDuration', 'RecalcStyleDuration'];
async function taskSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return Object.fromEntries(PARTS.map((name) => [name, metrics.find((m) => m.name === name).value]));
}
function minus(a, b) { return Object.fromEntries(PARTS.map((name) => [name, a[name] - b[name]])); }

// Whether the page shows the snapshot after `count` sentences: its live line
// in list mode; in subtitle mode the newest sentence (the watch page shows
// it in the embedded subtitle view).
async function caughtUp(page, mode, count) {
  if (mode === 'list') {
    return page.evaluate((t) => document.getElementById('partial').textContent === t, `接下来我们有请第${count}位嘉宾`);
  }
  return page.evaluate((t) => {
    const frame = document.getElementById('frame');
    const shown = document.getElementById('subtitle');
    const doc = frame && frame.contentDocument;
    const where = shown || (doc && doc.getElementById('column'));
    return !!where && where.textContent.includes(t);
  }, `Sentence ${count - 1}:`);
}

async function untilCaughtUp(page, mode, count, ms) {
  for (const end = Date.now() + ms; Date.now() < end;) {
    if (await caughtUp(page, mode, count)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the page (${mode}) never showed the snapshot after ${count} sentences`);
}

async function measure(browser, server, { length, text, mode }) {
  const page = await openPage(browser, { width: 390, height: 844, languages: ['en'] });
  if (text) {
    // Through the Fetch domain for "/watch" alone: the Network domain stays off.
    const body = Buffer.from(text).toString('base64');
    const fetcher = await page.target().createCDPSession();
    fetcher.on('Fetch.requestPaused', ({ requestId }) => {
      fetcher.send('Fetch.fulfillRequest', { requestId, responseCode: 200, body,
        responseHeaders: [{ name: 'Content-Type', value: 'text/html; charset=utf-8' }] }).catch(() => {});
    });
    await fetcher.send('Fetch.enable', { patterns: [{ urlPattern: '*/watch?*', requestStage: 'Request' }] });
  }
  let count = 0;
  await server.publish(snapshotAfter(0, length));
  await page.goto(server.origin + '/watch?lang=en' + (mode === 'sub' ? '&mode=sub' : ''));
  await until(page, () => document.getElementById('dot').classList.contains('on'));
  // A full scroll-back of 200 sentences first.
  while (count < 200) {
    count += 30;
    await server.publish(snapshotAfter(count, length));
    await untilCaughtUp(page, mode, count, 60000);
  }
  const session = await page.target().createCDPSession();
  await session.send('Performance.enable');
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await new Promise((resolve) => setTimeout(resolve, 1000));

  // The page's own idle work over the same time, to take away.
  let start = await taskSeconds(session);
  await new Promise((resolve) => setTimeout(resolve, SNAPSHOTS * SETTLE_MS));
  const idle = minus(await taskSeconds(session), start);

  start = await taskSeconds(session);
  for (let i = 0; i < SNAPSHOTS; i++) {
    count += 1;
    await server.publish(snapshotAfter(count, length));
    await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  }
  const busy = minus(await taskSeconds(session), start);
  if (!(await caughtUp(page, mode, count))) throw new Error(`the page (${mode}) fell behind`);
  // The case ran as claimed: in list mode a full scroll-back ending with the
  // last sentence at its length.
  if (mode === 'list') {
    const list = await page.evaluate(() => Array.from(document.querySelectorAll('#list .item .main'), (m) => m.textContent));
    const last = list[list.length - 1] || '';
    if (list.length !== 200 || !last.startsWith(`Sentence ${count - 1}:`) || last.length < Math.max(length, 1)) {
      throw new Error(`the list is not what the case claims: ${list.length} items, last ${last.length} characters`);
    }
  }
  await page.close();
  const perSnapshot = (name) => ((busy[name] - idle[name]) / SNAPSHOTS) * 1000;
  return { ms: perSnapshot('TaskDuration'), parts: PARTS.slice(1).map((n) => `${n.replace('Duration', '')} ${perSnapshot(n).toFixed(2)}`).join(', ') };
}

const TARGET = 1.15;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function main() {
  const args = process.argv.slice(2);
  let rounds = 1;
  const roundsAt = args.indexOf('--rounds');
  if (roundsAt >= 0) {
    rounds = Math.max(1, Number(args[roundsAt + 1]) || 1);
    args.splice(roundsAt, 2);
  }
  const folder = args[0] ? path.resolve(args[0]) : null;
  const text = folder ? pageText(folder) : null;
  const server = await startServer();
  // With the Network domain on, Chromium copies every event-stream message
  // into the DevTools protocol on the page's main thread (about 0.6 s for a
  // 1.6 MB snapshot with the CPU slowed 4×): work no phone does.
  const browser = await launchBrowser({ networkEnabled: false });
  console.log(`load average at start: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  const verdicts = [];
  try {
    for (const mode of ['list', 'sub']) {
      for (const [label, length] of [['200 sentences', 0], ['200 sentences of 10,000 characters', 10000]]) {
        const ratios = [];
        for (let round = 1; round <= rounds; round++) {
          const watch = await measure(browser, server, { length, text, mode });
          const least = await measure(browser, server, { length, text: MINIMAL, mode });
          ratios.push(watch.ms / least.ms);
          console.log(`${mode === 'list' ? 'list' : 'subtitle'} mode, ${label}, round ${round}: watch page`
            + ` ${watch.ms.toFixed(2)} ms of main-thread time per snapshot, minimal page ${least.ms.toFixed(2)} ms:`
            + ` ${(watch.ms / least.ms).toFixed(2)}× (CPU slowed 4×; load ${os.loadavg()[0].toFixed(2)})`);
          console.log(`  watch page: ${watch.parts} ms; minimal page: ${least.parts} ms`);
        }
        const ratio = median(ratios);
        const within = ratio <= TARGET;
        verdicts.push(within);
        console.log(`  median ${ratio.toFixed(2)}× (target ${TARGET}×: ${within ? 'met' : 'NOT met'})`);
      }
    }
    console.log(`${verdicts.filter(Boolean).length} of ${verdicts.length} cases within ${TARGET}× of the minimal page`);
    console.log(`load average at end: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
