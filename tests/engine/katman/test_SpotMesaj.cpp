/*
 * Drives the message box through its commands: YAZI shows a text, SAYAC a countdown, SAAT the
 * time, TARIH the date, and AL hides the box and stops the clock. The SpotTest fixture replaces
 * both time sources with plain fields, so time moves only when a test changes them, and
 * SpotSaatTimer is mostly called by hand. The countdown follows the millisecond tick, whereas
 * clock and date follow the date-time. The drawing tests paint into a 1920 x 1080 image and
 * examine the pixels inside the rectangle that KutuAlan returns.
 */
#include "engine/katman/SpotMesaj.h"

#include "Yardimci/ProYardimci.h"
#include "support/Bekle.h"

#include <QDirIterator>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(SpotMesaj, DurationText)
{
    struct Durum {
        const char *metin;
        int saniye;
    };
    // Parts are read as hours, minutes and seconds from the right, with blanks ignored. "1:300"
    // gives 60 + 30, as only two digits of the last part count; "1:02:03:99" gives 3600 + 120 + 3,
    // as a fourth part is dropped. An unreadable part counts as 0, so "x:30" is 30.
    const std::vector<Durum> durumlar = {
        {"90", 90},        {"1:30", 90},         {"0:01:30", 90}, {" 1 : 30 ", 90}, {"1:5", 65}, {"1:300", 90},
        {"2:30:00", 9000}, {"1:02:03:99", 3723}, {"abc", 0},      {"", 0},          {"-5", -5},  {"x:30", 30},
        {":", 0},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.metin);
        EXPECT_EQ(TSpotMesaj::SureCoz(QString::fromUtf8(d.metin)), d.saniye);
    }
}

class SpotTest : public ::testing::Test {
protected:
    quint32 tik = 5000;
    // A Monday, with single-digit hour, minute and second so that the zero padding shows.
    QDateTime simdi{QDate(2026, 12, 14), QTime(9, 5, 7)};
    // Declared last and therefore destroyed first, while the fields its time lambdas read still
    // exist.
    TSpotMesaj s;

    void SetUp() override
    {
        s.SetSaatKaynak([this] { return tik; }, [this] { return simdi; });
    }
    // The tick has to move before the timer call, which works out the elapsed time from it.
    void Gec(quint32 ms)
    {
        tik += ms;
        s.SpotSaatTimer();
    }
};

TEST_F(SpotTest, CountdownWithHours)
{
    s.SunucuKomutIsle_Spot("SAYAC", "2:30:00");
    EXPECT_TRUE(s.Gorunur());
    EXPECT_TRUE(s.SaatAktif());
    EXPECT_EQ(s.Yazi(), "02:30:00");
    Gec(999);
    EXPECT_EQ(s.Yazi(), "02:30:00");
    // The 999 ms from the call before are not lost: this single millisecond completes the second.
    Gec(1);
    EXPECT_EQ(s.Yazi(), "02:29:59");
    // One call takes off 1799 seconds, so the countdown goes by elapsed time and not by the number
    // of timer calls.
    Gec(29 * 60 * 1000 + 59 * 1000);
    EXPECT_EQ(s.Yazi(), "02:00:00");
    Gec(1000);
    EXPECT_EQ(s.Yazi(), "01:59:59");
}

TEST_F(SpotTest, CountdownEndsAndHides)
{
    s.SunucuKomutIsle_Spot("SAYAC", "3599");
    EXPECT_EQ(s.Yazi(), "59:59");   // under an hour: no hours
    s.SunucuKomutIsle_Spot("SAYAC", "2");
    EXPECT_EQ(s.Yazi(), "00:02");
    Gec(1000);
    EXPECT_EQ(s.Yazi(), "00:01");
    Gec(1000);
    EXPECT_EQ(s.Yazi(), "00:00");
    EXPECT_TRUE(s.Gorunur());
    QSignalSpy guncel(&s, &TSpotMesaj::Guncellendi);
    // 00:00 stays on screen for a full second; the box hides and its text is cleared on the second
    // after that, with a single update signal.
    Gec(1000);
    EXPECT_FALSE(s.Gorunur());
    EXPECT_EQ(s.Yazi(), "");
    EXPECT_EQ(guncel.count(), 1);
    // The timer runs on; its ticks change nothing.
    EXPECT_TRUE(s.SaatAktif());
    Gec(1000);
    Gec(5000);
    EXPECT_EQ(guncel.count(), 1);
    EXPECT_FALSE(s.Gorunur());
}

TEST_F(SpotTest, CountdownSurvivesTickWrap)
{
    // After 1500 ms the tick reads 1000, less than at the start. Unsigned subtraction still gives
    // 1500, so one whole second is taken off.
    tik = 0xFFFFFFFFu - 499;   // 500 ms before the 32-bit tick count wraps
    s.SunucuKomutIsle_Spot("SAYAC", "10");
    Gec(1500);
    EXPECT_EQ(s.Yazi(), "00:09");
}

TEST_F(SpotTest, TimerCountsOncePerTick)
{
    // The real timer fires every 5 ms while the fake tick stands still between the jumps, so many
    // calls see the same tick and must take off one second only.
    s.SetSaatAralik(5);
    s.SunucuKomutIsle_Spot("SAYAC", "5");
    tik += 1000;
    EXPECT_TRUE(bekle([&] { return s.Yazi() == "00:04"; }, 2000));
    tik += 1000;
    EXPECT_TRUE(bekle([&] { return s.Yazi() == "00:03"; }, 2000));
}

TEST_F(SpotTest, ClockAndDate)
{
    s.SunucuKomutIsle_Spot("SAAT", "");
    EXPECT_TRUE(s.Gorunur());
    EXPECT_EQ(s.Yazi(), "09:05:07");
    simdi = simdi.addSecs(3600 * 5);
    s.SpotSaatTimer();
    EXPECT_EQ(s.Yazi(), "14:05:07");

    s.SunucuKomutIsle_Spot("TARIH", "");
    const QLocale l = QLocale::system();
    // The expected text is built from the same system locale, so the test holds in whatever
    // language it runs. Day 1 is Monday in Qt.
    EXPECT_EQ(s.Yazi(), QStringLiteral("14 %1 2026 %2").arg(l.monthName(12), l.dayName(1)));
}

TEST_F(SpotTest, TextStopsTheCountdownAndHideStopsAll)
{
    s.SunucuKomutIsle_Spot("SAYAC", "60");
    s.SunucuKomutIsle_Spot("YAZI", "Stand by");
    EXPECT_FALSE(s.SaatAktif());
    EXPECT_TRUE(s.Gorunur());
    EXPECT_EQ(s.Yazi(), "Stand by");
    s.SunucuKomutIsle_Spot("SAAT", "");
    s.SunucuKomutIsle_Spot("AL", "");
    EXPECT_FALSE(s.Gorunur());
    EXPECT_FALSE(s.SaatAktif());
}

TEST_F(SpotTest, UnusableCommandsLeaveARunningClock)
{
    s.SunucuKomutIsle_Spot("SAAT", "");
    QSignalSpy guncel(&s, &TSpotMesaj::Guncellendi);
    s.SunucuKomutIsle_Spot("SAYAC", "abc");
    // A zero duration is refused like an unreadable one, and the clock stays the active command.
    s.SunucuKomutIsle_Spot("SAYAC", "0");
    s.SunucuKomutIsle_Spot("XYZ", "");
    EXPECT_EQ(s.SpotAktifKomut(), "SAAT");
    simdi = simdi.addSecs(1);
    s.SpotSaatTimer();
    EXPECT_EQ(s.Yazi(), "09:05:08");
    EXPECT_TRUE(s.Gorunur());
    // Every SPOT line ends with a frame update, the tick that changed the text too.
    EXPECT_EQ(guncel.count(), 4);
}

// The countdown is timed by the 32-bit millisecond tick: a duration it cannot
// time, or one whose arithmetic leaves 64 bits, is refused and logged.
TEST_F(SpotTest, DurationsBeyondTheTickAreRefused)
{
    QTemporaryDir logDizin;
    // GunlukBagla is given the address of this local, so the log is unbound at the end of the
    // test, before the flag and the folder go away.
    std::atomic<bool> logAktif{true};
    TProYardimci::GunlukBagla(&logAktif, logDizin.path() + "/", "Engine");
    // Reads every file below the folder again on each call, so the text grows from row to row. The
    // quotes around the duration in the expected message keep 4294967 apart from 4294967296.
    auto log = [&] {
        QString m;
        QDirIterator it(logDizin.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile d(it.next());
            d.open(QIODevice::ReadOnly);
            m += QString::fromUtf8(d.readAll());
        }
        return m;
    };
    struct Durum {
        const char *metin;
        bool baslar;
    };
    // The longest accepted duration is 4294966 s, also written 1193:02:46 and 71582:46. With the
    // extra second that 00:00 stays visible it needs 4294967000 ms, just under 2^32; one second
    // more needs 4294968000 and no longer fits. Other rows would look short or negative after
    // wrapping: 71582788:16 is exactly 2^32 s, and 2562047788015216 hours in seconds exceeds the
    // signed 64-bit range.
    const std::vector<Durum> durumlar = {
        {"4294966", true},
        {"1193:02:46", true},
        {"71582:46", true},
        {"4294967", false},
        {"2147483647", false},
        {"2147483648", false},
        {"4294967296", false},
        {"99999999999999999999", false},
        {"35791394:07", false},
        {"35791395:00", false},
        {"71582788:16", false},
        {"596523:14:07", false},
        {"596524:00:00", false},
        {"1193047:0:0", false},
        {"1193046:28:16", false},
        {"9223372036854775807:00:00", false},
        {"2562047788015216:00:00", false},
        {"99999999999999999999:30", false},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.metin);
        // A new object for each row, so a countdown accepted earlier cannot make a refused one
        // look active.
        TSpotMesaj m;
        m.SetSaatKaynak([this] { return tik; }, [this] { return simdi; });
        m.SunucuKomutIsle_Spot("SAYAC", d.metin);
        EXPECT_EQ(m.SaatAktif(), d.baslar);
        EXPECT_EQ(m.Gorunur(), d.baslar);
        EXPECT_EQ(m.SpotAktifKomut() == "SAYAC", d.baslar);
        EXPECT_EQ(log().contains(QStringLiteral("countdown refused: \"%1\"").arg(d.metin)), !d.baslar);
    }
    TProYardimci::GunlukBagla(nullptr, {}, {});
}

TEST_F(SpotTest, ToggleKeepsContent)
{
    s.SunucuKomutIsle_Spot("SAYAC", "30");
    // Toggling changes the visibility only: the countdown stays active and its text is there when
    // the box comes back.
    s.GorunurDegistir();
    EXPECT_FALSE(s.Gorunur());
    EXPECT_TRUE(s.SaatAktif());
    s.GorunurDegistir();
    EXPECT_TRUE(s.Gorunur());
    EXPECT_EQ(s.Yazi(), "00:30");
}

int KoyuPiksel(const QImage &r)
{
    int n = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            n += qGray(r.pixel(x, y)) < 80;
    return n;
}

QImage Ciz(const TSpotMesaj &s)
{
    QImage r(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    r.fill(0xFF000080);
    QPainter p(&r);
    s.Ciz(p, QRectF(0, 0, 1920, 1080));
    return r;
}

TEST_F(SpotTest, BoxPixelsAndPlainText)
{
    s.SunucuKomutIsle_Spot("YAZI", "Hi");
    QImage r = Ciz(s);
    const QRectF kutu = s.KutuAlan(QRectF(0, 0, 1920, 1080));
    // The box is 558 x 120 and keeps 16 px from the right and bottom edges, which puts its corner
    // at (1346, 944).
    EXPECT_EQ(kutu, QRectF(1920 - 16 - 558, 1080 - 16 - 120, 558, 120));
    EXPECT_EQ(r.pixel(int(kutu.left()) + 20, int(kutu.center().y())), 0xFFDCDCDCu);
    EXPECT_EQ(r.pixel(int(kutu.left()) - 5, int(kutu.center().y())), 0xFF000080u);
    EXPECT_EQ(r.pixel(960, 540), 0xFF000080u);
    const QImage kirp = r.copy(kutu.toRect());
    const int duz = KoyuPiksel(kirp);
    EXPECT_GT(duz, 50);

    // Markup from the network is drawn as the characters it is made of.
    s.SunucuKomutIsle_Spot("YAZI", "<b>Hi</b>");
    // Nine drawn characters leave far more ink than two. Read as markup, the text would be a bold
    // "Hi" and stay below twice the plain count.
    const int isaretli = KoyuPiksel(Ciz(s).copy(kutu.toRect()));
    EXPECT_GT(isaretli, duz * 2);

    s.SunucuKomutIsle_Spot("AL", "");
    EXPECT_EQ(Ciz(s).pixel(int(kutu.left()) + 20, int(kutu.center().y())), 0xFF000080u);
}

// Text wider than the box wraps inside it: nothing is cut at any of its edges.
TEST_F(SpotTest, LongTextWrapsInsideTheBox)
{
    const QRectF kutu = s.KutuAlan(QRectF(0, 0, 1920, 1080));
    struct Durum {
        const char *ad;
        QString yazi;
    };
    const std::vector<Durum> durumlar = {
        {"46 characters", QString::fromUtf8("Canlı yayına otuz saniye kaldı, herkes yerine!")},
        {"one word longer than a line", QString(22, QLatin1Char('W'))},
        {"more than fits at full size", QString::fromUtf8("Canlı yayına otuz saniye kaldı, herkes yerine! "
                                                          "Kamera iki hazır, ışıklar açık.")},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        s.SunucuKomutIsle_Spot("YAZI", d.yazi);
        const QImage r = Ciz(s).copy(kutu.toRect());
        // The bounds start inverted, so the first text pixel sets all four. The blue limit in the
        // loop is needed because the navy background has a grey value of only 20 and would
        // otherwise count as text.
        int sol = r.width(), sag = -1, ust = r.height(), alt = -1;
        std::vector<bool> satirDolu(size_t(r.height()), false);
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                if (const QRgb px = r.pixel(x, y); qGray(px) < 80 && qBlue(px) < 80) {   // text, not the navy corners
                    sol = std::min(sol, x);
                    sag = std::max(sag, x);
                    ust = std::min(ust, y);
                    alt = std::max(alt, y);
                    satirDolu[size_t(y)] = true;
                }
        // sag is still -1 if no text pixel was found, and the other bounds would then mean
        // nothing.
        ASSERT_GE(sag, 0);
        // clear of both sides (and of the rounded corners)
        EXPECT_GE(sol, 12);
        EXPECT_LE(sag, r.width() - 1 - 12);
        EXPECT_GT(ust, 0);
        EXPECT_LT(alt, r.height() - 1);
        // at least two lines of text: inked rows, a gap, inked rows
        int bantlar = 0;
        // A band starts at an inked row whose upper neighbour is empty or missing: rows 0 1 1 0 1
        // count as two.
        for (size_t y = 0; y < satirDolu.size(); ++y)
            bantlar += satirDolu[y] && (y == 0 || !satirDolu[y - 1]);
        EXPECT_GE(bantlar, 2);
    }
}

}   // namespace
