// NDI from the real engine, watched by the foundation's receiver over the
// loopback runtime: frames at the set rate with their description, the same
// picture as "YAYIN GORUNTU", the NDI element of the status document; nothing
// with NDI off; one sender across restarts.
#include "engine/Ana.h"
#include "engine/MotorKomutBag.h"
#include "Yardimci/EngineAyar.h"
#include "engine/komut/KomutSunucu.h"
#include "engine/cikis/NdiCikis.h"
#include "Yardimci/Corvane/NdiYardimci.h"
#include "platform/NdiYerel.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "xtest_AnaMotor.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString Kaynak() { return platform::NdiYerel::tamAd("Pravio Studio"); }

QByteArray betik()
{
    QString html;
    for (int i = 0; i < 40; ++i)
        html +=
            QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1 that the presenter reads aloud.</p>").arg(i);
    return html.toUtf8();
}

const QByteArray Stil = "body { color: #FFFFFF; font-size: 40px; } h1 { font-size: 100%; background-color: #FFFFFF; "
                        "color: #000000; }";

// Pixels that differ by more than a step in some channel.
int farkliPiksel(const QImage &a0, const QImage &b0)
{
    const QImage a = a0.convertToFormat(QImage::Format_RGB32), b = b0.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                 || std::abs(qBlue(p) - qBlue(q)) > 2;
        }
    return n;
}

class NdiMotorTest : public GeciciEvTest {
protected:
    std::unique_ptr<SahteStudio> studio;
    std::unique_ptr<MotorSureci> motor;
    QTcpSocket s;
    QImage hedef;
    std::unique_ptr<Corvane::TNDIClient> alici;
    std::vector<qint64> kareZaman;   // ms on `saat` of every frame the receiver copied
    QElapsedTimer saat;

    void baslat(const QString &ndi)
    {
        studio = std::make_unique<SahteStudio>();
        motor = std::make_unique<MotorSureci>(*studio);
        ASSERT_TRUE(motor->baslat(ev->calisma(), [&](quint16 port) {
            return QString("[Network]\nNetPort=%1\n[Prompt]\nDisplayRes=640x360\n[NDI]\n%2")
                .arg(port)
                .arg(ndi)
                .toLatin1();
        })) << motor->hata.toStdString();
        ASSERT_TRUE(motor->baglan(s));
        saat.start();
        alici = std::make_unique<Corvane::TNDIClient>(hedef);
        alici->OnKare = [this] { kareZaman.push_back(saat.elapsed()); };
    }
    void TearDown() override
    {
        alici.reset();
        if (motor)
            motor->kapat(s);
        motor.reset();
        studio.reset();
        GeciciEvTest::TearDown();
    }
    void gonder(const QByteArray &satir)
    {
        s.write(satir + "\r\n");
        s.flush();
    }
    // The attributes of one element of the next status document; empty without it.
    QHash<QString, QString> durum(const QByteArray &eleman)
    {
        const QByteArray d = motorSor(s, "DURUM BILGI \r\n");
        QHash<QString, QString> r;
        const qsizetype bas = d.indexOf("<" + eleman + " ");
        if (bas < 0)
            return r;
        const qsizetype son = d.indexOf("/>", bas);
        static const QRegularExpression re("(\\w+)=\"([^\"]*)\"");
        auto it = re.globalMatch(QString::fromUtf8(d.mid(bas, son - bas)));
        while (it.hasNext()) {
            const auto m = it.next();
            r.insert(m.captured(1), m.captured(2));
        }
        return r;
    }
    QImage goruntu()
    {
        const QByteArray d = motorSor(s, "YAYIN GORUNTU 100\r\n");
        const QByteArray bas = "<pravio komut=\"YAYIN\" param=\"GORUNTU\">";
        const qsizetype i = d.indexOf(bas), j = d.indexOf("</pravio>", i);
        if (i < 0 || j < 0)
            return {};
        QByteArray b64 = d.mid(i + bas.size(), j - i - bas.size());
        return QImage::fromData(QByteArray::fromBase64(b64.replace("\r\n", "")), "PNG");
    }
    void aliciBaslat()
    {
        ASSERT_TRUE(bekle([&] { return platform::NdiRuntime::varsayilan().kaynaklar().contains(Kaynak()); }, 20000));
        alici->Start(Kaynak(), QString());
        ASSERT_TRUE(alici->Calisiyor());
    }
    void betikYukle()
    {
        gonder("ICERIK YAZI " + betik().toBase64());
        gonder("ICERIK STIL " + Stil.toBase64());
        gonder("ICERIK UYGULA ");
        ASSERT_TRUE(bekle([&] { return durum("DURUM").value("YayinKayanYuk").toInt() > 2000; }, 20000));
    }
};

}   // namespace

TEST_F(NdiMotorTest, AReceiverGetsTheOnAirPictureAtTheSetRate)
{
    // 10 per second: well below the engine's own step rate even on a busy machine,
    // so the pacing, not the pushes, sets the rate
    baslat("Active=1\nResolution=640x360  (16:9)\nFrameRate=10\n");
    auto n = durum("NDI");
    ASSERT_FALSE(n.isEmpty());
    EXPECT_EQ(n.value("Aktif"), "1");
    EXPECT_EQ(n.value("Kanal"), Kaynak());
    EXPECT_EQ(n.value("Fps"), "0");
    aliciBaslat();
    betikYukle();
    ASSERT_TRUE(bekle([&] { return durum("NDI").value("YayinAdi") == Kaynak(); }));
    EXPECT_FALSE(durum("NDI").value("YayinAdres").isEmpty());
    // the element once, though the start adds it twice over
    ASSERT_TRUE(bekle([&] { return !alici->BaglantiMetaverisi().isEmpty(); }));
    EXPECT_EQ(alici->BaglantiMetaverisi(), QList<QByteArray>{Corvane::NdiUrunMetaverisi().toUtf8()});

    gonder("PROMPTER HIZ 5");
    ASSERT_TRUE(bekle([&] { return kareZaman.size() >= 5; }, 20000)) << kareZaman.size();
    // three seconds of frames
    const size_t bas = kareZaman.size();
    const qint64 t0 = kareZaman.back();
    bekle([&] { return kareZaman.back() - t0 >= 3000; }, 10000);
    const double hiz = double(kareZaman.size() - bas) * 1000.0 / double(kareZaman.back() - t0);
    std::printf("NDI frames at %.1f per second (set 10)\n", hiz);
    // never above the set rate; the lower bound only catches a lost hand-off
    // (a frame per wait of the loop), since a starved machine pushes fewer frames
    EXPECT_LE(hiz, 10 * 1.1);
    EXPECT_GE(hiz, 10 * 0.35);
    const auto k = alici->SonKare();
    EXPECT_EQ(k.Genislik, 640);
    EXPECT_EQ(k.Yukseklik, 360);
    EXPECT_EQ(k.FourCC, platform::NdiBGRA);
    EXPECT_EQ(k.OranN, 10000);
    EXPECT_EQ(k.OranD, 1000);
    EXPECT_EQ(k.Bicim, platform::NdiKareBicim::Ilerleyen);
    const int fps = durum("NDI").value("Fps").toInt();
    EXPECT_GE(fps, 3);
    EXPECT_LE(fps, 11);

    // stopped: the last frame is the picture the engine reports
    gonder("PROMPTER DURDUR ");
    ASSERT_TRUE(bekle([&] { return durum("DURUM").value("PrompterHiz") == "0"; }));
    size_t adet = 0;
    ASSERT_TRUE(bekle(
        [&] {
            if (kareZaman.size() != adet) {
                adet = kareZaman.size();
                return false;
            }
            return saat.elapsed() - kareZaman.back() > 600;
        },
        10000));
    const QImage yayin = goruntu();
    ASSERT_EQ(yayin.size(), QSize(640, 360));
    EXPECT_EQ(farkliPiksel(yayin, hedef), 0);
    // and it shows the text, not just the background
    QImage zemin(hedef.size(), QImage::Format_RGB32);
    zemin.fill(Qt::black);
    EXPECT_GT(farkliPiksel(hedef, zemin), 1000);
}

TEST_F(NdiMotorTest, WithNdiOffNothingIsSent)
{
    baslat("Active=0\nResolution=640x360  (16:9)\n");
    auto n = durum("NDI");
    ASSERT_FALSE(n.isEmpty());   // the sender exists, not sending
    EXPECT_EQ(n.value("Aktif"), "0");
    EXPECT_EQ(n.value("Fps"), "0");
    betikYukle();
    if (platform::NdiRuntime::varsayilan().kaynaklar().contains(Kaynak()))
        alici->Start(Kaynak(), QString());
    gonder("PROMPTER HIZ 10");
    ASSERT_TRUE(bekle([&] { return durum("DURUM").value("YayinKayanKonum").toInt() > 200; }, 20000));
    gonder("PROMPTER DURDUR ");
    dinlen(500);
    EXPECT_EQ(alici->KareSayisi(), 0);
    EXPECT_EQ(durum("NDI").value("Aktif"), "0");
}

// ---------------------------------------------------------------------------

// The engine window in this process, so the sender can be restarted while it runs.
class NdiPencereTest : public GeciciEvTest {
protected:
    std::unique_ptr<TEngineAyar> ayar;
    std::unique_ptr<TPVEngine> pencere;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        QDir().mkpath(ev->calisma());
        QFile f(ev->calisma() + "PV Engine Settings.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            QString("[Network]\nNetPort=%1\n[Prompt]\nDisplayRes=640x360\n[NDI]\nResolution=320x180\nFrameRate=30\n")
                .arg(MotorSureci::bosPort())
                .toLatin1());
        f.close();
        ayar = std::make_unique<TEngineAyar>();
        ayar->DizinCalisma = ev->calisma();
        pencere = std::make_unique<TPVEngine>(*ayar);
        pencere->KapatmaOnayi = [] { return true; };
        pencere->show();
        ASSERT_TRUE(bekle([&] { return pencere->Ndi() && pencere->Ndi()->DonguCalisan() == 1; }));
    }
    void TearDown() override
    {
        pencere.reset();
        ayar.reset();
        GeciciEvTest::TearDown();
    }
};

TEST_F(NdiPencereTest, ARestartWhileSendingLeavesOneSenderAndItKeepsSending)
{
    Corvane::TNdiSunucu &ndi = *pencere->Ndi();
    EXPECT_TRUE(ndi.YayinAktif());
    QImage hedef;
    Corvane::TNDIClient alici(hedef);
    alici.Start(Kaynak(), QString());
    ASSERT_TRUE(alici.Calisiyor());
    ASSERT_TRUE(bekle([&] { return ndi.AliciSayisi() == 1; }));

    pencere->NdiBaslat();
    pencere->NdiBaslat();
    EXPECT_TRUE(ndi.YayinAktif());
    EXPECT_EQ(ndi.DonguBaslayan(), 3);
    ASSERT_TRUE(bekle([&] { return ndi.DonguCalisan() == 1; }));
    EXPECT_EQ(platform::NdiRuntime::varsayilan().kaynaklar(), QStringList{Kaynak()});

    // still sending: the picture moves and frames come
    pencere->KomutBag().IcerikYazi(QString::fromUtf8(betik()));
    pencere->KomutBag().IcerikStil(QString::fromUtf8(Stil));
    pencere->IcerikUygula();
    pencere->KomutBag().SetPrompterHiz(10);
    pencere->KomutBag().PrompterBaslat();
    ASSERT_TRUE(bekle([&] { return alici.KareSayisi() >= 5; }, 20000));
    EXPECT_EQ(hedef.size(), QSize(320, 180));
    EXPECT_EQ(ndi.DonguCalisan(), 1);
    // a new receiver gets the element once
    QImage hedef2;
    Corvane::TNDIClient ikinci(hedef2);
    ikinci.Start(QString(), ndi.BilgiYayinAdres());
    ASSERT_TRUE(bekle([&] { return !ikinci.BaglantiMetaverisi().isEmpty(); }));
    EXPECT_EQ(ikinci.BaglantiMetaverisi().size(), 1);

    // stop, and the close ends the loop and the output's thread
    pencere->NdiDurdur();
    EXPECT_FALSE(ndi.YayinAktif());
    EXPECT_FALSE(pencere->KomutBag().DurumBilgi().Ndi->Aktif);
    pencere->close();
    pencere.reset();
    SUCCEED();
}
