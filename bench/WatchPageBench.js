'use strict';
// Main-thread time the phone page spends per snapshot, in headless Chromium
// with the CPU slowed down 4× (a low-end phone), against the real audience
// server. Run by hand after a build:
//
//   node bench/WatchPageBench.js [pages-folder]
//
// With a folder, "/watch" is answered from its watch.html and connection.js
// instead of the pages built into the server (to compare two versions).
//
// What is measured: every task of the page's main thread (message handling,
// parsing, script, style, layout, paint and commit) from the DevTools
// Performance metrics, less the page's idle work over the same time. The page
// takes its stream and parses it in a worker, whose own time is off the main
// thread and not counted. Each case is also run against a page that only
// takes the stream and parses each snapshot on its main thread ("the wire
// alone"): what a page that does the same on its main thread could not go
// under. Both are wall-clock times of a throttled thread, so a busy machine
// inflates them: give the load average with the figures.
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
// The least a page can do with each snapshot: take it from the stream, parse
// it and show one line of it.
const WIRE_ONLY = `<!doctype html><meta charset="utf-8"><body><span id="dot"></span><div id="partial"></div><script>
const source = new EventSource('/events?page=watch&vid=wire-only-bench&want=en');
source.onopen = () => document.getElementById('dot').classList.add('on');
source.onmessage = (event) => { document.getElementById('partial').textContent = JSON.parse(event.data).livePartial; };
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

async function measure(browser, server, { length, text }) {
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
  await page.goto(server.origin + '/watch?lang=en');
  await until(page, () => document.getElementById('dot').classList.contains('on'));
  // A full scroll-back of 200 sentences first.
  while (count < 200) {
    count += 30;
    await server.publish(snapshotAfter(count, length));
    await until(page, (t) => document.getElementById('partial').textContent === t, `接下来我们有请第${count}位嘉宾`, 60000);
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
  const shown = await page.evaluate(() => document.getElementById('partial').textContent);
  if (shown !== `接下来我们有请第${count}位嘉宾`) throw new Error('the page fell behind: ' + shown);
  if (text !== WIRE_ONLY) {
    // The case ran as claimed: a full scroll-back ending with the last sentence at its length.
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

async function main() {
  const folder = process.argv[2] ? path.resolve(process.argv[2]) : null;
  const text = folder ? pageText(folder) : null;
  const server = await startServer();
  // With the Network domain on, Chromium copies every event-stream message
  // into the DevTools protocol on the page's main thread (about 0.6 s for a
  // 1.6 MB snapshot with the CPU slowed 4×): work no phone does.
  const browser = await launchBrowser({ networkEnabled: false });
  try {
    for (const [label, length] of [['200 sentences', 0], ['200 sentences of 10,000 characters', 10000]]) {
      const { ms, parts } = await measure(browser, server, { length, text });
      console.log(`${label}: ${ms.toFixed(2)} ms of main-thread time per snapshot (CPU slowed 4×; ${parts} ms)`);
      const wire = await measure(browser, server, { length, text: WIRE_ONLY });
      console.log(`  the wire alone: ${wire.ms.toFixed(2)} ms (${wire.parts} ms)`);
    }
    console.log(`load average: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
