// The page side of the script editor. The page is the editing surface; the
// Studio keeps its own copy of the document. Both sides see the body as a list
// of units (an element, a comment, or a run of adjacent text nodes), so a change
// travels as "units [bas, bas+silinen) became these", never as the whole text.
'use strict';

var pravio = (function () {
  let kopru = null;
  let govde = null;
  let gozlemci = null;
  let birimler = [];        // units as the Studio last saw them
  let kirli = new Set();    // top-level nodes touched since then
  let govdeDegisti = false; // nodes added to or removed from the body itself
  let itmeSira = 0;         // last change the Studio pushed here
  let imlecTus = 0;         // jump key (Windows key code), 0: none
  let rtl = false;
  let imlecSaat = 0;
  let gorunurSaat = 0;
  let kaydirma = null;

  function gonder(m) { if (kopru) kopru.mesaj(JSON.stringify(m)); }

  // ---- units ----
  function cocukBirimleri(el) {
    const u = [];
    let c = el.firstChild;
    while (c) {
      if (c.nodeType === 3) {
        let ilk = null, son = null, n = 0;
        while (c && c.nodeType === 3) {
          if (c.data.length) { if (!ilk) ilk = c; son = c; n++; }
          c = c.nextSibling;
        }
        if (ilk) u.push({ d: ilk, son: son, n: n, metin: true });
        continue;
      }
      if (c.nodeType === 1 || c.nodeType === 8) u.push({ d: c, son: c, n: 1, metin: false });
      c = c.nextSibling;
    }
    return u;
  }
  function birimKirli(b) {
    if (!b.metin) return kirli.has(b.d);
    for (let c = b.d; c; c = c.nextSibling) {
      if (kirli.has(c)) return true;
      if (c === b.son) break;
    }
    return false;
  }
  function ayni(a, b) { return a.d === b.d && a.son === b.son && a.n === b.n && !birimKirli(b); }
  function kodla(s) {
    return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
  }
  function birimYaz(b) {
    if (b.metin) {
      let s = '';
      for (let c = b.d; c; c = c.nextSibling) { if (c.nodeType === 3) s += c.data; if (c === b.son) break; }
      return kodla(s);
    }
    if (b.d.nodeType === 8) return '<!--' + b.d.data + '-->';
    return b.d.outerHTML;
  }
  function birimDugumleri(b) {
    const l = [];
    for (let c = b.d; c; c = c.nextSibling) { l.push(c); if (c === b.son) break; }
    return l;
  }

  function ustDugum(n) {
    while (n && n.parentNode !== govde) n = n.parentNode;
    return n;
  }
  function gozle(kayitlar) {
    for (const k of kayitlar) {
      if (k.target === govde) {           // body's own children: seen by the unit comparison
        if (k.type === 'childList') govdeDegisti = true;
        continue;
      }
      const u = ustDugum(k.target);
      if (u) kirli.add(u);
    }
  }
  // Sends what changed since the last call, if anything.
  function farkGonder() {
    if (!gozlemci) return;
    gozle(gozlemci.takeRecords());
    if (!govdeDegisti && !kirli.size) return;
    if (!govdeDegisti) {
      // Edits inside body-level elements keep the list of units: only find them.
      let p = -1, q = -1, metin = false;
      for (let i = 0; i < birimler.length; i++)
        if (birimKirli(birimler[i])) { if (p < 0) p = i; q = i; if (birimler[i].metin) metin = true; }
      if (!metin) {
        kirli.clear();
        if (p < 0) return;
        const html = [];
        for (let i = p; i <= q; i++) html.push(birimYaz(birimler[i]));
        gonder({ tur: 'degisti', sira: itmeSira, bas: p, silinen: q - p + 1, html: html, imlec: imlecYol() });
        return;
      }
    }
    govdeDegisti = false;
    const eski = birimler, yeni = cocukBirimleri(govde);
    const en = Math.min(eski.length, yeni.length);
    let p = 0;
    while (p < en && ayni(eski[p], yeni[p])) p++;
    let s = 0;
    while (s < en - p && ayni(eski[eski.length - 1 - s], yeni[yeni.length - 1 - s])) s++;
    kirli.clear();
    birimler = yeni;
    if (p === eski.length && p === yeni.length) return;
    const html = [];
    for (let i = p; i < yeni.length - s; i++) html.push(birimYaz(yeni[i]));
    gonder({ tur: 'degisti', sira: itmeSira, bas: p, silinen: eski.length - s - p, html: html, imlec: imlecYol() });
  }

  // ---- places: [unit index at each level ..., offset] ----
  // Units of `el` that start before its raw child number `ham`.
  function birimOfset(el, ham) {
    let k = 0, i = 0, metinde = false;
    for (let c = el.firstChild; c && i < ham; c = c.nextSibling, i++) {
      if (c.nodeType === 3) { if (c.data.length && !metinde) { k++; metinde = true; } }
      else if (c.nodeType === 1 || c.nodeType === 8) { k++; metinde = false; }
    }
    return k;
  }
  function yolHesapla(dugum, ofset) {
    if (!dugum || (dugum !== govde && !govde.contains(dugum))) return null;
    let yol = null;
    if (dugum.nodeType === 3) {
      const ebeveyn = dugum.parentNode;
      const u = cocukBirimleri(ebeveyn);
      for (let i = 0; i < u.length && !yol; i++) {
        if (!u[i].metin) continue;
        let onceki = 0;
        for (let c = u[i].d; c; c = c.nextSibling) {
          if (c === dugum) { yol = [i, onceki + ofset]; break; }
          if (c.nodeType === 3) onceki += c.data.length;
          if (c === u[i].son) break;
        }
      }
      if (!yol) yol = [birimOfset(ebeveyn, Array.prototype.indexOf.call(ebeveyn.childNodes, dugum))];
      dugum = ebeveyn;
    } else {
      yol = [birimOfset(dugum, ofset)];
    }
    while (dugum !== govde) {
      const ebeveyn = dugum.parentNode;
      if (!ebeveyn) return null;
      const k = cocukBirimleri(ebeveyn).findIndex(b => b.d === dugum);
      if (k < 0) return null;
      yol.unshift(k);
      dugum = ebeveyn;
    }
    return yol;
  }
  function yolCoz(yol) {
    if (!yol || !yol.length) return null;
    let el = govde;
    for (let i = 0; i < yol.length - 1; i++) {
      const u = cocukBirimleri(el);
      const b = u[yol[i]];
      if (!b) return null;
      if (b.metin) {
        // offset inside a text run
        let o = yol[yol.length - 1];
        for (let c = b.d; c; c = c.nextSibling) {
          if (c.nodeType === 3) {
            if (o <= c.data.length) return { dugum: c, ofset: o };
            o -= c.data.length;
          }
          if (c === b.son) return { dugum: b.son, ofset: b.son.data.length };
        }
        return null;
      }
      el = b.d;
    }
    const u = cocukBirimleri(el);
    const k = yol[yol.length - 1];
    if (k >= u.length) return { dugum: el, ofset: el.childNodes.length };
    return { dugum: el, ofset: Array.prototype.indexOf.call(el.childNodes, u[k].d) };
  }
  function imlecYol() {
    const s = document.getSelection();
    if (!s || !s.rangeCount) return null;
    return yolHesapla(s.focusNode, s.focusOffset);
  }
  function secimYol() {
    const s = document.getSelection();
    if (!s || !s.rangeCount) return null;
    return { bas: yolHesapla(s.anchorNode, s.anchorOffset), son: yolHesapla(s.focusNode, s.focusOffset) };
  }
  function yolaKoy(bas, son) {
    const a = yolCoz(bas), b = yolCoz(son || bas);
    if (!a || !b) return false;
    const s = document.getSelection();
    s.setBaseAndExtent(a.dugum, a.ofset, b.dugum, b.ofset);
    gorunureGetir(b.dugum);
    return true;
  }
  function gorunureGetir(dugum) {
    const el = dugum.nodeType === 1 ? dugum : dugum.parentElement;
    if (!el) return;
    const r = el.getBoundingClientRect();
    if (r.bottom < 0 || r.top > window.innerHeight) el.scrollIntoView({ block: 'center' });
  }

  // ---- changes pushed by the Studio ----
  // Units per element, kept while a batch changes attributes only.
  let birimBellek = null;
  function birimleriBellekli(el) {
    if (!birimBellek) return cocukBirimleri(el);
    let u = birimBellek.get(el);
    if (!u) { u = cocukBirimleri(el); birimBellek.set(el, u); }
    return u;
  }
  function ogeCoz(yol) {
    let el = govde;
    for (const k of yol) {
      const b = birimleriBellekli(el)[k];
      if (!b || b.metin || b.d.nodeType !== 1) return null;
      el = b.d;
    }
    return el;
  }
  function uygula(islem) {
    if (islem.tur === 'ozn') {
      if (!birimBellek) birimBellek = new Map();
      const el = ogeCoz(islem.yol);
      if (!el) return;
      if (islem.sil) el.removeAttribute(islem.ad); else el.setAttribute(islem.ad, islem.deger);
      return;
    }
    birimBellek = null;
    const u = cocukBirimleri(govde);
    if (islem.tur === 'degistir') {
      const once = islem.bas + islem.silinen < u.length ? u[islem.bas + islem.silinen].d : null;
      for (let i = islem.bas; i < islem.bas + islem.silinen; i++)
        for (const d of birimDugumleri(u[i])) d.remove();
      if (islem.html.length) {
        const r = document.createRange();
        r.selectNodeContents(govde);
        const parca = r.createContextualFragment(islem.html.join(''));
        govde.insertBefore(parca, once);
      }
    } else if (islem.tur === 'tasi') {
      if (islem.hedef >= islem.bas && islem.hedef <= islem.bas + islem.adet) return;
      const once = islem.hedef < u.length ? u[islem.hedef].d : null;
      const tasinan = [];
      for (let i = islem.bas; i < islem.bas + islem.adet; i++) tasinan.push(...birimDugumleri(u[i]));
      for (const d of tasinan) govde.insertBefore(d, once);
    }
  }
  // A list of changes from the Studio, numbered; the page's own pending edits go first.
  function it(sira, islemler, imlec) {
    farkGonder();
    for (const i of islemler) uygula(i);
    birimBellek = null;
    gozlemci.takeRecords();
    kirli.clear();
    govdeDegisti = false;
    birimler = cocukBirimleri(govde);
    itmeSira = sira;
    if (imlec) yolaKoy(imlec);
    gorunurlerSaatli();
  }

  function yukle(sira, html, koru) {
    const y = koru ? window.scrollY : 0;
    const imlec = koru ? imlecYol() : null;
    if (gozlemci) gozlemci.takeRecords();
    govde.innerHTML = html;
    if (gozlemci) gozlemci.takeRecords();
    kirli.clear();
    govdeDegisti = false;
    birimler = cocukBirimleri(govde);
    itmeSira = sira;
    window.scrollTo(0, y);
    if (imlec && imlec.length) yolaKoy(imlec);
    gonder({ tur: 'yuklendi', sira: sira, adet: birimler.length });
    gorunurlerSaatli();
  }
  function tumunuGonder() {
    farkGonder();
    gonder({ tur: 'tumu', sira: itmeSira, html: birimler.map(birimYaz) });
  }
  function bosalt(belirtec) {
    farkGonder();
    imlecBildir();
    gonder({ tur: 'bosaltildi', belirtec: belirtec });
  }

  // ---- caret and toolbar ----
  function imlecBildir() {
    imlecSaat = 0;
    const s = document.getSelection();
    let el = s && s.rangeCount ? s.focusNode : null;
    if (el && el.nodeType !== 1) el = el.parentElement;
    const m = { tur: 'imlec', secim: secimYol() };
    if (el && govde.contains(el)) {
      const cs = getComputedStyle(el);
      let blok = el;
      while (blok && blok !== govde && getComputedStyle(blok).display.indexOf('inline') === 0) blok = blok.parentElement;
      let zemin = 'rgba(0, 0, 0, 0)';
      for (let e = el; e && e !== govde; e = e.parentElement) {
        const z = getComputedStyle(e).backgroundColor;
        if (z !== 'rgba(0, 0, 0, 0)' && z !== 'transparent') { zemin = z; break; }
        if (getComputedStyle(e).display.indexOf('inline') !== 0) break;
      }
      m.stil = {
        font: cs.fontFamily, boyut: parseFloat(cs.fontSize) || 0,
        kalin: document.queryCommandState('bold'), italik: document.queryCommandState('italic'),
        alti: document.queryCommandState('underline'),
        hiza: blok ? getComputedStyle(blok).textAlign : '', renk: cs.color, zemin: zemin
      };
    }
    gonder(m);
  }
  function imlecSaatli() { if (!imlecSaat) imlecSaat = setTimeout(imlecBildir, 30); }

  // Story headers in view, by the rule of the story list.
  function gorunurler() {
    gorunurSaat = 0;
    const h = govde.querySelectorAll('h1');
    if (h.length < 2) return;
    const z = parseFloat(document.documentElement.style.zoom) || 1;
    const ust = Math.round(window.scrollY / z), alt = ust + Math.round(window.innerHeight / z);
    const sonuc = new Array(h.length).fill(false);
    let bulundu = false, yakin = 0;
    for (let i = 0; i < h.length; i++) {
      const r = h[i].getBoundingClientRect();
      const y = Math.round(r.top + window.scrollY / z), yuk = h[i].clientHeight;
      sonuc[i] = y >= ust - yuk && y <= alt - yuk / 2;
      if (sonuc[i]) bulundu = true;
      if (!bulundu && y < ust) yakin = i;
    }
    if (!bulundu) sonuc[yakin] = true;
    gonder({ tur: 'gorunur', liste: sonuc });
  }
  function gorunurlerSaatli() { if (!gorunurSaat) gorunurSaat = setTimeout(gorunurler, 80); }

  function baslikBul(kod) {
    for (const h of govde.querySelectorAll('h1')) if (h.id === kod) return h;
    return null;
  }
  function habereGit(kod) {
    const h = baslikBul(kod);
    if (!h) return false;
    h.scrollIntoView({ block: 'start' });
    const s = document.getSelection();
    s.collapse(h, 0);
    govde.focus();
    return true;
  }

  // ---- commands at the caret ----
  function aralik() {
    const s = document.getSelection();
    if (s && s.rangeCount && govde.contains(s.getRangeAt(0).startContainer)) return s.getRangeAt(0);
    const r = document.createRange();
    r.setStart(govde, 0);
    return r;
  }
  function imlecEkle() {
    for (const e of Array.from(govde.querySelectorAll('promptercursor'))) e.replaceWith(...e.childNodes);
    const r = aralik();
    r.collapse(true);
    r.insertNode(document.createElement('promptercursor'));
    farkGonder();
  }
  function bookmarkKoy() {
    const r = aralik();
    r.collapse(true);
    const b = document.createElement('span');
    b.className = 'bookmark type-bookmark';
    b.setAttribute('contenteditable', 'false');
    r.insertNode(b);
    gorunureGetir(b);
    document.getSelection().collapse(b.parentNode, Array.prototype.indexOf.call(b.parentNode.childNodes, b));
    farkGonder();
  }
  function komut(ad, deger) {
    govde.focus();
    document.execCommand(ad, false, deger === undefined ? null : deger);
    farkGonder();
  }
  // Font size in pixels: the browser knows only seven sizes, so mark with the
  // largest and replace it.
  function fontBoyut(px) {
    govde.focus();
    document.execCommand('styleWithCSS', false, true);
    document.execCommand('fontSize', false, '7');
    for (const e of govde.querySelectorAll('span[style*="xxx-large"], font[size="7"]')) {
      if (e.tagName === 'FONT') { e.removeAttribute('size'); e.style.fontSize = px + 'px'; }
      else e.style.fontSize = px + 'px';
    }
    farkGonder();
  }
  function renkKaldir() {
    const r = aralik();
    const kok = r.commonAncestorContainer.nodeType === 1 ? r.commonAncestorContainer : r.commonAncestorContainer.parentElement;
    const adaylar = [kok, ...kok.querySelectorAll('*')];
    for (const e of adaylar) {
      if (e === govde || !r.intersectsNode(e)) continue;
      e.style && e.style.removeProperty('color');
      if (e.getAttribute('style') === '') e.removeAttribute('style');
      if (e.tagName === 'FONT') e.removeAttribute('color');
    }
    farkGonder();
  }
  function htmlEkle(html) { if (html) komut('insertHTML', html); }
  function ogeSil(yol) {
    const el = ogeCoz(yol);
    if (el) el.remove();
    farkGonder();
  }
  function bookmarklariTemizle() {
    for (const e of Array.from(govde.querySelectorAll('span.bookmark'))) e.remove();
    farkGonder();
  }
  function imlecTemizle() {
    for (const e of Array.from(govde.querySelectorAll('promptercursor'))) e.replaceWith(...e.childNodes);
    farkGonder();
  }
  function baslikDegistir() {
    const v = (document.queryCommandValue('formatBlock') || '').toLowerCase();
    komut('formatBlock', v === 'h1' ? 'p' : 'h1');
  }

  function kaydirmaCanlandir(hedef, sure) {
    if (kaydirma) cancelAnimationFrame(kaydirma.kare);
    const bas = window.scrollY, t0 = performance.now();
    kaydirma = { kare: 0 };
    const adim = (t) => {
      const o = sure > 0 ? Math.min(1, (t - t0) / (sure * 1000)) : 1;
      window.scrollTo(0, bas + (hedef - bas) * o);
      if (o < 1) kaydirma.kare = requestAnimationFrame(adim); else kaydirma = null;
    };
    kaydirma.kare = requestAnimationFrame(adim);
  }

  function ayarla(a) {
    if ('imlecTus' in a) imlecTus = a.imlecTus;
    if ('rtl' in a) rtl = a.rtl;
  }
  function stil(css) { document.getElementById('pravio-stil').textContent = css; }
  function olcek(o) { document.documentElement.style.zoom = o; gorunurlerSaatli(); }

  function tuslar(e) {
    if (imlecTus && e.keyCode === imlecTus) {
      e.preventDefault(); e.stopPropagation();
      gonder({ tur: 'imlecegit' });
      return;
    }
    if (rtl && (e.key === 'ArrowLeft' || e.key === 'ArrowRight') && !e.altKey) {
      e.preventDefault();
      document.getSelection().modify(e.shiftKey ? 'extend' : 'move',
        e.key === 'ArrowLeft' ? 'right' : 'left', e.ctrlKey ? 'word' : 'character');
      return;
    }
    if (!e.ctrlKey) return;
    const k = e.key.toLowerCase();
    const tus = e.location === KeyboardEvent.DOM_KEY_LOCATION_NUMPAD;
    const arti = e.code === 'NumpadAdd' || (tus && e.key === '+');
    const eksi = e.code === 'NumpadSubtract' || (tus && e.key === '-');
    if (arti || eksi) {
      e.preventDefault();
      gonder({ tur: 'olcek', adim: arti ? 1 : -1 });
    } else if (k === 'z' && !e.shiftKey) {
      e.preventDefault(); gonder({ tur: 'geri' });
    } else if (k === 'y' || (k === 'z' && e.shiftKey)) {
      e.preventDefault(); gonder({ tur: 'yinele' });
    } else if (k === 'l' || k === 'r' || k === 'e') {
      e.preventDefault();
      komut(k === 'l' ? 'justifyLeft' : k === 'r' ? 'justifyRight' : 'justifyCenter');
    }
  }

  function baslat() {
    govde = document.body;
    govde.contentEditable = 'true';
    document.execCommand('defaultParagraphSeparator', false, 'p');
    gozlemci = new MutationObserver(k => { gozle(k); farkGonder(); });
    gozlemci.observe(govde, { subtree: true, childList: true, attributes: true, characterData: true });
    document.addEventListener('selectionchange', imlecSaatli);
    document.addEventListener('keydown', tuslar, true);
    govde.addEventListener('beforeinput', e => {
      if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
        e.preventDefault();
        gonder({ tur: e.inputType === 'historyUndo' ? 'geri' : 'yinele' });
      }
    });
    // Pasted content goes through the Studio, which cleans it by the paste format.
    govde.addEventListener('paste', e => {
      e.preventDefault();
      const v = e.clipboardData;
      gonder({ tur: 'yapistir', html: v.getData('text/html'), metin: v.getData('text/plain') });
    });
    govde.addEventListener('mousedown', e => {
      if (e.button !== 2) return;
      const s = document.getSelection();
      if (s && !s.isCollapsed) return;
      const p = document.caretPositionFromPoint ? document.caretPositionFromPoint(e.clientX, e.clientY) : null;
      const r = p ? null : document.caretRangeFromPoint(e.clientX, e.clientY);
      if (p) s.collapse(p.offsetNode, p.offset); else if (r) s.collapse(r.startContainer, r.startOffset);
    });
    window.addEventListener('scroll', () => { gorunurlerSaatli(); gonder({ tur: 'kaydir', y: window.scrollY }); }, { passive: true });
    window.addEventListener('resize', gorunurlerSaatli);
    // Ctrl with the wheel zooms the editor (the Studio's zoom, not the browser's).
    window.addEventListener('wheel', e => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      gonder({ tur: 'olcek', adim: e.deltaY < 0 ? 1 : -1 });
    }, { passive: false });
    new QWebChannel(qt.webChannelTransport, k => {
      kopru = k.objects.kopru;
      gonder({ tur: 'hazir' });
    });
  }
  document.addEventListener('DOMContentLoaded', baslat);

  return {
    yukle, it, bosalt, tumunuGonder, stil, olcek, ayarla, yolaKoy, imlecEkle, bookmarkKoy, komut,
    fontBoyut, renkKaldir, htmlEkle, ogeSil, bookmarklariTemizle, imlecTemizle, baslikDegistir, habereGit, kaydirmaCanlandir, gorunurler, imlecBildir,
    kaydir: y => window.scrollTo(0, y)
  };
})();
