/*
 * Hosts a web page as the script editor and keeps a C++ copy of its document in step with it.
 * Edits made in the page arrive as JSON messages over a web channel, pass through TIc::Mesaj and
 * are applied to the synchroniser es; undo, story moves and header edits change es first and reach
 * the page through TIc::It. The counter itmeSira ties both directions together, and an edit that
 * does not match it makes the page send everything again. The page answers asynchronously, so code
 * that needs the current document calls Bosalt first.
 */
#include "studio/BetikEditor.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/Corvane/Yuvarla.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/HtmlEditorYardimci.h"
#include "Yardimci/StilMetni.h"
#include "studio/BelgeEsitleyici.h"
#include "studio/EditorBicim.h"
#include "studio/EditorKopru.h"
#include "studio/HaberListeModel.h"
#include "studio/HaberListePanel.h"
#include "studio/RenkSecici.h"
#include "studio/YapistirHazirla.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

// The page and its script live in this library's resources, which a static
// library must register itself.
static void KaynakYukle() { Q_INIT_RESOURCE(betikeditor); }

namespace {

// A value written as a JavaScript literal.
QString Js(const QJsonValue &v)
{
    // QJsonDocument takes an array or an object but no bare value, so the value is wrapped in a
    // one-element array and the brackets are cut off again: true becomes [true] and then true.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// A text as a JavaScript string literal; the whole script goes this way, so
// it is one pass without a JSON document in between.
QString JsMetin(const QString &m)
{
    QString s;
    // Room for the two quotes and for escapes in about one character of sixteen, so 1600
    // characters reserve 1702; a text with more escapes still works and just grows the buffer.
    s.reserve(m.size() + m.size() / 16 + 2);
    s += u'"';
    for (const QChar c : m) {
        switch (c.unicode()) {
        case '"': s += QLatin1String("\\\""); break;
        case '\\': s += QLatin1String("\\\\"); break;
        case '\n': s += QLatin1String("\\n"); break;
        case '\r': s += QLatin1String("\\r"); break;
        // Older JavaScript counts these two separators as line ends, and a raw line end inside a
        // string literal is a syntax error that would stop the whole call.
        case 0x2028: s += QLatin1String("\\u2028"); break;
        case 0x2029: s += QLatin1String("\\u2029"); break;
        default:
            if (c.unicode() < 0x20)
                s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                s += c;
        }
    }
    s += u'"';
    return s;
}

// "rgb(r, g, b)" / "rgba(r, g, b, a)" as ARGB; transparent is 0.
quint32 CssRenk(const QString &s)
{
    // Static, so the pattern is compiled once. The fourth group is the optional alpha and stays
    // empty for the "rgb" form.
    static const QRegularExpression re(
        QStringLiteral("rgba?\\(([\\d.]+),\\s*([\\d.]+),\\s*([\\d.]+)(?:,\\s*([\\d.]+))?\\)"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return 0;
    // Only an alpha of exactly zero counts as no colour. Any other alpha is dropped and the result
    // is opaque: "rgba(255, 0, 0, 0.5)" gives 0xFFFF0000. Black comes out as 0xFF000000, so it
    // stays distinct from the 0 for no colour.
    if (!m.captured(4).isEmpty() && m.captured(4).toDouble() == 0)
        return 0;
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
    const int uzun[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        const int w = hiza == Qt::AlignJustify ? 14 : uzun[i];
        const int x = hiza == Qt::AlignRight ? 15 - w : hiza == Qt::AlignHCenter ? (16 - w) / 2 : 1;
        r.drawLine(x, 2 + i * 4, x + w - 1, 2 + i * 4);
    }
    return QIcon(p);
}

}   // namespace

// Private state and helpers of TBetikEditor. The es member is the C++ side of the document, the
// web view shows the page side, and the remaining fields remember what the page last reported or
// what still has to be sent to it.
struct TBetikEditor::TIc {
    TBetikEditor *q = nullptr;
    TBelgeEsitleyici es;
    QWebEngineView *gorunum = nullptr;
    QWebEnginePage *sayfa = nullptr;
    TEditorKopru *kopru = nullptr;
    bool kabukHazir = false;   // the page's script runs and has been given the document
    bool sayfaHazir = false;   // the page confirmed it shows the current document
    int itmeSira = 0;          // numbers our loads and pushes; page edits carry the last one seen
    // Bosalt numbers its requests with belirtec; sonBelirtec is the highest number the page has
    // answered so far.
    int belirtec = 0, sonBelirtec = 0;
    // Set while Bosalt waits, so that a message handled inside that wait cannot start a second
    // one.
    bool bosaltiliyor = false;
    // Whether the next load asks the page to keep its position. It holds for one load and is
    // cleared once that load is sent.
    bool yukleKoru = false;
    // The style text last set. It is kept here because it can be set before the page is ready, and
    // it is sent when the page reports "hazir".
    QString stil;
    // Caret position as a path into the document, taken from the page's reports or set by our own
    // jumps. A path is kept rather than a node pointer, because edits can replace nodes.
    QJsonArray imlecYol;
    // Formatting at the caret as the page last reported it; empty until the first report.
    QJsonObject imlecStil;
    double dikey = 0;

    THaberListeModel model;
    // A guarded pointer: the panel can be placed under another parent and destroyed with it, and
    // the pointer then turns null, which the destructor's delete accepts.
    QPointer<THaberListePanel> panel;
    QTimer listeSaat;
    // With takip on, the list scrolls to the active story. The bagli flag is handed to the model
    // together with aktifKod.
    bool takip = false, bagli = false;
    QString aktifKod;

    QFontComboBox *fontListe = nullptr;
    QComboBox *fontBoyut = nullptr;
    QToolButton *bold = nullptr, *italik = nullptr, *alti = nullptr, *hizala = nullptr;
    QAction *hSol = nullptr, *hSag = nullptr, *hOrta = nullptr, *hGenis = nullptr;
    TRenkSecici *renkYazi = nullptr, *renkFirca = nullptr, *sayfaYazi = nullptr, *sayfaZemin = nullptr;
    QToolButton *buyuk = nullptr, *marjin = nullptr, *rtl = nullptr;
    QComboBox *aralik = nullptr;
    QSlider *olcek = nullptr;
    QLabel *olcekYuzde = nullptr;
    // Set when the scale is changed by slider, wheel or page message. OlcekAyarla alone leaves it
    // as it is, so it tells a change by hand from one made by code.
    bool olcekIsaret = false;
    // Set while the toolbar is filled from the caret's style. Without it, showing the font at the
    // caret would send that font back to the page as a command.
    bool stilGuncelleniyor = false;

    QFrame *gezinti = nullptr;
    QLabel *gezBaslik = nullptr;
    QWidget *gezAra = nullptr, *gezBookmark = nullptr;
    QLineEdit *gezAraMetin = nullptr;
    QString sonAra;
    TBulTablo bulTablo;   // kept while the document does not change
    // The document generation bulTablo was built for; the all-ones start value stands for no table
    // yet.
    quint64 bulNesil = ~0ull;
    std::function<bool(const QString &)> soru;
    // Replaces the message box in DosyaDegistiKontrol when set; while it is empty the box is
    // shown.
    std::function<int(const QString &)> ucluSoru;
    QList<QAction *> duzen;

    // Sends and returns at once without a result. Whatever the page has to say comes back later as
    // a message to Mesaj.
    void js(const QString &kod) const { sayfa->runJavaScript(kod); }
    void Mesaj(const QJsonObject &m);
    void SayfayaGonder();
    void It(const QList<TBirimIslem> &islemler, const QJsonArray &imlec = {});
    // The way out of any mismatch: the page is asked for its whole content, and Mesaj replaces our
    // copy when the "tumu" message arrives.
    void YenidenEsitle() { js(QStringLiteral("pravio.tumunuGonder()")); }
    // Waits until the page has reported every edit made so far.
    void Bosalt();
    // Looked up anew on each call, as the nodes may have changed since the path was reported. The
    // node can be null, so callers check it.
    THtmlKonum Konum() { return es.YolKonum(imlecYol); }
    void Degisti()
    {
        emit q->IcerikDegisti();
        q->HaberListeGuncelleSaatli();
    }
    // With no question handler set the answer is no, so nothing that needs consent goes ahead.
    bool Sor(const QString &metin) { return soru ? soru(metin) : false; }
    void ListeKur(int secilecek);
};

void TBetikEditor::TIc::Bosalt()
{
    // Before the page has started it has no edits to report. During a wait Mesaj runs inside the
    // nested loop and may call methods that drain again; those calls return at once instead of
    // nesting further.
    if (!kabukHazir || bosaltiliyor)
        return;
    bosaltiliyor = true;
    // Each wait has its own number, so a late answer to an earlier wait cannot end this one:
    // request 7 is not satisfied by answer 6.
    const int t = ++belirtec;
    js(QStringLiteral("pravio.bosalt(%1)").arg(t));
    QEventLoop dongu;
    // Upper limit of five seconds, so a page that does not answer cannot hold the program. The
    // caller then goes on with the copy as it is.
    QDeadlineTimer son(5000);
    auto bak = [&] {
        if (sonBelirtec >= t || son.hasExpired())
            dongu.quit();
    };
    // An expired QDeadlineTimer sends no signal, so the limit has to be looked at regularly.
    QTimer saat;
    saat.setInterval(50);
    QObject::connect(&saat, &QTimer::timeout, &dongu, bak);
    // Queued like the constructor's connection to Mesaj, which was made earlier and so is
    // delivered first; by the time this check runs, sonBelirtec already includes the message that
    // triggered it.
    QObject::connect(kopru, &TEditorKopru::Geldi, &dongu, bak, Qt::QueuedConnection);
    saat.start();
    // Only the page's messages are wanted here, so user input waits.
    dongu.exec(QEventLoop::ExcludeUserInputEvents);
    bosaltiliyor = false;
}

void TBetikEditor::TIc::SayfayaGonder()
{
    // Taking a new number makes edits that the page reported against the previous content
    // recognisable as stale. The page counts as not ready until it confirms this load.
    ++itmeSira;
    sayfaHazir = false;
    js(QStringLiteral("pravio.yukle(%1, %2, %3)")
           .arg(itmeSira)
           .arg(JsMetin(es.GovdeIcHtml()))
           .arg(yukleKoru ? "true" : "false"));
    // Cleared so that a later load does not inherit the request.
    yukleKoru = false;
}

void TBetikEditor::TIc::It(const QList<TBirimIslem> &islemler, const QJsonArray &imlec)
{
    // While the page is not running nothing is lost by returning: the copy already holds the
    // change, and the full document is sent when the page reports "hazir". A caret without
    // operations is still worth sending.
    if (!kabukHazir || (islemler.isEmpty() && imlec.isEmpty()))
        return;
    QJsonArray a;
    for (const TBirimIslem &i : islemler)
        a.append(i.Json());
    // Counts as a push, so an edit made in the page before this one arrives carries the old number
    // and triggers a full resend.
    ++itmeSira;
    js(QStringLiteral("pravio.it(%1, %2, %3)").arg(itmeSira).arg(Js(a)).arg(imlec.isEmpty() ? "null" : Js(imlec)));
}

void TBetikEditor::TIc::Mesaj(const QJsonObject &m)
{
    const QString tur = m["tur"].toString();
    if (tur == "degisti") {
        QStringList html;
        for (const QJsonValue v : m["html"].toArray())
            html.append(v.toString());
        // Saved before it is overwritten, because the synchroniser takes the caret both before and
        // after the edit.
        const QJsonArray once = imlecYol;
        imlecYol = m["imlec"].toArray();
        // An edit made before our last push reached the page no longer fits our copy.
        if (m["sira"].toInt() != itmeSira
            || !es.SayfaDegisti(m["bas"].toInt(), m["silinen"].toInt(), html, once, imlecYol))
            YenidenEsitle();
        // Reported on either path, since the user did change the text even when our copy has to
        // catch up through a full resend.
        Degisti();
    } else if (tur == "bosaltildi") {
        // Never lowered, so answers that arrive late after a timed-out wait do no harm.
        sonBelirtec = qMax(sonBelirtec, m["belirtec"].toInt());
    } else if (tur == "imlec") {
        const QJsonObject secim = m["secim"].toObject();
        // Only the end of the selection serves as the caret; a report without one leaves the
        // previous path in place.
        if (secim.contains("son"))
            imlecYol = secim["son"].toArray();
        // The style part is optional, and a report without it leaves the toolbar unchanged.
        if (m.contains("stil")) {
            imlecStil = m["stil"].toObject();
            q->EditorStilDurumGuncelle();
        }
    } else if (tur == "gorunur") {
        QVector<bool> g;
        for (const QJsonValue v : m["liste"].toArray())
            g.append(v.toBool());
        // The flags are matched to rows by position. If the list was rebuilt in the meantime and
        // the lengths differ, they would mark the wrong stories, so they are dropped.
        if (g.size() == model.rowCount())
            model.GorunurAyarla(g);
    } else if (tur == "kaydir") {
        dikey = m["y"].toDouble();
    } else if (tur == "hazir") {
        // The page's script has started. Calls made earlier only stored their values, so the
        // document, style, scale and settings are all sent now; from here on they go out directly.
        kabukHazir = true;
        SayfayaGonder();
        js(QStringLiteral("pravio.stil(%1)").arg(Js(stil)));
        js(QStringLiteral("pravio.olcek(%1)").arg(olcek->value() / 100.0));
        js(QStringLiteral("pravio.ayarla({imlecTus: %1, rtl: %2})")
               .arg(Ayar.Kisayol_ImleceGit)
               .arg(Ayar.Editor_RtlAktif ? "true" : "false"));
    } else if (tur == "yuklendi") {
        // Confirms a load. One that carries an older number belongs to content replaced since and
        // must not mark the page as ready.
        if (m["sira"].toInt() != itmeSira)
            return;
        sayfaHazir = true;
        // The browser may split the markup into a different number of units than our copy has.
        // Edits address units by index, so the copy has to take over the page's division.
        if (m["adet"].toInt() != es.BirimSayisi())
            YenidenEsitle();
        emit q->SayfaYuklendi();
    } else if (tur == "tumu") {
        // Content gathered before our latest push lacks that push, and accepting it would undo the
        // change in our copy. It is asked for again until the numbers agree.
        if (m["sira"].toInt() != itmeSira) {
            YenidenEsitle();
            return;
        }
        QStringList html;
        for (const QJsonValue v : m["html"].toArray())
            html.append(v.toString());
        es.TumunuAyarla(html);
    } else if (tur == "imlecegit") {
        emit q->ImleceGitIstendi();
    } else if (tur == "olcek") {
        olcekIsaret = true;
        // The step sent by the page is counted in scale steps and added to the current value;
        // OlcekAyarla keeps the result in range.
        q->OlcekAyarla(olcek->value() + m["adim"].toInt() * TEditorBicim::OlcekAdim);
    } else if (tur == "geri") {
        // The undo history lives in es, so the page hands undo and redo over instead of using the
        // browser's own.
        q->GeriAl();
    } else if (tur == "yinele") {
        q->Yinele();
    } else if (tur == "yapistir") {
        // The page passes on both the HTML and the plain text of the paste. They are prepared in
        // the format that Yapistir stored, and the result is given back to the page to insert, so
        // it returns to our copy as an ordinary edit.
        const QString html =
            TYapistirHazirla::Hazirla(m["html"].toString(), m["metin"].toString(), AyarDurum.YapistirBicim);
        // The chosen format holds for one paste; the next one is normal unless Yapistir chooses
        // again.
        AyarDurum.YapistirBicim = TYapistirBicim::Normal;
        js(QStringLiteral("pravio.htmlEkle(%1)").arg(Js(html)));
    }
}

TBetikEditor::TBetikEditor(QWidget *parent) : QWidget(parent), d(std::make_unique<TIc>())
{
    d->q = this;
    KaynakYukle();
    // The default question is a message box. SoruAyarla can replace it, which allows running
    // without a dialog.
    d->soru = [this](const QString &metin) {
        return QMessageBox::question(this, QString(), metin, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    setObjectName("BetikEditor");

    // ---- the page ----
    d->gorunum = new QWebEngineView(this);
    d->gorunum->setObjectName("Editor");
    d->sayfa = new QWebEnginePage(d->gorunum);
    d->sayfa->setBackgroundColor(Qt::black);
    d->gorunum->setPage(d->sayfa);
    // The channel links the page's script with this side. The script finds the bridge object under
    // the name registered here, so the name has to agree in both places.
    auto *kanal = new QWebChannel(d->sayfa);
    d->kopru = new TEditorKopru(kanal);
    kanal->registerObject(QStringLiteral("kopru"), d->kopru);
    d->sayfa->setWebChannel(kanal);
    // Queued: a message may start work that waits for the page's next message,
    // which the channel delivers only once this one has returned.
    connect(
        d->kopru, &TEditorKopru::Geldi, this, [this](const QJsonObject &m) { d->Mesaj(m); }, Qt::QueuedConnection);
    // Turns off the browser's own context menu; the menu connected further down takes its place.
    d->gorunum->setContextMenuPolicy(Qt::CustomContextMenu);

    // ---- the editor bar ----
    auto *bar = new QWidget(this);
    bar->setObjectName("EditorBar");
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(2, 2, 2, 2);
    bl->setSpacing(2);
    // Creates a button and appends it to the bar at once, so the order of the calls is the order
    // on screen.
    auto dugme = [&](const char *ad, const QString &metin, const QString &ipucu, bool secilir = false) {
        auto *b = new QToolButton(bar);
        b->setObjectName(ad);
        b->setText(metin);
        b->setToolTip(ipucu);
        b->setCheckable(secilir);
        b->setAutoRaise(true);
        bl->addWidget(b);
        return b;
    };
    // A null value means the command takes no argument. An empty but non-null text is still sent
    // as one.
    auto komut = [this](const QString &ad, const QString &deger = QString()) {
        d->js(deger.isNull() ? QStringLiteral("pravio.komut(%1)").arg(Js(ad))
                             : QStringLiteral("pravio.komut(%1, %2)").arg(Js(ad), Js(deger)));
    };

    connect(dugme("HtActionUndo", QStringLiteral("↶"), tr("Undo")), &QToolButton::clicked, this, &TBetikEditor::GeriAl);
    connect(dugme("HtActionRedo", QStringLiteral("↷"), tr("Redo")), &QToolButton::clicked, this, &TBetikEditor::Yinele);
    connect(dugme("HtActionCut", tr("Cut"), tr("Cut")), &QToolButton::clicked, this, &TBetikEditor::Kes);
    connect(dugme("HtActionCopy", tr("Copy"), tr("Copy")), &QToolButton::clicked, this, &TBetikEditor::Kopyala);
    connect(dugme("HtActionPaste", tr("Paste"), tr("Paste")), &QToolButton::clicked, this, [this] { Yapistir(); });

    d->fontListe = new QFontComboBox(bar);
    d->fontListe->setObjectName("MenuFontListe");
    d->fontListe->setMaximumWidth(170);
    d->fontListe->installEventFilter(this);
    bl->addWidget(d->fontListe);
    // The signal also comes when EditorStilDurumGuncelle shows the font at the caret, and only a
    // choice by the user may become a command.
    connect(d->fontListe, &QFontComboBox::currentFontChanged, this, [this, komut](const QFont &f) {
        if (!d->stilGuncelleniyor)
            komut("fontName", f.family());
    });
    d->fontBoyut = new QComboBox(bar);
    d->fontBoyut->setObjectName("MenuFontBoyut");
    d->fontBoyut->setEditable(true);
    d->fontBoyut->setToolTip(tr("Font Size"));
    // A typed size is applied but not added to the list of fixed sizes.
    d->fontBoyut->setInsertPolicy(QComboBox::NoInsert);
    for (int n : TEditorBicim::FontBoyutlari())
        d->fontBoyut->addItem(QString::number(n));
    d->fontBoyut->setEditText(QStringLiteral("160"));
    bl->addWidget(d->fontBoyut);
    auto boyutUygula = [this] {
        if (d->stilGuncelleniyor)
            return;
        QString goster;
        // Gives the size to apply and, where the box should read differently from what was typed,
        // the text to show in it.
        const int n = TEditorBicim::FontBoyutSinirla(d->fontBoyut->currentText(), &goster);
        if (!goster.isEmpty())
            d->fontBoyut->setEditText(goster);
        d->js(QStringLiteral("pravio.fontBoyut(%1)").arg(n));
    };
    // Two ways to choose a size: typing it and pressing Enter, or picking it from the list.
    connect(d->fontBoyut->lineEdit(), &QLineEdit::returnPressed, this, boyutUygula);
    connect(d->fontBoyut, &QComboBox::textActivated, this, boyutUygula);

    d->bold = dugme("MenuBUIBold", QStringLiteral("B"), tr("Bold"), true);
    d->italik = dugme("MenuBUIItalik", QStringLiteral("I"), tr("Italic"), true);
    d->alti = dugme("MenuBUIAltCizgi", QStringLiteral("U"), tr("Underline"), true);
    connect(d->bold, &QToolButton::clicked, this, [komut] { komut("bold"); });
    connect(d->italik, &QToolButton::clicked, this, [komut] { komut("italic"); });
    connect(d->alti, &QToolButton::clicked, this, [komut] { komut("underline"); });

    d->hizala = dugme("MenuHizalaButon", QString(), tr("Alignment"));
    auto *hizaMenu = new QMenu(d->hizala);
    hizaMenu->setObjectName("MenuHizalaPopup");
    auto hiza = [&](const char *ad, const QString &metin, Qt::Alignment a, const char *js) {
        QAction *e = hizaMenu->addAction(HizaIkon(a), metin);
        e->setObjectName(ad);
        // The button takes the chosen icon immediately, without waiting for the page's next caret
        // report to set it.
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
    d->hizala->setPopupMode(QToolButton::InstantPopup);

    d->renkYazi = new TRenkSecici(TEditorBicim::Palet(false), bar);
    d->renkYazi->setObjectName("MenuRenkYazi");
    d->renkFirca = new TRenkSecici(TEditorBicim::Palet(false), bar);
    d->renkFirca->setObjectName("MenuRenkFirca");
    bl->addWidget(d->renkYazi);
    bl->addWidget(d->renkFirca);
    // Colour 0 means no colour. Text colour is then removed by a function of its own, while the
    // highlight below is set to "transparent" by the ordinary command.
    connect(d->renkYazi, &TRenkSecici::RenkSecildi, this, [this, komut](quint32 c) {
        if (!c)
            d->js(QStringLiteral("pravio.renkKaldir()"));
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
    connect(dugme("HtActionSetHeader", QStringLiteral("H"), tr("Story header")), &QToolButton::clicked, this,
            [this] { d->js(QStringLiteral("pravio.baslikDegistir()")); });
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
    d->sayfaYazi->RenkAyarla(0xFFFFFFFF);
    d->sayfaZemin->RenkAyarla(0xFF000000);
    bl->addWidget(d->sayfaYazi);
    bl->addWidget(d->sayfaZemin);
    connect(d->sayfaYazi, &TRenkSecici::RenkSecildi, this, [this](quint32 c) {
        // The other colour is adjusted against the newly picked one before the style is rebuilt,
        // because the style reads both selectors.
        d->sayfaZemin->RenkAyarla(TEditorBicim::KarsitRenk(c, d->sayfaZemin->SeciliRenk()));
        EditorStilAyarla();
        emit OtoGuncelleIstendi(false, true);
    });
    connect(d->sayfaZemin, &TRenkSecici::RenkSecildi, this, [this](quint32 c) {
        d->sayfaYazi->RenkAyarla(TEditorBicim::KarsitRenk(c, d->sayfaYazi->SeciliRenk()));
        EditorStilAyarla();
        emit OtoGuncelleIstendi(false, true);
        emit SayfaZeminDegisti(c);
    });

    d->buyuk = dugme("MenuBelgeBuyukHarfler", QStringLiteral("AA"), tr("Capitals"), true);
    d->marjin = dugme("MenuBelgeMarjin", QStringLiteral("⇹"), tr("Margin"), true);
    d->rtl = dugme("MenuBelgeRtl", QStringLiteral("⇐"), tr("Right to left"), true);
    d->rtl->setVisible(Ayar.Editor_RtlOpsiyon);
    d->aralik = new QComboBox(bar);
    d->aralik->setObjectName("MenuDigerAralik");
    d->aralik->addItems({"0.8", "1.0", "1.2", "1.5", "2.0", "2.5", "3.0"});
    d->aralik->setCurrentText("1.0");
    d->aralik->setToolTip(tr("Line spacing"));
    bl->addWidget(d->aralik);
    // Shared by the document options. The style builder reads the widgets itself, so a change only
    // needs a rebuild and a notice to listeners.
    auto belgeSecenek = [this] {
        EditorStilAyarla();
        emit OtoGuncelleIstendi(false, true);
    };
    // Connected to toggled rather than clicked, so a change made from code, as in
    // MarjinAktifAyarla, has the same effect as a click.
    connect(d->buyuk, &QToolButton::toggled, this, belgeSecenek);
    connect(d->aralik, &QComboBox::currentTextChanged, this, belgeSecenek);
    connect(d->marjin, &QToolButton::toggled, this, [this, belgeSecenek](bool a) {
        // Stored before the rebuild, because EditorStilOlustur reads the settings as well as the
        // buttons.
        Ayar.Editor_MarjinAktif = a;
        belgeSecenek();
        emit MarjinRtlDegisti();
    });
    connect(d->rtl, &QToolButton::toggled, this, [this, belgeSecenek](bool a) {
        Ayar.Editor_RtlAktif = a;
        d->js(QStringLiteral("pravio.ayarla({rtl: %1})").arg(a ? "true" : "false"));
        belgeSecenek();
        emit MarjinRtlDegisti();
    });

    auto *gezAraDugme = dugme("MenuGezAra", tr("Find"), tr("Find"));
    auto *gezBmDugme = dugme("MenuGezBookmark", tr("Marks"), tr("Bookmarks"));
    bl->addStretch(1);
    d->olcek = new QSlider(Qt::Horizontal, bar);
    d->olcek->setObjectName("EditorOlcek");
    d->olcek->setRange(TEditorBicim::OlcekEnAz, TEditorBicim::OlcekEnCok);
    d->olcek->setSingleStep(TEditorBicim::OlcekAdim);
    d->olcek->setPageStep(TEditorBicim::OlcekAdim);
    d->olcek->setValue(85);
    d->olcek->setFixedWidth(120);
    // The slider is hidden until the percentage label is hovered or pressed, and eventFilter hides
    // it again.
    d->olcek->hide();
    d->olcek->installEventFilter(this);
    d->olcekYuzde = new QLabel(QStringLiteral("85%"), bar);
    d->olcekYuzde->setObjectName("EditorOlcekYuzde");
    d->olcekYuzde->setToolTip(tr("Scale"));
    d->olcekYuzde->installEventFilter(this);
    bl->addWidget(d->olcek);
    bl->addWidget(d->olcekYuzde);
    // The label follows at once. The page hears of it only when it runs, and otherwise gets the
    // value on "hazir"; it expects a factor, so 85 is sent as 0.85.
    connect(d->olcek, &QSlider::valueChanged, this, [this](int v) {
        d->olcekYuzde->setText(QStringLiteral("%1%").arg(v));
        if (d->kabukHazir)
            d->js(QStringLiteral("pravio.olcek(%1)").arg(v / 100.0));
    });
    // This signal comes from user actions on the slider and not from setValue, which is what
    // separates a change by hand from one by code.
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
                // One button both adds and removes, depending on whether the caret is at a
                // bookmark.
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
    // The text is remembered even when it is not found, so that F3 repeats the same search.
    auto araBul = [this] {
        const QString t = d->gezAraMetin->text();
        if (t.isEmpty())
            return;
        MetinBul(t);
        d->sonAra = t;
    };
    connect(bul, &QToolButton::clicked, this, araBul);
    connect(kapat, &QToolButton::clicked, this, [this] {
        d->gezAra->hide();
        d->gezBookmark->hide();
        d->gezinti->hide();
        d->gorunum->setFocus();
    });
    // The button works as a switch: a second click closes the panel, but if the bookmarks are
    // showing it changes to the search instead.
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
    l->addWidget(d->gorunum, 1);

    // ---- Edit menu actions ----
    auto eylem = [this](const char *ad, const QString &metin, const QKeySequence &tus, auto yap) {
        auto *e = new QAction(metin, this);
        e->setObjectName(ad);
        if (!tus.isEmpty()) {
            e->setShortcut(tus);
            // The shortcut acts only while the focus is in the editor or one of its children,
            // leaving the same keys free in other parts of the window.
            e->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(e, &QAction::triggered, this, yap);
        addAction(e);
        d->duzen.append(e);
        return e;
    };
    // These five have no shortcut, so their usual key presses are not taken here and go on to the
    // focused widget, such as the page.
    eylem("HtActionUndoEylem", tr("Undo"), QKeySequence(), [this] { GeriAl(); });
    eylem("HtActionRedoEylem", tr("Redo"), QKeySequence(), [this] { Yinele(); });
    eylem("HtActionCutEylem", tr("Cut"), QKeySequence(), [this] { Kes(); });
    eylem("HtActionCopyEylem", tr("Copy"), QKeySequence(), [this] { Kopyala(); });
    eylem("HtActionPasteEylem", tr("Paste"), QKeySequence(), [this] { Yapistir(); });
    eylem("BarDuzenBul", tr("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { AramaPaneliGoster(); });
    eylem("BarDuzenBulSonraki", tr("Find Next"), QKeySequence(Qt::Key_F3), [this] { BulSonraki(); });
    eylem("BarDuzenBookmark", tr("Bookmarks..."), QKeySequence(), [this] { BookmarkPaneliGoster(); });
    eylem("MenuKelimeBilgi", tr("Document Info..."), QKeySequence(),
          [this] { QMessageBox::information(this, QString(), BelgeBilgiMetni()); });
    connect(d->gorunum, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu m(this);
        m.addAction(tr("Cut"), this, &TBetikEditor::Kes);
        m.addAction(tr("Copy"), this, &TBetikEditor::Kopyala);
        m.addAction(tr("Paste"), this, [this] { Yapistir(); });
        m.addSeparator();
        m.addAction(tr("Find"), this, &TBetikEditor::AramaPaneliGoster);
        m.addAction(tr("Bookmarks"), this, &TBetikEditor::BookmarkPaneliGoster);
        m.exec(d->gorunum->mapToGlobal(p));
    });

    // ---- story list ----
    d->model.SayfaGosterAyarla(Ayar.Mos_BaslikNodaSayfaGoster);
    // Created without a parent, since it is shown elsewhere through HaberListePaneli; the
    // destructor deletes it.
    d->panel = new THaberListePanel(&d->model);
    // Single shot: each restart by HaberListeGuncelleSaatli pushes the rebuild back by a full
    // second.
    d->listeSaat.setSingleShot(true);
    d->listeSaat.setInterval(1000);
    connect(&d->listeSaat, &QTimer::timeout, this, [this] { HaberListeGuncelle(-1); });
    connect(d->panel->Grid(), &THaberListeGrid::TasimaIstendi, this, &TBetikEditor::HaberTasi);
    connect(d->panel->Grid(), &THaberListeGrid::GitIstendi, this, &TBetikEditor::HabereGit);
    connect(d->panel, &THaberListePanel::GizleIstendi, this, &TBetikEditor::HaberListeHaberGizle);
    connect(d->panel, &THaberListePanel::DuzenleIstendi, this, &TBetikEditor::HaberDuzenleIstendi);
    // The question about the engine is asked only after the jump in the editor has succeeded.
    connect(d->panel, &THaberListePanel::HabereGitTiklandi, this, [this](int satir) {
        if (!HabereGit(satir))
            return;
        if (d->Sor(TDil::Dil("StdMain_JumpStoryMsg", "Jump to this story in engine?")))
            emit HaberGitIstendi(d->model.Haber(satir)->Kod);
    });

    // Builds the style before the page exists. It is only stored here and goes out when the loaded
    // page reports "hazir".
    EditorStilAyarla();
    d->gorunum->setUrl(QUrl(QStringLiteral("qrc:/betikeditor/betikeditor.html")));
}

TBetikEditor::~TBetikEditor()
{
    // The panel may sit in the main window's layout; it belongs to us.
    delete d->panel;
}

// ---- document ----

void TBetikEditor::HtmlYukle(const QString &html, bool konumKoru)
{
    // The copy is replaced first and the page is loaded from it. The old caret path is cleared
    // because it pointed into the previous document. If the page is not running yet, "hazir" sends
    // the document later.
    d->es.Yukle(html);
    d->imlecYol = {};
    if (d->kabukHazir) {
        d->yukleKoru = konumKoru;
        d->SayfayaGonder();
    }
    HaberListeGuncelleSaatli();
}

QString TBetikEditor::Html() const
{
    // Although const, this runs an event loop: page messages are handled and IcerikDegisti may be
    // emitted before it returns. The same is true of the other getters that drain.
    d->Bosalt();
    return d->es.Belge().Yaz();
}

const THtmlBelge &TBetikEditor::Belge() const
{
    // The reference leads into the live copy, so later edits show through it, and node pointers
    // taken from it should not be kept across calls that drain.
    d->Bosalt();
    return d->es.Belge();
}

bool TBetikEditor::Degisti() const
{
    d->Bosalt();
    return d->es.Belge().Degisti();
}

void TBetikEditor::DegistiAyarla(bool degisti) { d->es.Belge().DegistiAyarla(degisti); }

bool TBetikEditor::SayfaHazir() const { return d->sayfaHazir; }
QWebEngineView *TBetikEditor::Gorunum() const { return d->gorunum; }
const THaberListeModel &TBetikEditor::HaberModel() const { return d->model; }

void TBetikEditor::PrompterImlecEkle()
{
    // With no page to do the work, the copy is edited directly. If there is no caret, the start of
    // the story container is used. The generation is raised by hand so that a cached search table
    // is not used on changed text.
    if (!d->kabukHazir) {
        THtmlKonum k = d->Konum();
        if (!k.Dugum)
            k = {d->es.Belge().HikayeKabi(), 0};
        THtmlEditor_Yardimci::PrompterImlecEkle(d->es.Belge(), k);
        d->es.NesilArttir();
        return;
    }
    // The first wait brings in earlier edits, and the second lets the page's report of its own
    // insertion arrive, so the copy contains the cursor on return.
    d->Bosalt();
    d->js(QStringLiteral("pravio.imlecEkle()"));
    d->Bosalt();
}

int TBetikEditor::PrompterImlecTemizle()
{
    d->Bosalt();
    // Counted before removal, because the page does the work and returns no number.
    const int n = THtmlEditor_Yardimci::EtiketOgeleriGetir(d->es.Belge(), u"promptercursor").size();
    if (!n)
        return 0;
    if (!d->kabukHazir) {
        d->es.NesilArttir();
        return THtmlEditor_Yardimci::PrompterImlecTemizle(d->es.Belge());
    }
    d->js(QStringLiteral("pravio.imlecTemizle()"));
    d->Bosalt();
    return n;
}

// ---- style ----

QString TBetikEditor::EditorStilOlustur(bool motor) const
{
    // The stored settings form the base, and the current values of the toolbar then replace the
    // matching fields; reversing the two steps would lose what the user has just chosen.
    TStilGirdi g;
    StilGirdiAyardan(Ayar, g);
    g.SayfaZemin = SayfaZeminRenk();
    g.SayfaYazi = SayfaYaziRenk();
    g.SatirAralik = SatirAralik();
    g.BuyukHarf = BuyukHarfAktif();
    g.OzelMarjin = MarjinAktif();
    return StilMetniOlustur(g, motor);
}

void TBetikEditor::EditorStilAyarla()
{
    EditorStilYukle(EditorStilOlustur(false));
    if (d->kabukHazir)
        d->js(QStringLiteral("pravio.ayarla({imlecTus: %1, rtl: %2})")
                  .arg(Ayar.Kisayol_ImleceGit)
                  .arg(Ayar.Editor_RtlAktif ? "true" : "false"));
}

void TBetikEditor::EditorStilYukle(const QString &stil)
{
    // An unchanged style is not sent again, which spares the page a needless restyle when options
    // are set repeatedly.
    if (stil == d->stil)
        return;
    d->stil = stil;
    if (d->kabukHazir)
        d->js(QStringLiteral("pravio.stil(%1)").arg(Js(stil)));
}

// The style is split at CRLF, and StilSatirlariAyarla joins with the same separator, so reading
// the lines and setting them back gives the same text.
QStringList TBetikEditor::StilSatirlari() const { return d->stil.split(QStringLiteral("\r\n")); }
void TBetikEditor::StilSatirlariAyarla(const QStringList &satirlar)
{
    EditorStilYukle(satirlar.join(QStringLiteral("\r\n")));
}

void TBetikEditor::EditorStilDurumGuncelle()
{
    const QJsonObject &s = d->imlecStil;
    if (s.isEmpty())
        return;
    d->stilGuncelleniyor = true;
    // A CSS font list is cut to its first family and stripped of quotes: "Times New Roman", serif
    // becomes Times New Roman.
    QString font = s["font"].toString().section(u',', 0, 0).trimmed();
    font.remove(u'"').remove(u'\'');
    if (!font.isEmpty() && d->fontListe->currentFont().family() != font)
        d->fontListe->setCurrentFont(QFont(font));
    const QString boyut = QString::number(Yuvarla(s["boyut"].toDouble()));
    if (d->fontBoyut->currentText() != boyut)
        d->fontBoyut->setEditText(boyut);
    // The commands hang on clicked, which setChecked does not emit, so showing the state here
    // sends nothing to the page.
    d->bold->setChecked(s["kalin"].toBool());
    d->italik->setChecked(s["italik"].toBool());
    d->alti->setChecked(s["alti"].toBool());
    const QString h = s["hiza"].toString();
    // Browser values are matched to the four actions. Anything not recognised, "start" included,
    // counts as left.
    QAction *e = h == "right" || h == "end"               ? d->hSag
                 : h == "center" || h == "-webkit-center" ? d->hOrta
                 : h == "justify"                         ? d->hGenis
                                                          : d->hSol;
    d->hizala->setIcon(e->icon());
    d->hizala->update();
    d->renkYazi->RenkAyarla(CssRenk(s["renk"].toString()));
    // A transparent background turns into 0, which the selector takes as no colour.
    d->renkFirca->RenkAyarla(CssRenk(s["zemin"].toString()));
    d->stilGuncelleniyor = false;
}

bool TBetikEditor::MarjinAktif() const { return d->marjin->isChecked(); }
void TBetikEditor::MarjinAktifAyarla(bool aktif) { d->marjin->setChecked(aktif); }
bool TBetikEditor::RtlAktif() const { return d->rtl->isChecked(); }
void TBetikEditor::RtlAktifAyarla(bool aktif) { d->rtl->setChecked(aktif); }
void TBetikEditor::RtlOpsiyonAyarla(bool gorunur) { d->rtl->setVisible(gorunur); }
quint32 TBetikEditor::SayfaZeminRenk() const { return d->sayfaZemin->SeciliRenk(); }
quint32 TBetikEditor::SayfaYaziRenk() const { return d->sayfaYazi->SeciliRenk(); }
QString TBetikEditor::SatirAralik() const { return d->aralik->currentText(); }
bool TBetikEditor::BuyukHarfAktif() const { return d->buyuk->isChecked(); }

// ---- story list ----

QWidget *TBetikEditor::HaberListePaneli() const { return d->panel; }

void TBetikEditor::HaberListeGuncelleSaatli()
{
    // Restarted on each change, so during continuous typing the list is rebuilt once, a second
    // after the last edit.
    d->listeSaat.stop();
    d->listeSaat.start();
}

void TBetikEditor::HaberListeGuncelle(int secilecek)
{
    // Drains first, so the list is built from the latest text; HaberTasi has drained already and
    // calls ListeKur directly.
    d->Bosalt();
    d->ListeKur(secilecek);
}

void TBetikEditor::TIc::ListeKur(int secilecek)
{
    TIc *d = this;
    TBetikEditor *q = this->q;
    // This rebuild covers whatever a pending timer was waiting for.
    d->listeSaat.stop();
    THaberListeGrid *g = d->panel->Grid();
    // Read before the model is rebuilt, because the rebuild can lose the selection; it is restored
    // below if the row still exists.
    const int secili = g->SeciliSatir();
    if (THtmlEditor_Yardimci::BasliklariGetir(d->es.Belge()).isEmpty()) {
        d->model.Temizle();
    } else {
        // Rows and stories are matched by header id, so the ids are repaired before the model
        // reads them, and the repairs go to the page to keep both sides equal.
        d->It(d->es.KodlariDuzelt(false));
        d->model.Kur(d->es.Belge());
        d->model.AktifAyarla(d->aktifKod, d->bagli);
        if (secili >= 0 && secili < d->model.rowCount())
            g->selectRow(secili);
        if (d->kabukHazir)
            d->js(QStringLiteral("pravio.gorunurlerSaatli()"));
        // Scrolls the requested row to the top unless it is there already; -1 requests nothing.
        // The row position is relative to the visible area, so the current scroll value is added:
        // -40 at scroll 100 means 60 from the start of the list.
        if (secilecek >= 0 && secilecek < d->model.rowCount() && g->rowAt(0) != secilecek)
            g->verticalScrollBar()->setValue(g->rowViewportPosition(secilecek) + g->verticalScrollBar()->value());
    }
    emit q->OtoGuncelleIstendi(true, true);
}

void TBetikEditor::HaberListeTakipEt(const QString &haberKodu)
{
    // Stored even when following is off, so that the next rebuild marks the right story.
    d->aktifKod = haberKodu;
    d->model.AktifAyarla(haberKodu, d->bagli);
    THaberListeGrid *g = d->panel->Grid();
    if (!d->model.rowCount() || !d->takip)
        return;
    const int satir = d->model.KodBul(haberKodu);
    if (satir < 0)
        return;
    const int ust = g->rowAt(0);
    // The result is -1 when the rows end above the bottom of the view; the last row is then the
    // lowest visible one.
    int alt = g->rowAt(g->viewport()->height() - 1);
    if (alt < 0)
        alt = d->model.rowCount() - 1;
    const int gorunen = qMax(1, alt - ust + 1);
    auto usteAl = [g](int r) {
        g->verticalScrollBar()->setValue(g->rowViewportPosition(r) + g->verticalScrollBar()->value());
    };
    // A story above the view is moved to the top, one below it to the second-last place, so that
    // the following row also shows. With rows 10 to 19 visible, row 25 puts row 17 on top and 17
    // to 26 in view. A story already in view causes no scrolling.
    if (satir < ust)
        usteAl(satir);
    else if (satir > alt)
        usteAl(qMax(0, satir - gorunen + 2));
    g->viewport()->update();
}

void TBetikEditor::EngineTakipAyarla(bool takip) { d->takip = takip; }

void TBetikEditor::EngineBagliAyarla(bool bagli)
{
    d->bagli = bagli;
    d->model.AktifAyarla(d->aktifKod, bagli);
}

bool TBetikEditor::HaberTasi(int kaynak, int hedef)
{
    if (THaberListeModel::TasimaBos(kaynak, hedef))
        return false;
    d->Bosalt();
    // With no rebuild pending the rows are the document's stories and their ids
    // were repaired by the last rebuild, so the rows can follow the move.
    const bool listeGuncel = !d->listeSaat.isActive() && d->model.rowCount() > 0;
    // With an outdated list the ids may be missing or doubled, so they are repaired before the
    // move relies on them.
    if (!listeGuncel)
        d->It(d->es.KodlariDuzelt(false));
    bool oldu = false;
    d->It(d->es.HaberTasi(kaynak, hedef, &oldu));
    if (!oldu)
        return false;
    // The target may lie past the last row, so it is limited to the row count before the new place
    // is worked out.
    const int yeni = THaberListeModel::TasimaSonrasiSatir(kaynak, qMin(hedef, d->model.rowCount()));
    bool izledi = listeGuncel && d->model.Tasi(kaynak, qMin(hedef, d->model.rowCount()));
    if (izledi) {
        // Checks that moving the row gave what the document now holds: as many stories as rows,
        // and at the new row a header with the same id. If not, the list is rebuilt from the
        // document instead.
        const auto ara = d->es.HaberAraliklari();
        const QVector<TBelgeEsitleyici::TBirim> u = d->es.Birimler();
        const THaberSatir *h = d->model.Haber(yeni);
        izledi = ara.size() == d->model.rowCount() && h && u.value(ara.value(yeni).first).Ilk
                 && u[ara[yeni].first].Ilk->Ozn(u"id") == h->Kod;
    }
    if (izledi) {
        if (d->kabukHazir)
            d->js(QStringLiteral("pravio.gorunurlerSaatli()"));
        emit OtoGuncelleIstendi(true, true);
    } else {
        d->ListeKur(-1);
    }
    // Both paths leave the moved story selected at its new row.
    d->panel->Grid()->SatirSec(yeni);
    emit IcerikDegisti();
    return true;
}

void TBetikEditor::HaberListeHaberGizle(int satir, bool gizli)
{
    const THaberSatir *h = d->model.Haber(satir);
    if (!h)
        return;
    d->Bosalt();
    const QString kod = h->Kod;
    d->model.GizliAyarla(satir, gizli);
    bool oldu = false;
    d->It(d->es.HaberGizle(kod, gizli, &oldu));
    // Content is reported as changed only if the document really was, while the update request
    // goes out in either case.
    if (oldu)
        emit IcerikDegisti();
    emit OtoGuncelleIstendi(true, true);
}

bool TBetikEditor::HabereGit(int satir)
{
    const THaberSatir *h = d->model.Haber(satir);
    if (!h || !d->kabukHazir)
        return false;
    d->Bosalt();
    // The list can lag behind the text by up to the timer's delay, so the story may have been
    // deleted since; the jump is made only if its header still exists.
    bool var = false;
    for (const THtmlDugum *b : THtmlEditor_Yardimci::BasliklariGetir(d->es.Belge()))
        if (b->Ozn(u"id") == h->Kod)
            var = true;
    if (!var)
        return false;
    // A jump by hand ends following, or the next active story would scroll the list away from the
    // chosen one.
    if (d->takip) {
        d->takip = false;
        emit EngineTakipDegisti(false);
    }
    d->js(QStringLiteral("pravio.habereGit(%1)").arg(Js(h->Kod)));
    d->gorunum->setFocus();
    // Waits until the page has handled the jump, so the caret it reports is known on return.
    d->Bosalt();
    return true;
}

// ---- caret-bound operations ----

THtmlDugum *TBetikEditor::UstEtiketBul(const QString &etiket) const
{
    d->Bosalt();
    return THtmlEditor_Yardimci::UstEtiketBul(d->Konum().Dugum, etiket);
}

THtmlDugum *TBetikEditor::ImlectekiBookmark() const
{
    d->Bosalt();
    const THtmlKonum k = d->Konum();
    if (!k.Dugum)
        return nullptr;
    if (!k.Dugum->MetinMi()) {
        // The caret cannot enter the bookmark span: it stands just before it.
        THtmlDugum *c = k.Dugum->IlkCocuk();
        // In an element the offset counts child nodes, so 2 leads to the third child; past the
        // last child c becomes null.
        for (int i = 0; c && i < k.Ofset; ++i)
            c = c->Sonraki();
        if (c && THtmlEditor_Yardimci::BookmarkMi(c))
            return c;
    }
    // Otherwise the lookup goes by the caret's own node.
    return THtmlEditor_Yardimci::ImlectekiBookmark(k.Dugum);
}

void TBetikEditor::BookmarkKoy()
{
    if (!d->kabukHazir)
        return;
    d->Bosalt();
    d->js(QStringLiteral("pravio.bookmarkKoy()"));
    d->Bosalt();
}

bool TBetikEditor::BookmarkSil()
{
    THtmlDugum *b = ImlectekiBookmark();
    if (!b || !d->kabukHazir)
        return false;
    // The node is passed as a path because the page has its own tree. The pointer b must not be
    // used after the wait, since the page's report can replace that part of the copy.
    d->js(QStringLiteral("pravio.ogeSil(%1)").arg(Js(d->es.OgeYol(b))));
    d->Bosalt();
    GorunumYenile();
    return true;
}

bool TBetikEditor::BookmarkGit(bool ileri)
{
    d->Bosalt();
    const THtmlKonum k = d->Konum();
    const THtmlDugum *bas = k.Dugum;
    // The search needs a node to start from. For a caret inside an element that is the child at
    // the offset, or the last child when the caret stands at the end.
    if (bas && !bas->MetinMi()) {
        THtmlDugum *c = bas->IlkCocuk();
        for (int i = 0; c && i < k.Ofset; ++i)
            c = c->Sonraki();
        if (c)
            bas = c;
        else if (bas->SonCocuk())
            bas = bas->SonCocuk();
    }
    THtmlDugum *dur = THtmlEditor_Yardimci::BookmarkDurakBul(d->es.Belge(), bas, ileri, Ayar.Editor_BookmarkParagrafli);
    if (!dur)
        return false;
    THtmlKonum hedef{dur, 0};
    // The caret cannot stand inside a bookmark or a node without children, so the place is given
    // as the parent and the number of siblings before it: a third child becomes offset 2.
    if (THtmlEditor_Yardimci::BookmarkMi(dur) || !dur->CocukVar()) {
        int sira = 0;
        for (THtmlDugum *c = dur->Ebeveyn()->IlkCocuk(); c && c != dur; c = c->Sonraki())
            ++sira;
        hedef = {dur->Ebeveyn(), sira};
    }
    const QJsonArray yol = d->es.KonumYol(hedef);
    d->js(QStringLiteral("pravio.yolaKoy(%1)").arg(Js(yol)));
    // Set at once rather than on the page's report, so pressing the button again goes on from the
    // new place.
    d->imlecYol = yol;
    return true;
}

int TBetikEditor::BookmarklariTemizle()
{
    d->Bosalt();
    // Counted first, as the page removes them without returning a number. With none present
    // nothing is sent.
    int n = 0;
    for (THtmlDugum *s : THtmlEditor_Yardimci::EtiketOgeleriGetir(d->es.Belge(), u"span"))
        if (THtmlEditor_Yardimci::BookmarkMi(s))
            ++n;
    if (!n)
        return 0;
    if (!d->kabukHazir) {
        d->es.NesilArttir();
        return THtmlEditor_Yardimci::BookmarklariTemizle(d->es.Belge());
    }
    d->js(QStringLiteral("pravio.bookmarklariTemizle()"));
    d->Bosalt();
    GorunumYenile();
    return n;
}

bool TBetikEditor::MetinBul(const QString &metin, bool geri, bool harfDuyarli)
{
    d->Bosalt();
    // The table is built again only when the text or the case option has changed, so repeated
    // searches in the same document are quick.
    if (d->bulNesil != d->es.Nesil() || d->bulTablo.HarfDuyarli != harfDuyarli) {
        d->bulTablo = THtmlEditor_Yardimci::BulTabloOlustur(d->es.Belge(), harfDuyarli);
        d->bulNesil = d->es.Nesil();
    }
    const TBulSonuc r = THtmlEditor_Yardimci::MetinBul(d->bulTablo, metin, geri, d->Konum());
    if (!r.Bulundu)
        return false;
    const QJsonArray bas = d->es.KonumYol(r.Bas), son = d->es.KonumYol(r.Son);
    d->js(QStringLiteral("pravio.yolaKoy(%1, %2)").arg(Js(bas), Js(son)));
    // The end of the hit becomes the caret, and the next search starts from there.
    d->imlecYol = son;
    return true;
}

// ---- view ----

double TBetikEditor::DikeyKaydirmaGetir() const { return d->dikey; }

void TBetikEditor::DikeyKaydirmaAyarla(double deger)
{
    // Stored here as well, so DikeyKaydirmaGetir gives the new value before the page reports its
    // scrolling.
    d->dikey = deger;
    d->js(QStringLiteral("pravio.kaydir(%1)").arg(deger));
}

void TBetikEditor::KaydirmaCanlandir(int hedef, double saniye)
{
    d->js(QStringLiteral("pravio.kaydirmaCanlandir(%1, %2)").arg(hedef).arg(saniye));
}

void TBetikEditor::GorunumYenile()
{
    d->gorunum->update();
    // Asks for a fresh caret report, through which the toolbar is brought up to date.
    if (d->kabukHazir)
        d->js(QStringLiteral("pravio.imlecBildir()"));
}

int TBetikEditor::Olcek() const { return d->olcek->value(); }
void TBetikEditor::OlcekAyarla(int yuzde) { d->olcek->setValue(TEditorBicim::OlcekSinirla(yuzde)); }
bool TBetikEditor::OlcekIsaretli() const { return d->olcekIsaret; }
void TBetikEditor::OlcekIsaretAyarla(bool isaret) { d->olcekIsaret = isaret; }

// ---- edit commands ----

bool TBetikEditor::GeriAlVar() const
{
    // An edit still on its way from the page would change the answer, so it is waited for.
    d->Bosalt();
    return d->es.GeriAlVar();
}

bool TBetikEditor::YineleVar() const
{
    d->Bosalt();
    return d->es.YineleVar();
}

void TBetikEditor::GeriAl()
{
    // Edits not yet reported have to enter the history first, or undo would take back the step
    // before the latest one.
    d->Bosalt();
    QJsonArray imlec;
    const QList<TBirimIslem> i = d->es.GeriAl(&imlec);
    if (i.isEmpty())
        return;
    // The copy has already been changed by es.GeriAl; this carries the same operations to the
    // page, with the caret that belongs to that state.
    d->It(i, imlec);
    d->Degisti();
}

void TBetikEditor::Yinele()
{
    d->Bosalt();
    QJsonArray imlec;
    const QList<TBirimIslem> i = d->es.Yinele(&imlec);
    if (i.isEmpty())
        return;
    d->It(i, imlec);
    d->Degisti();
}

// The page does the cutting itself, and the removed text reaches the copy as an ordinary edit.
void TBetikEditor::Kes() { d->sayfa->triggerAction(QWebEnginePage::Cut); }
void TBetikEditor::Kopyala() { d->sayfa->triggerAction(QWebEnginePage::Copy); }

void TBetikEditor::Yapistir(TYapistirBicim bicim)
{
    // The format waits in AyarDurum until the page's "yapistir" message uses it, since the paste
    // completes only after this call returns. Focus goes to the page so that the text lands there
    // and not in a toolbar field.
    AyarDurum.YapistirBicim = bicim;
    d->gorunum->setFocus();
    d->sayfa->triggerAction(QWebEnginePage::Paste);
}

void TBetikEditor::TumunuSec() { d->sayfa->triggerAction(QWebEnginePage::SelectAll); }

void TBetikEditor::AramaPaneliGoster()
{
    d->gezBaslik->setText(TDil::Dil("Main_Find", "Find"));
    d->gezBookmark->hide();
    d->gezAra->show();
    // The width allows for the layout's margin of 4 on each side: 208 + 8 = 216. The unused part
    // is hidden before adjustSize, so the height fits the search alone.
    d->gezinti->setFixedWidth(d->gezAra->width() + 8);
    d->gezinti->adjustSize();
    // Placed 8 pixels from the bottom left corner, which needs the final height and so comes after
    // adjustSize.
    d->gezinti->move(8, height() - d->gezinti->height() - 8);
    d->gezinti->show();
    d->gezinti->raise();
    // With the old text selected, typing replaces it and Enter repeats it.
    d->gezAraMetin->selectAll();
    d->gezAraMetin->setFocus();
}

void TBetikEditor::BookmarkPaneliGoster()
{
    d->gezBaslik->setText(tr("Bookmarks"));
    d->gezAra->hide();
    d->gezBookmark->show();
    d->gezinti->setFixedWidth(d->gezBookmark->width() + 8);
    d->gezinti->adjustSize();
    d->gezinti->move(8, height() - d->gezinti->height() - 8);
    d->gezinti->show();
    d->gezinti->raise();
}

void TBetikEditor::BulSonraki()
{
    // Without an earlier search there is nothing to repeat, so the panel opens to ask for a text.
    if (d->sonAra.isEmpty())
        AramaPaneliGoster();
    else
        MetinBul(d->sonAra);
}

QString TBetikEditor::BelgeBilgiMetni() const
{
    // Counts the plain text of the document; Html() drains first, so the latest typing is
    // included.
    const auto [harf, kelime] = TEditorBicim::HarfKelime(Corvane::HtmlDuzMetin(Html()));
    const QString crlf = QStringLiteral("\r\n");
    return TDil::Dil("StdMain_TextInfo", "Text info") + ":" + crlf + crlf + "    " + QString::number(harf) + "\t "
           + TDil::Dil("StdMain_TextInfoLetters", "letters") + crlf + "    " + QString::number(kelime) + "\t "
           + TDil::Dil("StdMain_TextInfoWords", "words") + crlf;
}

QList<QAction *> TBetikEditor::DuzenEylemleri() const { return d->duzen; }

void TBetikEditor::SoruAyarla(std::function<bool(const QString &)> soru) { d->soru = std::move(soru); }
void TBetikEditor::UcluSoruAyarla(std::function<int(const QString &)> soru) { d->ucluSoru = std::move(soru); }

int TBetikEditor::DosyaDegistiKontrol()
{
    // NoButton means there is nothing to save and nobody was asked. Otherwise the result is the
    // chosen button, and a handler set through UcluSoruAyarla has its value passed on unchanged.
    if (!Degisti())
        return QMessageBox::NoButton;
    const QString metin = TDil::Dil("StdMain_EditorSaveChanges", "Save changes?");
    if (d->ucluSoru)
        return d->ucluSoru(metin);
    return QMessageBox::information(this, QString(), metin, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

bool TBetikEditor::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == d->olcekYuzde && (olay->type() == QEvent::Enter || olay->type() == QEvent::MouseButtonPress)) {
        d->olcek->show();
    } else if (nesne == d->olcek) {
        if (olay->type() == QEvent::Leave || olay->type() == QEvent::FocusOut)
            d->olcek->hide();
        else if (olay->type() == QEvent::Wheel) {
            const int yon = static_cast<QWheelEvent *>(olay)->angleDelta().y();
            d->olcekIsaret = true;
            // Each wheel event moves one step whatever its angle, and a purely sideways one moves
            // none. Returning true keeps the slider from adding its own movement.
            OlcekAyarla(d->olcek->value() + (yon > 0 ? 1 : yon < 0 ? -1 : 0) * TEditorBicim::OlcekAdim);
            return true;
        }
    } else if (nesne == d->gezAraMetin && olay->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent *>(olay)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            if (!d->gezAraMetin->text().isEmpty()) {
                MetinBul(d->gezAraMetin->text());
                // Kept for F3, just as with the Find button.
                d->sonAra = d->gezAraMetin->text();
            }
            d->gezAraMetin->selectAll();
            return true;
        }
        if (tus == Qt::Key_Escape) {
            d->gezinti->hide();
            d->gorunum->setFocus();
            return true;
        }
    } else if (nesne == d->fontListe && olay->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent *>(olay)->key();
        const int yeni = TEditorBicim::FontListeTus(d->fontListe->currentIndex(), d->fontListe->count(), tus);
        // Navigation keys are consumed even when the index stays the same, for instance at the end
        // of the list, so that the combo box does not act on them as well. Other keys are consumed
        // only if they chose a different font.
        if (yeni != d->fontListe->currentIndex() || tus == Qt::Key_Up || tus == Qt::Key_Down || tus == Qt::Key_PageUp
            || tus == Qt::Key_PageDown || tus == Qt::Key_Home || tus == Qt::Key_End) {
            if (yeni >= 0)
                d->fontListe->setCurrentIndex(yeni);
            return true;
        }
    }
    return QWidget::eventFilter(nesne, olay);
}

// ---- header edit ----

bool TBetikEditor::BaslikDuzenle(const QString &kod, const std::function<void(THtmlDugum *)> &duzenle)
{
    d->Bosalt();
    TBelgeEsitleyici &es = d->es;
    THtmlDugum *kap = es.Belge().HikayeKabi();
    THtmlDugum *baslik = nullptr;
    // The first header with this id is taken.
    for (THtmlDugum *b : THtmlEditor_Yardimci::BasliklariGetir(es.Belge()))
        if (b->Ozn(u"id") == kod) {
            baslik = b;
            break;
        }
    if (!baslik || !kap)
        return false;
    // The body-level unit holding the header is what the page and the history replace.
    THtmlDugum *ust = baslik;
    // Climbs to the direct child of the story container. A header outside the container ends at a
    // node that matches no unit, and the method returns false.
    while (ust->Ebeveyn() && ust->Ebeveyn() != kap)
        ust = ust->Ebeveyn();
    const QVector<TBelgeEsitleyici::TBirim> birimler = es.Birimler();
    int bas = -1;
    for (int i = 0; i < birimler.size() && bas < 0; ++i)
        if (birimler[i].Ilk == ust)
            bas = i;
    if (bas < 0)
        return false;
    // The unit's text is kept for comparison and as the undo state. The callback edits the header
    // in place and must leave the number of units alone, because the result is read back at the
    // same index.
    const QString eski = TBelgeEsitleyici::BirimYaz(birimler[bas]);
    duzenle(baslik);
    es.Belge().DegistiAyarla(true);
    const QString yeni = TBelgeEsitleyici::BirimYaz(es.Birimler()[bas]);
    // If the text is the same there is nothing to undo or to send, so no history entry is made.
    if (yeni == eski)
        return true;
    // The callback changed nodes directly, so the generation is raised here to make cached search
    // tables outdated.
    es.NesilArttir();
    TBirimIslem ileri;
    ileri.Bas = bas;
    ileri.Silinen = 1;
    ileri.Html = {yeni};
    // Undo replaces the same single unit and differs only in the text it puts there.
    TBirimIslem geri = ileri;
    geri.Html = {eski};
    TBelgeEsitleyici::TKayit k;
    k.Ileri = {ileri};
    k.Geri = {geri};
    es.KayitEkle(k);
    // The copy was changed by the callback, so only the page still needs the operation.
    d->It({ileri});
    d->Degisti();
    return true;
}
