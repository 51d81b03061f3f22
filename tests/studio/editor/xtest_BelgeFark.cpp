// The Studio's copy of the script against the page the operator edits: random
// edit sequences through real keys and the editor's own commands, the two
// compared after every step. A failure prints its seed and the shortest
// sequence found that still fails.
//
// PRAVIO_FARK_TOHUM (comma-separated seeds) and PRAVIO_FARK_ADIM (steps per
// seed) run more by hand, PRAVIO_FARK_ACLIK=1 with the Studio starved of CPU;
// the fixed set below runs in every test run, as far as its time allows:
// no step starts after PRAVIO_FARK_SURE seconds (240; 0: no limit), so a slow
// machine runs fewer of them, not past the test's time limit.
#include "studio/editor/BetikEditor.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/ProYardimci.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/IslemciAclik.h"
#include "support/WebMotorOrtam.h"
#include "support/Xdotool.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <random>

namespace {

const QString kBaslangic =
    QStringLiteral("<html><head></head><body><h1 id=\"aaaa0001\">Alfa</h1><p>bir <b>kalin</b> satir</p>"
                   "<h1 id=\"aaaa0002\">Beta</h1><p>ikinci</p><p>ucuncu <i>egik</i></p>"
                   "<h1 id=\"aaaa0003\">Gama</h1><p>son</p></body></html>");

// What a newsroom load puts in place of the text.
const QString kYuklemeler[] = {
    QStringLiteral("<html><head></head><body><h1 id=\"mos00001\" name=\"A1\">Mos bir</h1><p>metin</p>"
                   "<storyItem>ek</storyItem><h1 id=\"mos00002\" name=\"A2\">Mos iki</h1><p>iki</p></body></html>"),
    QStringLiteral("<html><head></head><body><h1 id=\"inw00001\"><pagenum>[3]</pagenum> Haber</h1>"
                   "<storyPresenter>Sunucu</storyPresenter><p>oku</p></body></html>"),
    QStringLiteral("<html><head></head><body><h1 id=\"duz00001\">Duz</h1>duz metin<br>ikinci satir</body></html>"),
    QString(),
};

// The body written with names in lower case, as the page's browser has them.
QString govdeYaz(const QString &belge)
{
    THtmlBelge b(belge);
    for (THtmlDugum *d = b.Kok(); d; d = d->SonrakiSira())
        if (d->OgeMi()) {
            d->AdAyarla(d->Ad().toLower());
            std::vector<THtmlOznitelik> oz = d->Oznitelikler();
            for (THtmlOznitelik &o : oz)
                o.Ad = o.Ad.toLower();
            d->OznitelikleriAyarla(oz);
        }
    QString s;
    for (THtmlDugum *c = b.HikayeKabi()->IlkCocuk(); c; c = c->Sonraki())
        s += THtmlBelge::Yaz(c);
    return s;
}

enum TTur {
    Yaz,
    Enter,
    ShiftEnter,
    BlokBasiSil,   // Backspace at a block's start
    BlokSonuSil,   // Delete at a block's end
    Geri,          // Backspace
    Git,           // caret moves, a selection with Shift
    TumunuSil,
    TumunuYaz,
    BaslikKelime,    // the H button on the word before the caret
    BaslikBloklar,   // the H button over a selection of several blocks
    Kalin,
    Egik,
    Liste,
    YapistirHtml,
    YapistirDuz,
    GeriAl,
    Yinele,
    HaberTasi,
    Yukle,
    Surukle,   // the word before the caret dragged with the mouse elsewhere
    TurSayisi
};
const char *const kTurAd[] = {"type",
                              "Enter",
                              "Shift+Enter",
                              "Home Backspace",
                              "End Delete",
                              "Backspace",
                              "move",
                              "Select All Delete",
                              "Select All type",
                              "H on word",
                              "H over blocks",
                              "bold",
                              "italic",
                              "list",
                              "paste HTML",
                              "paste text",
                              "undo",
                              "redo",
                              "story move",
                              "load",
                              "drag"};
// How often each comes, out of the sum.
const int kAgirlik[] = {10, 6, 2, 2, 2, 3, 8, 1, 1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1};
static_assert(sizeof(kAgirlik) / sizeof(kAgirlik[0]) == TurSayisi);

struct TAdim {
    TTur tur = Yaz;
    QString metin;
    int a = 0, b = 0;
    QString Yazi() const
    {
        QString s = QString::fromLatin1(kTurAd[tur]);
        if (!metin.isEmpty())
            s += " \"" + metin + "\"";
        if (tur == Git || tur == HaberTasi || tur == Liste || tur == Yukle || tur == BaslikBloklar || tur == Surukle)
            s += QStringLiteral(" %1 %2").arg(a).arg(b);
        return s;
    }
};

std::vector<TAdim> Uret(unsigned tohum, int adet)
{
    std::mt19937 r(tohum);
    int toplam = 0;
    for (int w : kAgirlik)
        toplam += w;
    auto sayi = [&](int n) { return int(r() % unsigned(n)); };
    auto kelime = [&] {
        QString s;
        const int n = 1 + sayi(6);
        for (int i = 0; i < n; ++i)
            s += QChar(sayi(8) == 0 ? ' ' : 'a' + sayi(26));
        return s;
    };
    std::vector<TAdim> l;
    for (int i = 0; i < adet; ++i) {
        int k = sayi(toplam), t = 0;
        while (k >= kAgirlik[t])
            k -= kAgirlik[t++];
        TAdim a;
        a.tur = TTur(t);
        if (t == Yaz || t == TumunuYaz || t == YapistirDuz || t == YapistirHtml)
            a.metin = kelime();
        a.a = sayi(6);
        a.b = sayi(4);
        l.push_back(a);
    }
    return l;
}

std::atomic<bool> gunlukAcik{true};

class BelgeFarkTest : public GeciciEvTest {
protected:
    std::unique_ptr<QWidget> pencere;
    TBetikEditor *editor = nullptr;
    QString gunlukDizin;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        gunlukDizin = ev->yol("log/");
        TProYardimci::GunlukBagla(&gunlukAcik, gunlukDizin, QStringLiteral("Studio"));
        pencere = std::make_unique<QWidget>();
        editor = new TBetikEditor;
        auto *l = new QHBoxLayout(pencere.get());
        l->addWidget(editor->HaberListePaneli());
        l->addWidget(editor, 1);
        pencere->resize(1200, 700);
        pencere->show();
        pencere->activateWindow();
        editor->SoruAyarla([](const QString &) { return true; });
    }
    void TearDown() override
    {
        pencere.reset();
        TProYardimci::GunlukBagla(nullptr, QString(), QStringLiteral("Studio"));
        GeciciEvTest::TearDown();
    }
    QVariant sayfada(const QString &js)
    {
        auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
        editor->Gorunum()->page()->runJavaScript(js, [sonuc](const QVariant &v) { *sonuc = {true, v}; });
        EXPECT_TRUE(bekle([&] { return sonuc->first; }, 5000));
        return sonuc->second;
    }
    QWidget *yazim() { return editor->Gorunum()->focusProxy(); }
    // The digest's complaints in the log.
    QStringList farkSatirlari()
    {
        QStringList l;
        QDirIterator it(gunlukDizin, {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                for (const QString &s : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
                    if (s.contains(QLatin1String("differs from the page")) || s.contains(QLatin1String("Editor: unit")))
                        l << s;
        }
        return l;
    }
    void gunlukSil() { QDir(gunlukDizin).removeRecursively(); }
    // The page's body, its story containers taken away, and our copy, written
    // alike; with the count of keys the page has seen, so that the keys sent
    // are in first. Where inline content meets inline content across a
    // container's edge, the browser draws two lines and our copy holds one
    // run: a mark there makes it a difference.
    QString sayfaGovdesi(int *tuslar = nullptr)
    {
        const QVariantList v =
            sayfada(QStringLiteral(
                        "(() => { const ici = c => !!c && (c.nodeType === 3 ? /\\S/.test(c.data) : "
                        "/^(A|ABBR|B|BIG|BR|CODE|EM|FONT|I|IMG|MARK|S|SMALL|SPAN|STRIKE|STRONG|SUB|SUP|U|WBR|"
                        "PROMPTERCURSOR)$/"
                        ".test(c.tagName));"
                        " let s = '', once = null;"
                        " for (const n of document.body.childNodes) {"
                        "  if (n.tagName !== 'PRAVIO-KAP') { s += n.nodeType === 1 ? n.outerHTML : n.nodeType === 3 ? "
                        "n.data.replace(/&/g, '&amp;').replace(/</g, '&lt;') : ''; once = null; continue; }"
                        "  if (once && ici(once.lastChild) && ici(n.firstChild)) s += '<pravio-sinir></pravio-sinir>';"
                        "  s += n.innerHTML; once = n; }"
                        " return [window.tusSayac || 0, s]; })()"))
                .toList();
        if (tuslar)
            *tuslar = v.value(0).toInt();
        return govdeYaz("<html><head></head><body>" + v.value(1).toString() + "</body></html>");
    }
    QString bizimGovde() { return govdeYaz(editor->Html()); }
    void yukle(const QString &html)
    {
        editor->HtmlYukle(html);
        ASSERT_TRUE(bekle([&] { return editor->SayfaHazir(); }, 20000));
        // Key releases the page has seen: keys reach it on their own path.
        sayfada("if (!window.tusSayac) { window.tusSayac = 0; document.addEventListener('keyup', e => {"
                " if (!['Shift', 'Control', 'Alt', 'Meta'].includes(e.key)) window.tusSayac++; }, true); } 0");
        sayfada("if (window.surukSayac === undefined) { window.surukSayac = 0;"
                " document.addEventListener('dragstart', () => window.surukSayac++, true); } 0");
    }
    // A point of the page, in its CSS pixels, on the screen.
    QPoint ekranda(double z, double x, double y) const
    {
        return editor->Gorunum()->mapToGlobal(QPoint(qRound(x * z), qRound(y * z)));
    }
    // The mouse pressed at `bas`, moved to `hedef` and let go there, through the
    // X server, so the browser's own drag and drop acts. Once the drag starts,
    // the view's drag loop runs inside ours until the button comes up: the
    // button is let go from a timer, which that loop runs too, once the page
    // has started the drag, however slow it is to; or after `sinir` ms when
    // no drag starts. True when the page started a drag.
    bool surukle(QPoint bas, QPoint hedef, int sinir)
    {
        const int onceki = sayfada("window.surukSayac").toInt();
        auto hareket = [&](int ilk, int sonra) {
            QStringList a;
            for (int i = ilk; i <= sonra; ++i) {
                const QPoint p = bas + (hedef - bas) * i / 8;
                a << "sleep"
                  << "0.1"
                  << "mousemove" << QString::number(p.x()) << QString::number(p.y());
            }
            return a;
        };
        QProcess basla, birak;
        bool soruldu = false, basladi = false, birakildi = false;
        QDeadlineTimer sure(sinir);
        QTimer saat;
        QObject::connect(&saat, &QTimer::timeout, [&] {
            if (soruldu || birakildi || basla.state() != QProcess::NotRunning)
                return;
            soruldu = true;
            editor->Gorunum()->page()->runJavaScript("window.surukSayac", [&, onceki](const QVariant &v) {
                soruldu = false;
                basladi = v.toInt() > onceki;
                if (birakildi || (!basladi && !sure.hasExpired()))
                    return;
                birakildi = true;
                birak.start("xdotool", hareket(3, 8) << "sleep"
                                                     << "0.2"
                                                     << "mouseup"
                                                     << "1");
            });
        });
        basla.start("xdotool", QStringList{"mousemove", QString::number(bas.x()), QString::number(bas.y()), "sleep",
                                           "0.2", "mousedown", "1"}
                                   + hareket(1, 2));
        saat.start(50);
        const bool bitti = bekle([&] { return birakildi && birak.state() == QProcess::NotRunning; }, sinir + 20000);
        saat.stop();
        if (!bitti)
            xdotool({"mouseup", "1"});
        return basladi;
    }
    // The word before the caret dragged to a place in another visible line,
    // picked by a and b.
    void kelimeSurukle(const TAdim &a)
    {
        tus(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        tuslarGelsin();
        const QVariantList yer =
            sayfada(QStringLiteral(
                        "(() => { const z = parseFloat(document.documentElement.style.zoom) || 1;"
                        " const s = document.getSelection(); if (!s.rangeCount || s.isCollapsed) return [];"
                        " const r = s.getRangeAt(0); const e = r.startContainer.nodeType === 1 ? r.startContainer :"
                        " r.startContainer.parentElement; e.scrollIntoView({block: 'center'});"
                        " const k = r.getClientRects()[0]; if (!k || k.width < 2) return [];"
                        " const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT,"
                        " {acceptNode: t => /\\S/.test(t.data) ? 1 : 3}); const l = [];"
                        " for (let t; (t = w.nextNode());) { if (r.intersectsNode(t)) continue;"
                        "  const h = document.createRange(); h.setStart(t, 0); const b = h.getBoundingClientRect();"
                        "  if (b.top >= 0 && b.bottom <= innerHeight && Math.abs(b.top - k.top) > 4) l.push(t); }"
                        " if (!l.length) return []; const t = l[%1 % l.length];"
                        " const h = document.createRange(); h.setStart(t, Math.min(%2, t.length));"
                        " const b = h.getBoundingClientRect();"
                        " return [z, k.left + k.width / 2, k.top + k.height / 2, b.left + 1, b.top + b.height / 2];"
                        " })()")
                        .arg(a.a * 4 + a.b)
                        .arg(a.b + 1))
                .toList();
        if (yer.size() != 5)
            return;
        const double z = yer[0].toDouble();
        ++suruklemeDenenen;
        if (surukle(ekranda(z, yer[1].toDouble(), yer[2].toDouble()),
                    ekranda(z, yer[3].toDouble(), yer[4].toDouble()), 3000))
            ++suruklemeBaslayan;
    }
    int suruklemeDenenen = 0, suruklemeBaslayan = 0;

    int tusBeklenen = 0;
    void tus(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QTest::keyClick(yazim(), k, m);
        ++tusBeklenen;
    }
    void yaz(const QString &s)
    {
        QTest::keyClicks(yazim(), s);
        tusBeklenen += s.size();
    }
    void tuslarGelsin()
    {
        bekle([&] { return sayfada("window.tusSayac || 0").toInt() >= tusBeklenen; }, 3000);
    }
    void dugme(const char *ad)
    {
        tuslarGelsin();
        auto *b = editor->findChild<QToolButton *>(ad);
        ASSERT_TRUE(b) << ad;
        b->click();
    }
    void yapistir(const TAdim &a, bool html)
    {
        tuslarGelsin();
        auto *veri = new QMimeData;
        if (html)
            veri->setHtml("<b>" + a.metin.toHtmlEscaped() + "</b><p>ek " + a.metin.toHtmlEscaped() + "</p>");
        veri->setText(a.metin + "\nek");
        QApplication::clipboard()->setMimeData(veri);
        const QString once = sayfaGovdesi();
        editor->Yapistir(html ? TYapistirBicim::Normal : TYapistirBicim::Temiz);
        // The paste goes through us and back before the page holds it: until
        // then the two agree on the text before it, which proves nothing, and
        // the next step would race our own insertion.
        bekle([&] { return sayfaGovdesi() != once; }, 3000);
    }

    void uygula(const TAdim &a)
    {
        switch (a.tur) {
        case Yaz: yaz(a.metin); break;
        case Enter: tus(Qt::Key_Return); break;
        case ShiftEnter: tus(Qt::Key_Return, Qt::ShiftModifier); break;
        case BlokBasiSil:
            tus(Qt::Key_Home);
            tus(Qt::Key_Backspace);
            break;
        case BlokSonuSil:
            tus(Qt::Key_End);
            tus(Qt::Key_Delete);
            break;
        case Geri: tus(Qt::Key_Backspace); break;
        case Git: {
            const Qt::Key k[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            for (int i = 0; i <= a.b; ++i)
                tus(k[(a.a + i) % 6], a.b == 3 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case TumunuSil:
            tus(Qt::Key_A, Qt::ControlModifier);
            tus(Qt::Key_Delete);
            break;
        case TumunuYaz:
            tus(Qt::Key_A, Qt::ControlModifier);
            yaz(a.metin.isEmpty() ? QStringLiteral("x") : a.metin);
            break;
        case BaslikKelime:
            tus(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            dugme("MenuDigerBicimBaslik");
            break;
        case BaslikBloklar:
            for (int i = 0; i <= a.b % 2; ++i)
                tus(Qt::Key_Down, Qt::ShiftModifier);
            dugme("MenuDigerBicimBaslik");
            break;
        case Kalin:
            tus(Qt::Key_Left, Qt::ShiftModifier);
            dugme("MenuBUIBold");
            break;
        case Egik:
            tus(Qt::Key_Left, Qt::ShiftModifier);
            dugme("MenuBUIItalik");
            break;
        case Liste: dugme(a.a % 2 ? "HtActionOrderedList" : "HtActionUnorderedList"); break;
        case YapistirHtml: yapistir(a, true); break;
        case YapistirDuz: yapistir(a, false); break;
        case GeriAl: tus(Qt::Key_Z, Qt::ControlModifier); break;
        case Yinele: tus(Qt::Key_Y, Qt::ControlModifier); break;
        case HaberTasi:
            tuslarGelsin();
            editor->HaberTasi(a.a % 4, a.b);
            break;
        case Yukle:
            tuslarGelsin();
            editor->HtmlYukle(kYuklemeler[a.a % 4], a.b % 2);
            bekle([&] { return editor->SayfaHazir(); }, 20000);
            break;
        case Surukle: kelimeSurukle(a); break;
        case TurSayisi: break;
        }
    }

    // Runs the steps from the start document; the index of the first step
    // after which the two differ (fark gets both), -1 when none does. With
    // `son`, no step starts once it has passed; *yapilan gets the steps run.
    int calistir(const std::vector<TAdim> &adimlar, QString *fark = nullptr, const QDeadlineTimer *son = nullptr,
                 int *yapilan = nullptr)
    {
        yukle(kBaslangic);
        gunlukSil();
        tusBeklenen = sayfada("window.tusSayac || 0").toInt();
        editor->Gorunum()->setFocus();
        bekle([&] { return yazim() && yazim()->hasFocus(); });
        sayfada("document.getSelection().collapse(document.querySelector('p').firstChild, 2); 0");
        if (yapilan)
            *yapilan = int(adimlar.size());
        for (int i = 0; i < int(adimlar.size()); ++i) {
            if (son && son->hasExpired()) {
                if (yapilan)
                    *yapilan = i;
                break;
            }
            uygula(adimlar[i]);
            QString sayfa, bizim;
            // The last change may still be on its way to us.
            const bool ayni = bekle(
                [&] {
                    int tuslar = 0;
                    sayfa = sayfaGovdesi(&tuslar);
                    if (tuslar < tusBeklenen)
                        return false;
                    bizim = bizimGovde();
                    return sayfa == bizim;
                },
                1500);
            const QStringList satirlar = farkSatirlari();
            if (!ayni || !satirlar.isEmpty()) {
                if (fark)
                    *fark = QStringLiteral("page: %1\nours: %2\nlog: %3").arg(sayfa, bizim, satirlar.join(" | "));
                return i;
            }
        }
        if (qEnvironmentVariableIsSet("PRAVIO_FARK_GOSTER"))
            std::cout << qPrintable(bizimGovde()) << std::endl;
        return -1;
    }
};

std::vector<unsigned> tohumlar()
{
    std::vector<unsigned> l;
    for (const QString &s : qEnvironmentVariable("PRAVIO_FARK_TOHUM").split(',', Qt::SkipEmptyParts))
        l.push_back(s.trimmed().toUInt());
    if (l.empty())
        l = {1, 2, 3, 4, 5, 6, 7, 8};
    return l;
}

TEST_F(BelgeFarkTest, ThePageAndOurCopyStayTheSameOverRandomEdits)
{
    const int adimSayisi =
        qEnvironmentVariableIsSet("PRAVIO_FARK_ADIM") ? qEnvironmentVariableIntValue("PRAVIO_FARK_ADIM") : 250;
    int toplam = 0;
    QElapsedTimer saat;
    saat.start();
    const int sure =
        qEnvironmentVariableIsSet("PRAVIO_FARK_SURE") ? qEnvironmentVariableIntValue("PRAVIO_FARK_SURE") : 240;
    std::optional<TIslemciAclik> aclik;
    if (qEnvironmentVariableIntValue("PRAVIO_FARK_ACLIK"))
        aclik.emplace();
    const QDeadlineTimer bitis = sure > 0 ? QDeadlineTimer(sure * 1000LL) : QDeadlineTimer(QDeadlineTimer::Forever);
    int tohumSayisi = 0;
    for (const unsigned tohum : tohumlar()) {
        if (bitis.hasExpired())
            break;
        ++tohumSayisi;
        std::vector<TAdim> adimlar = Uret(tohum, adimSayisi);
        QString fark;
        int yapilan = 0;
        const int kotu = calistir(adimlar, &fark, &bitis, &yapilan);
        toplam += kotu < 0 ? yapilan : kotu + 1;
        if (kotu < 0)
            continue;
        // The shortest failing sequence found: steps after the failing one
        // go, then runs of steps the failure does not need, halving the run
        // down to single steps.
        adimlar.resize(kotu + 1);
        // Within the time the test has left when limited, so that the failure is printed.
        QDeadlineTimer son(sure > 0 ? std::clamp<qint64>((sure + 180) * 1000LL - saat.elapsed(), 30000, 180000)
                                    : 180000);
        for (int parca = qMax(1, int(adimlar.size()) / 2); parca >= 1 && !son.hasExpired(); parca /= 2) {
            for (int bas = int(adimlar.size()) - parca; bas >= 0 && !son.hasExpired(); bas -= parca) {
                std::vector<TAdim> kisa = adimlar;
                kisa.erase(kisa.begin() + bas, kisa.begin() + qMin(int(kisa.size()), bas + parca));
                QString f;
                const int k = calistir(kisa, &f);
                if (k >= 0) {
                    kisa.resize(k + 1);
                    adimlar = kisa;
                    fark = f;
                    bas = qMin(bas, int(adimlar.size()) - parca);
                }
            }
        }
        QStringList l;
        for (const TAdim &a : adimlar)
            l << a.Yazi();
        ADD_FAILURE() << "seed " << tohum << ", " << adimlar.size() << " steps:\n  " << qPrintable(l.join("\n  "))
                      << "\n"
                      << qPrintable(fark);
    }
    std::cout << "differential: " << tohumSayisi << " seeds, " << toplam << " steps in " << saat.elapsed() / 1000
              << " s, " << suruklemeBaslayan
              << " of " << suruklemeDenenen << " drags started" << std::endl;
    RecordProperty("steps", toplam);
}

// A change message lost on its way: the digest of the page's next message (a
// change, or the flush that comes before a save) finds our copy out of step,
// the whole text comes from the page, and the log says so.
TEST_F(BelgeFarkTest, ALostChangeIsFoundByTheDigestAndMendedFromThePage)
{
    const struct {
        const char *ad;
        const char *sonraki;   // the page's next change, none: a save's flush comes next
        const char *nerede;    // what the log names
    } vakalar[] = {
        {"the next change", "document.querySelectorAll('p')[2].firstChild.data = 'sonraki '; 0", "a change of units"},
        {"the flush before a save", nullptr, "a flush"},
    };
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        gunlukSil();
        yukle(kBaslangic);
        editor->Html();
        EXPECT_TRUE(farkSatirlari().isEmpty()) << qPrintable(farkSatirlari().join('\n'));
        QObject *kopru = nullptr;
        for (QObject *o : editor->findChildren<QObject *>())
            if (QByteArray(o->metaObject()->className()) == "TEditorKopru")
                kopru = o;
        ASSERT_TRUE(kopru);
        kopru->blockSignals(true);
        sayfada("document.querySelectorAll('p')[1].firstChild.data = 'kayip'; 0");
        QTest::qWait(300);   // its message went by unheard
        kopru->blockSignals(false);
        if (v.sonraki) {
            sayfada(QString::fromUtf8(v.sonraki));
            ASSERT_TRUE(bekle([&] { return farkSatirlari().size() == 2; })) << qPrintable(farkSatirlari().join('\n'));
        }
        // A flush waits for the whole text: what a save reads holds it.
        const QString html = editor->Html();
        EXPECT_TRUE(html.contains("<p>kayip</p>")) << qPrintable(html);
        if (v.sonraki)
            EXPECT_TRUE(html.contains("sonraki")) << qPrintable(html);
        EXPECT_EQ(bizimGovde(), sayfaGovdesi());
        const QStringList satirlar = farkSatirlari();
        ASSERT_EQ(satirlar.size(), 2) << qPrintable(satirlar.join('\n'));
        EXPECT_TRUE(satirlar[0].contains(QString::fromUtf8(v.nerede))) << qPrintable(satirlar[0]);
        EXPECT_TRUE(satirlar[0].contains("the whole text is read from the page")) << qPrintable(satirlar[0]);
        EXPECT_TRUE(satirlar[1].contains("held <p>ikinci</p>, the page has <p>kayip</p>")) << qPrintable(satirlar[1]);
    }
}

// A change the page made before it had our push of a new header's id (the
// push held in the page here, as a drop or a busy page can overtake it) was
// made without the id: our copy takes it without reading the whole text
// again, and page and copy end alike, id included.
TEST_F(BelgeFarkTest, AChangeMadeBeforeThePageHadOurIdsFollowsWithoutARepair)
{
    yukle(kBaslangic);
    editor->Html();
    sayfada("document.querySelector('p').insertAdjacentHTML('afterend', '<h1>Yeni</h1>'); 0");
    ASSERT_TRUE(bekle([&] { return bizimGovde().contains("<h1>Yeni</h1>"); }));
    gunlukSil();
    sayfada("window.asil = pravio.sirali; window.tutulan = [];"
            " pravio.sirali = (...a) => { if (a[3] === 'it') tutulan.push(a); else asil(...a); }; 0");
    // The list's rebuild a second after the header came gives it its id.
    const bool tutuldu = bekle([&] { return sayfada("tutulan.length").toInt() == 1; }, 10000);
    // Typed into the story after the new header, and into the header itself.
    sayfada("document.querySelectorAll('p')[1].firstChild.data = 'ikinci degisti';"
            " document.querySelectorAll('h1')[1].firstChild.data = 'Yeni baslik'; 0");
    QTest::qWait(300);   // its message reaches us
    sayfada("pravio.sirali = asil; for (const a of tutulan) asil(...a); 0");
    ASSERT_TRUE(tutuldu) << "no ids were pushed";
    EXPECT_TRUE(bekle([&] { return bizimGovde() == sayfaGovdesi(); })) << qPrintable(bizimGovde()) << "\n"
                                                                       << qPrintable(sayfaGovdesi());
    EXPECT_TRUE(bizimGovde().contains("ikinci degisti")) << qPrintable(bizimGovde());
    EXPECT_TRUE(bizimGovde().contains(QRegularExpression("<h1 id=\"[^\"]+\">Yeni baslik</h1>")))
        << qPrintable(bizimGovde());
    EXPECT_TRUE(farkSatirlari().isEmpty()) << qPrintable(farkSatirlari().join('\n'));
}

// What a load puts into the page is the page's from the start: our copy takes
// the page's form of it, and no load is logged as a copy that differed.
TEST_F(BelgeFarkTest, ALoadIsThePagesFormFromTheStart)
{
    QStringList yuklemeler(std::begin(kYuklemeler), std::end(kYuklemeler));
    // As the iNews loader writes a story: lines end in CR LF, which the page's parser reads as LF.
    yuklemeler << QStringLiteral("<html><head></head><body><h1 id=\"inw00002\" name=\"4\"><pagenum>[4]</pagenum>"
                                 " Haber</h1>\r\n<storyPresenter>Sunucu</storyPresenter>\r\n<p>bir\r\niki</p>\rson"
                                 "</body></html>");
    for (const QString &html : yuklemeler) {
        SCOPED_TRACE(html.toStdString());
        gunlukSil();
        yukle(html);
        editor->Html();
        EXPECT_TRUE(farkSatirlari().isEmpty()) << qPrintable(farkSatirlari().join('\n'));
        EXPECT_EQ(bizimGovde(), sayfaGovdesi());
    }
}

// Edits right after a load, undone: the browser's undo puts back what it took
// as it was in the page, and the page holds it as our copy does.
TEST_F(BelgeFarkTest, AnEditAfterALoadUndoneLeavesThePageAsOurCopy)
{
    const struct {
        const char *ad;
        std::vector<TAdim> adimlar;
    } vakalar[] = {
        {"plain text, End Delete in the header, undo", {{TumunuSil}, {Yukle, {}, 2, 1}, {BlokSonuSil}, {GeriAl}}},
        {"plain text, End Delete in the header, undo, redo",
         {{TumunuSil}, {Yukle, {}, 2, 1}, {BlokSonuSil}, {GeriAl}, {Yinele}}},
        {"plain text, Home Backspace on its second line, undo",
         {{TumunuSil}, {Yukle, {}, 2, 1}, {Git, {}, 1, 1}, {BlokBasiSil}, {GeriAl}}},
    };
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        QString fark;
        const int kotu = calistir(v.adimlar, &fark);
        EXPECT_LT(kotu, 0) << "after step " << kotu << "\n"
                           << qPrintable(fark)
                           << "\nraw page: " << qPrintable(sayfada("document.body.innerHTML").toString());
    }
}

// A phrase dragged with the mouse to another paragraph: the browser's own
// drag and drop, through the X server. The two stay the same, and one undo
// puts the phrase back where it was.
TEST_F(BelgeFarkTest, OneUndoAfterADragRestoresTheTextWhereItWas)
{
    yukle(kBaslangic);
    gunlukSil();
    editor->Gorunum()->setFocus();
    ASSERT_TRUE(bekle([&] { return yazim() && yazim()->hasFocus(); }));
    const QString once = bizimGovde();
    // The phrase selected, and where it is taken and dropped, in the view's pixels.
    const QVariantList yer =
        sayfada("(() => { const z = parseFloat(document.documentElement.style.zoom) || 1;"
                " const t = document.querySelectorAll('p')[1].firstChild; const r = document.createRange();"
                " r.setStart(t, 0); r.setEnd(t, 6); document.getSelection().removeAllRanges();"
                " document.getSelection().addRange(r); const a = r.getBoundingClientRect();"
                " const h = document.createRange(); const s = document.querySelectorAll('p')[0].firstChild;"
                " h.setStart(s, 3); h.setEnd(s, 3); const b = h.getBoundingClientRect();"
                " return [z, a.left + a.width / 2, a.top + a.height / 2, b.left + 2, b.top + b.height / 2]; })()")
            .toList();
    ASSERT_EQ(yer.size(), 5);
    const double z = yer[0].toDouble();
    // What the page saw, for a drag that made no drop.
    sayfada("window.olay = []; for (const t of ['mousedown', 'mousemove', 'mouseup', 'dragstart', 'dragover', 'drop', "
            "'dragend'])"
            " document.addEventListener(t, e => window.olay.push(t + ' ' + e.clientX + ',' + e.clientY), true); 0");
    EXPECT_TRUE(surukle(ekranda(z, yer[1].toDouble(), yer[2].toDouble()),
                        ekranda(z, yer[3].toDouble(), yer[4].toDouble()), 20000))
        << "the page started no drag: " << qPrintable(sayfada("window.olay.join(' | ')").toString());
    ASSERT_TRUE(bekle([&] { return !sayfaGovdesi().contains("<p>ikinci</p>"); }, 5000))
        << "the browser made no drop: " << qPrintable(sayfaGovdesi()) << "\n"
        << qPrintable(sayfada("window.olay.join(' | ')").toString());
    const QString sonra = sayfaGovdesi();
    EXPECT_FALSE(sonra.contains("<p>ikinci</p>")) << qPrintable(sonra);
    EXPECT_TRUE(bekle([&] { return bizimGovde() == sayfaGovdesi(); })) << qPrintable(bizimGovde()) << "\n"
                                                                       << qPrintable(sayfaGovdesi());
    QTest::keyClick(yazim(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(bekle([&] { return bizimGovde() == once && sayfaGovdesi() == once; }))
        << qPrintable(bizimGovde()) << "\n"
        << qPrintable(sayfaGovdesi());
    EXPECT_TRUE(farkSatirlari().isEmpty()) << qPrintable(farkSatirlari().join('\n'));
}

}   // namespace
