// Hand controllers on the real engine: a pseudo-terminal behind a fake sysfs
// tree speaks the controller's frames, a FIFO hidraw node replays jog
// reports; the status document tells what the engine made of them.
#include "xtest_AnaMotor.h"

#include "engine/kumanda/KumandaYonetim.h"
#include "jogreg/JogKayit.h"
#include "support/SahteCihaz.h"

#include <QRegularExpression>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class KumandaXTest : public GeciciEvTest {
protected:
    std::unique_ptr<SahteSysfs> f;
    std::unique_ptr<SahteStudio> studio;
    std::unique_ptr<MotorSureci> motor;
    QTcpSocket s;
    int usbSira = 1;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        ASSERT_TRUE(QFile::exists(motorYolu())) << "build PravioEngine first";
        f = std::make_unique<SahteSysfs>();
        qputenv("PRAVIO_SYSFS_KOK", f->sys().toUtf8());
        qputenv("PRAVIO_DEV_KOK", f->dev().toUtf8());
        qputenv("PRAVIO_UDEV_KURAL_DIZIN", ev->yol("rules.d").toUtf8());
        QDir().mkpath(ev->yol("rules.d"));
    }

    void baslat(const QByteArray &studioAyar = {})
    {
        if (!studioAyar.isEmpty()) {
            QDir().mkpath(ev->calisma());
            QFile a(ev->calisma() + "PV Studio Settings.ini");
            a.open(QIODevice::WriteOnly);
            a.write(studioAyar);
        }
        studio = std::make_unique<SahteStudio>();
        motor = std::make_unique<MotorSureci>(*studio);
        ASSERT_TRUE(motor->baslat(ev->calisma(), [](quint16 port) {
            return QString("[Network]\nNetPort=%1\n[Prompt]\nControlJumpToEnd=1\n").arg(port).toLatin1();
        })) << motor->hata.toStdString();
        ASSERT_TRUE(motor->baglan(s));
        // A long script, so no run reaches its end while the test looks.
        QString html;
        for (int i = 0; i < 300; ++i)
            html += QString("<h1 id=\"h%1\">Story %1</h1><p>Line of text %1</p>").arg(i);
        s.write("ICERIK YAZI " + html.toUtf8().toBase64() + "\r\nICERIK UYGULA \r\n");
    }

    void TearDown() override
    {
        if (motor)
            motor->kapat(s);
        motor.reset();
        studio.reset();
        for (const char *ad : {"PRAVIO_SYSFS_KOK", "PRAVIO_DEV_KOK", "PRAVIO_UDEV_KURAL_DIZIN"})
            qunsetenv(ad);
        f.reset();
        GeciciEvTest::TearDown();
    }

    // A controller of the system's make whose port is the pty.
    void kumanda(SahtePty &pty)
    {
        const QString u = f->usb("1-" + QString::number(usbSira++), 0x0483, 0xa398, 1, "SN" + QString::number(usbSira));
        f->tty(f->arayuz(u, 0), tekAd("ttyACM"), pty);
    }

    QString belge() { return QString::fromUtf8(motorSor(s, "DURUM BILGI \r\n")); }
    QString durum(const char *ad)
    {
        const auto m = QRegularExpression(QString(" %1=\"([^\"]*)\"").arg(ad)).match(belge());
        return m.hasMatch() ? m.captured(1) : QString("?");
    }
    bool hizBekle(int hiz)
    {
        return bekle([&] { return durum("PrompterHiz") == QString::number(hiz); }, 5000);
    }
    int satirSayisi(const char *oge) { return int(belge().count(QString("<%1 ").arg(oge))); }
};

QByteArray rf(int komHiz, int komBtn, const QString &seri = "H5")
{
    return QString("[pvp]Veri=Data\r\nATur=PV RFR\r\nAMdl=R2\r\nASeri=R77\r\nKTur=PV RFC\r\nKMdl=H1\r\nKSeri=%3\r\n"
                   "KBat=64\r\nKMsf=2\r\nKomHiz=%1\r\nKomBtn=%2\r\n[/pvp]")
        .arg(komHiz)
        .arg(komBtn)
        .arg(seri)
        .toLatin1();
}

}   // namespace

TEST_F(KumandaXTest, APseudoTerminalControllerDrivesTheScroll)
{
    SahtePty pty;
    kumanda(pty);
    baslat();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(bekle([&] { return satirSayisi("KUMANDA") == 1; }, 5000)) << belge().toStdString();
    struct Adim {
        QByteArray cerceve;
        int hiz;
    };
    const std::vector<Adim> adimlar = {
        {rf(10, 0), 6},                   // the slider: 16 - 10
        {rf(10, 4), 0},                   // down key: stop
        {rf(10, 4), 6},                   // again: start at the last speed
        {rf(13, 0), 3}, {rf(40, 0), 3},   // a corrupt slider value changes nothing
    };
    for (const Adim &a : adimlar) {
        ASSERT_TRUE(pty.yaz(a.cerceve));
        EXPECT_TRUE(hizBekle(a.hiz)) << a.cerceve.constData() << durum("PrompterHiz").toStdString();
    }
    const QString d = belge();
    EXPECT_TRUE(
        d.contains("<KUMANDA Tip=\"RF Rcv\" TurAd=\"PV RFR\" Model=\"Corvane R2\" Seri=\"R77\" Durum=\"2\" />\r"))
        << d.toStdString();
    EXPECT_TRUE(d.contains("<KUMANDAELCIK Tip=\"RF\" TurAd=\"PV RFC\" Model=\"Corvane H1\" Seri=\"H5\" Pil=\"64\" "
                           "Mesafe=\"2\" Durum=\"2\"/>\r"))
        << d.toStdString();

    // Garbage, half frames and a flood: the prompter keeps its state and
    // the engine keeps answering.
    ASSERT_TRUE(pty.yaz(QByteArray(20000, '\x7f') + "[pvp]KomHiz=\xff\xfe[/pvp]ATur=[pvp]"));
    QByteArray sel;
    for (int i = 0; i < 500; ++i)
        sel += rf(13, 0);
    ASSERT_TRUE(pty.yaz(sel));
    EXPECT_TRUE(hizBekle(3));

    // A second controller plugged in is added beside the first.
    SahtePty iki;
    kumanda(iki);
    ASSERT_TRUE(bekle([&] { return satirSayisi("KUMANDA") == 2; }, 5000)) << belge().toStdString();
    ASSERT_TRUE(iki.yaz("[pvp]ATur=PV JOG\r\nKomHizF=1\r\n[/pvp]"));   // wheel: one step up
    EXPECT_TRUE(hizBekle(4));

    // The first one vanishes mid-frame: dropped, the other stays.
    ASSERT_TRUE(pty.yaz("[pvp]ATur=PV RFR\r\nKomHiz="));
    pty.kapat();
    ASSERT_TRUE(bekle([&] { return satirSayisi("KUMANDA") == 1; }, 5000)) << belge().toStdString();
    EXPECT_TRUE(belge().contains("TurAd=\"PV JOG\""));
    EXPECT_EQ(durum("PrompterHiz"), "4");
}

// A frame the line cut off never moves the prompter: the whole frame sent
// after it decides. A receiver that names a new handset in every frame
// leaves a bounded list of handset rows in the status document.
TEST_F(KumandaXTest, CutOffFramesAndMadeUpHandsetsChangeNothing)
{
    SahtePty pty;
    kumanda(pty);
    baslat();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bekle([&] { return satirSayisi("KUMANDA") == 1; }, 5000)) << belge().toStdString();
    ASSERT_TRUE(pty.yaz(rf(10, 0)));
    ASSERT_TRUE(hizBekle(6));

    // Full speed cut off, then a whole stop: stopped.
    const QByteArray tamHiz = rf(0, 0);
    ASSERT_TRUE(pty.yaz(tamHiz.left(tamHiz.indexOf("KomBtn")) + rf(16, 0)));
    EXPECT_TRUE(hizBekle(0)) << durum("PrompterHiz").toStdString();

    // Keys cut off (down: start; right: next story), then a whole frame
    // without them: no key pressed. No slider value, so only keys could act.
    const auto tus = [](int komBtn, const QByteArray &seri) {
        return QString("[pvp]Veri=Data\r\nATur=PV RFR\r\nKTur=PV RFC\r\nKMdl=H1\r\nKSeri=%2\r\nKomBtn=%1\r\n[/pvp]")
            .arg(komBtn)
            .arg(QString::fromLatin1(seri))
            .toLatin1();
    };
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanYuk").toInt() > 10000; }, 10000));
    const QString konum = durum("YayinKayanKonum");
    for (const int komBtn : {4, 2}) {
        const QByteArray yarim = tus(komBtn, "H5");
        const QByteArray son = "SON" + QByteArray::number(komBtn);
        ASSERT_TRUE(pty.yaz(yarim.left(yarim.size() - 8) + tus(0, "H5") + tus(0, son)));
        ASSERT_TRUE(bekle([&] { return belge().contains("Seri=\"" + son + "\""); }, 5000));
        EXPECT_EQ(durum("PrompterHiz"), "0") << komBtn;
        EXPECT_EQ(durum("YayinKayanKonum"), konum) << komBtn;
    }
    ASSERT_TRUE(pty.yaz(rf(10, 0)));
    ASSERT_TRUE(hizBekle(6));

    // 10,000 handsets from one receiver: the rows stay few, the newest kept.
    const int elcikSayisi = 10000;
    for (int parti = 0; parti < elcikSayisi / 200; ++parti) {
        QByteArray b;
        for (int i = 0; i < 200; ++i)
            b += rf(10, 0, QString("E%1").arg(parti * 200 + i));
        ASSERT_TRUE(pty.yaz(b));
    }
    const QString son = QString("Seri=\"E%1\"").arg(elcikSayisi - 1);
    ASSERT_TRUE(bekle([&] { return belge().contains(son); }, 30000)) << belge().toStdString();
    EXPECT_LE(satirSayisi("KUMANDAELCIK"), TKumandaYonetim::ElcikSinir);
    EXPECT_GE(satirSayisi("KUMANDAELCIK"), 2);
    EXPECT_EQ(durum("PrompterHiz"), "6");
}

// The right key held on an RF handset for the hold time (one second here)
// goes to the document end; a single press only to the next story.
TEST_F(KumandaXTest, ALongPressJumpsToTheEnd)
{
    SahtePty pty;
    kumanda(pty);
    baslat();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanYuk").toInt() > 10000 && satirSayisi("KUMANDA") == 1; }, 10000));
    ASSERT_TRUE(pty.yaz(rf(16, 2)));
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanKonum").toDouble() > 0; }, 5000));
    const double tek = durum("YayinKayanKonum").toDouble();
    EXPECT_LT(tek, 2000);
    EXPECT_TRUE(
        bekle([&] { return durum("YayinKayanKonum").toDouble() > durum("YayinKayanYuk").toDouble() - 2000; }, 5000))
        << durum("YayinKayanKonum").toStdString();
    EXPECT_EQ(durum("PrompterHiz"), "0");
}

TEST_F(KumandaXTest, TheStudioKeepsTheControllersWhenItDrivesARemoteEngine)
{
    SahtePty pty;
    kumanda(pty);
    baslat("[Engine]\r\nRemoteController=1\r\nLocal=0\r\n");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(pty.yaz(rf(10, 0)));
    dinlen(500);
    EXPECT_EQ(durum("PrompterHiz"), "0");
    EXPECT_EQ(satirSayisi("KUMANDA"), 0);
}

TEST_F(KumandaXTest, ReplayedJogReportsMoveTheTextAndJumpStories)
{
    ASSERT_TRUE(ContourKuralYaz(ev->yol("rules.d"), nullptr));
    const QString u = f->usb("1-7", 0x0b33, 0x0030, 1);
    f->hidraw(f->hid(f->arayuz(u, 0), 0x0b33, 0x0030, 1), "hidraw3");
    baslat();
    if (HasFatalFailure())
        return;
    // The engine holds the reading end; the test writes the reports.
    const int fd = f->hidrawYazici("hidraw3");
    ASSERT_GE(fd, 0);
    auto rapor = [&](int halka, int teker, quint16 tuslar) {
        const char r[5] = {char(qint8(halka)), char(quint8(teker)), 0, char(tuslar & 0xFF), char(tuslar >> 8)};
        return ::write(fd, r, 5) == 5;
    };
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanYuk").toInt() > 1000; }, 10000));

    ASSERT_TRUE(rapor(0, 10, 0));
    ASSERT_TRUE(rapor(3, 10, 0));
    EXPECT_TRUE(hizBekle(6));   // ring +3: speed 2 x 3
    ASSERT_TRUE(rapor(3, 12, 0));
    EXPECT_TRUE(hizBekle(8));   // wheel two steps forward
    ASSERT_TRUE(rapor(0, 12, 0));
    EXPECT_TRUE(hizBekle(0));   // ring back to the middle
    ASSERT_TRUE(rapor(0, 12, 1 << 5));
    ASSERT_TRUE(rapor(0, 12, 0));
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanKonum") == "0"; }, 5000));   // 65: document top

    const auto haber = [&] {
        const QString h = durum("PrompterAktifHaber");
        return h.startsWith('h') ? h.mid(1).toInt() : -1;
    };
    ASSERT_TRUE(rapor(0, 12, 1 << 8));   // 68: next story
    ASSERT_TRUE(rapor(0, 12, 0));
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanKonum").toDouble() > 0; }, 5000));
    const int once = haber();
    ASSERT_GE(once, 0);
    ASSERT_TRUE(rapor(0, 12, 1 << 8));
    ASSERT_TRUE(rapor(0, 12, 0));
    EXPECT_TRUE(bekle([&] { return haber() > once; }, 5000)) << once << " " << haber();
    const int sonra = haber();
    ASSERT_TRUE(rapor(0, 12, 1 << 4));   // 64: previous story
    ASSERT_TRUE(rapor(0, 12, 0));
    EXPECT_TRUE(bekle([&] { return haber() < sonra; }, 5000)) << sonra << " " << haber();
    ASSERT_TRUE(rapor(0, 12, 1 << 15));   // 75: nothing
    ASSERT_TRUE(rapor(0, 12, 0));
    EXPECT_EQ(durum("PrompterHiz"), "0");
    ::close(fd);
}
