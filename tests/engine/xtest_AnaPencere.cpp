// The engine window with its units, under a private X server (the output
// surface needs OpenGL).
#include "engine/Ana.h"
#include "engine/MotorKomutBag.h"
#include "engine/katman/BilgiPanel.h"
#include "Yardimci/EngineAyar.h"
#include "engine/katman/IsaretciKatman.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/komut/KomutSunucu.h"
#include "engine/kaydir/PrompterDurum.h"
#include "platform/PencereUcu.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// The window with its units, driven through its command target.
class AnaPencereTest : public GeciciEvTest {
protected:
    std::unique_ptr<TEngineAyar> ayar;
    std::unique_ptr<TPVEngine> pencere;
    quint16 port = 0;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        QDir().mkpath(ev->calisma());
        // A probed free port can be taken by another program before the
        // engine binds it: then try another one.
        for (int deneme = 0; deneme < 6 && !(pencere && pencere->Sunucu().Dinliyor()); ++deneme) {
            pencere.reset();
            QTcpServer bos;
            bos.listen(QHostAddress::LocalHost, 0);
            port = bos.serverPort();
            bos.close();
            QFile f(ev->calisma() + "PV Engine Settings.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QString("[Network]\nNetPort=%1\n[Prompt]\nDisplayRes=1280x720\nTextureSizeItem=3\n"
                            "PromptInfoPanel=1\nHighPerformance=0\n")
                        .arg(port)
                        .toLatin1());
            f.close();
            ayar = std::make_unique<TEngineAyar>();
            ayar->DizinCalisma = ev->calisma();
            pencere = std::make_unique<TPVEngine>(*ayar);
        }
        ASSERT_TRUE(pencere->Sunucu().Dinliyor());
        ASSERT_EQ(pencere->Sunucu().Port(), port);
    }
    void TearDown() override
    {
        pencere.reset();
        ayar.reset();
        GeciciEvTest::TearDown();
    }
    void komut(const char *k, const char *p1, const char *p2)
    {
        pencere->Sunucu().Isleyici().SunucuKomutIsle(k, p1, p2, 0);
    }
};

}   // namespace

TEST_F(AnaPencereTest, AyarlarPencereyeUygulanir)
{
    EXPECT_EQ(pencere->windowTitle(), "Pravio Engine");
    EXPECT_EQ(ayar->YayinDokuBoyut, 2048);
    EXPECT_EQ(pencere->KomutBag().DurumBilgi().YayinCerceveYuk, 720);
    EXPECT_TRUE(pencere->Katman().bilgi.Gorunur());
    EXPECT_EQ(pencere->Katman().CerceveBoyut(), QSize(1280, 720));
    EXPECT_FALSE(pencere->KomutBag().DurumBilgi().Ndi.has_value());   // no NDI sender
}

TEST_F(AnaPencereTest, KomutlarBirimlereUlasir)
{
    komut("PROMPTER", "HIZ", "20");
    EXPECT_EQ(pencere->KomutBag().PrompterHiz(), 15);
    komut("PROMPTER", "HIZ", "0");
    EXPECT_EQ(pencere->KomutBag().PrompterHiz(), 0);
    komut("GORUNUM", "ISARETCI", "2");
    EXPECT_TRUE(ayar->IsaretciGoster);
    EXPECT_TRUE(ayar->IsaretciSagda);
    komut("GORUNUM", "MARJIN", "900");
    EXPECT_EQ(ayar->IsaretciMarjin, 500);
    komut("GORUNUM", "ZEMINRENK", "-16777216");
    EXPECT_EQ(pencere->Katman().ZeminRenk().rgba(), 0xFF000000u);
    komut("SPOT", "YAZI", "Merhaba  dunya");
    EXPECT_EQ(pencere->Katman().spot.Yazi(), "Merhaba  dunya");
    komut("ICERIK", "YAZI", "<h1 id=\"a\">A</h1><p>b</p>");
    EXPECT_EQ(pencere->KomutBag().IcerikMetin(), "<h1 id=\"a\">A</h1><p>b</p>");
    komut("ICERIK", "SIL", "");
    EXPECT_TRUE(pencere->KomutBag().IcerikMetin().isEmpty());
}

// A stop sent behind a jump that waits for the new layout stops the text when it
// arrives, not when the layout lands; the jump lands afterwards and the text stays.
TEST_F(AnaPencereTest, AStopBehindAHeldJumpStopsTheTextAtOnce)
{
    pencere->show();
    // Long enough that its layout outlasts the checks below on a fast machine:
    // 4,000 stories were laid out again within them on 2 cores.
    QString html;
    for (int i = 0; i < 16000; ++i)
        html += QString("<h1 id=\"s%1xyz\">Story %1</h1><p>Text of story %1.</p>").arg(i);
    komut("ICERIK", "YAZI", html.toUtf8().constData());
    komut("ICERIK", "UYGULA", "");
    ASSERT_TRUE(bekle([&] { return !pencere->KomutBag().DuzenBekliyor(); }, 60000));
    komut("PROMPTER", "HIZ", "5");
    ASSERT_TRUE(bekle([&] { return pencere->Durum().PrompterKonum() < -5; }, 10000));

    // an edited script: the text on air scrolls on while it is laid out again
    komut("ICERIK", "YAZI", (html + "<p>One more line.</p>").toUtf8().constData());
    komut("ICERIK", "UYGULA", "");
    ASSERT_TRUE(pencere->KomutBag().DuzenBekliyor());
    komut("GIT", "SONRAKI", "");
    komut("PROMPTER", "DURDUR", "");
    EXPECT_EQ(pencere->Durum().PrompterHiz(), 0);
    EXPECT_FALSE(pencere->Durum().PrompterAktif());
    dinlen(20);   // a step under way when the stop came
    const double durdugu = pencere->Durum().PrompterKonum();
    dinlen(200);
    EXPECT_EQ(pencere->Durum().PrompterKonum(), durdugu);
    EXPECT_TRUE(pencere->KomutBag().DuzenBekliyor());   // the layout had not landed yet

    ASSERT_TRUE(bekle([&] { return !pencere->KomutBag().DuzenBekliyor(); }, 60000));
    dinlen(50);
    EXPECT_EQ(pencere->Durum().PrompterHiz(), 0);
    EXPECT_FALSE(pencere->Durum().PrompterAktif());
    // the jump landed: on to the next story, and the text stays there
    const double indigi = pencere->Durum().PrompterKonum();
    EXPECT_LT(indigi, durdugu - 20);
    dinlen(200);
    EXPECT_EQ(pencere->Durum().PrompterKonum(), indigi);
}

TEST_F(AnaPencereTest, KapatmaSorusuIptalDurdurur)
{
    pencere->show();
    int soruldu = 0;
    pencere->KapatmaOnayi = [&] {
        ++soruldu;
        return false;
    };
    pencere->KomutBag().SetPrompterHiz(5);
    EXPECT_FALSE(pencere->close());
    EXPECT_EQ(soruldu, 1);
    EXPECT_TRUE(pencere->isVisible());
    EXPECT_FALSE(pencere->Durum().PrompterAktif());
    EXPECT_TRUE(pencere->Sunucu().Dinliyor());

    // OK: the close sequence runs, every client hears PROGRAM KAPANDI and the
    // settings are saved.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, pencere->Sunucu().Port());
    ASSERT_TRUE(bekle([&] { return pencere->Sunucu().BaglantiSayisi() == 1; }));
    pencere->KapatmaOnayi = [] { return true; };
    EXPECT_TRUE(pencere->close());
    QByteArray gelen;
    EXPECT_TRUE(bekle([&] {
        gelen += s.readAll();
        return gelen.contains("<pravio komut=\"PROGRAM\" param=\"KAPANDI\"></pravio>\r\n");
    }));
    EXPECT_FALSE(pencere->Sunucu().Dinliyor());
    QFile f(ev->calisma() + "PV Engine Settings.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("PromptInfoPanel=1"));
}

TEST_F(AnaPencereTest, YerlesimVeTamEkran)
{
    struct Durum {
        const char *dosya;
        bool uygulandi;
    };
    const std::vector<Durum> durumlar = {
        {"[Engine]\nMonitorIndex=0\nMonitorRect=0.1000;0.1000;0.5000;0.5000\n", true},
        {"[Engine]\nMonitorIndex=3\nMonitorRect=0.1000;0.1000;0.5000;0.5000\n", false},   // no such display
        {"[Engine]\nMonitorIndex=0\nMonitorRect=abc\n", false},
        {"[Engine]\nMonitorIndex=0\n", false},
    };
    for (const Durum &d : durumlar) {
        QFile f(ev->calisma() + "PV User Layouts.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d.dosya);
        f.close();
        EXPECT_EQ(pencere->AyarlariUygula_Yerlesim(), d.uygulandi) << d.dosya;
    }
    EXPECT_EQ(pencere->AktifMonitor(), 0);
    const QRect once = pencere->geometry();
    pencere->SetAktifMonitor(5);   // outside the display list: nothing
    EXPECT_EQ(pencere->geometry(), once);

    pencere->show();
    pencere->SetTamEkran(true);
    EXPECT_TRUE(pencere->TamEkran());
    pencere->SetTamEkran(false);
    EXPECT_FALSE(pencere->TamEkran());
}

TEST_F(AnaPencereTest, YayinGoruntuKaliteyeGoreKuculur)
{
    pencere->show();
    struct Durum {
        int kalite;
        QSize boyut;
    };
    for (const Durum &d : std::vector<Durum>{{100, {1280, 720}}, {10, {128, 72}}}) {
        const QByteArray veri = pencere->GoruntuKodla(d.kalite)();   // the encoder, run here
        QImage r;
        ASSERT_TRUE(r.loadFromData(QByteArray::fromBase64(veri))) << d.kalite;
        EXPECT_EQ(r.size(), d.boyut) << d.kalite;
    }
}

// The snapshot is the background colour as it is where there is no text, whatever
// the pictures taken before it held.
TEST_F(AnaPencereTest, TheSnapshotIsTheBackgroundAsItIs)
{
    pencere->show();
    const struct {
        const char *deger;
        QRgb renk;
    } durumlar[] = {
        {"-1", 0xFFFFFFFF},                                         // opaque white first, so that its memory is reused
        {"not a number", 0x00000000}, {"2164195328", 0x80FF0000},   // red at 50 %
        {"-16777216", 0xFF000000},    {"2164195328", 0x80FF0000},
    };
    for (const auto &d : durumlar) {
        komut("GORUNUM", "ZEMINRENK", d.deger);
        dinlen(20);   // a picture younger than 10 ms would be reused
        QImage r;
        ASSERT_TRUE(r.loadFromData(QByteArray::fromBase64(pencere->GoruntuKodla(100)()))) << d.deger;
        r = r.convertToFormat(QImage::Format_ARGB32);
        // right of the pointer, above the panel, in an empty script
        for (const QPoint p : {QPoint(640, 100), QPoint(1200, 40), QPoint(900, 500)})
            EXPECT_EQ(r.pixel(p), d.renk) << d.deger << " at " << p.x() << "," << p.y();
    }
}

// The window's server admits by the engine settings as they stand at each
// connection: NetActive, NetIPCheck and the address list.
TEST_F(AnaPencereTest, UzakIstemciAyarlaraGoreKabul)
{
    struct Durum {
        bool aktif, kisitla;
        QStringList liste;
        bool kabul;
    };
    const std::vector<Durum> durumlar = {
        {false, false, {}, false},
        {true, false, {}, true},
        {true, true, {"127.0.0.3"}, false},
        {true, true, {"127.0.0.3", "127.0.0.2"}, true},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.aktif << d.kisitla << d.liste.join(';').toStdString());
        ayar->NetAktif = d.aktif;
        ayar->NetAdresKisitla = d.kisitla;
        ayar->NetAdresListe = d.liste;
        QTcpSocket s;
        ASSERT_TRUE(s.bind(QHostAddress("127.0.0.2")));
        s.connectToHost(QHostAddress::LocalHost, port);
        QByteArray gelen;
        bool kapandi = false;
        QObject::connect(&s, &QTcpSocket::disconnected, [&] { kapandi = true; });
        ASSERT_TRUE(bekle([&] { return s.state() == QAbstractSocket::ConnectedState || kapandi; }));
        s.write("DURUM BILGI \r\n");
        if (d.kabul) {
            EXPECT_TRUE(bekle([&] {
                gelen += s.readAll();
                return gelen.contains("</pravio>\r\n");
            }));
        } else {
            EXPECT_TRUE(bekle([&] { return kapandi || s.state() == QAbstractSocket::UnconnectedState; }));
            EXPECT_FALSE(s.readAll().contains("pravio"));
        }
    }
}

// The placements fit the window's frame, title bar included, to the work area,
// and a window pushed above the screen's top comes back down to it.
TEST_F(AnaPencereTest, CerceveCalismaAlaninaSigar)
{
    const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins kenar(4, 30, 4, 4);
    pencere->CerceveKenar = [&] { return kenar; };
    struct Durum {
        const char *ad;
        std::function<void()> yerlestir;
        QRect beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"default placement", [&] { pencere->EkranaYerlestir(0, false); }, alan.marginsRemoved(kenar)},
        {"display move", [&] { pencere->EkranMonitorTasi(); }, alan.marginsRemoved(kenar)},
        {"borderless has no frame", [&] { pencere->EkranaYerlestir(0, true); }, alan},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        pencere->setGeometry(10, 10, 300, 200);
        d.yerlestir();
        EXPECT_EQ(pencere->geometry(), d.beklenen);
    }

    pencere->CerceveKenar = nullptr;
    pencere->EkranaYerlestir(0, false);
    pencere->show();
    ASSERT_TRUE(bekle([&] { return pencere->windowHandle() && pencere->windowHandle()->isExposed(); }));
    pencere->move(100, -50);
    ASSERT_TRUE(bekle([&] { return pencere->frameGeometry().top() == -50; }));
    pencere->resize(800, 600);
    EXPECT_TRUE(bekle([&] { return pencere->frameGeometry().top() == 0 && pencere->x() == 100; }))
        << pencere->frameGeometry().top();
}

// With HideMouse the cursor hidden at a resize is the hidden state: a middle
// click brings it back.
TEST_F(AnaPencereTest, YenidenBoyuttaGizlenenFareOrtaTiklaGelir)
{
    ayar->PromptFareGizle = true;
    pencere->show();
    pencere->resize(900, 500);
    ASSERT_TRUE(bekle([&] { return pencere->FareImleciGizli(); }));
    EXPECT_EQ(pencere->cursor().shape(), Qt::BlankCursor);
    QTest::mouseClick(pencere.get(), Qt::MiddleButton, {}, QPoint(450, 250));
    EXPECT_FALSE(pencere->FareImleciGizli());
    EXPECT_EQ(pencere->cursor().shape(), Qt::ArrowCursor);
}

// Another start brings the window forward maximised, also when it was merely
// covered, not minimised (the request itself: the second start in xtest_Ana).
TEST_F(AnaPencereTest, IkinciBaslangicOneGetirirBuyutur)
{
    pencere->setGeometry(50, 50, 640, 360);
    pencere->show();
    QWidget ustte;
    ustte.setGeometry(0, 0, 1000, 800);
    ustte.show();
    ustte.raise();
    const QPoint orta(370, 230);
    ASSERT_TRUE(bekle([&] { return QApplication::topLevelAt(orta) == &ustte; }));
    ASSERT_FALSE(pencere->isMinimized());

    pencere->OneGetir();
    EXPECT_TRUE(bekle([&] { return pencere->windowState().testFlag(Qt::WindowMaximized); }));
    EXPECT_TRUE(bekle([&] { return QApplication::topLevelAt(orta) == pencere.get(); }));
}

// High performance on an account that may not raise its priority: logged
// once, shown on the panel's engine line, and the prompter runs on.
TEST_F(AnaPencereTest, OncelikYukselemezseCalismayaDevam)
{
    auto ayarYaz = [&](bool yuksek) {
        QFile f(ev->calisma() + "PV Engine Settings.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString("[Network]\nNetPort=%1\n[Prompt]\nDisplayRes=1280x720\nTextureSizeItem=3\n"
                        "PromptInfoPanel=1\nHighPerformance=%2\n")
                    .arg(port)
                    .arg(int(yuksek))
                    .toLatin1());
    };
    QStringList gunluk;
    const auto eskiLog = TKayanBelgeYonetim::Logla;
    TKayanBelgeYonetim::Logla = [&](const QString &m) { gunluk << m; };
    int denenen = 0;
    pencere->Durum().OncelikYaz = [&](int) {
        ++denenen;
        return EPERM;
    };
    ayarYaz(true);
    for (int i = 0; i < 3; ++i)
        pencere->AyarlariUygula();
    EXPECT_EQ(denenen, 3);
    EXPECT_EQ(gunluk.filter("Priority Error: ").size(), 1) << gunluk.join('\n').toStdString();
    EXPECT_TRUE(pencere->Durum().OncelikYetersiz());
    pencere->Katman().bilgi.BilgiSaatTimer();
    EXPECT_TRUE(pencere->Katman().bilgi.Kutu(TBilgiPanel::Engine).Detay.startsWith("Priority denied"))
        << pencere->Katman().bilgi.Kutu(TBilgiPanel::Engine).Detay.toStdString();
    pencere->KomutBag().SetPrompterHiz(5);
    EXPECT_TRUE(pencere->Durum().PrompterAktif());
    pencere->KomutBag().PrompterDurdur();

    // off again: nothing is asked of the account, the line is the GPU's alone
    ayarYaz(false);
    pencere->AyarlariUygula();
    EXPECT_FALSE(pencere->Durum().OncelikYetersiz());
    pencere->Katman().bilgi.BilgiSaatTimer();
    EXPECT_FALSE(pencere->Katman().bilgi.Kutu(TBilgiPanel::Engine).Detay.startsWith("Priority denied"));
    TKayanBelgeYonetim::Logla = eskiLog;
}

// A port another program holds: the engine runs on, says so on its own output
// and tells the Studio window, which shows it in its status bar.
TEST(AnaPencereDinleyemezTest, PortTakenIsShownOnTheOutputAndToTheStudio)
{
    GeciciEv ev;
    QDir().mkpath(ev.calisma());
    QTcpServer tutan;
    ASSERT_TRUE(tutan.listen(QHostAddress::Any, 0));
    QFile f(ev.calisma() + "PV Engine Settings.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QString("[Network]\nNetPort=%1\n[Prompt]\nDisplayRes=1280x720\nHighPerformance=0\n")
                .arg(tutan.serverPort())
                .toLatin1());
    f.close();

    QList<qint64> kodlar;
    platform::PencereUcu studio(QStringLiteral("FMTAnaEkran"));
    QObject::connect(&studio, &platform::PencereUcu::mesajGeldi, [&](const QString &ad, qint64 w, qint64) {
        if (ad == "PravioStudio")
            kodlar << w;
    });
    ASSERT_TRUE(studio.dinle());

    TEngineAyar ayar;
    ayar.DizinCalisma = ev.calisma();
    auto pencere = std::make_unique<TPVEngine>(ayar);
    EXPECT_FALSE(pencere->Sunucu().Dinliyor());
    const TSpotMesaj &spot = pencere->Katman().spot;
    EXPECT_TRUE(spot.Gorunur());
    EXPECT_EQ(spot.Yazi(), QString("The engine could not listen on port %1.").arg(tutan.serverPort()));
    EXPECT_TRUE(bekle([&] { return kodlar.contains(TPVEngine::MesajSunucuYok); }));
    EXPECT_FALSE(kodlar.contains(TPVEngine::MesajSunucuHazir));
    pencere.reset();
}
