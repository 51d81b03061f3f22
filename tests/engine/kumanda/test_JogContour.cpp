// The Contour jog device: raw reports to event codes, event codes to the
// three events, and recorded reports replayed through a FIFO hidraw node.
#include "engine/kumanda/JogContourYardimci.h"

#include "support/Bekle.h"
#include "support/SahteCihaz.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

using TOlay = TJogRaporCozucu::TOlay;

QByteArray rapor(int halka, int teker, quint16 tuslar)
{
    QByteArray r(5, 0);
    r[0] = char(qint8(halka));
    r[1] = char(quint8(teker));
    r[3] = char(tuslar & 0xFF);
    r[4] = char(tuslar >> 8);
    return r;
}

struct Olaylar {
    std::vector<std::pair<char, int>> l;   // 'h' ring, 't' wheel, 'b' button
    std::vector<TJogContourCihaz> modeller;
    void bagla(TJogContour &j)
    {
        j.OnJog = [this](QObject *, int d, TJogContourCihaz c) { l.push_back({'h', d}), modeller.push_back(c); };
        j.OnJogFark = [this](QObject *, int d, TJogContourCihaz c) { l.push_back({'t', d}), modeller.push_back(c); };
        j.OnJogButon = [this](QObject *, int d, TJogContourCihaz c) { l.push_back({'b', d}), modeller.push_back(c); };
    }
};

}   // namespace

TEST(JogRapor, ReportsToEventCodes)
{
    struct Durum {
        const char *ad;
        std::vector<QByteArray> raporlar;
        std::vector<TOlay> olaylar;
    };
    const std::vector<Durum> durumlar = {
        {"first report sets the wheel count", {rapor(0, 200, 0)}, {}},
        {"ring out and back to the middle",
         {rapor(0, 0, 0), rapor(3, 0, 0), rapor(7, 0, 0), rapor(0, 0, 0)},
         {{15, 1}, {19, 1}, {12, 1}}},
        {"ring fully back", {rapor(0, 0, 0), rapor(-7, 0, 0)}, {{5, 1}}},
        {"wheel wraps forward", {rapor(0, 255, 0), rapor(0, 0, 0)}, {{1, 1}}},
        {"wheel wraps back", {rapor(0, 0, 0), rapor(0, 255, 0)}, {{0, 1}}},
        {"a jump of three is three steps", {rapor(0, 10, 0), rapor(0, 13, 0)}, {{1, 1}, {1, 1}, {1, 1}}},
        {"button press and release", {rapor(0, 0, 0), rapor(0, 0, 1 << 6), rapor(0, 0, 0)}, {{66, 1}, {66, 0}}},
        {"highest button", {rapor(0, 0, 0), rapor(0, 0, 1 << 14)}, {{74, 1}}},
        {"a short report is dropped", {rapor(0, 0, 0), QByteArray(3, 1)}, {}},
        {"ring outside -7..7 is ignored", {rapor(0, 0, 0), rapor(9, 0, 0)}, {}},
    };
    for (const Durum &d : durumlar) {
        TJogRaporCozucu c;
        std::vector<TOlay> gelen;
        for (const QByteArray &r : d.raporlar)
            for (const TOlay &o : c.Coz(r))
                gelen.push_back(o);
        EXPECT_EQ(gelen, d.olaylar) << d.ad;
    }
}

TEST(JogRapor, EventCodesToEvents)
{
    SahteSysfs f;
    TJogContour j(f.kok());
    Olaylar o;
    struct Durum {
        int lEvent, nStatus, nType;
        std::vector<std::pair<char, int>> olay;
    };
    const std::vector<Durum> durumlar = {
        {0, 1, 1, {{'t', -1}}}, {1, 1, 1, {{'t', 1}}}, {5, 1, 3, {{'h', -7}}},  {12, 1, 3, {{'h', 0}}},
        {19, 1, 3, {{'h', 7}}}, {4, 1, 1, {{'b', 4}}}, {20, 1, 1, {{'b', 20}}}, {-1, 1, 1, {{'b', -1}}},
        {12, 0, 3, {}},         {66, 0, 3, {}},
    };
    for (const Durum &d : durumlar) {
        o.l.clear();
        j.InputEventCallback(d.lEvent, d.nStatus, d.nType);   // without handlers: nothing happens
        o.bagla(j);
        j.InputEventCallback(d.lEvent, d.nStatus, d.nType);
        EXPECT_EQ(o.l, d.olay) << d.lEvent << "/" << d.nStatus;
        if (!d.olay.empty())
            EXPECT_EQ(o.modeller.back(), TJogContourCihaz(d.nType));
        j.OnJog = j.OnJogFark = j.OnJogButon = nullptr;
    }
    EXPECT_EQ(ContourModel(0x0b33, 0x0020), ContourExpress);
    EXPECT_EQ(ContourModel(0x0b33, 0x0030), ContourPro2);
    EXPECT_EQ(ContourModel(0x0b34, 0x0030), ContourYok);
}

// Reports written into the device's node reach the events; a device that
// appears later is found without a restart; one that goes is closed.
TEST(JogCihaz, ReplayedReportsThroughTheNode)
{
    SahteSysfs f;
    f.usb("1-3", 0x046d, 0xc077, 1);   // some other HID device first
    const QString baska = f.hid(f.arayuz(f.sys() + "/devices/usb1/1-3", 0), 0x046d, 0xc077, 1, "fare");
    f.hidraw(baska, "hidraw0");

    TJogContour j(f.kok());
    Olaylar o;
    o.bagla(j);
    EXPECT_FALSE(j.Acik());

    const QString u = f.usb("1-4", 0x0b33, 0x0030, 1);
    const QString h = f.hid(f.arayuz(u, 0), 0x0b33, 0x0030, 2);
    f.hidraw(h, "hidraw1");
    ASSERT_TRUE(bekle([&] { return j.Acik(); }, 5000));
    EXPECT_EQ(j.Dugum(), f.dev() + "/hidraw1");

    const int fd = f.hidrawYazici("hidraw1");
    ASSERT_GE(fd, 0);
    const auto yaz = [&](const QByteArray &r) { return ::write(fd, r.constData(), r.size()) == r.size(); };
    ASSERT_TRUE(yaz(rapor(0, 50, 0)));
    ASSERT_TRUE(yaz(rapor(3, 50, 0)));
    ASSERT_TRUE(bekle([&] { return o.l.size() == 1; }));
    for (const QByteArray &r : {rapor(3, 52, 0), rapor(3, 52, 1 << 8), rapor(0, 52, 0)})
        ASSERT_TRUE(yaz(r));
    const std::vector<std::pair<char, int>> beklenen = {{'h', 3}, {'t', 1}, {'t', 1}, {'b', 68}, {'h', 0}};
    ASSERT_TRUE(bekle([&] { return o.l.size() == beklenen.size(); }));
    EXPECT_EQ(o.l, beklenen);
    EXPECT_EQ(o.modeller.front(), ContourPro2);

    ::close(fd);   // the writer goes: end of file, as when the device is unplugged
    ASSERT_TRUE(bekle([&] { return !j.Acik(); }));
}

// A device unplugged while its ring is turned can never send the ring's return:
// its going acts as that return, so the speed the ring set does not run on.
TEST(JogCihaz, UnpluggedWhileTurnedTheRingReturnsToTheMiddle)
{
    struct TDurum {
        const char *ad;
        int halka;
        std::vector<std::pair<char, int>> sonra;   // the events when it goes
    };
    const std::vector<TDurum> durumlar = {
        {"ring turned forward", 4, {{'h', 0}}},
        {"ring turned back", -7, {{'h', 0}}},
        {"ring in the middle", 0, {}},
    };
    for (const TDurum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        SahteSysfs f;
        const QString u = f.usb("1-4", 0x0b33, 0x0030, 1);
        f.hidraw(f.hid(f.arayuz(u, 0), 0x0b33, 0x0030, 2), "hidraw1");
        TJogContour j(f.kok());
        Olaylar o;
        o.bagla(j);
        ASSERT_TRUE(j.Acik());
        const int fd = f.hidrawYazici("hidraw1");
        ASSERT_GE(fd, 0);
        for (const QByteArray &r : {rapor(0, 50, 0), rapor(d.halka, 50, 0), rapor(d.halka, 50, 1 << 4)})
            ASSERT_EQ(::write(fd, r.constData(), r.size()), r.size());
        ASSERT_TRUE(bekle([&] { return !o.l.empty() && o.l.back() == std::pair<char, int>('b', 64); }));
        o.l.clear();
        ::close(fd);
        ASSERT_TRUE(bekle([&] { return !j.Acik(); }));
        EXPECT_EQ(o.l, d.sonra);
    }
}

// On hidraw every read is one report. A report of another length is skipped
// whole: it shifts none of the reports after it.
TEST(JogCihaz, OnlyReportsOfTheRightLengthAreMapped)
{
    SahteSysfs f;
    const QString u = f.usb("1-4", 0x0b33, 0x0030, 1);
    f.hidraw(f.hid(f.arayuz(u, 0), 0x0b33, 0x0030, 2), "hidraw1");
    TJogContour j(f.kok());
    Olaylar o;
    o.bagla(j);
    ASSERT_TRUE(j.Acik());
    const int fd = f.hidrawYazici("hidraw1");
    ASSERT_GE(fd, 0);
    const std::vector<QByteArray> raporlar = {
        rapor(0, 50, 0),                              // sets the wheel count
        rapor(3, 50, 0),                              // ring +3
        rapor(7, 60, 1 << 2).left(4),                 // 4 bytes: skipped
        rapor(0, 50, 0) + rapor(-7, 90, 1).left(4),   // 9 bytes: skipped
        rapor(3, 51, 0),                              // wheel +1
        rapor(3, 51, 1 << 8),                         // button 68
        QByteArray(1, 5),                             // 1 byte: skipped
        rapor(0, 51, 0),                              // ring back to the middle
        rapor(-2, 51, 0) + QByteArray(59, 1),         // 64 bytes: skipped
        rapor(0, 51, 1 << 4),                         // button 64
    };
    for (const QByteArray &r : raporlar)
        ASSERT_EQ(::write(fd, r.constData(), r.size()), r.size());
    // The last report's button comes last: anything misread shows before it.
    const std::vector<std::pair<char, int>> beklenen = {{'h', 3}, {'t', 1}, {'b', 68}, {'h', 0}, {'b', 64}};
    ASSERT_TRUE(bekle([&] { return o.l.size() >= beklenen.size(); }));
    EXPECT_EQ(o.l, beklenen);
    ::close(fd);
}
