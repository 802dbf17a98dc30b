'use strict';
// Main-thread time the phone page spends per snapshot, in headless Chromium
// with the CPU slowed down 4× (a low-end phone), against the real audience
// server, side by side with a minimal page that takes the same stream and
// shows the same. Run by hand after a build:
//
//   node bench/WatchPageBench.js [--rounds N] [--mode list|sub] [--length short|long] [--profile]
//     [pages-folder]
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
// the main thread and not counted. The minimal page (MinimalWatchPage.html)
// does what each mode must show with the simplest code: in list mode the
// newest 200 entries in the viewer's language with their originals, in
// subtitle mode the sentences on screen fitted as the subtitle view fits them.
// Each case runs the watch page and then the minimal page in the same mode,
// checks that every stream of both took every snapshot and that both show
// the same lines at the end, and gives the ratio of the two; the target is at
// most 1.15×. Both are wall-clock times of a throttled thread, so a busy
// machine inflates them: give the load average with the figures.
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
// The least a page can do for each case (see its own comment).
const MINIMAL = fs.readFileSync(path.join(__dirname, 'MinimalWatchPage.html'), 'utf8');
// Counts, in every document of the page, the snapshots its stream workers
// hand over, so that the bench can tell that each page took every one.
function countSnapshots() {
  const Native = window.Worker;
  window.snapshotsTaken = 0;
  window.Worker = class extends Native {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => {
        if (event.data && event.data.kind === 'snapshot') window.snapshotsTaken += 1;
      });
    }
  };
}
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

// The durations are wall-clock times of a throttled thread, which a busy
// machine inflates; the counts of layouts and style recalculations are not.
const PARTS = ['TaskDuration', 'ScriptDuration', 'LayoutDuration', 'RecalcStyleDuration', 'LayoutCount', 'RecalcStyleCount'];
async function taskSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return Object.fromEntries(PARTS.map((name) => [name, metrics.find((m) => m.name === name).value]));
}
function minus(a, b) { return Object.fromEntries(PARTS.map((name) => [name, a[name] - b[name]])); }

// Whether the page shows the snapshot after `count` sentences: its live line
// in list mode; in subtitle mode the newest sentence.
async function caughtUp(page, mode, count) {
  if (mode === 'list') {
    return page.evaluate((t) => document.getElementById('partial').textContent === t, `接下来我们有请第${count}位嘉宾`);
  }
  return page.evaluate((t) => {
    // In the phone page the embedded view, in the minimal page the page itself.
    const frame = document.getElementById('frame');
    const doc = frame ? frame.contentDocument : document;
    const column = doc && doc.getElementById('column');
    return !!column && column.textContent.includes(t);
  }, `Sentence ${count - 1}:`);
}

// What the page shows at the end, which both pages of a case must agree on:
// in list mode the items' lines; in subtitle mode the lines on screen and
// their text size.
async function shown(page, mode) {
  return page.evaluate((listMode) => {
    const summary = (texts) => texts.map((t) => `${t.length}:${t.slice(0, 24)}`);
    if (listMode) {
      const items = Array.from(document.querySelectorAll('#list .item'));
      return { items: items.length,
        lines: summary(items.map((item) => Array.from(item.querySelectorAll('.main, .orig'), (l) => l.textContent).join('|'))) };
    }
    const frame = document.getElementById('frame');
    const doc = frame ? frame.contentDocument : document;
    const lines = Array.from(doc.querySelectorAll('#column .line'));
    return { lines: summary(lines.map((l) => l.textContent)),
      sizes: lines.map((l) => Math.round(parseFloat(doc.defaultView.getComputedStyle(l).fontSize) * 10) / 10) };
  }, mode === 'list');
}

// The snapshots each document of the page has taken so far.
async function taken(page) {
  const counts = [];
  for (const frame of page.frames()) {
    const n = await frame.evaluate(() => window.snapshotsTaken).catch(() => undefined);
    if (typeof n === 'number' && !frame.url().startsWith('about:')) counts.push(n);
  }
  return counts;
}

// A full garbage collection, then until the page's main thread has been
// quiet for QUIET_MS: the collections that the warm-up's garbage (the 200
// sentences) calls for, and their tidying up, fall before the idle window
// rather than into the idle or the measured window of one page and not the
// other. Both windows then start from the same state for both pages; a
// collection that the page's own work calls for while measured still counts.
const QUIET_MS = 10000;
async function quiet(session) {
  await session.send('HeapProfiler.collectGarbage');
  const step = 500;
  let last = (await taskSeconds(session)).TaskDuration;
  for (let calm = 0, end = Date.now() + 120000; calm * step < QUIET_MS;) {
    if (Date.now() > end) throw new Error('the page never went quiet after a garbage collection');
    await new Promise((resolve) => setTimeout(resolve, step));
    const now = (await taskSeconds(session)).TaskDuration;
    // Under 3 % of the (slowed) thread: timers alone.
    calm = now - last < (step / 1000) * 0.03 ? calm + 1 : 0;
    last = now;
  }
}

async function untilCaughtUp(page, mode, count, ms) {
  for (const end = Date.now() + ms; Date.now() < end;) {
    if (await caughtUp(page, mode, count)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the page (${mode}) never showed the snapshot after ${count} sentences`);
}

// The functions that took the most of a CPU profile's samples (their own
// time), with Chromium's own work (layout, style, paint, GC) by its name.
function hotFunctions(profile) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const gaps = profile.timeDeltas;
  profile.samples.forEach((id, i) => {
    const { functionName, url, lineNumber } = byId.get(id).callFrame;
    const name = `${functionName || '(anonymous)'} ${url ? url.replace(/^.*\//, '').slice(0, 40) + ':' + (lineNumber + 1) : ''}`;
    self.set(name, (self.get(name) || 0) + (gaps[i + 1] || 0) / 1000);
  });
  return [...self].filter(([name]) => !name.startsWith('(idle)')).sort((a, b) => b[1] - a[1]).slice(0, 12)
    .map(([name, ms]) => `${ms.toFixed(0).padStart(6)} ms  ${name}`).join('\n');
}

async function measure(browser, server, { length, text, mode, profile }) {
  const page = await openPage(browser, { width: 390, height: 844, languages: ['en'] });
  await page.evaluateOnNewDocument(countSnapshots);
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
  await quiet(session);

  // The page's own idle work over the same time, to take away.
  let start = await taskSeconds(session);
  await new Promise((resolve) => setTimeout(resolve, SNAPSHOTS * SETTLE_MS));
  const idle = minus(await taskSeconds(session), start);

  const before = await taken(page);
  if (profile) {
    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 200 });
    await session.send('Profiler.start');
  }
  start = await taskSeconds(session);
  for (let i = 0; i < SNAPSHOTS; i++) {
    count += 1;
    await server.publish(snapshotAfter(count, length));
    await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  }
  const busy = minus(await taskSeconds(session), start);
  const hot = profile ? hotFunctions((await session.send('Profiler.stop')).profile) : null;
  if (!(await caughtUp(page, mode, count))) throw new Error(`the page (${mode}) fell behind`);
  // Every stream of the page that draws took every snapshot: in subtitle
  // mode that is the embedded view's; the phone page's own stream is quiet
  // there (it hands the page only what its toolbar shows, none of these
  // snapshots' changes).
  const after = await taken(page);
  const counts = after.map((n, i) => n - (before[i] || 0));
  const drawing = mode === 'sub' && counts.length > 1 ? counts.slice(1) : counts;
  if (!drawing.length || drawing.some((n) => n !== SNAPSHOTS)) {
    // The server drops a stream that falls too far behind and the page
    // reconnects to the newest snapshot: a round that is not the case.
    await page.close();
    return { missed: `the streams took ${counts.join(' and ') || 'no'} of ${SNAPSHOTS} snapshots` };
  }
  // The case ran as claimed: in list mode a full scroll-back ending with the
  // last sentence at its length, each item with its original.
  const end = await shown(page, mode);
  if (mode === 'list') {
    const last = end.lines[end.lines.length - 1] || '';
    if (end.items !== 200 || !last.includes(`Sentence ${count - 1}:`) || parseInt(last, 10) < Math.max(length, 1)) {
      throw new Error(`the list is not what the case claims: ${end.items} items, last ${last}`);
    }
  }
  await page.close();
  const perSnapshot = (name) => ((busy[name] - idle[name]) / SNAPSHOTS) * 1000;
  const perSnapshotCount = (name) => (busy[name] - idle[name]) / SNAPSHOTS;
  return { ms: perSnapshot('TaskDuration'), counts, end, hot,
    passes: `${perSnapshotCount('LayoutCount').toFixed(1)} layouts and ${perSnapshotCount('RecalcStyleCount').toFixed(1)} style recalculations`,
    parts: PARTS.slice(1, 4).map((n) => `${n.replace('Duration', '')} ${perSnapshot(n).toFixed(2)}`).join(', ') };
}

// A case measured again (three times at most) while a stream of the page
// missed a snapshot.
async function measured(browser, server, options, name) {
  for (let attempt = 1; ; attempt++) {
    const result = await measure(browser, server, options);
    if (!result.missed) return result;
    console.log(`  ${name}: ${result.missed}, measured again`);
    if (attempt === 3) throw new Error(`${name}: ${result.missed} three times`);
  }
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
  // "--mode list" or "--mode sub" runs the cases of one mode alone.
  let modes = ['list', 'sub'];
  const modeAt = args.indexOf('--mode');
  if (modeAt >= 0) {
    modes = modes.filter((m) => m === args[modeAt + 1]);
    args.splice(modeAt, 2);
    if (!modes.length) throw new Error('--mode takes "list" or "sub"');
  }
  // "--length short" or "--length long" runs the cases of one sentence length alone.
  let lengths = [['200 sentences', 0], ['200 sentences of 10,000 characters', 10000]];
  const lengthAt = args.indexOf('--length');
  if (lengthAt >= 0) {
    lengths = lengths.filter(([, length]) => (length ? 'long' : 'short') === args[lengthAt + 1]);
    args.splice(lengthAt, 2);
    if (!lengths.length) throw new Error('--length takes "short" or "long"');
  }
  // "--profile" also prints where each page's main thread spent its time.
  const profile = args.includes('--profile');
  if (profile) args.splice(args.indexOf('--profile'), 1);
  const folder = args[0] ? path.resolve(args[0]) : null;
  const text = folder ? pageText(folder) : null;
  const server = await startServer();
  // With the Network domain on, Chromium copies every event-stream message
  // into the DevTools protocol on the page's main thread (about 0.6 s for a
  // 1.6 MB snapshot with the CPU slowed 4×): work no phone does.
  // Without V8's memory reducer, which collects garbage at its own moments
  // once a page looks idle: one such collection of a page that holds 200
  // long sentences costs seconds of the slowed thread, and whether it falls
  // into the idle or the measured window of one page decided a case by
  // several times. The collections that the pages' own allocations call for
  // still happen and count.
  const browser = await launchBrowser({ networkEnabled: false, extraArgs: ['--js-flags=--no-memory-reducer'] });
  console.log(`load average at start: ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  const verdicts = [];
  try {
    for (const mode of modes) {
      for (const [label, length] of lengths) {
        const ratios = [];
        for (let round = 1; round <= rounds; round++) {
          const watch = await measured(browser, server, { length, text, mode, profile }, 'watch page');
          const least = await measured(browser, server, { length, text: MINIMAL, mode, profile }, 'minimal page');
          // Both pages show the same thing at the end, or the ratio compares unlike work.
          if (JSON.stringify(watch.end) !== JSON.stringify(least.end)) {
            throw new Error(`the two pages show different things: ${JSON.stringify(watch.end)} against ${JSON.stringify(least.end)}`);
          }
          ratios.push(watch.ms / least.ms);
          console.log(`${mode === 'list' ? 'list' : 'subtitle'} mode, ${label}, round ${round}: watch page`
            + ` ${watch.ms.toFixed(2)} ms of main-thread time per snapshot, minimal page ${least.ms.toFixed(2)} ms:`
            + ` ${(watch.ms / least.ms).toFixed(2)}× (CPU slowed 4×; load ${os.loadavg()[0].toFixed(2)})`);
          console.log(`  per snapshot: watch page ${watch.passes}; minimal page ${least.passes}`);
          console.log(`  watch page: ${watch.parts} ms; minimal page: ${least.parts} ms`);
          if (profile) console.log(`  watch page's profile:\n${watch.hot}\n  minimal page's profile:\n${least.hot}`);
          console.log(`  snapshots taken while measured: watch page ${watch.counts.join(' + ')} (streams), minimal page`
            + ` ${least.counts.join(' + ')}, of ${SNAPSHOTS} published; shown at the end: ${JSON.stringify(watch.end.sizes || watch.end.items)}`);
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
