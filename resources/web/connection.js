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

// Keeps one "/events" stream open and reports "/alive".
//   page: "view" or "watch"; interest(params): adds the page's own keys;
//   holdsWhileHidden: whether the stream stays open while the page is hidden;
//   onSnapshot(snapshot), onConnected(bool).
function makeLink(options) {
  const link = { source: null, heard: 0 };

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
      link.heard = Date.now();
      let snapshot;
      try { snapshot = JSON.parse(event.data); } catch (e) { return; }
      if (!snapshot || typeof snapshot !== 'object' || Array.isArray(snapshot)) return;
      options.onSnapshot(snapshot);
    };
    source.addEventListener('ping', function () {
      if (link.source === source) link.heard = Date.now();
    });
    source.onopen = function () {
      if (link.source !== source) return;
      link.heard = Date.now();
      options.onConnected(true);
    };
    source.onerror = function () {
      if (link.source === source) options.onConnected(false);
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
    if (!link.isOpen() || Date.now() - link.heard > 20000) link.connect();
  };

  link.alive = function () {
    let address = '/alive?vid=' + encodeURIComponent(VID);
    if (KEY) address += '&k=' + encodeURIComponent(KEY);
    fetch(address, { cache: 'no-store' }).catch(function () { /* ignored */ });
  };

  link.start = function () {
    link.connect();
    setInterval(link.check, 5000);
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
        link.check();
        link.alive();
      }
    });
  };

  return link;
}
