'use strict';
// What the pages show when the server goes away: killed, stopped (SIGSTOP,
// the connection stays open but nothing arrives) and the network cut. The
// phone page in list and in subtitle mode and the view page each show a
// localised "not connected" notice with the brand's name within 25 s, on top
// of everything else, and clear it once they are connected again.
const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { startServer, launchBrowser, openPage, screenshot, settle, until, fixture } = require('./support');

const snapshot = fixture('pages-event.json');
const brandFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tavrino-offline-')), 'brand.json');
fs.writeFileSync(brandFile, JSON.stringify({ name: 'Aurora Live' }));

// A TCP relay between the browsers and the server. While cut, no byte passes
// either way (held, as the network would retransmit them later) and nothing is
// closed: a Wi-Fi drop, not a closed connection.
async function startRelay(targetPort) {
  const relay = { cut: false, held: [], sockets: new Set() };
  const server = net.createServer((client) => {
    const upstream = net.connect(targetPort, '127.0.0.1');
    for (const socket of [client, upstream]) {
      relay.sockets.add(socket);
      socket.on('error', () => {});
      socket.on('close', () => {
        relay.sockets.delete(socket);
        client.destroy();
        upstream.destroy();
      });
    }
    const forward = (from, to) => from.on('data', (bytes) => {
      if (relay.cut) relay.held.push([to, bytes]); else to.write(bytes);
    });
    forward(client, upstream);
    forward(upstream, client);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  relay.origin = `http://127.0.0.1:${server.address().port}`;
  relay.restore = () => {
    relay.cut = false;
    for (const [to, bytes] of relay.held.splice(0)) if (!to.destroyed) to.write(bytes);
  };
  relay.close = async () => {
    for (const socket of relay.sockets) socket.destroy();
    await new Promise((resolve) => server.close(resolve));
  };
  return relay;
}

let server = null;
let relay = null;
let browser = null;
after(async () => {
  if (browser) await browser.close();
  if (relay) await relay.close();
  if (server) {
    // A failure while the server is stopped must not leave it stopped.
    server.signal('SIGCONT');
    await server.close();
  }
});

async function serve(port) {
  server = await startServer({ port });
  await server.publish(snapshot);
  await server.command('brand ' + brandFile);
}

// The three pages, each in a browser context of its own, with the texts
// their notices must read.
async function openPages() {
  const specs = [
    { name: 'watch-list', address: '/watch?lang=en', languages: ['en-US'], width: 390, height: 844,
      expected: 'Aurora Live not connected' },
    { name: 'watch-subtitles', address: '/watch?lang=zh-Hans&mode=sub', languages: ['zh-CN'], width: 844, height: 390,
      expected: 'Aurora Live 未连接' },
    { name: 'view', address: '/view?langs=en', languages: ['ja-JP'], width: 1280, height: 720,
      expected: 'Aurora Live 未接続' },
  ];
  const pages = [];
  for (const spec of specs) {
    const context = await browser.createBrowserContext();
    const page = await openPage(browser, { languages: spec.languages, width: spec.width, height: spec.height, context });
    await page.goto(relay.origin + spec.address);
    Object.assign(page, spec);
    pages.push(page);
  }
  await waitConnected(pages, 10000);
  return pages;
}

// The text of the "not connected" notice the viewer sees on top of
// everything at its place; "" when none is seen.
function seenNotice(page) {
  return page.evaluate(() => {
    for (const mark of document.querySelectorAll('#offline, .offline')) {
      if (getComputedStyle(mark).display === 'none') continue;
      const box = mark.getBoundingClientRect();
      if (box.width < 1 || box.height < 1) continue;
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      if (hit && mark.contains(hit)) return mark.textContent;
    }
    return '';
  });
}

async function connected(page) {
  if (await seenNotice(page)) return false;
  if (page.name === 'view') return true;
  return page.evaluate(() => document.getElementById('dot').classList.contains('on'));
}

async function waitConnected(pages, timeout) {
  for (const page of pages) {
    assert.ok(await settle(() => connected(page), timeout), `${page.name} connected again`);
  }
}

// Waits for every page's notice; returns the seconds it took the slowest.
async function waitNotices(pages, since, label) {
  for (const page of pages) {
    const text = await settle(() => seenNotice(page), 30000);
    assert.equal(text, page.expected, `${label}: ${page.name}`);
  }
  const seconds = (Date.now() - since) / 1000;
  for (const page of pages) await screenshot(page, `offline-${label}-${page.name}`);
  return seconds;
}

test('the pages say they are not connected, and clear it once they are again', async () => {
  await serve();
  const port = server.port;
  relay = await startRelay(port);
  browser = await launchBrowser();
  const pages = await openPages();
  for (const page of pages) assert.equal(await seenNotice(page), '', page.name);

  // Killed: noticed at once; back when a server listens again.
  await server.kill();
  server = null;
  let since = Date.now();
  assert.ok(await waitNotices(pages, since, 'killed') < 25);
  await serve(port);
  await waitConnected(pages, 20000);

  // Stopped for 30 s: the connection stays open and nothing arrives.
  server.signal('SIGSTOP');
  since = Date.now();
  const stalled = await waitNotices(pages, since, 'stopped');
  assert.ok(stalled < 25, `${stalled} s`);
  await new Promise((resolve) => setTimeout(resolve, Math.max(0, 30000 - (Date.now() - since))));
  server.signal('SIGCONT');
  await waitConnected(pages, 20000);

  // The network cut: nothing closes, nothing arrives.
  relay.cut = true;
  since = Date.now();
  const cut = await waitNotices(pages, since, 'cut');
  assert.ok(cut < 25, `${cut} s`);
  relay.restore();
  await waitConnected(pages, 20000);
  for (const page of pages) {
    assert.equal(await seenNotice(page), '', page.name);
    await until(page, () => document.readyState === 'complete');
    assert.deepEqual(page.problems, [], page.name);
  }
});
