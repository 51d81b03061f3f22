// The controller manager on a fake sysfs tree whose serial ports are
// pseudo-terminals: the scan, the device table, the handsets, hot-plug.
#include "engine/kumanda/KumandaYonetim.h"

#include "Yardimci/ProYardimci.h"
#include "support/Bekle.h"
#include "support/SahteCihaz.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class YonetimTest : public ::testing::Test {
protected:
    SahteSysfs f;
    QTemporaryDir logDizin;
    std::atomic<bool> logAktif{true};
    std::vector<std::unique_ptr<SahtePty>> ptyler;
    int usbSira = 1;

    void SetUp() override { TProYardimci::GunlukBagla(&logAktif, logDizin.path() + "/", "Engine"); }
    void TearDown() override { TProYardimci::GunlukBagla(nullptr, {}, {}); }

    QString log() const
    {
        QString s;
        QDirIterator it(logDizin.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile d(it.next());
            d.open(QIODevice::ReadOnly);
            s += QString::fromUtf8(d.readAll());
        }
        return s;
    }

    // A controller of the system's make on a pty; returns the pty and its tty name.
    SahtePty &kumanda(QString *ad = nullptr, quint16 pid = 0xa398)
    {
        ptyler.push_back(std::make_unique<SahtePty>());
        const QString n = tekAd("ttyACM");
        const QString u = f.usb("1-" + QString::number(usbSira++), 0x0483, pid, 1, "S" + n);
        f.tty(f.arayuz(u, 0), n, *ptyler.back());
        if (ad)
            *ad = n;
        return *ptyler.back();
    }

    std::unique_ptr<TKumandaYonetim> yonetim(const TKumandaAyar &a = {})
    {
        auto y = std::make_unique<TKumandaYonetim>(f.kok());
        y->AyarGetir = [a] { return a; };
        return y;
    }
};

}   // namespace

TEST_F(YonetimTest, NothingAttached)
{
    auto y = yonetim();
    y->Guncelle();
    EXPECT_TRUE(y->ListePortlar().isEmpty());
    EXPECT_TRUE(y->ListeKumandalar().isEmpty());
    EXPECT_TRUE(y->ListeUSB().isEmpty());
    EXPECT_EQ(log(), QString());
}

TEST_F(YonetimTest, OneControllerPerPortInScanOrder)
{
    QString a, b, c;
    SahtePty &p1 = kumanda(&a);
    SahtePty &p2 = kumanda(&b);
    kumanda(&c, 0x1234);   // another product: not ours
    auto y = yonetim();
    int mesaj = 0;
    y->OnKumandaOkundu = [&](TKumanda *) { ++mesaj; };
    y->Guncelle();
    ASSERT_EQ(y->ListeKumandalar().size(), 2);
    EXPECT_EQ(y->ListeKumandalar()[0]->KumandaPort.Port, f.dev() + "/" + a);
    EXPECT_EQ(y->ListeKumandalar()[1]->KumandaPort.Port, f.dev() + "/" + b);
    EXPECT_EQ(y->ListePortlar().size(), 2);
    p1.yaz("[pvp]ATur=PV JOG\r\nKomHizF=1[/pvp]");
    p2.yaz("[pvp]ATur=PV JOG\r\nKomHizF=2[/pvp]");
    EXPECT_TRUE(bekle([&] { return mesaj == 2; }));
}

// A port that does not open is not a controller but stays a port; the
// ports after it still open.
TEST_F(YonetimTest, AFailingPortDoesNotStopTheOthers)
{
    const QString u = f.usb("1-9", 0x0483, 0xa398, 1, "DEAD");
    f.tty(f.arayuz(u, 0), tekAd("ttyACM"));   // no node
    usbSira = 10;
    kumanda();
    auto y = yonetim();
    y->Guncelle();
    EXPECT_EQ(y->ListePortlar().size(), 2);
    ASSERT_EQ(y->ListeKumandalar().size(), 1);
    EXPECT_TRUE(y->ListeKumandalar()[0]->PortAktif());
}

TEST_F(YonetimTest, NoPortOpensWhenTheStudioReadsTheControllers)
{
    kumanda();
    auto y = yonetim(TKumandaAyar{0, false, true});
    y->Guncelle();
    EXPECT_EQ(y->ListePortlar().size(), 1);
    EXPECT_TRUE(y->ListeKumandalar().isEmpty());
}

TEST_F(YonetimTest, KnownUsbAndHidDevicesInTableOrder)
{
    // Listed in reverse of the table so the order can only come from it.
    const QString j2 = f.usb("2-1", 0x0b33, 0x0030, 1);
    f.hid(f.arayuz(j2, 0), 0x0b33, 0x0030, 1, "klavye");
    const QString j1 = f.usb("2-2", 0x0b33, 0x0020, 1);
    f.hid(f.arayuz(j1, 0), 0x0b33, 0x0020, 2);
    const QString ped = f.usb("2-3", 0x1a86, 0xe026, 2);
    f.hid(f.arayuz(ped, 0), 0x1a86, 0xe026, 3, "klavye");
    const QString pen = f.usb("2-4", 0x062a, 0x4101, 2);
    f.hid(f.arayuz(pen, 0), 0x062a, 0x4101, 4, "fare");
    f.hid(f.arayuz(pen, 1), 0x062a, 0x4101, 5, "klavye");   // its keyboard half: not listed
    const QString penKlavye = f.usb("2-5", 0x062a, 0x4101, 2);
    f.hid(f.arayuz(penKlavye, 0), 0x062a, 0x4101, 6, "klavye");
    const QString dw = f.usb("2-6", 0x2341, 0x8036, 3);
    f.tty(f.arayuz(dw, 0), tekAd("ttyACM"));
    f.tty(f.arayuz(dw, 2), tekAd("ttyACM"));   // interface 2: not listed

    auto y = yonetim();
    y->Guncelle();
    std::vector<std::pair<QString, QString>> gelen;
    for (const TKumandaCihaz &c : y->ListeUSB()) {
        gelen.emplace_back(c.TurAd, c.Model);
        EXPECT_EQ(c.Pil, 0);
        EXPECT_EQ(c.Mesafe, 0);
        EXPECT_EQ(c.ElcikZaman, 0u);
        EXPECT_TRUE(c.Seri.startsWith("USB\\") || c.Seri.startsWith("HID\\")) << c.Seri.toStdString();
    }
    const std::vector<std::pair<QString, QString>> beklenen = {
        {"Jog", "Corvane DW-1"},   {"Pen", "Corvane PN-4"},  {"Foot Pedal", "Foot Switch FS3"},
        {"Jog", "Shuttle Xpress"}, {"Jog", "Shuttle Pro 2"},
    };
    EXPECT_EQ(gelen, beklenen);
    EXPECT_EQ(y->ListeUSB()[3].Tur, ktJogContour);
    EXPECT_EQ(y->ListeUSB()[2].CihazTip, "Pedal");
}

TEST_F(YonetimTest, HandsetsHeardThroughAReceiver)
{
    SahtePty &p = kumanda();
    auto y = yonetim();
    int mesaj = 0;
    y->OnKumandaOkundu = [&](TKumanda *) { ++mesaj; };
    y->Guncelle();
    const QByteArray bas = "[pvp]ATur=PV RFR\nKMdl=H1\nKSeri=77\n";
    p.yaz(bas + "KTur=PV RFC\nKBat=90\nKMsf=3[/pvp]");
    p.yaz(bas + "KTur=PV RFC\nKBat=40\nKMsf=1[/pvp]");
    p.yaz(bas + "KTur=PV JOG\nKBat=10[/pvp]");   // same model and serial, other type
    p.yaz("[pvp]Veri=Bilgi\nATur=PV RFR\nKTur=PV BTC\nKMdl=B\nKSeri=1[/pvp]");
    p.yaz("[pvp]ATur=PV RFR\nKomBtn=1[/pvp]");   // no handset type: not recorded
    ASSERT_TRUE(bekle([&] { return mesaj == 5; }));
    const QList<TKumandaCihaz> &l = y->ListeElcikler();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].TurAd, "PV RFC");
    EXPECT_EQ(l[0].Pil, 40);
    EXPECT_EQ(l[0].Mesafe, 1);
    EXPECT_EQ(l[1].TurAd, "PV JOG");
    EXPECT_EQ(l[2].Tur, ktBtElcik);
    EXPECT_EQ(l[2].Pil, -1);
}

// A receiver that names a new handset in every frame (faulty, or worse)
// cannot grow the list: the handsets heard most recently stay, one that
// keeps talking among them, and the log says rows were dropped.
TEST_F(YonetimTest, HandsetRowsStayBounded)
{
    SahtePty &p = kumanda();
    auto y = yonetim();
    int mesaj = 0;
    y->OnKumandaOkundu = [&](TKumanda *) { ++mesaj; };
    y->Guncelle();
    const auto elcik = [](const QByteArray &seri) {
        return "[pvp]ATur=PV RFR\nKTur=PV RFC\nKMdl=M" + seri + "\nKSeri=" + seri + "\nKomHiz=16[/pvp]";
    };
    int gonderilen = 0;
    for (int parti = 0; parti < 100; ++parti) {
        QByteArray b;
        for (int i = 0; i < 100; ++i) {
            b += elcik(QByteArray::number(parti * 100 + i));
            if (i % 10 == 9)
                b += elcik("KALAN");
        }
        ASSERT_TRUE(p.yaz(b));
        gonderilen += 110;
        ASSERT_TRUE(bekle([&] { return mesaj == gonderilen; })) << mesaj << " of " << gonderilen;
        ASSERT_LE(y->ListeElcikler().size(), TKumandaYonetim::ElcikSinir);
    }
    const QList<TKumandaCihaz> &l = y->ListeElcikler();
    ASSERT_EQ(l.size(), TKumandaYonetim::ElcikSinir);
    QStringList seriler;
    for (const TKumandaCihaz &c : l)
        seriler << c.Seri;
    EXPECT_TRUE(seriler.contains("KALAN")) << seriler.join(' ').toStdString();
    for (int i = 10000 - TKumandaYonetim::ElcikSinir + 1; i < 10000; ++i)
        EXPECT_TRUE(seriler.contains(QString::number(i))) << i << ": " << seriler.join(' ').toStdString();
    EXPECT_TRUE(log().contains("handset rows dropped")) << log().toStdString();
    EXPECT_LT(log().count('\n'), 10);
}

TEST_F(YonetimTest, ABurstOfDeviceChangesGivesOneRescan)
{
    auto y = yonetim();
    y->DonanimGuncelleSaat().setInterval(200);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 5; ++i) {
        y->DonanimDegisti();
        dinlen(20);
    }
    ASSERT_TRUE(bekle([&] { return y->TaramaSayisi() == 1; }, 3000));
    EXPECT_GE(t.elapsed(), 250);
    dinlen(400);
    EXPECT_EQ(y->TaramaSayisi(), 1);
}

// Plugging a device in and out reopens nothing else: the controller that
// stays is the same object, still decoding.
TEST_F(YonetimTest, HotPlugTouchesOnlyTheDeviceThatChanged)
{
    SahtePty &bir = kumanda();
    auto y = yonetim();
    y->DonanimGuncelleSaat().setInterval(50);
    int mesaj = 0;
    y->OnKumandaOkundu = [&](TKumanda *) { ++mesaj; };
    y->Guncelle();
    ASSERT_EQ(y->ListeKumandalar().size(), 1);
    TKumanda *ilk = y->ListeKumandalar()[0];
    bir.yaz("[pvp]ATur=PV JOG\nKomHizF=1\n");   // half a frame across the change

    QString ad;
    SahtePty &iki = kumanda(&ad);   // its node appears in the device folder
    ASSERT_TRUE(bekle([&] { return y->ListeKumandalar().size() == 2; }, 5000));
    EXPECT_EQ(y->ListeKumandalar()[0], ilk);
    bir.yaz("[/pvp]");
    iki.yaz("[pvp]ATur=PV JOG[/pvp]");
    ASSERT_TRUE(bekle([&] { return mesaj == 2; }));
    EXPECT_EQ(ilk->KumandaMesaj.HizFark, -1);

    // Unplugged: its sysfs entry and node go.
    const int once = y->TaramaSayisi();
    f.sil(f.sys() + "/devices/usb1/1-2", ad);
    QFile::remove(f.sys() + "/class/tty/" + ad);
    ASSERT_TRUE(bekle([&] { return y->TaramaSayisi() > once && y->ListeKumandalar().size() == 1; }, 5000));
    EXPECT_EQ(y->ListeKumandalar()[0], ilk);
    EXPECT_EQ(y->ListePortlar().size(), 1);
}

// A controller that vanishes mid-frame is closed and dropped by the rescan
// its loss asks for; the log says so.
TEST_F(YonetimTest, AControllerThatDisappearsIsDropped)
{
    QString ad;
    kumanda(&ad);
    auto y = yonetim();
    y->DonanimGuncelleSaat().setInterval(50);
    y->Guncelle();
    ASSERT_EQ(y->ListeKumandalar().size(), 1);
    ptyler.back()->yaz("[pvp]ATur=PV");
    dinlen(50);
    ptyler.back().reset();   // the node now names nothing
    ASSERT_TRUE(bekle([&] { return y->ListeKumandalar().isEmpty(); }, 5000));
    EXPECT_EQ(y->ListePortlar().size(), 1);
    EXPECT_TRUE(log().contains("Comm Error (")) << log().toStdString();
}

// The serial query failing keeps the open controllers and still lists the
// USB devices; the log names the error.
TEST_F(YonetimTest, AFailingStageIsLoggedAndTheOtherStillRuns)
{
    kumanda();
    const QString j = f.usb("3-1", 0x0b33, 0x0020, 1);
    f.hid(f.arayuz(j, 0), 0x0b33, 0x0020, 7);
    auto y = yonetim();
    y->Guncelle();
    ASSERT_EQ(y->ListeKumandalar().size(), 1);
    TKumanda *k = y->ListeKumandalar()[0];
    EXPECT_EQ(log(), QString());

    TKumandaYonetim::TTarama t = TKumandaYonetim::Tara(platform::CihazKokleri{"/nonexistent", "/nonexistent"});
    EXPECT_FALSE(t.PortlarOkundu);
    EXPECT_EQ(t.Hatalar.size(), 2);

    QDir(f.sys() + "/class/tty").removeRecursively();
    QFile::remove(f.sys() + "/class/tty");
    QFile(f.sys() + "/class/tty").open(QIODevice::WriteOnly);   // not a folder: the port query fails
    y->Guncelle();
    EXPECT_TRUE(y->ListePortlar().isEmpty());
    ASSERT_EQ(y->ListeKumandalar().size(), 1);
    EXPECT_EQ(y->ListeKumandalar()[0], k);
    EXPECT_EQ(y->ListeUSB().size(), 1);
    EXPECT_TRUE(log().contains("Controller Exception: no tty class")) << log().toStdString();
}
