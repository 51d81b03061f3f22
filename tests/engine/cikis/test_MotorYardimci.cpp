/*
 * Checks the small helpers around the outputs by giving them literal inputs and comparing the
 * value they return or the buffer, image or gradient they fill. Tables of cases drive the address
 * and gradient tests, and the frame counter gets made-up tick times, so no real clock is involved.
 * The widget tests need a running QApplication. The graphics card test reads an invented sysfs
 * tree under a temporary directory, then calls Create, whose result lands in the global GpuBilgi
 * and so outlives the test.
 */
#include "engine/cikis/GpuYardimci.h"
#include "engine/cikis/MotorYardimci.h"

#include "support/GeciciEv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

// Four parts are required, each a plain decimal from 0 to 255. Spaces around a part are tolerated;
// signs, a hex prefix and a blank part are not. 1..2.3 does split into four parts and fails on the
// blank one, and 0001 is refused although its value is in range.
TEST(MotorYardimci, IPAdresGecerli)
{
    struct Durum {
        const char *metin;
        bool gecerli;
    };
    for (const Durum &d : std::vector<Durum>{{" 192.168.1.10 ", true},
                                             {"0.0.0.0", true},
                                             {"255.255.255.255", true},
                                             {"192.168.1", false},
                                             {"1.2.3.4.5", false},
                                             {"256.1.1.1", false},
                                             {"1..2.3", false},
                                             {"", false},
                                             {"1.2.3.x", false},
                                             {"-1.2.3.4", false},
                                             {"+1.2.3.4", false},
                                             {"0x1.2.3.4", false},
                                             {" 1 . 2 . 3 . 4", true},
                                             {"0001.2.3.4", false}}) {
        EXPECT_EQ(IPAdresGecerli(QString::fromLatin1(d.metin)), d.gecerli) << d.metin;
    }
}

TEST(MotorYardimci, FpsSayaci)
{
    TFps f;
    f.Tik(5000);   // opens the window, counts nothing
    EXPECT_EQ(f.Sayac.load(), 0);
    EXPECT_EQ(f.Fps(5000), 0);
    // Spreads 60 ticks over one second, from 5016 to 6000. The opening tick has to stay uncounted,
    // or the rate would come out as 61.
    for (int i = 1; i <= 60; ++i)
        f.Tik(5000 + quint32(i * 1000 / 60));
    EXPECT_NEAR(f.Fps(6000), 60, 0.01);
    EXPECT_NEAR(f.Fps(7000), 60, 0.01);
    EXPECT_EQ(f.Fps(7001), 0);   // silent for more than a second

    TFps w;   // across the wrap of the 32-bit tick count
    // Starts 500 ms before the counter's maximum: tick 15 falls on 0xFFFFFFFF and tick 16, 533 ms
    // in, on 32. The rate stays 30 only if elapsed time survives that wrap, as an unsigned
    // difference does.
    const quint32 bas = 0xFFFFFFFFu - 500;
    w.Tik(bas);
    for (int i = 1; i <= 30; ++i)
        w.Tik(bas + quint32(i * 1000 / 30));
    EXPECT_NEAR(w.Fps(bas + 1000), 30, 0.01);
}

TEST(MotorYardimci, GradyanDuraklari)
{
    struct Durum {
        double konum, boyut;
        std::vector<double> duraklar;
    };
    // The inner stops sit half of boyut from konum and the outer ones all of it: 0.5 and 0.2 give
    // 0.4 and 0.6, then 0.3 and 0.7. Near the ends positions are clamped, so konum 0 turns -0.1
    // into 0.01, and konum 1 without width puts stop 1 at 0.9 and both inner stops at 0.99.
    for (const Durum &d : std::vector<Durum>{{0.5, 0.2, {0, 0.3, 0.4, 0.6, 0.7, 1}},
                                             {0, 0.2, {0, 0, 0.01, 0.1, 0.2, 1}},
                                             {1, 0, {0, 0.9, 0.99, 0.99, 1, 1}}}) {
        QLinearGradient g;
        GradyanAyarla(g, d.konum, d.boyut, 0xFF000000, 0.58);
        const QGradientStops s = g.stops();
        // Stops sharing a position must remain separate entries; stopping here also keeps the
        // indexing below in range.
        ASSERT_EQ(s.size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(s[i].first, d.duraklar[size_t(i)], 1e-5) << d.konum << " stop " << i;
        for (int i : {0, 1, 4, 5})
            EXPECT_EQ(s[i].second.alpha(), 148);   // round(0.58 * 255)
        EXPECT_EQ(s[2].second.alpha(), 0);
        EXPECT_EQ(s[3].second.alpha(), 0);
    }
}

TEST(MotorYardimci, BitmapTamponaYaz)
{
    // Red holds the row number, so one byte tells which row landed where. A little-endian ARGB32
    // pixel is stored as B, G, R, A, which puts red at offset 2 and makes a row 8 bytes long.
    QImage r(2, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            r.setPixel(x, y, qRgba(y, x, 9, 255));

    std::vector<uchar> b(3 * 8, 0);
    // A stride of 0 means tightly packed rows, here 8 bytes apart.
    ASSERT_TRUE(BitmapTamponaYaz(r, b.data(), qsizetype(b.size()), false, 0));
    EXPECT_EQ(b[2], 0);       // row 0 red
    EXPECT_EQ(b[8 + 2], 1);   // row 1
    ASSERT_TRUE(BitmapTamponaYaz(r, b.data(), qsizetype(b.size()), true, 0));
    EXPECT_EQ(b[2], 2);   // bottom row first
    EXPECT_EQ(b[16 + 2], 0);

    std::vector<uchar> genis(3 * 12, 0xEE);
    ASSERT_TRUE(BitmapTamponaYaz(r, genis.data(), qsizetype(genis.size()), false, 12));
    EXPECT_EQ(genis[12 + 2], 1);
    EXPECT_EQ(genis[8], 0xEE);   // padding untouched

    std::vector<uchar> dar(3 * 4 + 1, 0xEE);
    // At a stride of 4 each row keeps just its first pixel; three rows fill bytes 0 to 11 and byte
    // 12 is the sentinel.
    ASSERT_TRUE(BitmapTamponaYaz(r, dar.data(), qsizetype(dar.size()), false, 4));
    EXPECT_EQ(dar[4 + 2], 1);   // rows cut short
    EXPECT_EQ(dar[12], 0xEE);   // never past the buffer

    std::vector<uchar> kisa(8 + 3, 0xEE);   // room for one row only
    // Row 1 would need bytes 8 to 15 but the buffer ends after byte 10, so the row is not even
    // begun, and the call still reports success.
    ASSERT_TRUE(BitmapTamponaYaz(r, kisa.data(), qsizetype(kisa.size()), false, 8));
    EXPECT_EQ(kisa[8], 0xEE);

    EXPECT_FALSE(BitmapTamponaYaz(r, nullptr, 10, false, 0));
    EXPECT_FALSE(BitmapTamponaYaz(QImage(), b.data(), qsizetype(b.size()), false, 0));
}

TEST(MotorYardimci, KontrolResimYakala)
{
    QWidget w;
    w.resize(40, 20);
    QWidget ic(&w);
    ic.setGeometry(0, 0, 20, 20);
    ic.setAutoFillBackground(true);
    QPalette p = ic.palette();
    p.setColor(QPalette::Window, Qt::red);
    ic.setPalette(p);
    QImage r(5, 5, QImage::Format_ARGB32_Premultiplied);
    r.fill(Qt::blue);
    // The image is remade at the rounded size and the 40 by 20 widget is scaled by 2 to fill it.
    // The red child then spans x 0 to 39, so 10,10 hits it, while 70,30 maps back to 35,15 outside
    // it.
    ASSERT_TRUE(KontrolResimYakala(r, &w, 80.5, 40.5, true));   // halves to even
    EXPECT_EQ(r.size(), QSize(80, 40));
    EXPECT_EQ(r.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(qAlpha(r.pixel(70, 30)), 0);   // not covered: transparent
    // Without a widget the call fails, yet the image still takes the requested size.
    EXPECT_FALSE(KontrolResimYakala(r, nullptr, 10, 10, true));
    EXPECT_EQ(r.size(), QSize(10, 10));
}

TEST(MotorYardimci, ListeVeCombo)
{
    EXPECT_EQ(ListedeIcerenBul({}, "a"), -1);
    EXPECT_EQ(ListedeIcerenBul({"xa", "ya"}, "a"), 0);
    // The substring match is case-sensitive, so xA is passed over.
    EXPECT_EQ(ListedeIcerenBul({"xA", "ya"}, "a"), 1);
    EXPECT_EQ(ListedeIcerenBul({"x"}, "a"), -1);

    QComboBox k;
    k.addItems({"a", "b"});
    ComboOgeRenk(&k, 1, 0xFFFF0000);
    EXPECT_EQ(k.itemData(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    ComboOgeRenk(&k, 5, 0xFFFF0000);   // out of range: nothing
    EXPECT_FALSE(YerelIPAdres().isEmpty());
    EXPECT_GT(EkranOlcegi(), 0);
}

TEST(GpuYardimci, DrmKartiOkunur)
{
    GeciciEv ev;
    const QString kok = ev.yol("sys");
    // ASSERT_TRUE needs a function returning void; when it fails it leaves this lambda, not the
    // whole test.
    const auto yaz = [&](const QString &yol, const QByteArray &metin) {
        QDir().mkpath(QFileInfo(kok + yol).path());
        QFile f(kok + yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(metin);
    };
    yaz("/class/drm/card0-HDMI-A-1/status", "connected\n");
    yaz("/class/drm/card0/device/vendor", "0x1002\n");
    yaz("/class/drm/card0/device/device", "0x73bf\n");
    // Ids are hex text, while the memory size is decimal and too big for 32 bits. Each value ends
    // in a newline that parsing has to accept.
    yaz("/class/drm/card0/device/mem_info_vram_total", "17163091968\n");
    TGpuAdapterInfo b;
    TGpuUtil::DrmOku(b, kok);
    EXPECT_EQ(b.VendorId, 0x1002u);
    EXPECT_EQ(b.DeviceId, 0x73bfu);
    EXPECT_EQ(b.DedicatedVideoMemory, 17163091968ull);
    EXPECT_EQ(b.Description, "PCI 1002:73bf");

    TGpuAdapterInfo bos;
    // A root that does not exist leaves the defaults in place.
    TGpuUtil::DrmOku(bos, ev.yol("yok"));
    EXPECT_EQ(bos.VendorId, 0u);
    EXPECT_TRUE(bos.Description.isEmpty());
    EXPECT_EQ(TGpuUtil::AciklamaKisalt(QString(200, 'g')).size(), 128);

    TGpuUtil::Create();
    EXPECT_TRUE(GpuBilgi.Acildi);
    const QString ilk = GpuBilgi.EkranKarti;
    TGpuUtil::Create();   // once per run
    EXPECT_EQ(GpuBilgi.EkranKarti, ilk);
}
