// Connection code shared by the view and watch pages: the server writes it
// into each page in place of the line that includes it.
const QUERY = new URLSearchParams(location.search);
const KEY = QUERY.get('k') || '';

// Browser storage: every read and write may fail; a failure is ignored.
function loadItem(name) {
  try { return localStorage.getItem(name); } catch (e) { return null; }
}
function storeItem(name, value) {
  try { localStorage.setItem(name, value); } catch (e) { /* ignored */ }
}

// One id per browser, kept across reloads and reconnections.
function viewerId() {
  const stored = loadItem('kt.vid');
  if (stored && /^[A-Za-z0-9-]{6,64}$/.test(stored)) return stored;
  const alphabet = '0123456789abcdefghijklmnopqrstuvwxyz';
  const bytes = new Uint8Array(8);
  crypto.getRandomValues(bytes);
  let tail = '';
  for (const b of bytes) tail += alphabet[b % 36];
  const id = 'v' + Date.now().toString(36) + '-' + tail;
  storeItem('kt.vid', id);
  return id;
}
const VID = viewerId();
// A tablet that presents itself as a desktop.
const DEVICE = (navigator.userAgent.includes('Macintosh') && navigator.maxTouchPoints > 1) ? 'iPad' : '';

// How long a stream may stay silent (the server pings every 8 s) before the
// page counts itself as not connected, and reconnects.
const SILENCE_MS = 20000;

// "Not connected", in the pages' interface languages; the brand's name goes before it.
const OFFLINE_TEXTS = {
  'zh-Hans': '未连接', 'zh-Hant': '未連線', en: 'not connected', ja: '未接続', ko: '연결 안 됨',
};
function offlineText(language) {
  return OFFLINE_TEXTS[Object.prototype.hasOwnProperty.call(OFFLINE_TEXTS, language) ? language : 'en'];
}

// Writing direction of a language code: "rtl" for the right-to-left
// languages and scripts, "ltr" for any other code, "auto" without one.
const RTL_LANGUAGES = ['ar', 'arc', 'ckb', 'dv', 'fa', 'he', 'iw', 'ks', 'ku-arab', 'pa-arab', 'ps', 'sd',
  'syr', 'ug', 'ur', 'yi'];
function directionOf(code) {
  const c = String(code || '').toLowerCase();
  if (!c) return 'auto';
  if (/-(arab|hebr|thaa|syrc|nkoo|adlm|rohg|mand|samr)(-|$)/.test(c)) return 'rtl';
  if (/-(latn|cyrl|deva|hans|hant)(-|$)/.test(c)) return 'ltr';
  const base = c.split('-')[0];
  return RTL_LANGUAGES.includes(c) || RTL_LANGUAGES.includes(base) ? 'rtl' : 'ltr';
}

// The stream itself: opens "/events", parses each snapshot and reports what
// changed since the previous one. It runs in a worker of its own, made from
// this very function's text, so that neither the stream's bytes nor their
// parsing take the page's thread; where no worker can be had, the page runs
// it itself. It uses nothing from outside its own body.
//   post(report) receives its reports; the returned function takes commands:
//   { open: address, token }, { close: true } and { quiet } (below).
// Reports carry the token of the stream they come from: { token, kind } with
// kind "open", "error" (and the stream's readyState), "ping", "message" (a
// message that draws nothing: the same snapshot again, or not a snapshot) and
// "snapshot" with the snapshot's own fields apart from its entry lists that
// changed since the previous snapshot (`state`), the names of those that did
// not (`kept`), and per list the entry ids in order plus the entries that are
// new or changed (by id and content) since the previous snapshot; the others
// are the page's objects of the previous snapshot. Each stream starts afresh:
// its first snapshot comes whole, as the page may have dropped the last
// reports of the stream before. A worker without an event source reports
// { kind: "unsupported" }.
// { quiet: { fields, hold } } makes the stream quiet while the page shows
// something else (the phone page's subtitle mode embeds the view, which has
// a stream of its own): a snapshot reaches the page only when one of
// `fields` changed since the page's last one, and then whole; otherwise the
// page hears a bare "message" at most once a second, which keeps it
// connected. The entries of the lists named in `hold` (list name -> how
// many to keep) that pass by meanwhile are kept here as the page keeps
// them (first seen first, a later copy in its place, the newest so many),
// and go to the page as `held` (list name -> entries) with the next
// snapshot it is sent: { quiet: null } sends the latest one at once.
function streamCore(post) {
  const LISTS = ['feed', 'entries'];
  const hasOwn = Object.prototype.hasOwnProperty;
  let source = null;
  let token = null;
  let lastText = null;
  // The previous snapshot's entries per list: id -> entry.
  let previous = {};
  // The previous snapshot's other fields: name -> value.
  let previousState = new Map();
  // While quiet: what the page asked for; the last snapshot parsed; the
  // watched fields as the page last had them (null: none sent on this
  // stream yet); the entries held per list (id -> entry); when the page
  // last heard from the stream.
  let quiet = null;
  let latest = null;
  let pageFields = null;
  let held = new Map();
  let lastPost = 0;

  function same(a, b) {
    if (a === b) return true;
    if (!a || !b || typeof a !== 'object' || typeof b !== 'object' || Array.isArray(a) !== Array.isArray(b)) return false;
    const keys = Object.keys(a);
    if (keys.length !== Object.keys(b).length) return false;
    for (const key of keys) {
      if (!hasOwn.call(b, key) || !same(a[key], b[key])) return false;
    }
    return true;
  }

  function isEntry(value) {
    return !!value && typeof value === 'object' && !Array.isArray(value) && typeof value.id === 'string';
  }

  // The report of one snapshot against the previous one.
  function changes(snapshot) {
    const state = {};
    const kept = [];
    const lists = {};
    const next = {};
    const nextState = new Map();
    // An entry in more than one list goes to the page once: the report holds
    // the same object for each, which a message carries once.
    const sent = new Map();
    for (const key of Object.keys(snapshot)) {
      const value = snapshot[key];
      if (key === '__proto__') continue;
      if (LISTS.indexOf(key) < 0 || !Array.isArray(value)) {
        // A field the page has, unchanged, goes by its name alone.
        if (previousState.has(key) && same(previousState.get(key), value)) kept.push(key);
        else state[key] = value;
        nextState.set(key, value);
        continue;
      }
      const before = hasOwn.call(previous, key) ? previous[key] : new Map();
      const ids = [];
      const changed = [];
      const byId = new Map();
      value.forEach(function (item, index) {
        // An entry the page has, unchanged, goes by its id alone.
        if (isEntry(item) && before.has(item.id) && same(before.get(item.id), item)) {
          ids.push(item.id);
        } else {
          ids.push(null);
          const twin = isEntry(item) ? sent.get(item.id) : undefined;
          if (twin !== undefined && same(twin, item)) {
            changed.push([index, twin]);
          } else {
            changed.push([index, item]);
            if (isEntry(item)) sent.set(item.id, item);
          }
        }
        if (isEntry(item)) byId.set(item.id, item);
      });
      lists[key] = { ids: ids, changed: changed };
      next[key] = byId;
    }
    previous = next;
    previousState = nextState;
    return { state: state, kept: kept, lists: lists };
  }

  function send(report) {
    lastPost = Date.now();
    post(report);
  }

  // A message that draws nothing: the page hears of it (while quiet, at
  // most once a second).
  function heard() {
    if (!quiet || Date.now() - lastPost >= 1000) send({ token: token, kind: 'message' });
  }

  function field(snapshot, name) {
    return hasOwn.call(snapshot, name) ? snapshot[name] : undefined;
  }

  // The snapshot to the page, with the entries held so far.
  function report(snapshot, whole) {
    if (whole) {
      previous = {};
      previousState = new Map();
    }
    const found = changes(snapshot);
    const out = { token: token, kind: 'snapshot', state: found.state, kept: found.kept, lists: found.lists };
    if (held.size) {
      out.held = {};
      held.forEach(function (entries, list) { out.held[list] = Array.from(entries.values()); });
      held = new Map();
    }
    if (quiet) pageFields = quiet.fields.map(function (name) { return field(snapshot, name); });
    send(out);
  }

  function hold(snapshot) {
    Object.keys(quiet.hold).forEach(function (list) {
      const value = field(snapshot, list);
      const most = Number(quiet.hold[list]);
      if (!Array.isArray(value) || !(most > 0)) return;
      let entries = held.get(list);
      if (!entries) held.set(list, entries = new Map());
      value.forEach(function (item) { if (isEntry(item)) entries.set(item.id, item); });
      while (entries.size > most) entries.delete(entries.keys().next().value);
    });
  }

  // A snapshot while quiet.
  function quietly(snapshot) {
    if (pageFields && quiet.fields.every(function (name, i) { return same(pageFields[i], field(snapshot, name)); })) {
      hold(snapshot);
      heard();
      return;
    }
    report(snapshot, true);
  }

  function setQuiet(wanted) {
    const was = quiet;
    quiet = wanted && typeof wanted === 'object'
      ? { fields: Array.isArray(wanted.fields) ? wanted.fields.map(String) : [],
        hold: wanted.hold && typeof wanted.hold === 'object' ? wanted.hold : {} }
      : null;
    pageFields = null;
    if (was && !quiet && latest) report(latest, true);
  }

  function close() {
    if (source) {
      source.close();
      source = null;
    }
  }

  function open(address, streamToken) {
    close();
    token = streamToken;
    lastText = null;
    latest = null;
    pageFields = null;
    previous = {};
    previousState = new Map();
    if (typeof EventSource !== 'function') {
      post({ token: token, kind: 'unsupported' });
      return;
    }
    const stream = new EventSource(address);
    source = stream;
    stream.onmessage = function (event) {
      if (source !== stream) return;
      // The program publishes after changes that do not reach the pages as
      // well: the same snapshot again is neither parsed nor drawn again.
      if (event.data === lastText) {
        heard();
        return;
      }
      let snapshot;
      try { snapshot = JSON.parse(event.data); } catch (e) { snapshot = null; }
      if (!snapshot || typeof snapshot !== 'object' || Array.isArray(snapshot)) {
        heard();
        return;
      }
      lastText = event.data;
      latest = snapshot;
      if (quiet) quietly(snapshot); else report(snapshot, false);
    };
    stream.addEventListener('ping', function () {
      if (source === stream) post({ token: token, kind: 'ping' });
    });
    stream.onopen = function () {
      if (source === stream) post({ token: token, kind: 'open' });
    };
    stream.onerror = function () {
      if (source === stream) post({ token: token, kind: 'error', readyState: stream.readyState });
    };
  }

  return function (command) {
    if (!command || typeof command !== 'object') return;
    if (command.close) close();
    if (hasOwn.call(command, 'quiet')) setQuiet(command.quiet);
    if (typeof command.open === 'string') open(command.open, command.token);
  };
}

// Runs the stream in a worker, or on the page where that fails; `receive`
// gets the reports. Returns the function that takes commands.
function startStream(receive) {
  let local = null;
  let worker = null;
  let lastOpen = null;
  let lastQuiet = null;
  function runHere() {
    if (local) return;
    if (worker) {
      worker.terminate();
      worker = null;
    }
    local = streamCore(receive);
    if (lastQuiet) local(lastQuiet);
    if (lastOpen) local(lastOpen);
  }
  try {
    const code = '\'use strict\';\nconst command = (' + streamCore.toString() + ')(function (report) { self.postMessage(report); });\n'
      + 'self.onmessage = function (event) { command(event.data); };\n';
    // The worker's text comes from the page itself; its address stays valid
    // for the page's life (one worker per page).
    worker = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
    worker.onmessage = function (event) {
      if (event.data && event.data.kind === 'unsupported') runHere(); else receive(event.data);
    };
    worker.onerror = function (event) {
      if (event && event.preventDefault) event.preventDefault();
      runHere();
    };
  } catch (e) {
    runHere();
  }
  return function (command) {
    if (typeof command.open === 'string') lastOpen = command;
    else if (command.close) lastOpen = null;
    if (Object.prototype.hasOwnProperty.call(command, 'quiet')) lastQuiet = command;
    if (local) local(command); else worker.postMessage(command);
  };
}

// Keeps one "/events" stream open and reports "/alive".
//   page: "view" or "watch"; interest(params): adds the page's own keys;
//   holdsWhileHidden: whether the stream stays open while the page is hidden;
//   onSnapshot(snapshot), onConnected(bool); onHeld(held, current): the
//   entries a quiet stream held (see streamCore), also from a report of a
//   stream since closed (current false), so that none is lost.
// The page counts as connected from the stream's opening until an error or
// SILENCE_MS without a message or ping (a stalled server keeps the connection
// open but sends nothing); a deliberate reconnection does not change it.
// Entries and other fields that did not change since the previous snapshot
// are the same objects as in it, so that a page can skip them by identity.
function makeLink(options) {
  const link = { token: 0, readyState: 2, heard: 0, lastData: Date.now(), connected: null, lists: {}, state: {} };

  function setConnected(on) {
    if (link.connected === on) return;
    link.connected = on;
    options.onConnected(on);
  }

  // The full snapshot from a report: the previous snapshot's fields and
  // entries where they did not change.
  function rebuild(report) {
    const snapshot = report.state;
    report.kept.forEach(function (key) { snapshot[key] = link.state[key]; });
    const lists = {};
    Object.keys(report.lists).forEach(function (key) {
      const part = report.lists[key];
      const before = link.lists[key] || new Map();
      const items = part.ids.map(function (id) { return id === null ? null : before.get(id); });
      part.changed.forEach(function (pair) { items[pair[0]] = pair[1]; });
      const byId = new Map();
      items.forEach(function (item) {
        if (item && typeof item === 'object' && typeof item.id === 'string') byId.set(item.id, item);
      });
      lists[key] = byId;
      snapshot[key] = items;
    });
    link.lists = lists;
    link.state = snapshot;
    return snapshot;
  }

  function receive(report) {
    if (!report) return;
    if (report.held && typeof report.held === 'object' && options.onHeld) options.onHeld(report.held, report.token === link.token);
    if (report.token !== link.token) return;
    if (report.kind === 'error') {
      link.readyState = report.readyState;
      setConnected(false);
      return;
    }
    link.readyState = 1;
    link.heard = link.lastData = Date.now();
    setConnected(true);
    if (report.kind === 'snapshot') options.onSnapshot(rebuild(report));
  }

  const stream = startStream(receive);

  link.connect = function () {
    link.close();
    const params = new URLSearchParams();
    if (KEY) params.set('k', KEY);
    params.set('page', options.page);
    params.set('vid', VID);
    if (DEVICE) params.set('dev', DEVICE);
    options.interest(params);
    link.token += 1;
    link.readyState = 0;
    link.heard = Date.now();
    stream({ open: new URL('/events?' + params.toString(), location.href).href, token: link.token });
  };

  link.close = function () {
    if (link.readyState !== 2) {
      link.readyState = 2;
      link.token += 1;
      stream({ close: true });
    }
  };

  // Quiet while the page shows something else: see streamCore.
  link.quiet = function (wanted) {
    stream({ quiet: wanted || null });
  };

  link.isOpen = function () {
    return link.readyState !== 2;
  };

  link.check = function () {
    if (document.hidden && !options.holdsWhileHidden) return;
    if (!link.isOpen() || Date.now() - link.heard > SILENCE_MS) link.connect();
  };

  // Every second: silence makes the page not connected, whatever the stream's state.
  link.watchSilence = function () {
    if (document.hidden && !options.holdsWhileHidden) return;
    if (Date.now() - link.lastData > SILENCE_MS) setConnected(false);
  };

  link.alive = function () {
    let address = '/alive?vid=' + encodeURIComponent(VID);
    if (KEY) address += '&k=' + encodeURIComponent(KEY);
    fetch(address, { cache: 'no-store' }).catch(function () { /* ignored */ });
  };

  link.start = function () {
    link.connect();
    setInterval(link.check, 5000);
    setInterval(link.watchSilence, 1000);
    setInterval(link.alive, location.protocol === 'https:' ? 30000 : 8000);
    window.addEventListener('online', function () {
      if (!document.hidden || options.holdsWhileHidden) link.connect();
    });
    window.addEventListener('pageshow', function (event) {
      if (event.persisted) link.check();
    });
    window.addEventListener('pagehide', function () { link.close(); });
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) {
        if (!options.holdsWhileHidden) link.close();
      } else {
        // Back from the background, where the page held no stream: the
        // silence rule starts afresh with the new stream.
        link.lastData = Date.now();
        link.check();
        link.alive();
      }
    });
  };

  return link;
}
