'use strict';
// Right-to-left languages on the audience pages: Arabic, Hebrew and Urdu
// lines, pure and starting with a Latin word, are laid out in their
// language's direction and flush right where the alignment is leading: the
// phone page's list, its subtitle mode and the view page with align=left.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { pageSuite, openPage, screenshot, settle, until, fixture, clone, entry } = require('./support');

const base = fixture('pages-event.json');
const LINES = {
  ar: ['مرحبا بكم في مؤتمر اليوم', 'iPhone 16 متوفر الآن في المتاجر'],
  he: ['ברוכים הבאים לכנס של היום', 'iPhone 16 זמין עכשיו בחנויות'],
  ur: ['آج کی کانفرنس میں خوش آمدید', 'iPhone 16 اب دکانوں میں دستیاب ہے'],
};

// Two sentences spoken in Chinese translated into every language, and one
// spoken in each right-to-left language that starts with a Latin word.
function rtlSnapshot() {
  const s = clone(base);
  s.targets = ['zh-Hans', 'en', 'ar', 'he', 'ur'];
  Object.assign(s.labels, { ar: 'AR', he: 'HE', ur: 'UR' });
  Object.assign(s.titles, { ar: 'العربية', he: 'עברית', ur: 'اردو' });
  s.style.alignment = 'leading';
  s.style.fontSize = 28;
  s.style.showLabels = true;
  s.partial = '';
  s.livePartial = '';
  const translated = [0, 1].map((i) => entry(`A1000000-0000-0000-0000-00000000000${i}`, `第${i}句`,
    { en: `Sentence ${i}`, ar: LINES.ar[i], he: LINES.he[i], ur: LINES.ur[i] }));
  const spoken = Object.keys(LINES).map((code, i) => entry(`A2000000-0000-0000-0000-00000000000${i}`, LINES[code][1],
    { en: `Spoken ${code}` }, { lang: code, label: code.toUpperCase(), same: [code] }));
  s.feed = [...translated, ...spoken];
  s.entries = translated;
  return s;
}

const suite = pageSuite(rtlSnapshot());

// For each line element matched by `selector` (in the page or a frame): its
// text without the label, its direction, the gaps between its text and the
// element's content box on either side, and where the Latin word and the
// label sit.
function lineFacts(target, selector) {
  return target.evaluate((sel) => Array.from(document.querySelectorAll(sel)).map((line) => {
    const textNode = line.lastChild;
    // The text without the spaces that part it from the label.
    const range = document.createRange();
    range.setStart(textNode, textNode.data.length - textNode.data.trimStart().length);
    range.setEnd(textNode, textNode.data.length);
    const rects = Array.from(range.getClientRects());
    const box = line.getBoundingClientRect();
    const style = getComputedStyle(line);
    const contentLeft = box.left + parseFloat(style.paddingLeft);
    const contentRight = box.right - parseFloat(style.paddingRight);
    const textLeft = Math.min(...rects.map((r) => r.left));
    const textRight = Math.max(...rects.map((r) => r.right));
    // "iPhone 16", a left-to-right run at the start of the line.
    let latin = null;
    const at = textNode.data.indexOf('iPhone 16');
    if (at >= 0) {
      const word = document.createRange();
      word.setStart(textNode, at);
      word.setEnd(textNode, at + 'iPhone 16'.length);
      latin = word.getBoundingClientRect();
    }
    const label = line.querySelector('.label');
    const labelBox = label && label.textContent ? label.getBoundingClientRect() : null;
    return {
      text: textNode.data.trim(),
      rtl: line.matches(':dir(rtl)'),
      leftGap: Math.min(textLeft, labelBox ? labelBox.left : Infinity) - contentLeft,
      rightGap: contentRight - Math.max(textRight, labelBox ? labelBox.right : -Infinity),
      // The Latin run leads a right-to-left line: it is at its right end.
      latinAtRight: latin ? latin.right >= textRight - 1 : null,
      labelAtRight: labelBox ? labelBox.left >= textRight - 1 : null,
    };
  }), selector);
}

function checkRightToLeft(lines, where) {
  const rtlTexts = Object.values(LINES).flat();
  let seen = 0;
  for (const line of lines) {
    if (!rtlTexts.includes(line.text)) continue;
    seen += 1;
    const label = `${where}: ${line.text}`;
    assert.equal(line.rtl, true, label);
    assert.ok(line.rightGap < 2, `${label}: ${line.rightGap} px short of the right edge`);
    if (line.text.startsWith('iPhone')) assert.equal(line.latinAtRight, true, `${label}: the Latin word is not at the right`);
    if (line.labelAtRight !== null) assert.equal(line.labelAtRight, true, `${label}: the label is not at the right end`);
  }
  return seen;
}

async function open(address, options = {}) {
  const context = await suite.browser.createBrowserContext();
  const page = await openPage(suite.browser, { width: 390, height: 844, ...options, context });
  await page.goto(suite.server.origin + address);
  page.context = context;
  return page;
}

test('the phone list lays right-to-left lines out by their language', async () => {
  for (const code of Object.keys(LINES)) {
    const page = await open(`/watch?lang=${code}`);
    await until(page, (t) => document.getElementById('list').textContent.includes(t), LINES[code][1]);
    const lines = await settle(async () => {
      const found = await lineFacts(page, '#list .main');
      return found.length === 5 && found.every((l) => !l.rtl || l.rightGap < 2) ? found : null;
    }) || await lineFacts(page, '#list .main');
    // Translated, spoken in that language, or spoken in another and not yet translated: all right to left.
    assert.equal(checkRightToLeft(lines, `list ${code}`), 5);
    // The document speaks the chosen language, in its direction.
    assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]), [code, 'rtl']);
    await screenshot(page, `rtl-list-${code}`);
    await page.context.close();
  }
  // Sentences spoken in a right-to-left language, under their English translation, with the label apart.
  const page = await open('/watch?lang=en');
  await until(page, () => document.getElementById('list').textContent.includes('Spoken ur'));
  const originals = await lineFacts(page, '#list .orig');
  assert.equal(originals.length, 5);
  assert.equal(checkRightToLeft(originals, 'originals under English'), 3);
  await screenshot(page, 'rtl-list-originals');
  await page.context.close();
});

test('subtitle mode and the view page with align=left put right-to-left lines flush right', async () => {
  for (const code of Object.keys(LINES)) {
    // The phone's subtitle mode in the viewer's language, with the original.
    const page = await open(`/watch?lang=${code}`, { width: 844, height: 390 });
    await until(page, () => document.getElementById('dot').classList.contains('on'));
    await page.click('#subButton');
    let frame = null;
    await settle(() => (frame = page.frames().find((f) => f.url().includes(`/view?langs=${code}`))));
    assert.ok(frame, `${code}: the embedded view`);
    await until(frame, (t) => document.getElementById('column').textContent.includes(t), LINES[code][1]);
    const embedded = await settle(async () => {
      const found = await lineFacts(frame, '#column .line');
      return found.some((l) => l.rtl) && found.every((l) => !l.rtl || l.rightGap < 2) ? found : null;
    }) || await lineFacts(frame, '#column .line');
    assert.equal(checkRightToLeft(embedded, `subtitle mode ${code}`), 2);
    await screenshot(page, `rtl-subtitles-${code}`);
    await page.context.close();
  }
  // A browser source with leading alignment and every language.
  const view = await open('/view?langs=en,ar,he,ur&align=left&original=1&transparent=0', { width: 1280, height: 720 });
  await until(view, () => document.querySelectorAll('#column .line').length >= 8);
  const lines = await settle(async () => {
    const found = await lineFacts(view, '#column .line');
    return found.every((l) => (l.rtl ? l.rightGap < 2 : l.leftGap < 2)) ? found : null;
  }) || await lineFacts(view, '#column .line');
  assert.equal(checkRightToLeft(lines, 'view'), 6);
  for (const line of lines.filter((l) => !l.rtl)) assert.ok(line.leftGap < 2, `view: ${line.text} is not flush left`);
  await screenshot(view, 'rtl-view-align-left');
  await view.context.close();
});
