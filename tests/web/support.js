'use strict';
// Shared helpers of the audience page tests: the audience server program,
// headless Chromium through puppeteer-core, fixtures and artefacts.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (run the page tests through ctest)`);
  return value;
}

const puppeteer = require(path.join(required('TAVRINO_WEB_MODULES'), 'puppeteer-core'));

const FIXTURES = required('TAVRINO_FIXTURES');
const ARTEFACTS = required('TAVRINO_ARTEFACTS');

function fixture(name) {
  return JSON.parse(fs.readFileSync(path.join(FIXTURES, name), 'utf8'));
}

// The audience server program (on a free port, or on `port`); `command` sends
// one line and resolves with the answer; `signal` sends the process a signal.
async function startServer({ port } = {}) {
  const child = spawn(required('TAVRINO_PAGE_SERVER'), port ? [String(port)] : [], { stdio: ['pipe', 'pipe', 'inherit'] });
  let ended = null;
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => {
    ended = `the server program ended (${signal || 'exit code ' + code})`;
    for (const next of waiting.splice(0)) next(null);
    resolve();
  }));
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  const early = [];
  lines.on('line', (line) => {
    const next = waiting.shift();
    if (next) next(line); else early.push(line);
  });
  // The next answer; an ended program answers nothing more, at once.
  const nextLine = () => new Promise((resolve, reject) => {
    if (early.length) return resolve(early.shift());
    if (ended) return reject(new Error(ended));
    const timer = setTimeout(() => reject(new Error('the server program did not answer')), 15000);
    waiting.push((line) => {
      clearTimeout(timer);
      if (line === null) reject(new Error(ended)); else resolve(line);
    });
  });
  // A program that does not start serving is not left behind.
  const first = await nextLine().catch(async (error) => {
    child.kill('SIGKILL');
    await exited;
    throw error;
  });
  const match = /^port (\d+)$/.exec(first);
  if (!match) {
    child.kill('SIGKILL');
    await exited;
    throw new Error(`unexpected first line from the server program: ${first}`);
  }
  const server = {
    port: Number(match[1]),
    origin: `http://127.0.0.1:${match[1]}`,
    async command(line) {
      child.stdin.write(line + '\n');
      const answer = await nextLine();
      if (answer.startsWith('error')) throw new Error(answer);
      return answer;
    },
    async publish(snapshot) {
      return server.command('publish-json ' + JSON.stringify(snapshot));
    },
    async audience() {
      return JSON.parse(await server.command('audience'));
    },
    signal(name) {
      child.kill(name);
    },
    async close() {
      child.stdin.end();
      await exited;
    },
    async kill() {
      child.kill('SIGKILL');
      await exited;
    },
  };
  return server;
}

// `options` go to puppeteer's launch (e.g. `networkEnabled: false`);
// `extraArgs` are Chromium's command-line arguments beside the usual ones.
async function launchBrowser({ extraArgs = [], ...options } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrino-pages-'));
  const browser = await puppeteer.launch({
    executablePath: required('TAVRINO_CHROMIUM'),
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-dev-shm-usage', ...extraArgs],
    ...options,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page whose browser reports the given preferred languages.
async function openPage(browser, { languages, width = 1280, height = 720, context } = {}) {
  const page = await (context || browser).newPage();
  await page.setViewport({ width, height });
  if (languages) {
    await page.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, 'languages', { get: () => list });
      Object.defineProperty(navigator, 'language', { get: () => list[0] });
    }, languages);
  }
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('dialog', (dialog) => { problems.push('dialog: ' + dialog.message()); dialog.dismiss(); });
  page.problems = problems;
  return page;
}

// Runs `hook(arg)` at the start of every document of the page and of every
// worker it starts, before their own code: the pages take their event stream
// in a worker, so a hook on the stream or on parsing must reach there too.
async function hookPageAndWorkers(page, hook, arg) {
  const call = `(${hook})(${JSON.stringify(arg === undefined ? null : arg)});`;
  await page.evaluateOnNewDocument(`${call}
    (function (prelude) {
      const Original = window.Worker;
      if (!Original) return;
      window.Worker = function (address, options) {
        const script = new URL(address, location.href).href;
        const text = prelude + ';\\nimportScripts(' + JSON.stringify(script) + ');';
        return new Original(URL.createObjectURL(new Blob([text], { type: 'text/javascript' })), options);
      };
      window.Worker.prototype = Original.prototype;
    })(${JSON.stringify(call)});`);
}

// The sum of a global number over the page's main thread and its workers.
async function sumPageAndWorkers(page, name) {
  let total = await page.evaluate((key) => globalThis[key] || 0, name);
  for (const worker of page.workers()) total += await worker.evaluate((key) => globalThis[key] || 0, name);
  return total;
}

// Makes `page` a browser without relative colours (lch(from …) and the
// like, which Chrome before 119, Firefox 128 and older Safari lack): its
// documents are served with every such colour function renamed, so that the
// style sheet's parser rejects them as such a browser's does (an @supports
// test of one is false, a property set to one is invalid), and the script's
// CSS.supports answers no for them.
async function withoutRelativeColours(page) {
  const relative = /\b((?:rgba?|hsla?|hwb|lab|lch|oklab|oklch|color)\(\s*)from\s/gi;
  await page.evaluateOnNewDocument((source) => {
    const pattern = new RegExp(source, 'i');
    const supports = CSS.supports.bind(CSS);
    CSS.supports = function (...args) {
      return pattern.test(args.join(' ')) ? false : supports(...args);
    };
  }, relative.source);
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    if (request.isInterceptResolutionHandled()) return;
    if (request.resourceType() !== 'document') return request.continue();
    try {
      const response = await fetch(request.url(), { headers: request.headers() });
      const body = (await response.text()).replace(relative, 'unsupported-$1from ');
      const headers = {};
      response.headers.forEach((value, name) => { if (name !== 'content-length' && name !== 'content-encoding') headers[name] = value; });
      await request.respond({ status: response.status, headers, body });
    } catch (error) {
      await request.abort();
    }
  });
}

async function screenshot(page, name) {
  fs.mkdirSync(ARTEFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTEFACTS, name + '.png') });
}

// Waits until fn (run in the page) returns a truthy value; returns it.
async function until(page, fn, arg, timeout = 10000) {
  const handle = await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
  return handle.jsonValue();
}

// Polls `check` (run in Node, may be async) until it returns a truthy value or
// the deadline passes; returns the last value, so that the caller asserts on
// the settled state rather than on the first frame after a change.
async function settle(check, timeout = 5000) {
  const end = Date.now() + timeout;
  let value;
  for (;;) {
    value = await check();
    if (value || Date.now() >= end) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function clone(value) { return JSON.parse(JSON.stringify(value)); }

function entry(id, original, tr, extra = {}) {
  return { id, lang: 'zh-Hans', label: '简', original, tr, same: ['zh-Hans'], ...extra };
}

// Registers the hooks of one page suite: a server fed `snapshot` and a browser,
// both for the whole file; with `reset`, every test starts from `snapshot`
// again, also after a failed one. The returned object holds both once started.
function pageSuite(snapshot, { reset = false } = {}) {
  const { before, beforeEach, after } = require('node:test');
  const suite = { server: null, browser: null };
  before(async () => {
    suite.server = await startServer();
    await suite.server.publish(snapshot);
    suite.browser = await launchBrowser();
  });
  if (reset) {
    beforeEach(async () => {
      await suite.server.publish(snapshot);
    });
  }
  after(async () => {
    if (suite.browser) await suite.browser.close();
    if (suite.server) await suite.server.close();
  });
  return suite;
}

module.exports = { pageSuite, startServer, launchBrowser, openPage, withoutRelativeColours, hookPageAndWorkers, sumPageAndWorkers, screenshot, until, settle, fixture, clone, entry, ARTEFACTS };
