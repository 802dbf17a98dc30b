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

// Keeps one "/events" stream open and reports "/alive".
//   page: "view" or "watch"; interest(params): adds the page's own keys;
//   holdsWhileHidden: whether the stream stays open while the page is hidden;
//   onSnapshot(snapshot), onConnected(bool).
// The page counts as connected from the stream's opening until an error or
// SILENCE_MS without a message or ping (a stalled server keeps the connection
// open but sends nothing); a deliberate reconnection does not change it.
function makeLink(options) {
  const link = { source: null, heard: 0, lastData: Date.now(), connected: null, lastText: null };

  function setConnected(on) {
    if (link.connected === on) return;
    link.connected = on;
    options.onConnected(on);
  }

  link.connect = function () {
    link.close();
    const params = new URLSearchParams();
    if (KEY) params.set('k', KEY);
    params.set('page', options.page);
    params.set('vid', VID);
    if (DEVICE) params.set('dev', DEVICE);
    options.interest(params);
    const source = new EventSource('/events?' + params.toString());
    link.source = source;
    link.heard = Date.now();
    source.onmessage = function (event) {
      if (link.source !== source) return;
      link.heard = link.lastData = Date.now();
      setConnected(true);
      // The program publishes after changes that do not reach the pages as
      // well: the same snapshot again is neither parsed nor drawn again.
      if (event.data === link.lastText) return;
      let snapshot;
      try { snapshot = JSON.parse(event.data); } catch (e) { return; }
      if (!snapshot || typeof snapshot !== 'object' || Array.isArray(snapshot)) return;
      link.lastText = event.data;
      options.onSnapshot(snapshot);
    };
    source.addEventListener('ping', function () {
      if (link.source !== source) return;
      link.heard = link.lastData = Date.now();
      setConnected(true);
    });
    source.onopen = function () {
      if (link.source !== source) return;
      link.heard = link.lastData = Date.now();
      setConnected(true);
    };
    source.onerror = function () {
      if (link.source === source) setConnected(false);
    };
  };

  link.close = function () {
    if (link.source) {
      link.source.close();
      link.source = null;
    }
  };

  link.isOpen = function () {
    return !!link.source && link.source.readyState !== EventSource.CLOSED;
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
