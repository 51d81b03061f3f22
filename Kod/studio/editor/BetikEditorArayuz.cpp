/*
 * Builds the script editor's widget and keeps its controls, the style sheet and the page in step.
 * Formatting buttons queue commands to the page, and the style at the caret comes back through
 * EditorStilDurumGuncelle, with stilGuncelleniyor set so that showing it is not taken for an edit.
 * Page colours, capitals, margin, direction and line spacing live in the controls themselves;
 * EditorStilAyarla reads them together with Ayar, builds the sheet and installs it. While
 * kabukHazir is false, a new style or zoom is held here and not sent. Font checks measure text in
 * the page asynchronously, so their answers may come after the style has changed or the editor has
 * gone.
 */
#include "studio/editor/BetikEditorIc.h"

#include "studio/editor/EditorBicim.h"
#include "studio/editor/FontDenetim.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/Corvane/SarmaDuzen.h"
#include "Yardimci/Corvane/Yuvarla.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"
#include "Yardimci/ProYardimci.h"
#include "Yardimci/StilMetni.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWebChannel>

using namespace BetikEditorIc;

namespace {

// "rgb(r, g, b)" / "rgba(r, g, b, a)" as ARGB; transparent is 0.
quint32 CssRenk(const QString &s)
{
    // The fourth group, the alpha, is optional, so both the rgb and the rgba form match; the
    // pattern is static and so compiled once.
    static const QRegularExpression re(
        QStringLiteral("rgba?\\(([\\d.]+),\\s*([\\d.]+),\\s*([\\d.]+)(?:,\\s*([\\d.]+))?\\)"));
    const auto m = re.match(s);
    // Text in another form, a colour name or an empty string for example, gives 0 just as
    // transparent does: callers can't tell them apart.
    if (!m.hasMatch())
        return 0;
    // Only an alpha of zero counts as transparent. A partial one, such as 0.5, is dropped and the
    // colour comes out opaque.
    if (!m.captured(4).isEmpty() && m.captured(4).toDouble() == 0)
        return 0;
    // "rgb(255, 128, 0)" becomes 0xFF000000 | 0xFF0000 | 0x8000 | 0, which is 0xFFFF8000.
    return 0xFF000000u | (m.captured(1).toUInt() << 16) | (m.captured(2).toUInt() << 8) | m.captured(3).toUInt();
}

QString CssRenkYaz(quint32 renk) { return Corvane::RenkHtml(renk); }

// Alignment icon: four lines placed as the alignment places text.
QIcon HizaIkon(Qt::Alignment hiza)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter r(&p);
    r.setPen(QPen(QColor(0xFF404040), 2));
    // Long and short lines alternate, so the shift of the short ones shows the alignment;
    // justified text has all four at full width.
    const int uzun[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        const int w = hiza == Qt::AlignJustify ? 14 : uzun[i];
        // A short line of 9 starts at x = 6 for right, 3 for centre and 1 for left, while a long
        // one of 14 starts at 1 in each case, so the lines share their edges. The rows fall at y =
        // 2, 6, 10 and 14.
        const int x = hiza == Qt::AlignRight ? 15 - w : hiza == Qt::AlignHCenter ? (16 - w) / 2 : 1;
        r.drawLine(x, 2 + i * 4, x + w - 1, 2 + i * 4);
    }
    return QIcon(p);
}

}   // namespace

// The page and its script live in this library's resources, which a static
// library must register itself.
static void KaynakYukle() { Q_INIT_RESOURCE(betikeditor); }

TBetikEditor::TBetikEditor(QWidget *parent) : QWidget(parent), d(std::make_unique<TIc>())
{
    d->q = this;
    // Must run before the page is loaded at the end of the constructor, since the page comes out
    // of these resources.
    KaynakYukle();
    // The default answer to a yes/no question is a message box over the editor. Closing the box
    // without choosing Yes counts as no.
    d->soru = [this](const QString &metin) {
        return QMessageBox::question(this, KutuBaslik(), metin, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    setObjectName("BetikEditor");

    // ---- the page ----
    d->gorunum = new QWebEngineView(this);
    d->gorunum->setObjectName("Editor");
    d->sayfa = new TEditorSayfa(d->gorunum);
    d->sayfa->setBackgroundColor(Qt::black);
    d->gorunum->setPage(d->sayfa);
    d->gorunum->installEventFilter(this);
    auto *kanal = new QWebChannel(d->sayfa);
    d->kopru = new TEditorKopru(kanal);
    // The page's script finds the bridge on the channel under this name, so the two must stay the
    // same.
    kanal->registerObject(QStringLiteral("kopru"), d->kopru);
    d->sayfa->setWebChannel(kanal);
    // Queued: a message may start work that waits for the page's next message,
    // which the channel delivers only once this one has returned.
    // The page never leaves its own document; should anything else ever show
    // in it, the bridge does not answer it.
    connect(
        d->kopru, &TEditorKopru::Geldi, this,
        [this](const QJsonObject &m) {
            if (d->sayfa->KendiBelgesinde())
                d->Mesaj(m);
        },
        Qt::QueuedConnection);
    // A page that has gone answers nothing: what waits for it stops waiting.
    connect(d->sayfa, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // From here on style, zoom and setting changes are kept on this side and no longer sent to
        // a page that can't run them. It is cleared before the queue is reset, so that whatever
        // the reset lets go on already sees the page as gone.
        d->kabukHazir = false;
        d->SiraSifirla(false);
    });
    // Replaces the web view's own menu with the signal that opens PopMenu further down.
    d->gorunum->setContextMenuPolicy(Qt::CustomContextMenu);

    // ---- the formatting bar above the page, wrapping its buttons in rows ----
    auto *bar = new QWidget(this);
    bar->setObjectName("PanelOrtaUst");
    auto *bl = new Corvane::TSarmaDuzen(bar);
    bl->setContentsMargins(2, 2, 2, 0);
    d->ust = bar;
    d->ustDuzen = bl;
    // The lower bar: scroll tracking, bookmarks, find and the zoom.
    auto *altBar = new QWidget(this);
    altBar->setObjectName("PanelOrtaAlt");
    auto *altl = new QHBoxLayout(altBar);
    altl->setContentsMargins(2, 2, 2, 0);
    altl->setSpacing(2);
    d->alt = altBar;
    // The helper below captures these two by reference. Pointing them at the lower bar later makes
    // the same helper fill that bar, so a button's bar depends on where in the constructor it is
    // created.
    QWidget *dugmeYeri = bar;
    QLayout *dugmeDuzen = bl;
    // Each call appends to the current layout, so the order of the calls is the order of the
    // buttons on screen. The object name is what style sheets and lookups by name go by.
    auto dugme = [&](const char *ad, const QString &metin, const QString &ipucu, bool secilir = false) {
        auto *b = new QToolButton(dugmeYeri);
        b->setObjectName(ad);
        b->setText(metin);
        b->setToolTip(ipucu);
        b->setCheckable(secilir);
        b->setAutoRaise(true);
        dugmeDuzen->addWidget(b);
        return b;
    };
    // Queues an edit command with its arguments already written as script text. A null value
    // leaves the second argument out, as for "bold"; an empty but non-null one would still be
    // passed. It is captured by value in the handlers, because they outlive the constructor's
    // locals.
    auto komut = [this](const QString &ad, const QString &deger = QString()) {
        d->Sirali(QStringLiteral("komut"), deger.isNull() ? Js(ad) : Js(ad) + QStringLiteral(", ") + Js(deger));
    };

    connect(dugme("HtActionUndo", QStringLiteral("↶"), tr("Undo")), &QToolButton::clicked, this, &TBetikEditor::GeriAl);
    connect(dugme("HtActionRedo", QStringLiteral("↷"), tr("Redo")), &QToolButton::clicked, this, &TBetikEditor::Yinele);
    connect(dugme("HtActionCut", tr("Cut"), tr("Cut")), &QToolButton::clicked, this, &TBetikEditor::Kes);
    connect(dugme("HtActionCopy", tr("Copy"), tr("Copy")), &QToolButton::clicked, this, &TBetikEditor::Kopyala);
    connect(dugme("HtActionPaste", tr("Paste"), tr("Paste")), &QToolButton::clicked, this, [this] { Yapistir(); });

    // The families the page and the engine draw alike, as in the settings.
    d->fontListe = new QComboBox(bar);
    d->fontListe->setObjectName("MenuFontListe");
    d->fontListe->setMaximumWidth(170);
    d->fontListe->addItems(TFontDenetim::Adaylar());
    // The combo's events also pass through eventFilter of this class.
    d->fontListe->installEventFilter(this);
    bl->addWidget(d->fontListe);
    // The signal fires for changes made by code too. The flag stops the caret's own font from
    // being sent back as an edit, and the empty text is what the list reports when the caret's
    // family isn't in it and nothing is selected.
    connect(d->fontListe, &QComboBox::currentTextChanged, this, [this, komut](const QString &aile) {
        if (!d->stilGuncelleniyor && !aile.isEmpty())
            komut("fontName", aile);
    });
    d->fontBoyut = new QComboBox(bar);
    d->fontBoyut->setObjectName("MenuFontBoyut");
    d->fontBoyut->setEditable(true);
    d->fontBoyut->setToolTip(tr("Font Size"));
    d->fontBoyut->setInsertPolicy(QComboBox::NoInsert);
    for (int n : TEditorBicim::FontBoyutlari())
        d->fontBoyut->addItem(QString::number(n));
    d->fontBoyut->setEditText(QStringLiteral("160"));
    bl->addWidget(d->fontBoyut);
    // Reads the box, lets FontBoyutSinirla turn the text into a usable size, and shows the
    // corrected text if it hands one back. What is queued is the number it returned, not the text
    // typed.
    auto boyutUygula = [this] {
        if (d->stilGuncelleniyor)
            return;
        QString goster;
        const int n = TEditorBicim::FontBoyutSinirla(d->fontBoyut->currentText(), &goster);
        if (!goster.isEmpty())
            d->fontBoyut->setEditText(goster);
        d->Sirali(QStringLiteral("fontBoyut"), QString::number(n));
    };
    // Return applies a typed size and textActivated one picked from the list. The text-changed
    // signal would fire on each keystroke and apply the 1 and the 16 on the way to 160.
    connect(d->fontBoyut->lineEdit(), &QLineEdit::returnPressed, this, boyutUygula);
    connect(d->fontBoyut, &QComboBox::textActivated, this, boyutUygula);

    d->bold = dugme("MenuBUIBold", QStringLiteral("B"), tr("Bold"), true);
    d->italik = dugme("MenuBUIItalik", QStringLiteral("I"), tr("Italic"), true);
    d->alti = dugme("MenuBUIAltCizgi", QStringLiteral("U"), tr("Underline"), true);
    // These three listen to clicked and not toggled: setChecked from EditorStilDurumGuncelle emits
    // toggled but not clicked, so moving the caret into bold text doesn't run the command.
    connect(d->bold, &QToolButton::clicked, this, [komut] { komut("bold"); });
    connect(d->italik, &QToolButton::clicked, this, [komut] { komut("italic"); });
    connect(d->alti, &QToolButton::clicked, this, [komut] { komut("underline"); });

    d->hizala = dugme("MenuHizalaButon", QString(), tr("Alignment"));
    auto *hizaMenu = new QMenu(d->hizala);
    hizaMenu->setObjectName("MenuHizalaPopup");
    auto hiza = [&](const char *ad, const QString &metin, Qt::Alignment a, const char *js) {
        QAction *e = hizaMenu->addAction(HizaIkon(a), metin);
        e->setObjectName(ad);
        // The icon changes at once, without waiting for the page; the caret's next style report
        // sets it again from what the page really has there.
        connect(e, &QAction::triggered, this, [this, komut, js, e] {
            komut(js);
            d->hizala->setIcon(e->icon());
        });
        return e;
    };
    d->hGenis = hiza("MenuHizalaGenis", tr("Justify"), Qt::AlignJustify, "justifyFull");
    d->hOrta = hiza("MenuHizalaOrta", tr("Center"), Qt::AlignHCenter, "justifyCenter");
    d->hSag = hiza("MenuHizalaSag", tr("Right"), Qt::AlignRight, "justifyRight");
    d->hSol = hiza("MenuHizalaSol", tr("Left"), Qt::AlignLeft, "justifyLeft");
    d->hizala->setIcon(d->hSol->icon());
    d->hizala->setMenu(hizaMenu);
    // The button has no action of its own: a press opens the menu.
    d->hizala->setPopupMode(QToolButton::InstantPopup);

    d->renkYazi = new TRenkSecici(TEditorBicim::Palet(false), bar);
    d->renkYazi->setObjectName("MenuRenkYazi");
    d->renkFirca = new TRenkSecici(TEditorBicim::Palet(false), bar);
    d->renkFirca->setObjectName("MenuRenkFirca");
    bl->addWidget(d->renkYazi);
    bl->addWidget(d->renkFirca);
    // Zero stands for no colour. For text that means taking the colour away with a command of its
    // own, while the highlight below has a CSS value for it, transparent.
    connect(d->renkYazi, &TRenkSecici::RenkSecildi, this, [this, komut](quint32 c) {
        if (!c)
            d->Sirali(QStringLiteral("renkKaldir"));
        else
            komut("foreColor", CssRenkYaz(c));
    });
    connect(d->renkFirca, &TRenkSecici::RenkSecildi, this,
            [komut](quint32 c) { komut("hiliteColor", c ? CssRenkYaz(c) : QStringLiteral("transparent")); });

    connect(dugme("HtActionOrderedList", QStringLiteral("1."), tr("Numbered list")), &QToolButton::clicked, this,
            [komut] { komut("insertOrderedList"); });
    connect(dugme("HtActionUnorderedList", QStringLiteral("•"), tr("Bulleted list")), &QToolButton::clicked, this,
            [komut] { komut("insertUnorderedList"); });
    connect(dugme("HtActionDecreaseIndent", QStringLiteral("⇤"), tr("Decrease indent")), &QToolButton::clicked, this,
            [komut] { komut("outdent"); });
    connect(dugme("HtActionIncreaseIndent", QStringLiteral("⇥"), tr("Increase indent")), &QToolButton::clicked, this,
            [komut] { komut("indent"); });
    connect(dugme("MenuDigerBicimBaslik", QStringLiteral("H"), tr("Add/remove header (or bookmark)")),
            &QToolButton::clicked, this, &TBetikEditor::BaslikDegistir);
    connect(dugme("MenuDuzenTumunuSec", QStringLiteral("⬚"), tr("Select All")), &QToolButton::clicked, this,
            &TBetikEditor::TumunuSec);
    // The plain header switch of the editor's actions, on no control.
    auto *baslikEylem = new QAction(tr("Story header"), this);
    baslikEylem->setObjectName("HtActionSetHeader");
    // Queues the switch directly, without the "Clear header?" question that goes with the header
    // button.
    connect(baslikEylem, &QAction::triggered, this, [this] { d->Sirali(QStringLiteral("baslikDegistir")); });
    addAction(baslikEylem);
    auto *karakter = dugme("HtActionAddChar", QStringLiteral("Ω"), tr("Special character"));
    auto *karMenu = new QMenu(karakter);
    for (const QString &c :
         QStringList{"…", "–", "—", "«", "»", "“", "”", "‘", "’", "•", "°", "©", "®", "™", "€", "₺", "£", "§"})
        connect(karMenu->addAction(c), &QAction::triggered, this, [komut, c] { komut("insertText", c); });
    karakter->setMenu(karMenu);
    karakter->setPopupMode(QToolButton::InstantPopup);

    d->sayfaYazi = new TRenkSecici(TEditorBicim::Palet(true), bar);
    d->sayfaYazi->setObjectName("MenuSayfaRenkYazi");
    d->sayfaYazi->setToolTip(tr("Page text colour"));
    d->sayfaZemin = new TRenkSecici(TEditorBicim::Palet(true), bar);
    d->sayfaZemin->setObjectName("MenuSayfaRenkZemin");
    d->sayfaZemin->setToolTip(tr("Page colour"));
    // White on black is the starting pair. EditorStilAyarla reads both selectors at the end of the
    // constructor, so they need a value before that.
    d->sayfaYazi->RenkAyarla(0xFFFFFFFF);
    d->sayfaZemin->RenkAyarla(0xFF000000);
    bl->addWidget(d->sayfaYazi);
    bl->addWidget(d->sayfaZemin);
    connect(d->sayfaYazi, &TRenkSecici::RenkSecildi, this, [this](quint32 c) {
        // The other colour is chosen again from the new one and its own present value, and set
        // before the sheet is built: the style then carries both colours of the new pair and is
        // installed once.
        d->sayfaZemin->RenkAyarla(TEditorBicim::KarsitRenk(c, d->sayfaZemin->SeciliRenk()));
        EditorStilAyarla();
        emit OtoGuncelleIstendi(false, true);
    });
    connect(d->sayfaZemin, &TRenkSecici::RenkSecildi, this, [this](quint32 c) {
        // The same pairing the other way round. The signal for the background goes out last, when
        // the new style is already in place.
        d->sayfaYazi->RenkAyarla(TEditorBicim::KarsitRenk(c, d->sayfaYazi->SeciliRenk()));
        EditorStilAyarla();
        emit OtoGuncelleIstendi(false, true);
        emit SayfaZeminDegisti(c);
    });

    d->buyuk = dugme("MenuBelgeBuyukHarfler", QStringLiteral("AA"), tr("Capitals"), true);
    d->marjin = dugme("MenuBelgeMarjin", QStringLiteral("⇹"), tr("Margin"), true);
    d->rtl = dugme("MenuBelgeRtl", QStringLiteral("⇐"), tr("Right to left"), true);
    // This governs whether the button is shown. Its checked state is separate, and RtlAktif goes
    // by the checked state.
    d->rtl->setVisible(Ayar.Editor_RtlOpsiyon);
    d->aralik = new QComboBox(bar);
    d->aralik->setObjectName("MenuDigerAralik");
    d->aralik->addItems({"0.8", "1.0", "1.2", "1.5", "2.0", "2.5", "3.0"});
    // Set before the signal is connected below, so the starting value doesn't build a style or ask
    // for an engine refresh while the constructor is still running.
    d->aralik->setCurrentText("1.0");
    // The dark style sheet's box draws its text with more room than its size hint counts.
    d->aralik->setMinimumContentsLength(4);
    d->aralik->setToolTip(tr("Line spacing"));
    bl->addWidget(d->aralik);
    // The common end of the document options: the sheet is rebuilt from the controls' present
    // state, then the engine is asked for a style-only refresh (no full update).
    auto belgeSecenek = [this] {
        EditorStilAyarla();
        emit OtoGuncelleIstendi(false, true);
    };
    // Unlike the bold button, the options use toggled, so a setChecked from code that changes the
    // state runs the same steps as a click.
    connect(d->buyuk, &QToolButton::toggled, this, belgeSecenek);
    connect(d->aralik, &QComboBox::currentTextChanged, this, belgeSecenek);
    connect(d->marjin, &QToolButton::toggled, this, [this, belgeSecenek](bool a) {
        // The setting must hold the new value before belgeSecenek runs, since the style input is
        // filled from Ayar first.
        Ayar.Editor_MarjinAktif = a;
        belgeSecenek();
        emit MarjinRtlDegisti();
    });
    connect(d->rtl, &QToolButton::toggled, this, [this, belgeSecenek](bool a) {
        // Written first for the same reason: EditorStilAyarla takes the direction it sends to the
        // page from Ayar, not from the button.
        Ayar.Editor_RtlAktif = a;
        d->js(QStringLiteral("pravio.ayarla({rtl: %1})").arg(a ? "true" : "false"));
        belgeSecenek();
        emit MarjinRtlDegisti();
    });

    // Clear formatting closes the upper bar: its bottom edge is the bar's.
    connect(dugme("MenuDigerBicimTemizle", QStringLiteral("T̸"), tr("Clear formatting")), &QToolButton::clicked, this,
            &TBetikEditor::BicimTemizle);

    // From here the button helper fills the lower bar. The tracking controls go in first and so
    // stand at its left end.
    dugmeYeri = altBar;
    dugmeDuzen = altl;
    d->TakipKur(altBar, altl);
    auto *gezBmDugme = dugme("MenuGezBookmark", tr("Marks"), tr("Bookmarks"));
    auto *gezAraDugme = dugme("MenuGezAra", tr("Find"), tr("Find"));
    // The stretch takes the spare width and pushes the zoom controls to the right edge.
    altl->addStretch(1);
    d->olcek = new QSlider(Qt::Horizontal, altBar);
    d->olcek->setObjectName("EditorOlcek");
    d->olcek->setRange(TEditorBicim::OlcekEnAz, TEditorBicim::OlcekEnCok);
    d->olcek->setSingleStep(TEditorBicim::OlcekAdim);
    d->olcek->setPageStep(TEditorBicim::OlcekAdim);
    // The slider isn't connected yet, so the label below is given the matching text by hand.
    d->olcek->setValue(85);
    d->olcek->setFixedWidth(120);
    d->olcek->hide();
    d->olcek->installEventFilter(this);
    d->olcekYuzde = new QLabel(QStringLiteral("85%"), altBar);
    d->olcekYuzde->setObjectName("EditorOlcekYuzde");
    d->olcekYuzde->setToolTip(tr("Scale"));
    d->olcekYuzde->installEventFilter(this);
    altl->addWidget(d->olcek);
    altl->addWidget(d->olcekYuzde);
    // Runs for each change of value, by the operator or by code. The page wants a factor, so 85 is
    // sent as 0.85; before the page is up just the label changes.
    connect(d->olcek, &QSlider::valueChanged, this, [this](int v) {
        d->olcekYuzde->setText(QStringLiteral("%1%").arg(v));
        if (d->kabukHazir)
            d->js(QStringLiteral("pravio.olcek(%1)").arg(v / 100.0));
    });
    // A drag, key or wheel step on the slider emits actionTriggered, setValue from code doesn't.
    // That is how the operator's own zoom is told from one the program fitted.
    connect(d->olcek, &QSlider::actionTriggered, this, [this] { d->olcekIsaret = true; });

    // ---- the navigation panel (find, bookmarks), floating over the editor ----
    d->gezinti = new QFrame(this);
    d->gezinti->setObjectName("PanelGezinti");
    d->gezinti->setFrameShape(QFrame::StyledPanel);
    d->gezinti->setAutoFillBackground(true);
    auto *gl = new QVBoxLayout(d->gezinti);
    gl->setContentsMargins(4, 4, 4, 4);
    auto *gust = new QHBoxLayout;
    d->gezBaslik = new QLabel(d->gezinti);
    d->gezBaslik->setObjectName("PanelGezintiBaslik");
    auto *kapat = new QToolButton(d->gezinti);
    kapat->setObjectName("PanelGezKapat");
    kapat->setText(QStringLiteral("✕"));
    kapat->setAutoRaise(true);
    gust->addWidget(d->gezBaslik, 1);
    gust->addWidget(kapat);
    gl->addLayout(gust);
    d->gezAra = new QWidget(d->gezinti);
    d->gezAra->setObjectName("PanelGezAra");
    d->gezAra->setFixedWidth(208);
    auto *al = new QHBoxLayout(d->gezAra);
    al->setContentsMargins(0, 0, 0, 0);
    d->gezAraMetin = new QLineEdit(d->gezAra);
    d->gezAraMetin->setObjectName("GezAraMetin");
    d->gezAraMetin->setMaxLength(100);
    d->gezAraMetin->setPlaceholderText(tr("Search..."));
    d->gezAraMetin->installEventFilter(this);
    auto *bul = new QToolButton(d->gezAra);
    bul->setObjectName("GezAraBul");
    bul->setText(tr("Find"));
    bul->setToolTip(tr("Find"));
    al->addWidget(d->gezAraMetin);
    al->addWidget(bul);
    d->gezBookmark = new QWidget(d->gezinti);
    d->gezBookmark->setObjectName("PanelGezBookmark");
    d->gezBookmark->setFixedWidth(161);
    auto *bml = new QHBoxLayout(d->gezBookmark);
    bml->setContentsMargins(0, 0, 0, 0);
    auto bmDugme = [&](const char *ad, const QString &metin, const QString &ipucu) {
        auto *b = new QToolButton(d->gezBookmark);
        b->setObjectName(ad);
        b->setText(metin);
        b->setToolTip(ipucu);
        bml->addWidget(b);
        return b;
    };
    connect(bmDugme("BookmarkBulOnceki", QStringLiteral("▲"), tr("Previous bookmark")), &QToolButton::clicked, this,
            [this] { BookmarkGit(false); });
    connect(bmDugme("BookmarkBulSonraki", QStringLiteral("▼"), tr("Next bookmark")), &QToolButton::clicked, this,
            [this] { BookmarkGit(true); });
    connect(bmDugme("BookmarkEkle", QStringLiteral("±"), tr("Add/remove bookmark")), &QToolButton::clicked, this,
            [this] {
                // The caret's bookmark is looked up at the click, so the button removes one that
                // is there and sets one otherwise.
                if (ImlectekiBookmark())
                    BookmarkSil();
                else
                    BookmarkKoy();
            });
    connect(bmDugme("BookmarkTemizle", QStringLiteral("✕"), tr("Clear all bookmarks")), &QToolButton::clicked, this,
            [this] {
                if (d->Sor(tr("Clear all bookmarks?")))
                    BookmarklariTemizle();
            });
    gl->addWidget(d->gezAra);
    gl->addWidget(d->gezBookmark);
    d->gezinti->hide();
    // An empty box is ignored and leaves sonAra as it was. The search itself runs with MetinBul's
    // defaults: forward, and without regard to case.
    auto araBul = [this] {
        const QString t = d->gezAraMetin->text();
        if (t.isEmpty())
            return;
        MetinBul(t);
        d->sonAra = t;
    };
    connect(bul, &QToolButton::clicked, this, araBul);
    // Both sections are hidden along with the frame, so the next opening starts with neither
    // showing. The focus goes back to the page so that typing continues in the script.
    connect(kapat, &QToolButton::clicked, this, [this] {
        d->gezAra->hide();
        d->gezBookmark->hide();
        d->gezinti->hide();
        d->gorunum->setFocus();
    });
    // Closes the panel only when it is showing the find section. With the bookmarks showing, the
    // press switches to find instead of closing; the bookmark button below mirrors this.
    connect(gezAraDugme, &QToolButton::clicked, this, [this] {
        if (d->gezinti->isVisible() && d->gezAra->isVisible()) {
            d->gezinti->hide();
            d->gorunum->setFocus();
        } else
            AramaPaneliGoster();
    });
    connect(gezBmDugme, &QToolButton::clicked, this, [this] {
        if (d->gezinti->isVisible() && d->gezBookmark->isVisible()) {
            d->gezinti->hide();
            d->gorunum->setFocus();
        } else
            BookmarkPaneliGoster();
    });

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(bar);
    // The page alone has a stretch factor, so it takes the height the two bars leave.
    l->addWidget(d->gorunum, 1);
    l->addWidget(altBar);
    // The lower bar's buttons sit at its top, with its 8 px below them.
    for (int i = 0; i < altl->count(); ++i)
        altl->itemAt(i)->setAlignment(Qt::AlignTop);
    // Needs the lower bar's buttons and the navigation panel to exist, as it sizes the one and
    // places the other.
    PanelOrtaAltResize();

    // ---- Edit menu actions ----
    auto eylem = [this](const char *ad, const QString &metin, const QKeySequence &tus, auto yap) {
        auto *e = new QAction(metin, this);
        e->setObjectName(ad);
        // An empty key sequence leaves the action without a shortcut; it is then reached from the
        // menu.
        if (!tus.isEmpty()) {
            e->setShortcut(tus);
            // Limits the key to the editor and its children, so Ctrl+Z in another panel of the
            // window isn't taken. This context works through the widget the action belongs to,
            // hence the addAction below.
            e->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(e, &QAction::triggered, this, yap);
        addAction(e);
        d->duzen.append(e);
        return e;
    };
    // The page takes these keys itself while it has the focus (to the same effect);
    // the shortcuts name them in the menu and act in the rest of the editor.
    eylem("HtActionUndoEylem", tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { GeriAl(); });
    eylem("HtActionRedoEylem", tr("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Yinele(); });
    eylem("HtActionCutEylem", tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { Kes(); });
    eylem("HtActionCopyEylem", tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Kopyala(); });
    eylem("HtActionPasteEylem", tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Yapistir(); });
    eylem("BarDuzen_DuzKopyala", tr("Paste as Plain Text"), QKeySequence(),
          [this] { Yapistir(TYapistirBicim::Temiz); });
    eylem("BarDuzen_TumunuSec", tr("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { TumunuSec(); });
    eylem("BarDuzenBul", tr("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { AramaPaneliGoster(); });
    eylem("BarDuzenBulSonraki", tr("Find Next"), QKeySequence(Qt::Key_F3), [this] { BulSonraki(); });
    eylem("BarDuzenBookmark", tr("Bookmarks..."), QKeySequence(), [this] { BookmarkPaneliGoster(); });
    eylem("MenuKelimeBilgi", tr("Document Info..."), QKeySequence(),
          [this] { QMessageBox::information(this, KutuBaslik(), BelgeBilgiMetni()); });
    // ---- the context menu: shown without a loop of its own ----
    d->popMenu = new QMenu(this);
    d->popMenu->setObjectName("PopMenu");
    auto pop = [this](const char *ad, const QString &metin, auto yap) {
        QAction *e = d->popMenu->addAction(metin, this, yap);
        e->setObjectName(ad);
        return e;
    };
    pop("PopMenuKes", tr("Cut"), [this] { Kes(); });
    pop("PopMenuKopyala", tr("Copy"), [this] { Kopyala(); });
    pop("PopMenuYapistir", tr("Paste"), [this] { Yapistir(); });
    pop("PopMenuYapistirTemiz", tr("Paste as Plain Text"), [this] { Yapistir(TYapistirBicim::Temiz); });
    pop("PopMenuTumunuSec", tr("Select All"), [this] { TumunuSec(); });
    d->popMenu->addSeparator();
    // The click flips the check mark by itself, but the handler goes by the document. The mark is
    // set anew from the caret each time the menu opens.
    d->popBookmark = pop("PopMenuBookmark", tr("Toggle Bookmark"), [this] {
        if (ImlectekiBookmark())
            BookmarkSil();
        else
            BookmarkKoy();
    });
    d->popBookmark->setCheckable(true);
    pop("PopMenuBul", tr("Find"), [this] { AramaPaneliGoster(); });
    pop("PopMenuGezBookmark", tr("Bookmarks"), [this] { BookmarkPaneliGoster(); });
    d->popMenu->addSeparator();   // the window's items follow
    // The view asks from inside the browser's handling of the click, where
    // the page's answers cannot arrive: the flush that brings the clicked
    // caret would wait out its limit there. Queued, it runs after that.
    connect(
        d->gorunum, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &p) {
            d->popBookmark->setChecked(ImlectekiBookmark() != nullptr);
            // popup returns at once, where exec would run an event loop of its own inside this
            // handler.
            d->popMenu->popup(d->gorunum->mapToGlobal(p));
        },
        Qt::QueuedConnection);

    // ---- story list ----
    d->model.SayfaGosterAyarla(Ayar.Mos_BaslikNodaSayfaGoster);
    d->panel = new THaberListePanel(&d->model);
    // A single shot: starting it again while it runs begins the second anew, so a burst of changes
    // ends in one rebuild of the list.
    d->listeSaat.setSingleShot(true);
    d->listeSaat.setInterval(1000);
    connect(&d->listeSaat, &QTimer::timeout, this, [this] { HaberListeGuncelle(-1); });
    connect(d->panel->Grid(), &THaberListeGrid::TasimaIstendi, this, &TBetikEditor::HaberTasi);
    connect(d->panel->Grid(), &THaberListeGrid::GitIstendi, this, &TBetikEditor::HabereGit);
    connect(d->panel, &THaberListePanel::GizleIstendi, this, &TBetikEditor::HaberListeHaberGizle);
    connect(d->panel, &THaberListePanel::DuzenleIstendi, this, &TBetikEditor::HaberDuzenleIstendi);
    connect(d->panel, &THaberListePanel::HabereGitTiklandi, this, [this](int satir) {
        // The rows may be rebuilt while the jump flushes or the question is
        // open: the id is kept, not the row.
        const THaberSatir *h = d->model.Haber(satir);
        if (!h)
            return;
        const QString kod = h->Kod;
        // A failed jump ends here: the engine isn't offered a story the editor couldn't reach.
        if (!HabereGit(satir))
            return;
        if (d->Sor(TDil::Dil("StdMain_JumpStoryMsg", "Jump to this story in engine?")))
            emit HaberGitIstendi(kod);
    });

    // Reads the bar's controls, so it has to come after all of them are made. The page isn't
    // loaded yet and the style is just stored in d->stil; loading starts last, once the handlers
    // for the page's messages are connected.
    EditorStilAyarla();
    d->sayfa->Yukle(d->gorunum);
}

// ---- style ----

QString TBetikEditor::EditorStilOlustur(bool motor) const
{
    // The settings fill the input first and the bar's present values are laid over them, so for
    // these five fields the controls win. Swapping the order would let saved settings undo what
    // the operator sees in the bar.
    TStilGirdi g;
    StilGirdiAyardan(Ayar, g);
    g.SayfaZemin = SayfaZeminRenk();
    g.SayfaYazi = SayfaYaziRenk();
    g.SatirAralik = SatirAralik();
    g.BuyukHarf = BuyukHarfAktif();
    g.OzelMarjin = MarjinAktif();
    return StilMetniOlustur(g, motor);
}

// Safe to call often as far as the style goes, since an unchanged sheet isn't sent again. After
// the first font check it also compares the family in the engine's variant with the one last
// checked, and measures again only if that differs.
void TBetikEditor::EditorStilAyarla()
{
    // Also what the settings' Apply changes here: the list's page column.
    d->model.SayfaGosterAyarla(Ayar.Mos_BaslikNodaSayfaGoster);
    // The page gets the editor variant; the engine variant is built just to read its font family.
    EditorStilYukle(EditorStilOlustur(false));
    if (d->kabukHazir)
        d->js(QStringLiteral("pravio.ayarla({imlecTus: %1, rtl: %2})")
                  .arg(Ayar.Kisayol_ImleceGit)
                  .arg(Ayar.Editor_RtlAktif ? "true" : "false"));
    // Another font in the settings may be one the engine draws in another face.
    if (d->fontDenetlendi && TFontDenetim::StilAilesi(EditorStilOlustur(true)) != d->fontAilesi)
        FontDenetle();
}

void TBetikEditor::FontDenetle(std::function<void(bool Ayni)> Sonuc)
{
    // The family is taken from the engine's style, because the engine's line breaks are the ones
    // the page has to match.
    const QString deger = TFontDenetim::StilAilesi(EditorStilOlustur(true));
    const QStringList aileler = TFontDenetim::Aileler(deger);
    const QFont motor = TFontDenetim::MotorFont(aileler, 100);
    // The engine's side is measured here and at once; the page's width arrives later in the
    // callback, and the two are compared there.
    const double motorGenislik = TFontDenetim::MotorGenislik(aileler);
    // Recorded before the page is asked. If the style goes from family A to B while A is being
    // measured, A's late answer finds B here: it is logged, but sends no signal and doesn't call
    // Sonuc.
    d->fontAilesi = deger;
    // The answer comes from the event loop, possibly after the editor has been destroyed. The
    // guarded pointer turns null then, and the other values are captured as copies.
    QPointer<TBetikEditor> ben(this);
    d->sayfa->runJavaScript(TFontDenetim::SayfaOlcumu(deger), [=](const QVariant &v) {
        const std::optional<double> editorGenislik = TFontDenetim::SayfaGenisligi(v);
        // No width means no comparison: the failure is logged and neither the signal nor Sonuc
        // follows, so a caller must not count on being called back.
        if (!editorGenislik) {
            TProYardimci::GunlukYaz(
                QStringLiteral("Fonts: the editor page could not measure \"%1\"; faces not compared").arg(deger));
            return;
        }
        const bool ayni = TFontDenetim::Uyusur(*editorGenislik, motorGenislik);
        // QFontInfo names the face the system really uses, which can differ from the family that
        // was asked for.
        const QString yuz = QFontInfo(motor).family();
        if (ayni)
            TProYardimci::GunlukYaz(QStringLiteral("Fonts: editor and engine draw \"%1\" in %2").arg(deger, yuz));
        else
            TProYardimci::GunlukYaz(QStringLiteral("Fonts: editor and engine differ for \"%1\": the engine draws %2 "
                                                   "(width %3), the editor another face (width %4); line breaks "
                                                   "will differ")
                                        .arg(deger, yuz)
                                        .arg(motorGenislik, 0, 'f', 1)
                                        .arg(*editorGenislik, 0, 'f', 1));
        // A later check for another family has the last word.
        if (!ben || ben->d->fontAilesi != deger)
            return;
        emit ben->FontFarki(ayni ? QString() : TFontDenetim::FarkMetni(deger, yuz));
        if (Sonuc)
            Sonuc(ayni);
    });
}

void TBetikEditor::FontlariOlc()
{
    // One script measures all the candidates in a single round trip. The list is captured by copy,
    // as the answer has to be matched against the same candidates.
    const QStringList adaylar = TFontDenetim::Adaylar();
    QPointer<TBetikEditor> ben(this);
    d->sayfa->runJavaScript(TFontDenetim::SayfaOlcumleri(adaylar), [ben, adaylar](const QVariant &v) {
        // An empty result leaves the toolbar and the settings' list as they are, so a measurement
        // that failed can't empty the font choice.
        const QStringList ortak = TFontDenetim::Ortak(adaylar, v);
        if (!ben || ortak.isEmpty())
            return;
        QStringList disarda;
        for (const QString &a : adaylar)
            if (!ortak.contains(a))
                disarda << a;
        if (!disarda.isEmpty())
            TProYardimci::GunlukYaz(
                QStringLiteral("Fonts: not offered, the editor draws them in other faces than the engine: %1")
                    .arg(disarda.join(QStringLiteral(", "))));
        // Kept in the shared state, so that the settings offer the same families as the toolbar.
        AyarDurum.EditorFontlari = ortak;
        // The toolbar's list anew; the caret's font is chosen again in it.
        QComboBox *liste = ben->d->fontListe;
        // The old value is put back afterwards instead of false, in case this runs while the flag
        // is already set.
        const bool eski = ben->d->stilGuncelleniyor;
        // Clearing and refilling change the current text, and the first item added becomes the
        // current one. Without the flag that family would be sent to the page as a font change on
        // the selection.
        ben->d->stilGuncelleniyor = true;
        const QString secili = liste->currentText();
        liste->clear();
        liste->addItems(ortak);
        // A family that is no longer offered gives -1, which selects nothing; the update below
        // then looks for the face that stands for the caret's font.
        liste->setCurrentIndex(liste->findText(secili));
        ben->d->stilGuncelleniyor = eski;
        ben->EditorStilDurumGuncelle();
    });
}

void TBetikEditor::EditorStilYukle(const QString &stil)
{
    // Saves the page a new layout when a setting was applied that doesn't touch the sheet.
    if (stil == d->stil)
        return;
    // Stored even when the page isn't up, so this field is the installed style for StilSatirlari
    // and for the next comparison.
    d->stil = stil;
    if (d->kabukHazir)
        d->js(QStringLiteral("pravio.stil(%1)").arg(Js(stil)));
}

// The exact reverse of the join below: lines written out and read back give the same text, and so
// count as the style already installed.
QStringList TBetikEditor::StilSatirlari() const { return d->stil.split(QStringLiteral("\r\n")); }

void TBetikEditor::StilSatirlariAyarla(const QStringList &satirlar)
{
    // A sheet set this way lasts until EditorStilAyarla next builds one from the settings and the
    // bar.
    EditorStilYukle(satirlar.join(QStringLiteral("\r\n")));
}

void TBetikEditor::EditorStilDurumGuncelle()
{
    // The last style reported for the caret. With none yet, the bar keeps what it shows.
    const QJsonObject &s = d->imlecStil;
    if (s.isEmpty())
        return;
    d->stilGuncelleniyor = true;
    // The page reports a whole family list; the first name is used. '"Times New Roman", serif' is
    // cut at the comma, and then loses its quotes to match the list's entries.
    QString font = s["font"].toString().section(u',', 0, 0).trimmed();
    font.remove(u'"').remove(u'\'');
    if (!font.isEmpty() && d->fontListe->currentText().compare(font, Qt::CaseInsensitive) != 0) {
        // A family the list lacks shows as the face the engine draws for it.
        int i = d->fontListe->findText(font, Qt::MatchFixedString);
        // If the engine's face isn't in the list either, the index stays -1 and the box goes
        // blank, instead of naming a font the caret isn't in.
        if (i < 0)
            i = d->fontListe->findText(TFontDenetim::MotorAilesi(font), Qt::MatchFixedString);
        d->fontListe->setCurrentIndex(i);
    }
    const QString boyut = QString::number(Yuvarla(s["boyut"].toDouble()));
    // Rewritten only when different, as setting the text would move the cursor of someone typing
    // in the box.
    if (d->fontBoyut->currentText() != boyut)
        d->fontBoyut->setEditText(boyut);
    d->bold->setChecked(s["kalin"].toBool());
    d->italik->setChecked(s["italik"].toBool());
    d->alti->setChecked(s["alti"].toBool());
    const QString h = s["hiza"].toString();
    // The page reports computed values, so several names can mean one alignment. Whatever isn't
    // listed, "start" included, shows as left.
    QAction *e = h == "right" || h == "end"               ? d->hSag
                 : h == "center" || h == "-webkit-center" ? d->hOrta
                 : h == "justify"                         ? d->hGenis
                                                          : d->hSol;
    d->hizala->setIcon(e->icon());
    d->hizala->update();
    // A transparent or unreadable colour arrives as 0, the same value the selectors give for no
    // colour.
    d->renkYazi->RenkAyarla(CssRenk(s["renk"].toString()));
    d->renkFirca->RenkAyarla(CssRenk(s["zemin"].toString()));
    // Cleared without regard to its earlier value, so FontlariOlc restores its own use of the flag
    // before calling this.
    d->stilGuncelleniyor = false;
}

// The button is the one place this state is read from; the setting in Ayar follows it through the
// toggled handler.
bool TBetikEditor::MarjinAktif() const { return d->marjin->isChecked(); }

// A real change runs the toggled handler: setting, style, refresh request and MarjinRtlDegisti.
// Setting the state it already has does nothing.
void TBetikEditor::MarjinAktifAyarla(bool aktif) { d->marjin->setChecked(aktif); }

bool TBetikEditor::RtlAktif() const { return d->rtl->isChecked(); }

// As with the margin, a change here also reaches the page and Ayar by way of the button's handler.
void TBetikEditor::RtlAktifAyarla(bool aktif) { d->rtl->setChecked(aktif); }

void TBetikEditor::RtlOpsiyonAyarla(bool gorunur) { d->rtl->setVisible(gorunur); }

quint32 TBetikEditor::SayfaZeminRenk() const { return d->sayfaZemin->SeciliRenk(); }

quint32 TBetikEditor::SayfaYaziRenk() const { return d->sayfaYazi->SeciliRenk(); }

// The item's text goes into the style input as it stands, so the entries of the combo must remain
// valid line spacing values.
QString TBetikEditor::SatirAralik() const { return d->aralik->currentText(); }

bool TBetikEditor::BuyukHarfAktif() const { return d->buyuk->isChecked(); }
