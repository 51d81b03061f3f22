// Keys, wheel and overlays on the real engine window under a private X server:
// xdotool types into the window, the status document and the output picture
// tell what happened.
#include "xtest_AnaMotor.h"

#include "support/GeciciEv.h"
#include "support/Bekle.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>

namespace {

bool xdotool(const QStringList &arg)
{
    QProcess p;
    p.start("xdotool", arg);
    return p.waitForFinished(10000 * beklemeCarpan()) && p.exitCode() == 0;
}

class EylemXTest : public MotorXTest {
protected:
    QString pen;

    void SetUp() override
    {
        MotorXTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(bekle([&] { return !(pen = motor->pencereler().value(0)).isEmpty(); }, 30000));
        // Without a window manager the focus is set directly, once the window is mapped.
        ASSERT_TRUE(bekle([&] { return xdotool({"windowfocus", "--sync", pen}); }, 10000));
    }

    QByteArray sor(const QByteArray &satir) { return motorSor(s, satir); }

    double hiz()
    {
        const QByteArray d = sor("DURUM BILGI \r\n");
        const auto m = QRegularExpression("PrompterHiz=\"(-?[0-9.]+)\"").match(QString::fromLatin1(d));
        return m.hasMatch() ? m.captured(1).toDouble() : -99;
    }

    // One attribute of the status document's DURUM element.
    QString durum(const char *ad)
    {
        const QByteArray d = sor("DURUM BILGI \r\n");
        const auto m = QRegularExpression(QString(" %1=\"([^\"]*)\"").arg(ad)).match(QString::fromUtf8(d));
        return m.hasMatch() ? m.captured(1) : QString("?");
    }

    bool hizBekle(double beklenen)
    {
        return bekle([&] { return hiz() == beklenen; }, 5000);
    }
};

TEST_F(EylemXTest, KeysAndWheelSteerThePrompter)
{
    // A long script so that no run reaches the end while the test looks.
    QString html;
    for (int i = 0; i < 300; ++i)
        html += QString("<h1 id=\"h%1\">Story %1</h1><p>Line of text %1</p>").arg(i);
    s.write("ICERIK YAZI " + html.toUtf8().toBase64() + "\r\nICERIK UYGULA \r\n");

    struct Adim {
        QStringList xdotool;
        double hiz;
    };
    const std::vector<Adim> adimlar = {
        {{"key", "Up"}, 1},
        {{"key", "Up"}, 2},
        {{"key", "ctrl+shift+3"}, -6},   // X sends "numbersign": the digit row still counts
        {{"key", "Escape"}, 0},
        {{"key", "space"}, -6},   // resumes at the last speed
        {{"key", "ctrl+space"}, 6},
        {{"key", "b"}, 5},
        {{"key", "c"}, 6},
        {{"key", "shift+Up"}, 15},
        {{"click", "5"}, 14},   // wheel down
        {{"click", "4"}, 15},   // wheel up
        {{"key", "ctrl+7"}, 14},
        {{"key", "ctrl+0"}, 0},
    };
    ASSERT_TRUE(xdotool({"mousemove", "--window", pen, "400", "300"}));
    for (const Adim &a : adimlar) {
        SCOPED_TRACE(a.xdotool.join(' ').toStdString());
        ASSERT_TRUE(xdotool(a.xdotool));
        EXPECT_TRUE(hizBekle(a.hiz)) << hiz();
    }

    // Jumps between stories: keys, and the wheel with the right button held.
    // The story at the top of the frame tells where the text went. Only the
    // direction is checked: a key held down long on a loaded X server repeats.
    ASSERT_TRUE(xdotool({"key", "Home"}));
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanKonum") == "0"; }, 5000));
    const auto haber = [&] {
        const QString h = durum("PrompterAktifHaber");
        return h.startsWith('h') ? h.mid(1).toInt() : -1;
    };
    ASSERT_EQ(haber(), 0);
    ASSERT_TRUE(xdotool({"key", "Right"}));
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanKonum").toDouble() > 0; }, 5000));
    struct Atla {
        QStringList xdotool;
        int yon;   // +1 a later story, -1 an earlier one, 0 the same
    };
    const std::vector<Atla> atlamalar = {
        {{"key", "Right"}, 1},   {{"key", "Right"}, 1}, {{"key", "Left"}, -1},
        {{"mousedown", "3"}, 0}, {{"click", "5"}, 1},   // right button held, wheel down: next story
        {{"click", "4"}, -1},                           // wheel up: previous story
        {{"mouseup", "3"}, 0},
    };
    for (const Atla &a : atlamalar) {
        SCOPED_TRACE(a.xdotool.join(' ').toStdString());
        const int once = haber();
        ASSERT_GE(once, 0);
        ASSERT_TRUE(xdotool(a.xdotool));
        if (a.yon != 0)
            EXPECT_TRUE(bekle([&] { return (haber() - once) * a.yon > 0; }, 5000)) << once << " " << haber();
        else
            EXPECT_EQ(haber(), once);
        EXPECT_EQ(hiz(), 0);
    }
    ASSERT_TRUE(xdotool({"key", "End"}));
    EXPECT_TRUE(bekle([&] { return durum("YayinKayanKonum").toDouble() > 1000; }, 5000));
    EXPECT_EQ(hiz(), 0);
}

TEST_F(EylemXTest, OverlaysReachTheOutputPicture)
{
    // Blue background, no text: what is not an overlay shows blue.
    s.write("GORUNUM ZEMINRENK 4278190335\r\nGORUNUM ISARETCI 0\r\n");
    s.write("SPOT YAZI Stand by\r\n");
    QImage r = goruntu();
    ASSERT_FALSE(r.isNull());
    ASSERT_EQ(r.size(), QSize(1920, 1080));
    const QPoint kutu(1920 - 16 - 558 + 10, 1080 - 16 - 60);
    EXPECT_EQ(r.pixel(kutu), 0xFFDCDCDCu);
    EXPECT_EQ(r.pixel(960, 300), 0xFF0000FFu);

    // Insert hides the box; Pause shows the shipped black picture.
    ASSERT_TRUE(xdotool({"key", "Insert"}));
    EXPECT_TRUE(bekle([&] { return goruntu().pixel(kutu) == 0xFF0000FFu; }, 5000));
    ASSERT_TRUE(xdotool({"key", "Pause"}));
    EXPECT_TRUE(bekle([&] { return goruntu().pixel(960, 300) == 0xFF000000u; }, 5000));
    ASSERT_TRUE(xdotool({"key", "Pause"}));
    EXPECT_TRUE(bekle([&] { return goruntu().pixel(960, 300) == 0xFF0000FFu; }, 5000));

    // Alt+F12 brings the information panel up at the bottom centre.
    ASSERT_TRUE(xdotool({"key", "alt+F12"}));
    EXPECT_TRUE(bekle([&] { return goruntu().pixel(960, 1080 - 16 - 3) != 0xFF0000FFu; }, 5000));

    // The arrow on the left, 20 px in, at its default height (the top): its
    // colour shows there, blue in the margin.
    s.write("GORUNUM MARJIN 20\r\nGORUNUM ISARETCI 1\r\n");
    EXPECT_TRUE(bekle(
        [&] {
            const QImage g = goruntu();
            return g.pixel(60, 64) != 0xFF0000FFu && g.pixel(10, 64) == 0xFF0000FFu;
        },
        5000));
}

// Leftmost and rightmost column in rows y0..y1 that is not the colour c.
std::pair<int, int> disindaKalan(const QImage &g, QRgb c, int y0, int y1)
{
    int sol = g.width(), sag = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.pixel(x, y) != c) {
                sol = std::min(sol, x);
                sag = std::max(sag, x);
            }
    return {sol, sag};
}

TEST_F(EylemXTest, PointerMovesTheTextColumnAndBlankScreenHidesIt)
{
    // Wide lines on a blue background: whatever is not text, pointer or an
    // overlay is blue.
    QString html;
    for (int i = 0; i < 20; ++i)
        html += QString("<h1 id=\"h%1\">Story %1</h1><p>%2</p>").arg(i).arg(QString("Wide line of text ").repeated(30));
    s.write("GORUNUM ZEMINRENK 4278190335\r\nICERIK YAZI " + html.toUtf8().toBase64() + "\r\nICERIK UYGULA \r\n");
    const QRgb mavi = 0xFF0000FFu;
    QImage g;
    // Rows below the arrow (at the top of the frame) and above the message box.
    const int y0 = 200, y1 = 800;
    std::pair<int, int> metin;
    // The new layout replaces the previous one once its pages are drawn.
    const auto metinBekle = [&](const std::function<bool(int, int)> &kosul) {
        return bekle(
            [&] {
                g = goruntu();
                metin = disindaKalan(g, mavi, y0, y1);
                return kosul(metin.first, metin.second);
            },
            15000);
    };
    s.write("GORUNUM ISARETCI 0\r\n");
    ASSERT_TRUE(metinBekle([](int sol, int sag) { return sol < 100 && sag > 1820; }))
        << metin.first << " " << metin.second;

    struct Durum {
        const char *komut;
        std::function<bool(int, int)> metin;   // text column
        QPoint ok, bos;                        // arrow pixel, blue pixel in the arrow's rows
    };
    const std::vector<Durum> durumlar = {
        // Left: column from x 100, nothing left of it below the arrow.
        {"GORUNUM ISARETCI 1", [](int sol, int sag) { return sol >= 100 && sag < 1900; }, {40, 64}, {150 + 1700, 64}},
        {"GORUNUM MARJIN 300", [](int sol, int sag) { return sol >= 100 && sag < 1900; }, {340, 64}, {40, 64}},
        // Right: column from x 0, 100 px narrower; the margin moves the arrow in.
        {"GORUNUM ISARETCI 2", [](int sol, int sag) { return sol < 100 && sag < 1820; }, {1560, 64}, {1880, 64}},
        {"GORUNUM MARJIN 0", [](int sol, int sag) { return sol < 100 && sag < 1820; }, {1860, 64}, {1560, 64}},
        {"GORUNUM ISARETCI 0", [](int sol, int sag) { return sol < 100 && sag > 1820; }, {-1, -1}, {1860, 64}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.komut);
        s.write(QByteArray(d.komut) + "\r\n");
        EXPECT_TRUE(metinBekle(d.metin)) << metin.first << " " << metin.second;
        EXPECT_TRUE(bekle(
            [&] {
                g = goruntu();
                return (d.ok.x() < 0 || g.pixel(d.ok) != mavi) && g.pixel(d.bos) == mavi;
            },
            10000));
    }

    // Blank screen: the shipped black picture covers text and background.
    s.write("YAYIN EKRANBOS 1\r\n");
    EXPECT_TRUE(bekle([&] { return disindaKalan(goruntu(), 0xFF000000u, 0, 1080).second < 0; }, 10000));
    s.write("YAYIN EKRANBOS 0\r\n");
    EXPECT_TRUE(metinBekle([](int sol, int sag) { return sol < 100 && sag > 1820; }));
}

// The inside of the message box (its rounded corners left out).
QImage kutuIci(const QImage &g) { return g.copy(1920 - 16 - 558 + 14, 1080 - 16 - 120 + 14, 558 - 28, 120 - 28); }

bool kutuGorunur(const QImage &g)
{
    return !g.isNull() && g.pixel(1920 - 16 - 558 + 10, 1080 - 16 - 120 + 8) == 0xFFDCDCDCu;   // above the text
}

TEST_F(EylemXTest, SpotKindsShowAndTheCountdownTicksWhileScrolling)
{
    s.write("GORUNUM ZEMINRENK 4278190335\r\nGORUNUM ISARETCI 0\r\n");
    const char *turler[] = {"SPOT YAZI <b>Hi</b> &amp;", "SPOT SAAT ", "SPOT TARIH ", "SPOT SAYAC 0:30"};
    for (const char *tur : turler) {
        SCOPED_TRACE(tur);
        s.write(QByteArray(tur) + "\r\n");
        QImage g;
        EXPECT_TRUE(bekle([&] { return kutuGorunur(g = goruntu()); }, 10000));
        // Some text in the box.
        const QImage ic = kutuIci(g);
        bool yazili = false;
        for (int y = 0; y < ic.height() && !yazili; ++y)
            for (int x = 0; x < ic.width() && !yazili; ++x)
                yazili = ic.pixel(x, y) != 0xFFDCDCDCu;
        EXPECT_TRUE(yazili);
        s.write("SPOT AL \r\n");
        EXPECT_TRUE(bekle([&] { return !kutuGorunur(goruntu()); }, 10000));
    }

    // A countdown while the script scrolls: the box changes once a second,
    // shows 00:00 last, then goes away.
    QString html;
    for (int i = 0; i < 200; ++i)
        html += QString("<h1 id=\"h%1\">Story %1</h1><p>Line of text %1</p>").arg(i);
    s.write("ICERIK YAZI " + html.toUtf8().toBase64() + "\r\nICERIK UYGULA \r\nPROMPTER HIZ 3\r\n");
    ASSERT_TRUE(bekle([&] { return hiz() == 3; }, 10000));
    const double konum0 = durum("YayinKayanKonum").toDouble();
    QElapsedTimer t;
    s.write("SPOT SAYAC 3\r\n");
    t.start();
    QList<qint64> degisim;   // ms at which the box showed something new
    QImage onceki;
    qint64 bitis = -1;
    while (t.elapsed() < 15000) {
        const QImage g = goruntu();
        if (g.isNull())
            continue;
        if (!kutuGorunur(g)) {
            if (!onceki.isNull()) {
                bitis = t.elapsed();
                break;
            }
            continue;
        }
        const QImage ic = kutuIci(g);
        if (ic != onceki) {
            degisim << t.elapsed();
            onceki = ic;
        }
        dinlen(100);
    }
    // 00:03, 00:02, 00:01, 00:00: one may be missed by a slow sample; a
    // faster count would end before 3 s.
    EXPECT_GE(degisim.size(), 3) << degisim.size();
    EXPECT_LE(degisim.size(), 4) << degisim.size();
    EXPECT_GE(bitis, 3000);
    EXPECT_LE(bitis, 9000);
    EXPECT_GT(durum("YayinKayanKonum").toDouble(), konum0 + 100);
    EXPECT_EQ(hiz(), 3);
}

}   // namespace
