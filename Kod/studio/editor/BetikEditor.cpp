#include "studio/editor/BetikEditorIc.h"

#include "studio/editor/EditorBicim.h"
#include "studio/editor/YapistirHazirla.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/Yuvarla.h"
#include "Yardimci/ProYardimci.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QWindow>
#include <QJsonDocument>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace BetikEditorIc {

QString Js(const QJsonValue &v)
{
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

}   // namespace BetikEditorIc

using namespace BetikEditorIc;

namespace {

// A text as a JavaScript string literal; the whole script goes this way, so
// it is one pass without a JSON document in between.
QString JsMetin(const QString &m)
{
    QString s;
    s.reserve(m.size() + m.size() / 16 + 2);
    s += u'"';
    for (const QChar c : m) {
        switch (c.unicode()) {
        case '"': s += QLatin1String("\\\""); break;
        case '\\': s += QLatin1String("\\\\"); break;
        case '\n': s += QLatin1String("\\n"); break;
        case '\r': s += QLatin1String("\\r"); break;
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

}   // namespace

namespace {

// While a flush waits past its first second the operator's input goes nowhere
// but to its progress box; keys for the page are held for it (the editor's own
// filter holds them), not lost.
class TBeklemeSuzgec : public QObject {
public:
    TBeklemeSuzgec(QWidget *kutu, QWidget *yazim) : FKutu(kutu), FYazim(yazim) {}
    bool eventFilter(QObject *nesne, QEvent *olay) override
    {
        switch (olay->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            if (nesne == FYazim)
                return false;
            [[fallthrough]];
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu: {
            auto *w = qobject_cast<QWidget *>(nesne);
            if (!w) {
                auto *p = qobject_cast<QWindow *>(nesne);
                return !(p && FKutu->windowHandle() == p);
            }
            return w->window() != FKutu;
        }
        default: return false;
        }
    }

private:
    QWidget *FKutu;
    QPointer<QWidget> FYazim;
};

}   // namespace

bool TBetikEditor::TIc::Bosalt()
{
    if (!kabukHazir)
        return true;
    // Inside another flush nothing can be waited for: that one's caller reads first.
    if (bosaltiliyor)
        return false;
    bosaltiliyor = true;
    emit q->BosaltmaBasladi();
    const int t = ++belirtec;
    Sirali(QStringLiteral("bosalt"), QString::number(t));
    // Answered too: what the caller sends next goes to the page at once.
    auto bitti = [&] { return sonBelirtec >= t && !ozetBozuk && cevapNo == cagriNo && cikislar.empty(); };
    QEventLoop dongu;
    auto bak = [&] {
        if (bitti() || !kabukHazir)
            dongu.quit();
    };
    QTimer saat;
    saat.setInterval(50);
    QObject::connect(&saat, &QTimer::timeout, &dongu, bak);
    QObject::connect(kopru, &TEditorKopru::Geldi, &dongu, bak, Qt::QueuedConnection);
    saat.start();
    QTimer gosterge;
    gosterge.setSingleShot(true);
    QObject::connect(&gosterge, &QTimer::timeout, &dongu, &QEventLoop::quit);
    gosterge.start(1000);
    // Only the page's messages are wanted here, so user input waits.
    dongu.exec(QEventLoop::ExcludeUserInputEvents);
    if (!bitti() && kabukHazir) {
        // No time limit: a slow page is waited for, unless the operator gives up.
        QProgressDialog kutu(TDil::Dil("StdMain_EditorReading", "Reading the text from the editor..."),
                             TDil::Dil("Main_Cancel", "Cancel"), 0, 0, q);
        kutu.setObjectName(QStringLiteral("EditorBekleDlg"));
        kutu.setWindowTitle(KutuBaslik());
        kutu.setWindowModality(Qt::NonModal);
        kutu.setMinimumDuration(0);
        kutu.setAutoClose(false);
        kutu.setAutoReset(false);
        QObject::connect(&kutu, &QProgressDialog::canceled, &dongu, &QEventLoop::quit);
        TBeklemeSuzgec suzgec(&kutu, yazimYeri);
        qApp->installEventFilter(&suzgec);
        kutu.show();
        if (!bitti() && kabukHazir)
            dongu.exec();
        qApp->removeEventFilter(&suzgec);
    }
    const bool oldu = bitti();
    if (!oldu) {
        TProYardimci::GunlukYaz(QStringLiteral("Editor: the page's text could not be read"));
        // The calls still waiting in the page go as they are; our keys follow.
        if (kabukHazir)
            sayfa->runJavaScript(QStringLiteral("pravio.tusEsitle(%1, %2)").arg(tusBasilan).arg(tusBirakilan));
        SiraSifirla(kabukHazir);
    }
    bosaltiliyor = false;
    emit q->BosaltmaBitti();
    SonraPlanla();
    return oldu;
}

void TBetikEditor::TIc::Sirali(const QString &ad, const QString &arg)
{
    TCikis c;
    c.ad = ad;
    c.arg = arg;
    cikislar.push_back(std::move(c));
    Pompala();
}

void TBetikEditor::TIc::Pompala()
{
    while (!cikislar.empty() && cevapNo == cagriNo) {
        TCikis c = std::move(cikislar.front());
        cikislar.pop_front();
        if (c.tus) {
            // A key's shortcut check goes only with its key: a shortcut of
            // the Studio took the key, and the view must not keep its editing.
            if (c.tus->type() != QEvent::ShortcutOverride || SiradakiTusu(*static_cast<QKeyEvent *>(c.tus.get())))
                TusIlet(c.tus.get());
            continue;
        }
        if (!kabukHazir)
            continue;
        ++cagriNo;
        sayfa->runJavaScript(QStringLiteral("pravio.sirali(%1, %2, %3, \"%4\", [%5])")
                                 .arg(cagriNo)
                                 .arg(tusBasilan)
                                 .arg(tusBirakilan)
                                 .arg(c.ad, c.arg));
    }
}

bool TBetikEditor::TIc::SiradakiTusu(const QKeyEvent &denetim) const
{
    if (cikislar.empty() || !cikislar.front().tus || cikislar.front().tus->type() != QEvent::KeyPress)
        return false;
    const auto *t = static_cast<const QKeyEvent *>(cikislar.front().tus.get());
    return t->key() == denetim.key() && t->modifiers() == denetim.modifiers();
}

void TBetikEditor::TIc::TusIlet(QEvent *olay)
{
    if (!yazimYeri)
        return;
    tusIletiliyor = true;
    QCoreApplication::sendEvent(yazimYeri, olay);
    tusIletiliyor = false;
}

bool TBetikEditor::TIc::TusSuz(QEvent *olay)
{
    const QEvent::Type tur = olay->type();
    if (tur != QEvent::KeyPress && tur != QEvent::KeyRelease && tur != QEvent::InputMethod
        && tur != QEvent::ShortcutOverride)
        return false;
    if (!tusIletiliyor && kabukHazir && (cevapNo != cagriNo || !cikislar.empty())) {
        // The view takes the editing a key stands for (Shift+Home, Ctrl+Left)
        // from the key's shortcut check and gives it to the next key it
        // passes on: held, the check waits with its key. Plain keys are
        // the page's; with Ctrl or Alt the Studio's shortcuts may act (in order).
        if (tur == QEvent::ShortcutOverride
            && !(static_cast<QKeyEvent *>(olay)->modifiers()
                 & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            olay->accept();
        TCikis c;
        c.tus.reset(olay->clone());
        cikislar.push_back(std::move(c));
        return true;
    }
    if (tur == QEvent::KeyPress)
        ++tusBasilan;
    else if (tur == QEvent::KeyRelease)
        ++tusBirakilan;
    return false;
}

void TBetikEditor::TIc::SiraSifirla(bool sayfaVar)
{
    cevapNo = cagriNo;
    // Held keys still go to the page, in order; held calls only to a page that is there.
    if (!sayfaVar)
        cikislar.remove_if([](const TCikis &c) { return !c.tus; });
    Pompala();
}

void TBetikEditor::TIc::SonraPlanla()
{
    // From the event loop: the caller of the flush goes on reading first.
    if (sonraPlanli || sonralar.isEmpty())
        return;
    sonraPlanli = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            sonraPlanli = false;
            SonraCalistir();
        },
        Qt::QueuedConnection);
}

void TBetikEditor::TIc::SonraCalistir()
{
    // Inside a later flush it waits for that one's end.
    while (!bosaltiliyor && !sonralar.isEmpty()) {
        const TSonra s = sonralar.takeFirst();
        if (!s.baglam)
            continue;
        // The work asks whether the editor still waits: for the rest of the
        // queue it does not, or each would put itself behind the others forever.
        const bool onceki = std::exchange(sonraCalisiyor, true);
        s.is();
        sonraCalisiyor = onceki;
    }
}

void TBetikEditor::TIc::SayfayaGonder()
{
    ++itmeSira;
    yoldakiler.append({itmeSira, {}, {}, false});
    sayfaHazir = false;
    Sirali(QStringLiteral("yukle"),
           QStringLiteral("%1, %2, %3").arg(itmeSira).arg(JsMetin(es.GovdeIcHtml())).arg(yukleKoru ? "true" : "false"));
    yukleKoru = false;
}

void TBetikEditor::TIc::It(const QList<TBirimIslem> &islemler, const QJsonArray &imlec,
                           const QList<TBirimIslem> *geri)
{
    if (!kabukHazir || (islemler.isEmpty() && imlec.isEmpty()))
        return;
    QJsonArray a;
    for (const TBirimIslem &i : islemler)
        a.append(i.Json());
    ++itmeSira;
    const bool tasinir = geri && imlec.isEmpty()
                         && std::all_of(islemler.begin(), islemler.end(),
                                        [](const TBirimIslem &i) { return i.Tur == TBirimIslem::Ozn; });
    yoldakiler.append({itmeSira, islemler, tasinir ? *geri : QList<TBirimIslem>(), tasinir});
    Sirali(QStringLiteral("it"),
           QStringLiteral("%1, %2, %3").arg(itmeSira).arg(Js(a)).arg(imlec.isEmpty() ? "null" : Js(imlec)));
}

void TBetikEditor::TIc::Aldi(int sira)
{
    while (!yoldakiler.isEmpty() && yoldakiler.first().sira <= sira)
        yoldakiler.removeFirst();
}

bool TBetikEditor::TIc::ItmelerinOnundeUygula(const QJsonObject &m, const QStringList &html,
                                              const QJsonArray &imlecOnce)
{
    // Every push since the page's number is known and can be moved.
    int beklenen = m["sira"].toInt() + 1;
    for (const TItme &t : std::as_const(yoldakiler)) {
        if (t.sira != beklenen++ || !t.tasinir)
            return false;
    }
    if (beklenen != itmeSira + 1)
        return false;
    for (auto t = yoldakiler.crbegin(); t != yoldakiler.crend(); ++t)
        es.OznUygula(t->geri);
    const bool uydu = es.SayfaDegisti(m["bas"].toInt(), m["silinen"].toInt(), html, imlecOnce, imlecYol,
                                      m["birlesik"].toBool());
    // The page's digest is of the body before our pushes.
    if (uydu && !ozetBozuk)
        OzetDenetle(m, QStringLiteral("a change of units %1..%2 made before our last push")
                           .arg(m["bas"].toInt())
                           .arg(m["bas"].toInt() + html.size()));
    for (TItme &t : yoldakiler)
        t.geri = es.OznUygula(t.ileri);
    return uydu;
}

bool TBetikEditor::TIc::OzetDenetle(const QJsonObject &m, const QString &ne)
{
    if (!m.contains("ozet"))
        return true;
    const quint32 bizim = es.Ozet();
    const quint32 sayfanin = quint32(m["ozet"].toDouble());
    if (bizim == sayfanin || okunamayan == sayfanin)
        return true;
    TProYardimci::GunlukYaz(QStringLiteral("Editor: the document differs from the page after %1 (digest %2, page %3); "
                                           "the whole text is read from the page")
                                .arg(ne)
                                .arg(bizim, 8, 16, QLatin1Char('0'))
                                .arg(sayfanin, 8, 16, QLatin1Char('0')));
    ozetBozuk = true;
    YenidenEsitle();
    return false;
}

void TBetikEditor::TIc::Mesaj(const QJsonObject &m)
{
    const QString tur = m["tur"].toString();
    if (tur == "degisti") {
        QStringList html;
        for (const QJsonValue v : m["html"].toArray())
            html.append(v.toString());
        const QJsonArray once = imlecYol;
        imlecYol = m["imlec"].toArray();
        Aldi(m["sira"].toInt());
        if (m["sira"].toInt() != itmeSira) {
            // Made before our last push reached the page.
            if (!ItmelerinOnundeUygula(m, html, once)) {
                ozetBozuk = true;
                YenidenEsitle();
            }
        } else if (!es.SayfaDegisti(m["bas"].toInt(), m["silinen"].toInt(), html, once, imlecYol,
                                    m["birlesik"].toBool())) {
            ozetBozuk = true;
            YenidenEsitle();
        } else if (!ozetBozuk) {
            OzetDenetle(
                m,
                QStringLiteral("a change of units %1..%2").arg(m["bas"].toInt()).arg(m["bas"].toInt() + html.size()));
        }
        Degisti();
    } else if (tur == "bosaltildi") {
        Aldi(m["sira"].toInt());
        if (m["sira"].toInt() == itmeSira && !ozetBozuk)
            OzetDenetle(m, QStringLiteral("a flush"));
        sonBelirtec = qMax(sonBelirtec, m["belirtec"].toInt());
    } else if (tur == "imlec") {
        const QJsonObject secim = m["secim"].toObject();
        if (secim.contains("son"))
            imlecYol = secim["son"].toArray();
        secimBos = secim["bas"] == secim["son"];
        // The menu opens at once on a right-click; the caret the click put
        // may be reported after it.
        if (popMenu && popMenu->isVisible())
            popBookmark->setChecked(KonumdakiBookmark() != nullptr);
        if (m.contains("stil")) {
            imlecStil = m["stil"].toObject();
            q->EditorStilDurumGuncelle();
        }
    } else if (tur == "gorunur") {
        QVector<bool> g;
        for (const QJsonValue v : m["liste"].toArray())
            g.append(v.toBool());
        if (g.size() == model.rowCount())
            model.GorunurAyarla(g);
    } else if (tur == "kaydir") {
        dikey = m["y"].toDouble();
    } else if (tur == "sira") {
        cevapNo = qMax(cevapNo, m["no"].toInt());
        Pompala();
    } else if (tur == "hazir") {
        kabukHazir = true;
        // A fresh page: its count of keys is where ours starts.
        tusBasilan = m["basilan"].toInt();
        tusBirakilan = m["birakilan"].toInt();
        cagriNo = cevapNo = 0;
        yoldakiler.clear();
        SiraSifirla(true);
        if (gorunum->focusProxy() && gorunum->focusProxy() != yazimYeri) {
            yazimYeri = gorunum->focusProxy();
            yazimYeri->installEventFilter(q);
        }
        SayfayaGonder();
        js(QStringLiteral("pravio.stil(%1)").arg(Js(stil)));
        js(QStringLiteral("pravio.olcek(%1)").arg(olcek->value() / 100.0));
        if (!fontDenetlendi) {
            fontDenetlendi = true;
            q->FontDenetle();
            q->FontlariOlc();
        }
        js(QStringLiteral("pravio.ayarla({imlecTus: %1, rtl: %2})")
               .arg(Ayar.Kisayol_ImleceGit)
               .arg(Ayar.Editor_RtlAktif ? "true" : "false"));
    } else if (tur == "yuklendi") {
        Aldi(m["sira"].toInt());
        if (m["sira"].toInt() != itmeSira)
            return;
        sayfaHazir = true;
        if (m["adet"].toInt() != es.BirimSayisi()) {
            ozetBozuk = true;
            YenidenEsitle();
        } else {
            OzetDenetle(m, QStringLiteral("a load"));
        }
        emit q->SayfaYuklendi();
    } else if (tur == "tumu") {
        Aldi(m["sira"].toInt());
        if (m["sira"].toInt() != itmeSira) {
            YenidenEsitle();
            return;
        }
        QStringList html;
        for (const QJsonValue v : m["html"].toArray())
            html.append(v.toString());
        if (ozetBozuk) {
            // Where the two parted, for whoever reads the log.
            const QStringList bizim = es.BirimHtmlleri();
            int i = 0;
            while (i < bizim.size() && i < html.size() && bizim[i] == html[i])
                ++i;
            TProYardimci::GunlukYaz(QStringLiteral("Editor: unit %1 of %2 held %3, the page has %4 (of %5)")
                                        .arg(i)
                                        .arg(bizim.size())
                                        .arg(bizim.value(i).left(160), html.value(i).left(160))
                                        .arg(html.size()));
        }
        es.TumunuAyarla(html);
        // The page's own units, as our reader takes them; should they still
        // differ, reading again would give the same.
        okunamayan.reset();
        if (es.Ozet() != quint32(m["ozet"].toDouble()))
            okunamayan = quint32(m["ozet"].toDouble());
        if (okunamayan)
            TProYardimci::GunlukYaz(QStringLiteral("Editor: the document differs from the page even when read whole"));
        ozetBozuk = false;
    } else if (tur == "imlecegit") {
        emit q->ImleceGitIstendi();
    } else if (tur == "olcek") {
        olcekIsaret = true;
        q->OlcekAyarla(olcek->value() + m["adim"].toInt() * TEditorBicim::OlcekAdim);
    } else if (tur == "geri") {
        q->GeriAl();
    } else if (tur == "yinele") {
        q->Yinele();
    } else if (tur == "yapistir") {
        const QString html =
            TYapistirHazirla::Hazirla(m["html"].toString(), m["metin"].toString(), AyarDurum.YapistirBicim);
        AyarDurum.YapistirBicim = TYapistirBicim::Normal;
        Sirali(QStringLiteral("htmlEkle"), Js(html));
    }
}

TBetikEditor::~TBetikEditor()
{
    // The panel may sit in the main window's layout; it belongs to us.
    delete d->panel;
}

// ---- document ----

void TBetikEditor::HtmlYukle(const QString &html, bool konumKoru)
{
    // The page's parser reads CR LF and a lone CR as LF: so does our copy, or
    // the two would differ from the start (the iNews loader ends its lines so).
    if (html.contains(u'\r')) {
        QString n = html;
        n.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        d->es.Yukle(n);
    } else {
        d->es.Yukle(html);
    }
    d->imlecYol = {};
    if (d->kabukHazir) {
        d->yukleKoru = konumKoru;
        d->SayfayaGonder();
    }
    HaberListeGuncelleSaatli();
}

QString TBetikEditor::Html() const
{
    d->Bosalt();
    return d->es.Belge().Yaz();
}

const THtmlBelge &TBetikEditor::Belge() const
{
    d->Bosalt();
    return d->es.Belge();
}

std::optional<QString> TBetikEditor::SayfaHtml()
{
    if (!d->Bosalt()) {
        MesajServis().Hata(
            this, TDil::Dil("StdMain_EditorNotRead", "The text in the editor could not be read. Nothing was done."));
        return std::nullopt;
    }
    return d->es.Belge().Yaz();
}

bool TBetikEditor::Degisti() const
{
    d->Bosalt();
    return d->es.Belge().Degisti();
}

void TBetikEditor::DegistiAyarla(bool degisti) { d->es.Belge().DegistiAyarla(degisti); }

bool TBetikEditor::Bekliyor() const
{
    return d->bosaltiliyor || (!d->sonraCalisiyor && !d->sonralar.isEmpty());
}

void TBetikEditor::BeklemeSonra(QObject *Baglam, std::function<void()> Is)
{
    if (!Bekliyor()) {
        Is();
        return;
    }
    d->sonralar.append({Baglam, std::move(Is)});
    if (!d->bosaltiliyor)
        d->SonraPlanla();
}

bool TBetikEditor::SayfaHazir() const { return d->sayfaHazir; }

QWebEngineView *TBetikEditor::Gorunum() const { return d->gorunum; }

TEditorKopru *TBetikEditor::Kopru() const { return d->kopru; }

const THaberListeModel &TBetikEditor::HaberModel() const { return d->model; }

void TBetikEditor::PrompterImlecEkle()
{
    // The marker only shows the engine where to jump; it is not the operator's
    // edit, so on its own it never makes the script ask to be saved.
    d->Bosalt();
    const bool degisti = d->es.Belge().Degisti();
    if (!d->kabukHazir) {
        THtmlKonum k = d->Konum();
        if (!k.Dugum)
            k = {d->es.Belge().HikayeKabi(), 0};
        THtmlEditor_Yardimci::PrompterImlecEkle(d->es.Belge(), k);
        d->es.NesilArttir();
    } else {
        d->Sirali(QStringLiteral("imlecEkle"));
        d->Bosalt();
    }
    d->es.Belge().DegistiAyarla(degisti);
}

int TBetikEditor::PrompterImlecTemizle()
{
    d->Bosalt();
    const int n = THtmlEditor_Yardimci::EtiketOgeleriGetir(d->es.Belge(), u"promptercursor").size();
    if (!n)
        return 0;
    if (!d->kabukHazir) {
        d->es.NesilArttir();
        return THtmlEditor_Yardimci::PrompterImlecTemizle(d->es.Belge());
    }
    d->Sirali(QStringLiteral("imlecTemizle"));
    d->Bosalt();
    return n;
}

// ---- story list ----

QWidget *TBetikEditor::HaberListePaneli() const { return d->panel; }

void TBetikEditor::HaberListeGuncelleSaatli()
{
    d->listeSaat.stop();
    d->listeSaat.start();
}

void TBetikEditor::HaberListeGuncelle(int secilecek)
{
    d->Bosalt();
    d->ListeKur(secilecek);
}

void TBetikEditor::TIc::ListeKur(int secilecek)
{
    TIc *d = this;
    TBetikEditor *q = this->q;
    d->listeSaat.stop();
    THaberListeGrid *g = d->panel->Grid();
    const int secili = g->SeciliSatir();
    // -1 keeps the top row the operator sees.
    if (secilecek < 0)
        secilecek = g->rowAt(0);
    if (THtmlEditor_Yardimci::BasliklariGetir(d->es.Belge()).isEmpty()) {
        // Nothing to list, and nothing for an automatic update to send.
        d->model.Temizle();
        return;
    }
    QList<TBirimIslem> geri;
    const QList<TBirimIslem> ileri = d->es.KodlariDuzelt(false, &geri);
    d->It(ileri, {}, &geri);
    d->model.Kur(d->es.Belge());
    d->model.AktifAyarla(d->aktifKod, d->bagli);
    if (secili >= 0 && secili < d->model.rowCount())
        g->selectRow(secili);
    if (d->kabukHazir)
        d->js(QStringLiteral("pravio.gorunurlerSaatli()"));
    if (secilecek >= 0 && secilecek < d->model.rowCount() && g->rowAt(0) != secilecek)
        g->UstSatirYap(secilecek);
    emit q->OtoGuncelleIstendi(true, true);
}

void TBetikEditor::HaberListeTakipEt(const QString &haberKodu)
{
    d->aktifKod = haberKodu;
    d->model.AktifAyarla(haberKodu, d->bagli);
    THaberListeGrid *g = d->panel->Grid();
    if (!d->model.rowCount() || !d->takip)
        return;
    const int satir = d->model.KodBul(haberKodu);
    if (satir < 0)
        return;
    const int ust = g->rowAt(0);
    int alt = g->rowAt(g->viewport()->height() - 1);
    if (alt < 0)
        alt = d->model.rowCount() - 1;
    const int gorunen = qMax(1, alt - ust + 1);
    if (satir < ust)
        g->UstSatirYap(satir);
    else if (satir > alt)
        g->UstSatirYap(qMax(0, satir - gorunen + 2));
    g->viewport()->update();
}

int TBetikEditor::HaberListeUstSatir() const { return d->model.rowCount() ? d->panel->Grid()->rowAt(0) : -1; }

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
    if (!listeGuncel)
        d->It(d->es.KodlariDuzelt(false));
    bool oldu = false;
    d->It(d->es.HaberTasi(kaynak, hedef, &oldu));
    if (!oldu)
        return false;
    const int yeni = THaberListeModel::TasimaSonrasiSatir(kaynak, qMin(hedef, d->model.rowCount()));
    bool izledi = listeGuncel && d->model.Tasi(kaynak, qMin(hedef, d->model.rowCount()));
    if (izledi) {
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
    d->panel->Grid()->SatirSec(yeni);
    emit IcerikDegisti();
    return true;
}

void TBetikEditor::HaberListeHaberGizle(int satir, bool gizli)
{
    const THaberSatir *h = d->model.Haber(satir);
    if (!h)
        return;
    // Taken before the flush: the list may be rebuilt while it waits.
    const QString kod = h->Kod;
    d->Bosalt();
    const QVector<THaberSatir> &satirlar = d->model.Haberler();
    for (int i = 0; i < satirlar.size(); ++i)
        if (satirlar[i].Kod == kod) {
            d->model.GizliAyarla(i, gizli);
            break;
        }
    bool oldu = false;
    d->It(d->es.HaberGizle(kod, gizli, &oldu));
    if (oldu)
        emit IcerikDegisti();
    emit OtoGuncelleIstendi(true, true);
}

bool TBetikEditor::HabereGit(int satir)
{
    const THaberSatir *h = d->model.Haber(satir);
    if (!h || !d->kabukHazir)
        return false;
    // Taken before the flush: the list may be rebuilt while it waits.
    const QString kod = h->Kod;
    d->Bosalt();
    bool var = false;
    for (const THtmlDugum *b : THtmlEditor_Yardimci::BasliklariGetir(d->es.Belge()))
        if (b->Ozn(u"id") == kod)
            var = true;
    if (!var)
        return false;
    EngineTakipAyarla(false);
    d->Sirali(QStringLiteral("habereGit"), Js(kod));
    d->gorunum->setFocus();
    d->Bosalt();
    return true;
}

// ---- view ----

double TBetikEditor::DikeyKaydirmaGetir() const { return d->dikey; }

void TBetikEditor::DikeyKaydirmaAyarla(double deger)
{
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
    if (d->kabukHazir)
        d->js(QStringLiteral("pravio.imlecBildir()"));
}

int TBetikEditor::Olcek() const { return d->olcek->value(); }

void TBetikEditor::OlcekAyarla(int yuzde) { d->olcek->setValue(TEditorBicim::OlcekSinirla(yuzde)); }

bool TBetikEditor::OlcekIsaretli() const { return d->olcekIsaret; }

void TBetikEditor::OlcekSigdir()
{
    if (!d->olcekIsaret)
        OlcekAyarla(TEditorBicim::OlcekSigan(d->gorunum->width()));
}

void TBetikEditor::OlcekIsaretAyarla(bool isaret) { d->olcekIsaret = isaret; }

// ---- header edit ----

bool TBetikEditor::BaslikDuzenle(const QString &kod, const std::function<void(THtmlDugum *)> &duzenle)
{
    d->Bosalt();
    TBelgeEsitleyici &es = d->es;
    THtmlDugum *kap = es.Belge().HikayeKabi();
    THtmlDugum *baslik = nullptr;
    for (THtmlDugum *b : THtmlEditor_Yardimci::BasliklariGetir(es.Belge()))
        if (b->Ozn(u"id") == kod) {
            baslik = b;
            break;
        }
    if (!baslik || !kap)
        return false;
    // The body-level unit holding the header is what the page and the history replace.
    THtmlDugum *ust = baslik;
    while (ust->Ebeveyn() && ust->Ebeveyn() != kap)
        ust = ust->Ebeveyn();
    const QVector<TBelgeEsitleyici::TBirim> birimler = es.Birimler();
    int bas = -1;
    for (int i = 0; i < birimler.size() && bas < 0; ++i)
        if (birimler[i].Ilk == ust)
            bas = i;
    if (bas < 0)
        return false;
    const QString eski = TBelgeEsitleyici::BirimYaz(birimler[bas]);
    duzenle(baslik);
    es.Belge().DegistiAyarla(true);
    const QString yeni = TBelgeEsitleyici::BirimYaz(es.Birimler()[bas]);
    if (yeni == eski)
        return true;
    es.NesilArttir();
    TBirimIslem ileri;
    ileri.Bas = bas;
    ileri.Silinen = 1;
    ileri.Html = {yeni};
    TBirimIslem geri = ileri;
    geri.Html = {eski};
    TBelgeEsitleyici::TKayit k;
    k.Ileri = {ileri};
    k.Geri = {geri};
    es.KayitEkle(k);
    d->It({ileri});
    d->Degisti();
    return true;
}
