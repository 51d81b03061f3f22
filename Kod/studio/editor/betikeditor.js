// The page side of the script editor. The page is the editing surface; the
// Studio keeps its own copy of the document. Both sides see the body as a list
// of units (an element, a comment, or a run of adjacent text nodes), so a change
// travels as "units [bas, bas+silinen) became these", never as the whole text.
//
// In the page each story sits in a container of its own (KAP), which the
// browser may skip while it is out of view: a long script then lays out and
// paints about one box a story, not one a paragraph. The containers are
// invisible to the Studio: "the body's units" are the units of the body and
// of its containers, in order, as if the containers were not there.
'use strict';

var pravio = (function () {
  let kopru = null;
  let govde = null;
  let gozlemci = null;
  let birimler = [];        // units as the Studio last saw them
  let birimSira = null;     // node -> index of its unit in birimler, made when first asked
  let kirli = new Set();    // top-level nodes touched since then
  let govdeDegisti = false; // body-level nodes added or removed
  let kapOzn = new Set();   // containers the browser gave attributes to
  let duzenleSaat = 0;
  let tahmin = null;        // the body's units before the next pushed change, when known
  let itmeSira = 0;         // last change the Studio pushed here
  let imlecTus = 0;         // jump key (Windows key code), 0: none
  let rtl = false;
  let imlecSaat = 0;
  let gorunurSaat = 0;
  let kaydirma = null;

  function gonder(m) { if (kopru) kopru.mesaj(JSON.stringify(m)); }

  // ---- story containers ----
  const KAP = 'PRAVIO-KAP';
  function kapMi(n) { return !!n && n.nodeType === 1 && n.tagName === KAP && n.parentNode === govde; }
  // The body or one of its containers: their children are body-level nodes.
  function duzMu(el) { return el === govde || kapMi(el); }
  // The first body-level node from body child b on.
  function duzIlk(b) {
    for (; b; b = b.nextSibling) {
      if (!kapMi(b)) return b;
      if (b.firstChild) return b.firstChild;
    }
    return null;
  }
  // Siblings in the body's order, stepping over container edges at body level.
  function ardil(c) {
    const e = c.parentNode;
    if (e === govde) return duzIlk(c.nextSibling);
    if (kapMi(e)) return c.nextSibling || duzIlk(e.nextSibling);
    return c.nextSibling;
  }
  function baslikMi(n) { return n.nodeType === 1 && n.tagName === 'H1'; }
  function yeniKap() { return document.createElement(KAP); }
  // True when body-level node `once` (null: the end) starts a container or
  // stands outside one, so a story put before it may come as a container.
  function kapSinirinda(once) {
    const e = once ? once.parentNode : null;
    return !once || e === govde || (kapMi(e) && e.firstChild === once);
  }
  // The body child such a story goes before.
  function kapOnu(once) { return once && once.parentNode !== govde ? once.parentNode : once; }
  // Nodes (a fragment's, say) grouped into containers, one from each header on.
  function kapla(parca) {
    const sonuc = document.createDocumentFragment();
    let kap = null;
    while (parca.firstChild) {
      const c = parca.firstChild;
      if (!kap || baslikMi(c)) sonuc.appendChild(kap = yeniKap());
      kap.appendChild(c);
    }
    return sonuc;
  }
  // Markup parsed without running anything in it.
  function ayristir(html) {
    const t = document.createElement('template');
    t.innerHTML = html;
    return document.importNode(t.content, true);
  }

  // ---- units ----
  // The units of an element's children. The body's are read container by
  // container as one list (the hot path of a long script). A text run goes on
  // over empty text and container edges and ends at anything else.
  function cocukBirimleri(el) {
    const u = [];
    let metin = null;   // the text run being read
    const oku = c => {
      const t = c.nodeType;
      if (t === 3) {
        if (!c.data.length) return;
        if (metin) { metin.son = c; metin.n++; } else u.push(metin = { d: c, son: c, n: 1, metin: true });
        return;
      }
      metin = null;
      if (t === 1 || t === 8) u.push({ d: c, son: c, n: 1, metin: false });
    };
    if (el !== govde) {
      for (let c = el.firstChild; c; c = c.nextSibling) oku(c);
      return u;
    }
    for (let b = govde.firstChild; b; b = b.nextSibling) {
      if (b.nodeType === 1 && b.tagName === KAP) for (let c = b.firstChild; c; c = c.nextSibling) oku(c);
      else oku(b);
    }
    return u;
  }
  function birimKirli(b) {
    if (!b.metin) return kirli.has(b.d);
    for (let c = b.d; c; c = ardil(c)) {
      if (kirli.has(c)) return true;
      if (c === b.son) break;
    }
    return false;
  }
  function birimlerAyarla(u) { birimler = u; birimSira = null; }
  // node -> index of its unit
  function haritaKur(u) {
    const h = new Map();
    for (let i = 0; i < u.length; i++) {
      if (u[i].metin) for (const d of birimDugumleri(u[i])) h.set(d, i);
      else h.set(u[i].d, i);
    }
    return h;
  }
  function siraHaritasi() {
    if (!birimSira) birimSira = haritaKur(birimler);
    return birimSira;
  }
  // True when birimler is the body as it is now. Records not yet delivered are
  // taken here and reported right after, as the observer would have.
  function birimlerGuncel() {
    if (!gozlemci) return false;
    const k = gozlemci.takeRecords();
    if (k.length) {
      gozle(k);
      queueMicrotask(farkGonder);
      return false;
    }
    return !govdeDegisti && !kirli.size;
  }
  function ayni(a, b) { return a.d === b.d && a.son === b.son && a.n === b.n && !birimKirli(b); }
  function kodla(s) {
    return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
  }
  function birimYaz(b) {
    if (b.metin) {
      let s = '';
      for (let c = b.d; c; c = ardil(c)) { if (c.nodeType === 3) s += c.data; if (c === b.son) break; }
      return kodla(s);
    }
    if (b.d.nodeType === 8) return '<!--' + b.d.data + '-->';
    return b.d.outerHTML;
  }
  // A digest of the body as the Studio holds it (containers left out, adjacent
  // text as one run): FNV-1a over each unit's names, attributes (by name) and
  // text, then over the units' digests in order, the same as the Studio's. An
  // element's digest is kept until a change inside it is observed, so a
  // keystroke digests one paragraph, not the script.
  let ozetBellek = new WeakMap();
  const FNV_BAS = 0x811c9dc5, FNV_CARP = 0x01000193;
  function fnv(h, s) { for (let i = 0; i < s.length; i++) h = Math.imul(h ^ s.charCodeAt(i), FNV_CARP); return h; }
  function agacOzet(h, u) {
    for (const b of u) {
      if (b.metin) {
        h = fnv(h, '\u0001');
        for (let c = b.d; c; c = ardil(c)) { if (c.nodeType === 3) h = fnv(h, c.data); if (c === b.son) break; }
      } else if (b.d.nodeType === 8) {
        h = fnv(fnv(h, '\u0002'), b.d.data);
      } else {
        const e = b.d;
        h = fnv(fnv(h, '\u0003'), e.tagName.toLowerCase());
        const oz = Array.from(e.attributes, a => [a.name.toLowerCase(), a.value]);
        oz.sort((x, y) => (x[0] < y[0] ? -1 : x[0] > y[0] ? 1 : 0));
        for (const [ad, deger] of oz) h = fnv(fnv(fnv(fnv(h, '\u0004'), ad), '\u0005'), deger);
        h = fnv(h, '\u0006');
        h = agacOzet(h, cocukBirimleri(e.tagName === 'TEMPLATE' ? e.content : e));
        h = fnv(h, '\u0007');
      }
    }
    return h;
  }
  function birimOzet(b) {
    if (b.metin || b.d.nodeType !== 1) return agacOzet(FNV_BAS, [b]) >>> 0;
    let h = ozetBellek.get(b.d);
    if (h === undefined) ozetBellek.set(b.d, h = agacOzet(FNV_BAS, [b]) >>> 0);
    return h;
  }
  // A change observed at n: the digests of the elements holding it go.
  let govdeOzet = null;   // the body's, until any change is observed
  function ozetUnut(n) {
    govdeOzet = null;
    for (; n && n !== govde && !kapMi(n); n = n.parentNode) ozetBellek.delete(n);
  }
  function ozet() {
    const u = duz().u;   // takes the changes not yet delivered first
    if (govdeOzet !== null) return govdeOzet;
    let h = FNV_BAS;
    for (const b of u) {
      const x = birimOzet(b);
      h = Math.imul(Math.imul(h ^ (x & 0xffff), FNV_CARP) ^ (x >>> 16), FNV_CARP);
    }
    return (govdeOzet = h >>> 0);
  }
  function birimDugumleri(b) {
    const l = [];
    for (let c = b.d; c; c = ardil(c)) { l.push(c); if (c === b.son) break; }
    return l;
  }

  function ustDugum(n) {
    while (n && n.parentNode && !duzMu(n.parentNode)) n = n.parentNode;
    return n && n.parentNode ? n : null;
  }
  // A container that the browser's editing copied into the text is taken out
  // again: only the body's own containers are invisible to the Studio.
  function icKaplariAc(n) {
    if (n.nodeType !== 1 || !n.isConnected) return;
    const l = Array.from(n.getElementsByTagName(KAP));
    if (n.tagName === KAP) l.unshift(n);
    const acilacak = l.filter(e => !kapMi(e) && e.parentNode);
    if (!acilacak.length) return;
    const secim = secimAl();
    for (const e of acilacak) e.replaceWith(...e.childNodes);
    secimKoy(secim);
  }
  // The selection across moves of the nodes it lies in (a move would leave it
  // where the node was taken from).
  function secimAl() {
    const s = document.getSelection();
    return s && s.rangeCount ? [s.anchorNode, s.anchorOffset, s.focusNode, s.focusOffset] : null;
  }
  function secimKoy(secim) {
    if (!secim || !govde.contains(secim[0]) || !govde.contains(secim[2])) return;
    try { document.getSelection().setBaseAndExtent(...secim); } catch (e) { /* a place that no longer exists */ }
  }
  function gozle(kayitlar) {
    if (kayitlar.length) cizimeKadar();
    for (const k of kayitlar) {
      ozetUnut(k.target);
      if (k.type === 'childList') for (const n of k.addedNodes) icKaplariAc(n);
      if (k.type === 'characterData' && k.target.parentNode && duzMu(k.target.parentNode)) {
        ciplaklar.add(k.target);
        govdeDegisti = true;
        continue;
      }
      if (duzMu(k.target)) {           // body-level nodes themselves: seen by the unit comparison
        if (k.type === 'childList') {
          govdeDegisti = true;
          for (const n of k.addedNodes) ciplaklar.add(n);
          if (k.removedNodes.length) bosalmisOlabilir = true;
        } else if (k.target !== govde) kapOzn.add(k.target);
        continue;
      }
      if (k.type === 'childList')
        for (const n of k.addedNodes) if (n.nodeType === 1 && icindeKalamaz(n.parentNode, n)) icBloklar.add(n);
      const u = ustDugum(k.target);
      if (u) kirli.add(u);
    }
    if (govdeDegisti || kapOzn.size) duzenleSaatli();
  }
  // ---- every line a block of its own ----
  // Text typed or left at the body's level would sit straight in a story's
  // container, and the browser splits the container at a new line: lines the
  // operator sees apart become one text for the Studio. So the page's edits
  // never leave inline content there: it goes into a paragraph at once, and a
  // document emptied by an edit holds one empty paragraph. What the Studio
  // pushes or loads is taken as it is.
  let ciplaklar = new Set();       // body-level nodes an edit added or typed into
  let bosalmisOlabilir = false;    // an edit removed body-level nodes
  const SATIR_ICI = new Set(['A', 'ABBR', 'B', 'BIG', 'BR', 'CODE', 'EM', 'FONT', 'I', 'IMG', 'MARK', 'S', 'SMALL',
    'SPAN', 'STRIKE', 'STRONG', 'SUB', 'SUP', 'U', 'WBR', 'PROMPTERCURSOR']);
  function satirIciMi(n) { return n.nodeType === 3 || (n.nodeType === 1 && SATIR_ICI.has(n.tagName)); }
  // Inline content that makes a line: not white space between blocks, not a lone marker.
  function ciplakMi(n) {
    if (n.nodeType === 3) return /[^ \t\n\r\f]/.test(n.data);
    return satirIciMi(n) && n.tagName !== 'PROMPTERCURSOR' && !(n.tagName === 'SPAN' && n.classList.contains('bookmark'));
  }
  function bosSatirMi(n) {
    if (n.nodeType === 3) return !/[^ \t\n\r\f]/.test(n.data);
    if (n.nodeType !== 1) return n.nodeType === 8 ? false : true;
    return !/[^ \t\n\r\f]/.test(n.textContent) && !n.querySelector(':not(br)') && n.tagName !== 'HR' && n.tagName !== 'IMG';
  }
  // A block the browser's editing put inside a paragraph or a header (a list
  // made of a paragraph's line, say), or a list item right inside another,
  // cannot be written as HTML: read back, the
  // paragraph ends before the block. So the block goes out, between the two
  // halves of what held it.
  let icBloklar = new Set();
  const P_ICINDE_OLMAZ = new Set(['ADDRESS', 'ARTICLE', 'ASIDE', 'BLOCKQUOTE', 'DD', 'DETAILS', 'DIV', 'DL', 'DT',
    'FIELDSET', 'FIGCAPTION', 'FIGURE', 'FOOTER', 'FORM', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'HEADER', 'HGROUP', 'HR',
    'LI', 'MAIN', 'MENU', 'NAV', 'OL', 'P', 'PRE', 'SECTION', 'TABLE', 'UL']);
  const BASLIKLAR = new Set(['H1', 'H2', 'H3', 'H4', 'H5', 'H6']);
  function icindeKalamaz(e, n) {
    if (!e || e.nodeType !== 1) return false;
    if (e.tagName === 'P') return P_ICINDE_OLMAZ.has(n.tagName);
    if (e.tagName === 'LI') return n.tagName === 'LI';
    if (e.tagName === 'DT' || e.tagName === 'DD') return n.tagName === 'DT' || n.tagName === 'DD';
    return BASLIKLAR.has(e.tagName) && BASLIKLAR.has(n.tagName);
  }
  function bosMu(e) { return !e.firstChild || (e.childNodes.length === 1 && e.firstChild.nodeType === 3 && !/[^ \t\n\r\f]/.test(e.firstChild.data)); }
  function bloklariCikar() {
    const l = Array.from(icBloklar);
    icBloklar.clear();
    let oynadi = false;
    for (const b of l) {
      const e = b.parentNode;
      if (!b.isConnected || !icindeKalamaz(e, b)) continue;
      const sonra = e.cloneNode(false);
      sonra.removeAttribute('id');
      while (b.nextSibling) sonra.appendChild(b.nextSibling);
      e.after(b);
      if (!bosMu(sonra)) b.after(sonra);
      if (bosMu(e)) e.remove();
      oynadi = true;
    }
    return oynadi;
  }
  function paragrafla() {
    let secim = icBloklar.size ? secimAl() : null;
    let oynadi = icBloklar.size ? bloklariCikar() : false;
    if (oynadi) gozle(gozlemci.takeRecords());
    const adaylar = Array.from(ciplaklar);
    ciplaklar.clear();
    const bosalma = bosalmisOlabilir;
    bosalmisOlabilir = false;
    for (const c of adaylar) {
      const e = c.parentNode;
      if (!e || !duzMu(e) || !c.isConnected || !ciplakMi(c)) continue;
      if (!secim) secim = secimAl();
      let ilk = c, son = c;
      while (ilk.previousSibling && satirIciMi(ilk.previousSibling)) ilk = ilk.previousSibling;
      while (son.nextSibling && satirIciMi(son.nextSibling)) son = son.nextSibling;
      while (ilk !== c && !ciplakMi(ilk) && ilk.nodeType === 3) ilk = ilk.nextSibling;
      while (son !== c && !ciplakMi(son) && son.nodeType === 3) son = son.previousSibling;
      const p = document.createElement('p');
      e.insertBefore(p, ilk);
      for (let x = ilk; ;) { const sonra = x.nextSibling; p.appendChild(x); if (x === son) break; x = sonra; }
      oynadi = true;
    }
    if (bosalma) {
      // Few body-level nodes, all without text: the document was emptied.
      const l = [];
      for (let c = duzIlk(govde.firstChild); c && l.length < 4; c = ardil(c)) l.push(c);
      const tekParagraf = l.length === 1 && l[0].nodeType === 1 && l[0].tagName === 'P' && !l[0].attributes.length;
      if (l.length < 4 && !tekParagraf && l.every(bosSatirMi)) {
        const p = document.createElement('p');
        p.appendChild(document.createElement('br'));
        const k = yeniKap();
        k.appendChild(p);
        govde.textContent = '';
        govde.appendChild(k);
        secim = [p, 0, p, 0];
        oynadi = true;
      }
    }
    if (!oynadi) return;
    secimKoy(secim);
    gozle(gozlemci.takeRecords());
    ciplaklar.clear();
    icBloklar.clear();
    bosalmisOlabilir = false;
  }

  // Markup the browser's editing left that would read back otherwise (a list
  // item inside an item's span, say): the Studio's copy reads it back, so the
  // page takes it as it reads back too, before it is sent.
  let okunurda = false;
  function okunurYap(u) {
    if (okunurda) return false;
    let secim = null;
    for (const b of u) {
      if (b.metin || b.d.nodeType !== 1 || !b.d.isConnected) continue;
      const h = b.d.outerHTML;
      const t = document.createElement('template');
      t.innerHTML = h;
      if (t.innerHTML === h) continue;
      if (!secim) secim = imlecYol() || [];
      b.d.replaceWith(t.content);
    }
    if (!secim) return false;
    okunurda = true;
    try {
      gozle(gozlemci.takeRecords());
      if (secim.length) yolaKoy(secim);
    } finally { okunurda = false; }
    return true;
  }

  // Sends what changed since the last call, if anything.
  function farkGonder() {
    if (!gozlemci) return;
    gozle(gozlemci.takeRecords());
    if (ciplaklar.size || bosalmisOlabilir || icBloklar.size) paragrafla();
    if (!govdeDegisti && !kirli.size) return;
    if (!govdeDegisti) {
      // Edits inside body-level elements keep the list of units: only find them.
      const harita = siraHaritasi();
      let p = -1, q = -1, metin = false;
      for (const d of kirli) {
        const i = harita.get(d);
        if (i === undefined || birimler[i].metin) { metin = true; break; }
        if (p < 0 || i < p) p = i;
        if (i > q) q = i;
      }
      if (!metin) {
        kirli.clear();
        if (p < 0) return;
        if (okunurYap(birimler.slice(p, q + 1))) { farkGonder(); return; }
        const html = [];
        for (let i = p; i <= q; i++) html.push(birimYaz(birimler[i]));
        degistiGonder({ tur: 'degisti', sira: itmeSira, bas: p, silinen: q - p + 1, html: html, imlec: imlecYol(), ozet: ozet() });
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
    // Read again from the start: what else is dirty stays so (a neighbour
    // the browser changed along with the edit).
    if (okunurYap(yeni.slice(p, yeni.length - s))) { farkGonder(); return; }
    kirli.clear();
    birimlerAyarla(yeni);
    if (p === eski.length && p === yeni.length) return;
    const html = [];
    for (let i = p; i < yeni.length - s; i++) html.push(birimYaz(yeni[i]));
    degistiGonder({ tur: 'degisti', sira: itmeSira, bas: p, silinen: eski.length - s - p, html: html, imlec: imlecYol(), ozet: ozet() });
  }
  // A drag within the page is a delete and then a drop: the drop's changes
  // are marked to join the delete's step of the Studio's history.
  let surukleme = null;   // null, 'sil' (the delete is on its way), 'birak'
  function degistiGonder(m) {
    if (surukleme === 'birak') m.birlesik = true;
    else if (surukleme === 'sil') surukleme = 'birak';
    gonder(m);
  }
  function suruklemeBitir() {
    if (!surukleme) return;
    farkGonder();
    surukleme = null;
  }

  // ---- edits wait for the page to be drawn ----
  // Paragraphs are laid out only near the view (content-visibility), and the
  // browser settles which ones those are only when it draws a frame. Until then
  // a paragraph made since the last frame counts as skipped, and the browser's
  // editing commands treat its content as absent: a header made on a new empty
  // line came out as <h1><p></p></h1><p><br></p>, a list or an indent dropped
  // the line, typed text left a stray <br>. So an edit that comes while the
  // body has changed since the last frame waits for the next one, and whatever
  // the Studio sends after it waits behind it, in order.
  let cizimBekliyor = false;   // the body changed since the last drawn frame
  let kareBekleniyor = false;
  const sonraki = [];          // calls waiting for that frame: { f, duzenleme }
  function cizimeKadar() {
    cizimBekliyor = true;
    if (kareBekleniyor) return;
    kareBekleniyor = true;
    let bitti = false;
    const bitir = () => {
      if (bitti) return;
      bitti = true;
      clearTimeout(yedek);
      kareBekleniyor = false;
      cizimBekliyor = false;
      siradakiler();
    };
    // Past the frame: its rendering steps run after the callback.
    requestAnimationFrame(() => setTimeout(bitir, 0));
    const yedek = setTimeout(bitir, 1000);   // a hidden page draws no frames
  }
  // Runs the waiting calls up to the next edit that needs a fresh frame again,
  // or the next call that waits for keys not taken yet.
  function siradakiler() {
    while (sonraki.length && !(sonraki[0].duzenleme && cizimBekliyor) && !tusBekler(sonraki[0])) sonraki.shift().f();
  }
  // ---- keys and the Studio's calls in the operator's order ----
  // Typed keys and the Studio's calls come by different ways and either may
  // overtake the other. The Studio counts the key presses and releases it gave
  // the page; an ordered call carries those counts and runs only once the page
  // has taken as many (a release comes after the text its press typed), and
  // its answer lets the keys typed after it go.
  let basilan = 0, birakilan = 0;
  function tusBekler(g) { return g.basilan !== undefined && (basilan < g.basilan || birakilan < g.birakilan); }
  function tusAlindi() {
    // After the key's own work (its text comes with its own event).
    if (sonraki.length && sonraki[0].basilan !== undefined) setTimeout(siradakiler, 0);
  }
  function sirali(no, b, r, ad, args) {
    const f = api[ad] || duzenlemeler[ad];
    const duzenleme = ad in duzenlemeler;
    sonraki.push({
      f: () => { try { if (f) f(...args); } finally { gonder({ tur: 'sira', no: no }); } },
      duzenleme: duzenleme, basilan: b, birakilan: r
    });
    if (sonraki.length === 1 && !tusBekler(sonraki[0])) {
      // Changes the observer has not delivered yet go first.
      if (duzenleme) farkGonder();
      siradakiler();
    }
  }
  // The Studio gave up waiting: its counts are taken as they are.
  function tusEsitle(b, r) {
    basilan = Math.max(basilan, b);
    birakilan = Math.max(birakilan, r);
    siradakiler();
  }
  function sirada(f, duzenleme) {
    return function (...a) {
      // Changes the observer has not delivered yet count too.
      if (duzenleme) farkGonder();
      if (sonraki.length || (duzenleme && cizimBekliyor)) {
        sonraki.push({ f: () => f(...a), duzenleme: duzenleme });
        return undefined;
      }
      return f(...a);
    };
  }
  // Typing the browser would do itself, done as the same command after the frame.
  const yazimKomutlari = {
    insertText: e => ['insertText', e.data], insertParagraph: () => ['insertParagraph'],
    insertLineBreak: () => ['insertLineBreak'], deleteContentBackward: () => ['delete'],
    deleteContentForward: () => ['forwardDelete']
  };
  // Where a key that comes now goes in the queue: a key that comes while a
  // call waits for keys was typed before that call.
  function tusYeri() {
    const kapi = sonraki.findIndex(g => g.basilan !== undefined);
    return kapi < 0 ? sonraki.length : kapi;
  }
  // A caret move behind typing that waits: it waits too, or it would act first.
  const GEZINTI = {
    Home: ['backward', 'lineboundary'], End: ['forward', 'lineboundary'], ArrowLeft: ['backward', 'character'],
    ArrowRight: ['forward', 'character'], ArrowUp: ['backward', 'line'], ArrowDown: ['forward', 'line']
  };
  function gezintiBekletilsin(e) {
    const g = GEZINTI[e.key];
    if (!g || e.altKey || e.metaKey || !e.isTrusted) return false;
    const yer = tusYeri();
    if (!yer) return false;
    e.preventDefault();
    let [yon, birim] = g;
    if (birim === 'character' && rtl) yon = yon === 'forward' ? 'backward' : 'forward';
    if (e.ctrlKey) birim = birim === 'character' ? 'word' : birim === 'lineboundary' ? 'documentboundary' : birim;
    const kip = e.shiftKey ? 'extend' : 'move';
    sonraki.splice(yer, 0, { f: () => { govde.focus(); document.getSelection().modify(kip, yon, birim); }, duzenleme: true });
    return true;
  }
  function yazimBekletilsin(e) {
    const k = yazimKomutlari[e.inputType];
    const yer = tusYeri();
    if (!k || komutta || !e.cancelable || !(cizimBekliyor || yer > 0)) return false;
    const [ad, deger] = k(e);
    if (ad === 'insertText' && !deger) return false;
    e.preventDefault();
    sonraki.splice(yer, 0, { f: () => komut(ad, deger), duzenleme: true });
    return true;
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
  // The body's units now, and the unit of each of their nodes.
  function duz() {
    if (birimlerGuncel()) return { u: birimler, harita: siraHaritasi() };
    const u = cocukBirimleri(govde);
    return { u: u, harita: haritaKur(u) };
  }
  // Body-level units that start before raw child `ham` of the body or a container.
  function duzOfset(el, ham) {
    let c = el.childNodes[ham] || null;
    if (el === govde) c = duzIlk(c);
    else if (!c) c = duzIlk(el.nextSibling);
    const { u, harita } = duz();
    for (; c; c = ardil(c)) {
      const i = harita.get(c);
      if (i !== undefined) return u[i].d === c ? i : i + 1;
    }
    return u.length;
  }
  function yolHesapla(dugum, ofset) {
    if (!dugum || (dugum !== govde && !govde.contains(dugum))) return null;
    let yol = null;
    if (duzMu(dugum)) return [duzOfset(dugum, ofset)];
    if (dugum.nodeType === 3) {
      const ebeveyn = dugum.parentNode;
      if (duzMu(ebeveyn)) {
        // At body level the kept units answer, when they are current.
        const { u, harita } = duz();
        const i = harita.get(dugum);
        if (i === undefined || !u[i].metin) return [duzOfset(ebeveyn, Array.prototype.indexOf.call(ebeveyn.childNodes, dugum))];
        let onceki = 0;
        for (let c = u[i].d; c && c !== dugum; c = ardil(c)) if (c.nodeType === 3) onceki += c.data.length;
        return [i, onceki + ofset];
      }
      const b = cocukBirimleri(ebeveyn);
      for (let i = 0; i < b.length && !yol; i++) {
        if (!b[i].metin) continue;
        let onceki = 0;
        for (let c = b[i].d; c; c = c.nextSibling) {
          if (c === dugum) { yol = [i, onceki + ofset]; break; }
          if (c.nodeType === 3) onceki += c.data.length;
          if (c === b[i].son) break;
        }
      }
      if (!yol) yol = [birimOfset(ebeveyn, Array.prototype.indexOf.call(ebeveyn.childNodes, dugum))];
      dugum = ebeveyn;
    } else {
      yol = [birimOfset(dugum, ofset)];
    }
    for (;;) {
      const ebeveyn = dugum.parentNode;
      if (!ebeveyn) return null;
      let k = -1;
      if (duzMu(ebeveyn)) {
        const { u, harita } = duz();
        const i = harita.get(dugum);
        if (i !== undefined && u[i].d === dugum) k = i;
      } else {
        k = cocukBirimleri(ebeveyn).findIndex(b => b.d === dugum);
      }
      if (k < 0) return null;
      yol.unshift(k);
      if (duzMu(ebeveyn)) return yol;
      dugum = ebeveyn;
    }
  }
  // Where body-level unit k starts (k past the last: the end of the body).
  function duzYer(u, k) {
    if (k < u.length) {
      const d = u[k].d;
      return { dugum: d.parentNode, ofset: Array.prototype.indexOf.call(d.parentNode.childNodes, d) };
    }
    const s = govde.lastChild;
    if (kapMi(s)) return { dugum: s, ofset: s.childNodes.length };
    return { dugum: govde, ofset: govde.childNodes.length };
  }
  function yolCoz(yol) {
    if (!yol || !yol.length) return null;
    let el = govde;
    const birimleri = e => (e === govde ? duz().u : cocukBirimleri(e));
    for (let i = 0; i < yol.length - 1; i++) {
      const u = birimleri(el);
      const b = u[yol[i]];
      if (!b) return null;
      if (b.metin) {
        // offset inside a text run
        let o = yol[yol.length - 1];
        for (let c = b.d; c; c = ardil(c)) {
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
    const u = birimleri(el);
    const k = yol[yol.length - 1];
    if (el === govde) return duzYer(u, k);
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
    if (el === govde && tahmin) return tahmin;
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
    const u = tahmin || cocukBirimleri(govde);
    tahmin = null;
    if (islem.tur === 'degistir') {
      const once = islem.bas + islem.silinen < u.length ? u[islem.bas + islem.silinen].d : null;
      for (let i = islem.bas; i < islem.bas + islem.silinen; i++)
        for (const d of birimDugumleri(u[i])) d.remove();
      if (islem.html.length) duzEkle(ayristir(islem.html.join('')), once);
    } else if (islem.tur === 'tasi') {
      if (islem.hedef >= islem.bas && islem.hedef <= islem.bas + islem.adet) return;
      const once = islem.hedef < u.length ? u[islem.hedef].d : null;
      const tasinan = [];
      for (let i = islem.bas; i < islem.bas + islem.adet; i++) tasinan.push(...birimDugumleri(u[i]));
      if (!tasinan.length) return;
      tahmin = tasimaSonrasi(u, islem.bas, islem.adet, islem.hedef);
      // A whole story to a story's start: its container moves, nothing inside it.
      const kap = tasinan[0].parentNode;
      if (kapMi(kap) && kap.firstChild === tasinan[0] && kap.lastChild === tasinan[tasinan.length - 1]
          && kapSinirinda(once)) {
        govde.insertBefore(kap, kapOnu(once));
        return;
      }
      const parca = document.createDocumentFragment();
      for (const d of tasinan) parca.appendChild(d);
      duzEkle(parca, once);
    }
  }
  // The units after a move, without walking the body again; null when text
  // runs meet at a seam (they become one unit).
  function tasimaSonrasi(u, bas, adet, hedef) {
    const kalan = u.slice(0, bas).concat(u.slice(bas + adet));
    const h = hedef > bas ? hedef - adet : hedef;
    const yeni = kalan.slice(0, h).concat(u.slice(bas, bas + adet), kalan.slice(h));
    for (const k of [h, h + adet, hedef > bas ? bas : bas + adet])
      if (k > 0 && k < yeni.length && yeni[k - 1].metin && yeni[k].metin) return null;
    return yeni;
  }
  // Body-level nodes put before `once` (null: at the end). Before a story's
  // start a story of its own gets containers of its own; elsewhere the
  // containers are put in shape afterwards. Before the rest of a story (what
  // an undo puts back in front of a line that was merged into a header) the
  // nodes go into its container: the rest belongs to the story put back.
  function duzEkle(parca, once) {
    const ilkDugum = parca.firstChild;
    if (!ilkDugum) return;
    if (kapSinirinda(once) && baslikMi(ilkDugum) && (!once || baslikMi(once))) {
      govde.insertBefore(kapla(parca), kapOnu(once));
      return;
    }
    for (let c = baslikMi(ilkDugum) ? ilkDugum : ilkDugum.nextSibling; c; c = c.nextSibling)
      if (baslikMi(c)) { duzenleSaatli(); break; }
    if (once) once.parentNode.insertBefore(parca, once);
    else (kapMi(govde.lastChild) ? govde.lastChild : govde).appendChild(parca);
  }

  // Containers put back in shape after edits: one from each body-level header
  // on, none empty, no body-level node outside one. Only containers change and
  // the body's units stay as they are, so the Studio is told nothing; the
  // selection is put back where it was.
  function duzenleSaatli() { if (!duzenleSaat) duzenleSaat = setTimeout(duzenle, 300); }
  function duzenle() {
    if (duzenleSaat) clearTimeout(duzenleSaat);
    duzenleSaat = 0;
    if (!gozlemci) return;
    farkGonder();
    const secim = secimAl();
    let oynadi = false;
    // The browser put a style on a container (text right inside it): the
    // Studio has no place for it, so that container goes.
    for (const k of kapOzn) if (kapMi(k)) { k.replaceWith(...k.childNodes); oynadi = true; }
    kapOzn.clear();
    let kap = null;
    for (let c = govde.firstChild; c;) {
      const sonra = c.nextSibling;
      if (kapMi(c)) {
        if (!c.firstChild) {
          c.remove();
          oynadi = true;
          c = sonra;
          continue;
        }
        // A header after its first node: from there on, containers of their own.
        let x = c.firstChild.nextSibling;
        while (x && !baslikMi(x)) x = x.nextSibling;
        kap = c;
        if (x) {
          const parca = document.createDocumentFragment();
          while (x) { const xs = x.nextSibling; parca.appendChild(x); x = xs; }
          const yeni = kapla(parca);
          kap = yeni.lastChild;
          c.after(yeni);
          oynadi = true;
        }
      } else {
        if (!kap || baslikMi(c)) govde.insertBefore(kap = yeniKap(), c);
        kap.appendChild(c);
        oynadi = true;
      }
      c = sonra;
    }
    if (!oynadi) return;
    for (const k of gozlemci.takeRecords()) ozetUnut(k.target);
    cizimeKadar();
    secimKoy(secim);
  }
  // A list of changes from the Studio, numbered; the page's own pending edits go first.
  function it(sira, islemler, imlec) {
    farkGonder();
    tahmin = birimlerGuncel() ? birimler : null;
    for (const i of islemler) uygula(i);
    const sonra = tahmin;
    tahmin = null;
    birimBellek = null;
    const kayitlar = gozlemci.takeRecords();
    for (const k of kayitlar) ozetUnut(k.target);
    if (kayitlar.length) cizimeKadar();
    kirli.clear();
    kapOzn.clear();
    govdeDegisti = false;
    if (!sonra) birimlerAyarla(cocukBirimleri(govde));
    else if (sonra !== birimler) birimlerAyarla(sonra);
    itmeSira = sira;
    if (imlec) yolaKoy(imlec);
    gorunurlerSaatli();
  }

  function yukle(sira, html, koru) {
    if (!takipAcik) takipOdasi(false);
    const y = koru ? window.scrollY : 0;
    const imlec = koru ? imlecYol() : null;
    if (gozlemci) gozlemci.takeRecords();
    govde.textContent = '';
    govdeOzet = null;
    govde.appendChild(kapla(ayristir(html)));
    if (gozlemci) gozlemci.takeRecords();
    cizimeKadar();
    kirli.clear();
    kapOzn.clear();
    govdeDegisti = false;
    birimlerAyarla(cocukBirimleri(govde));
    itmeSira = sira;
    window.scrollTo(0, y);
    if (imlec && imlec.length) yolaKoy(imlec);
    gonder({ tur: 'yuklendi', sira: sira, adet: birimler.length, ozet: ozet() });
    gorunurlerSaatli();
  }
  function tumunuGonder() {
    farkGonder();
    gonder({ tur: 'tumu', sira: itmeSira, html: birimler.map(birimYaz), ozet: ozet() });
  }
  // The caret's place only: the bar's style follows on the selection timer, and
  // reading styles here would lay the page out before we may answer.
  function bosalt(belirtec) {
    farkGonder();
    gonder({ tur: 'imlec', secim: secimYol() });
    // With the digest: whatever reads our copy after a flush (a save, a
    // Prompt) reads one checked against the page, pushed changes included.
    gonder({ tur: 'bosaltildi', belirtec: belirtec, sira: itmeSira, ozet: ozet() });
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
    // A header in a story far from the view is not measured: that would lay
    // out a story the browser skips.
    const pay = 3 * window.innerHeight / Math.min(z, 1);
    const kapYer = new Map();
    for (let i = 0; i < h.length; i++) {
      const k = h[i].parentNode;
      if (kapMi(k)) {
        let kr = kapYer.get(k);
        if (!kr) kapYer.set(k, kr = k.getBoundingClientRect());
        if (kr.bottom < -pay) { if (!bulundu) yakin = i; continue; }
        if (kr.top > window.innerHeight + pay) continue;
      }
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
  let komutta = false;
  function komut(ad, deger) {
    govde.focus();
    komutta = true;
    try { document.execCommand(ad, false, deger === undefined ? null : deger); } finally { komutta = false; }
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
      if (duzMu(e) || !r.intersectsNode(e)) continue;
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
  // The header toggle: the selected text, trimmed, as a new header at the
  // caret, followed by a line break; or the header at the caret taken away,
  // its content left in its place. The view stays where it was.
  function baslikEkle() {
    const s = document.getSelection();
    // The selection's text from the nodes, not from the layout: a line the
    // browser has not laid out yet gives no text to toString().
    const t = s && s.rangeCount ? s.getRangeAt(0).cloneContents().textContent.replace(/\s+/g, ' ').trim() : '';
    const y = window.scrollY;
    komut('insertHTML', '<h1> ' + kodla(t) + '</h1><br>');
    window.scrollTo(0, y);
  }
  function baslikKaldir() {
    const s = document.getSelection();
    let h = s && s.rangeCount ? s.focusNode : null;
    while (h && h !== govde && !(h.nodeType === 1 && h.tagName === 'H1')) h = h.parentNode;
    if (!h || h === govde) return;
    const y = window.scrollY;
    h.replaceWith(...h.childNodes);
    window.scrollTo(0, y);
    farkGonder();
  }
  function baslikDegistir() {
    const v = (document.queryCommandValue('formatBlock') || '').toLowerCase();
    komut('formatBlock', v === 'h1' ? 'p' : 'h1');
  }

  // hedef: a position, or a function that gives it afresh every frame (a
  // place in the text moves while the stories near the view are laid out, so
  // such a target is held for a few frames after the end as well). Frames
  // draw the way; a timer sees that it arrives where the page gets no frames
  // (hidden, or a busy machine).
  function kaydirmaCanlandir(hedef, sure, ad) {
    kaydirmaBitir();
    const bas = window.scrollY, t0 = performance.now(), sonu = t0 + sure * 1000;
    const canli = typeof hedef === 'function';
    let tut = canli ? 3 : 0;
    const k = kaydirma = { kare: 0, saat: 0, al: canli ? hedef : () => hedef, ad: ad || null };
    const adim = () => {
      if (kaydirma !== k) return;
      const simdi = performance.now();
      const o = simdi >= sonu ? 1 : (simdi - t0) / (sure * 1000);
      window.scrollTo(0, bas + (k.al() - bas) * o);
      if (o < 1 || tut-- > 0) {
        cancelAnimationFrame(k.kare);
        k.kare = requestAnimationFrame(adim);
      } else {
        kaydirmaBitir();
      }
    };
    k.kare = requestAnimationFrame(adim);
    k.saat = setInterval(() => { if (performance.now() >= sonu) adim(); }, 100);
  }
  function kaydirmaBitir() {
    if (!kaydirma) return;
    cancelAnimationFrame(kaydirma.kare);
    clearInterval(kaydirma.saat);
    kaydirma = null;
  }

  // ---- scroll tracking ----
  // The engine's active story comes to the top of the view. The engine's
  // place as a share of its text (oran) places the view within that story,
  // never outside it: the two layouts differ (zoom, header sizes, stories the
  // browser has not laid out yet), and a share alone drifts by whole stories
  // over a long script.
  let takipAcik = false, takipOda = null;
  function zoomAl() { return parseFloat(document.documentElement.style.zoom) || 1; }
  // Room below the text while tracking, so the last stories can come to the
  // top too. It stays after a release until another document loads, so the
  // view does not jump under the operator's click.
  function takipOdasi(acik) {
    if (!takipOda) {
      if (!acik) return;
      takipOda = document.createElement('style');
      document.head.appendChild(takipOda);
    }
    const css = acik ? 'html { padding-bottom: ' + Math.ceil(window.innerHeight / zoomAl()) + 'px; }' : '';
    if (takipOda.textContent !== css) takipOda.textContent = css;
  }
  // A story's top in the page: its container's, whose top the header's margin is inside.
  function hikayeUst(h) {
    const k = h.parentNode;
    return (kapMi(k) && k.firstChild === h ? k : h).getBoundingClientRect().top * zoomAl() + window.scrollY;
  }
  function takipHedef(baslik, ilk, sonraki, oran) {
    const son = govde.getBoundingClientRect().bottom * zoomAl() + window.scrollY;
    let y = oran * son;
    if (baslik && baslik.isConnected) {
      const ust = ilk ? 0 : hikayeUst(baslik);
      const alt = sonraki && sonraki.isConnected ? hikayeUst(sonraki) : son;
      // Not past the point where the next story's header comes into view.
      y = Math.min(Math.max(y, ust), Math.max(ust, alt - window.innerHeight));
    }
    return Math.max(0, Math.round(y));
  }
  function takipEt(kod, oran, sure) {
    takipAcik = true;
    takipOdasi(true);
    const h = govde.querySelectorAll('h1');
    let i = -1;
    if (kod) for (let j = 0; j < h.length && i < 0; j++) if (h[j].id === kod) i = j;
    const baslik = i >= 0 ? h[i] : null, sonraki = i >= 0 && i + 1 < h.length ? h[i + 1] : null;
    const al = () => takipHedef(baslik, i === 0, sonraki, oran);
    // The same story while on the way there: the way goes on to the new place,
    // as a fresh start every tick would never arrive.
    if (kaydirma && kaydirma.ad === 'takip:' + kod) { kaydirma.al = al; return; }
    kaydirmaCanlandir(al, sure, 'takip:' + kod);
  }
  function takipBirak() {
    takipAcik = false;
    kaydirmaBitir();
  }

  function ayarla(a) {
    if ('imlecTus' in a) imlecTus = a.imlecTus;
    if ('rtl' in a) rtl = a.rtl;
  }
  // The caret's style changes with the sheet: the toolbar shows it anew.
  function stil(css) { document.getElementById('pravio-stil').textContent = css; imlecSaatli(); }
  function olcek(o) { document.documentElement.style.zoom = o; gorunurlerSaatli(); }

  function tuslar(e) {
    if (imlecTus && e.keyCode === imlecTus) {
      e.preventDefault(); e.stopPropagation();
      gonder({ tur: 'imlecegit' });
      return;
    }
    if (gezintiBekletilsin(e)) return;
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
      // In line with typed keys that wait for a frame.
      sirada(komut, true)(k === 'l' ? 'justifyLeft' : k === 'r' ? 'justifyRight' : 'justifyCenter');
    }
  }

  function baslat() {
    govde = document.body;
    govde.contentEditable = 'true';
    document.execCommand('defaultParagraphSeparator', false, 'p');
    gozlemci = new MutationObserver(k => { gozle(k); farkGonder(); });
    gozlemci.observe(govde, { subtree: true, childList: true, attributes: true, characterData: true });
    document.addEventListener('selectionchange', imlecSaatli);
    window.addEventListener('keydown', e => { if (e.isTrusted) { basilan++; tusAlindi(); } }, true);
    window.addEventListener('keyup', e => { if (e.isTrusted) { birakilan++; tusAlindi(); } }, true);
    document.addEventListener('keydown', tuslar, true);
    govde.addEventListener('beforeinput', e => {
      if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
        e.preventDefault();
        gonder({ tur: e.inputType === 'historyUndo' ? 'geri' : 'yinele' });
        return;
      }
      if (e.inputType === 'deleteByDrag') {
        farkGonder();
        surukleme = 'sil';
      }
      yazimBekletilsin(e);
    });
    govde.addEventListener('input', e => { if (e.inputType === 'insertFromDrop') suruklemeBitir(); });
    document.addEventListener('dragend', suruklemeBitir);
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
      gonder({ tur: 'hazir', basilan: basilan, birakilan: birakilan });
    });
  }
  document.addEventListener('DOMContentLoaded', baslat);

  // What the Studio calls. The browser's editing commands wait for a drawn
  // frame; everything keeps the order it was sent in.
  const api = {
    yukle, it, bosalt, tumunuGonder, stil, olcek, ayarla, yolaKoy, imlecEkle, bookmarkKoy, renkKaldir, ogeSil,
    bookmarklariTemizle, imlecTemizle, habereGit, kaydirmaCanlandir, takipEt, takipBirak, gorunurler,
    gorunurlerSaatli, imlecBildir, kaydir: y => window.scrollTo(0, y)
  };
  const duzenlemeler = { komut, fontBoyut, htmlEkle, baslikDegistir, baslikEkle, baslikKaldir };
  const dis = {};
  for (const ad in api) dis[ad] = sirada(api[ad], false);
  for (const ad in duzenlemeler) dis[ad] = sirada(duzenlemeler[ad], true);
  dis.sirali = sirali;
  dis.tusEsitle = tusEsitle;
  return dis;
})();
