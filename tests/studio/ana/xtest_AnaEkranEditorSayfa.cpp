// The editor page of the main window keeps its own document whatever a
// script holds: markup that would navigate the page away, open a window,
// post a form or fetch something never reaches the network, and the Studio's
// copy of the script and the editor carry on. The script comes the three ways
// outside input comes: an own script file, an imported HTML file and an iNews
// queue; a loopback HTTP server records whatever would leave.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"

#include "newsroom/InewsStudio.h"
#include "studio/editor/BetikEditor.h"
#include "studio/editor/EditorSayfa.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"

#include "newsroom/InewsOrtak.h"
#include "support/Bekle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"

#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Records the first line of every request and answers with a page of its own.
class SahteHttp {
public:
    SahteHttp()
    {
        sunucu.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&sunucu, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = sunucu.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray satir = s->readLine().trimmed();
                    if (!satir.isEmpty())
                        istekler << QString::fromLatin1(satir);
                    const QByteArray govde = "<html><body><p>yabanci sayfa</p></body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                             + QByteArray::number(govde.size()) + "\r\n\r\n" + govde);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString adres(const char *yol) const { return QString("http://127.0.0.1:%1/%2").arg(sunucu.serverPort()).arg(yol); }
    QTcpServer sunucu;
    QStringList istekler;
};

class AnaEkranEditorSayfaXTest : public AnaEkranTest {
protected:
    std::unique_ptr<SahteHttp> http;
    QStringList reddedilen;   // paths the page refused

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        http = std::make_unique<SahteHttp>();
        ayar += "[INews]\nRundownList=SHOW.RUNDOWN\n";
        ayarlariOku();
        olustur();
        ekran->resize(1400, 900);
        goster();
        auto *sayfa = qobject_cast<TEditorSayfa *>(ekran->Editor()->Gorunum()->page());
        ASSERT_NE(sayfa, nullptr);
        QObject::connect(sayfa, &TEditorSayfa::Reddedildi, [this](const QUrl &u) { reddedilen << u.path(); });
    }
    void TearDown() override
    {
        AnaEkranTest::TearDown();
        http.reset();
    }
    TBetikEditor *editor() const { return ekran->Editor(); }
    QVariant sayfada(const QString &js)
    {
        auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
        editor()->Gorunum()->page()->runJavaScript(js, [sonuc](const QVariant &v) { *sonuc = {true, v}; });
        EXPECT_TRUE(bekle([&] { return sonuc->first; }));
        return sonuc->second;
    }
    bool hazir()
    {
        return bekle([&] { return editor()->SayfaHazir(); }, 20000)
               && bekle([&] { return sayfada("document.body.textContent").toString().contains("metin"); });
    }
    // The markup of every kind of navigation and request.
    QString tuzaklar() const
    {
        return "<meta http-equiv=\"refresh\" content=\"0;url=" + http->adres("yenile") + "\">"
               + "<p><a contenteditable=\"false\" href=\"" + http->adres("bag") + "\">bag</a></p>"
               + "<p><a contenteditable=\"false\" target=\"_blank\" href=\"" + http->adres("pencere")
               + "\">pencere</a></p>" + "<form contenteditable=\"false\" method=\"post\" action=\""
               + http->adres("form") + "\"><button type=\"submit\">gonder</button></form>" + "<p><img src=\""
               + http->adres("resim.png") + "\"></p>" + "<iframe src=\"" + http->adres("cerceve") + "\"></iframe>";
    }
    // Clicks the middle of the first element the selector finds, as the operator would.
    bool tikla(const QString &secici)
    {
        const QVariantList r =
            sayfada("(() => { const e = document.querySelector('" + secici
                    + "'); if (!e) return []; e.scrollIntoView({block: 'center', inline: 'start'});"
                      " const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                .toList();
        if (r.size() != 2)
            return false;
        QTest::mouseClick(editor()->Gorunum()->focusProxy(), Qt::LeftButton, {},
                          QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble())));
        return true;
    }
    // A URL dragged onto the page and dropped there.
    void birak(const QString &adres)
    {
        QWidget *w = editor()->Gorunum()->focusProxy();
        QMimeData veri;
        veri.setUrls({QUrl(adres)});
        veri.setText(adres);
        const QPointF yer(200, 200);
        QDragEnterEvent giris(yer.toPoint(), Qt::CopyAction | Qt::LinkAction, &veri, Qt::LeftButton, {});
        QApplication::sendEvent(w, &giris);
        QDragMoveEvent hareket(yer.toPoint(), Qt::CopyAction | Qt::LinkAction, &veri, Qt::LeftButton, {});
        QApplication::sendEvent(w, &hareket);
        QDropEvent birakma(yer, Qt::CopyAction | Qt::LinkAction, &veri, Qt::LeftButton, {});
        QApplication::sendEvent(w, &birakma);
    }
    // Loaded from each source, every navigation is refused and nothing changes.
    void hicbiriGecmez(const char *kaynak, bool etkilesimli)
    {
        SCOPED_TRACE(kaynak);
        ASSERT_TRUE(hazir());
        const QString kopya = editor()->Html();
        editor()->OlcekAyarla(100);
        ASSERT_TRUE(bekle([&] { return sayfada("document.documentElement.style.zoom").toString() == "1"; }));

        struct Vaka {
            const char *ad;
            const char *yol;
            std::function<bool()> yap;   // false: the source dropped the markup, nothing to do
        };
        const QString pencereAc = http->adres("acilan"), konum = http->adres("konum");
        std::vector<Vaka> vakalar = {
            {"meta refresh", "/yenile", [&] { return kopya.contains("http-equiv=\"refresh\""); }},
            {"image", "/resim.png", [&] { return kopya.contains("resim.png"); }},
            // A blocked frame is reported by its origin only.
            {"frame", "/", [&] { return kopya.contains("cerceve"); }},
        };
        if (etkilesimli) {
            vakalar.push_back({"link", "/bag", [&] { return tikla("a[href$=\"/bag\"]"); }});
            vakalar.push_back({"link to a new window", "/pencere", [&] { return tikla("a[href$=\"/pencere\"]"); }});
            vakalar.push_back({"form post", "/form", [&] { return tikla("form button"); }});
            vakalar.push_back({"dropped URL", "/birak", [&] {
                                   birak(http->adres("birak"));
                                   return true;
                               }});
            vakalar.push_back({"window.open", "/acilan", [&] {
                                   sayfada("window.open('" + pencereAc + "'); 0");
                                   return true;
                               }});
            vakalar.push_back({"location by script", "/konum", [&] {
                                   sayfada("location.assign('" + konum + "'); 0");
                                   return true;
                               }});
        }
        for (const Vaka &v : vakalar) {
            SCOPED_TRACE(v.ad);
            if (!v.yap())
                continue;
            EXPECT_TRUE(bekle([&] { return reddedilen.contains(v.yol) || !http->istekler.isEmpty(); }, 10000));
            EXPECT_TRUE(http->istekler.isEmpty()) << qPrintable(http->istekler.join(", "));
            EXPECT_EQ(editor()->Gorunum()->url(), TEditorSayfa::Adres());
            EXPECT_EQ(editor()->Html(), kopya);
        }
        if (etkilesimli) {
            // Reloading the page is a navigation too: the page stays as it is.
            sayfada("window.ayniSayfa = 1; 0");
            editor()->Gorunum()->page()->triggerAction(QWebEnginePage::Reload);
            EXPECT_TRUE(bekle([&] { return reddedilen.contains(TEditorSayfa::Adres().path()); }));
            EXPECT_EQ(sayfada("window.ayniSayfa").toInt(), 1);
        }

        // The editor still types, into the Studio's copy: the operator clicks into the page first.
        editor()->Gorunum()->setFocus();
        ASSERT_TRUE(tikla("h1"));
        // The page takes the click in its own time: the find's selection must come after it.
        ASSERT_TRUE(bekle([&] {
            return sayfada("(() => { const n = document.getSelection().anchorNode;"
                           " return !!(n && (n.nodeType === 1 ? n : n.parentElement).closest('h1')); })()")
                .toBool();
        }));
        ASSERT_TRUE(editor()->MetinBul("metin"));
        ASSERT_TRUE(bekle([&] { return sayfada("document.getSelection().toString()").toString() == "metin"; }));
        QTest::keyClicks(editor()->Gorunum()->focusProxy(), "yazildi");
        EXPECT_TRUE(bekle([&] { return editor()->Html().contains("<p>yazildi</p>"); })) << qPrintable(editor()->Html());
        EXPECT_TRUE(http->istekler.isEmpty()) << qPrintable(http->istekler.join(", "));
    }
    QString belge() const
    {
        return THtmlBelge("<html><head></head><body><h1 id=\"haber000001\">Haber</h1><p>metin</p>" + tuzaklar()
                          + "</body></html>")
            .Yaz();
    }
};

}   // namespace

TEST_F(AnaEkranEditorSayfaXTest, AnOwnScriptNeverTakesThePageAway)
{
    const QString dosya = ev->yol("tuzak.pravio");
    const QString html = belge();
    Yaz(dosya, html.toUtf8());
    ASSERT_TRUE(ekran->EditorDosyaAc(dosya));
    ASSERT_TRUE(hazir());
    // Saved again, the script is the file it was, byte for byte.
    EXPECT_EQ(editor()->Html(), html);
    editor()->DegistiAyarla(true);
    ASSERT_TRUE(ekran->MenuDosyaKaydetClick());
    EXPECT_EQ(Oku(dosya), html.toUtf8());
    hicbiriGecmez("own script", true);
}

TEST_F(AnaEkranEditorSayfaXTest, AnImportNeverTakesThePageAway)
{
    Yaz(ev->yol("tuzak.html"), belge().toUtf8());
    ASSERT_TRUE(ekran->EditorDosyaAc(ev->yol("tuzak.html")));
    ASSERT_TRUE(hazir());
    // The markup that asked is kept as it came.
    ASSERT_TRUE(editor()->Html().contains("http-equiv=\"refresh\"")) << qPrintable(editor()->Html());
    hicbiriGecmez("HTML import", true);
}

TEST_F(AnaEkranEditorSayfaXTest, ANewsroomStoryNeverTakesThePageAway)
{
    SahteFtp ftp;
    ftp.dizin("SHOW.RUNDOWN");
    ftp.hikaye("SHOW.RUNDOWN", inewsSatir(1, "STORY 1"), inewsKod(1),
               inewsHikaye("Haber", "<p>metin</p>" + tuzaklar()));
    inewsSunucu(ftp);
    ekran->AkisSayfalar->setCurrentWidget(ekran->AkisSayfaInews);
    ASSERT_EQ(ekran->AkisListeInews->count(), 1);
    const QRect r = ekran->AkisListeInews->visualItemRect(ekran->AkisListeInews->item(0));
    QTest::mouseClick(ekran->AkisListeInews->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(ekran->AkisListeInews->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(bekle([&] { return !ekran->INews()->Yukleniyor() && editor()->Html().contains("metin"); }, 15000));
    // The story's clean-up may drop some of the markup; what it keeps must not navigate either.
    hicbiriGecmez("iNews story", true);
}
