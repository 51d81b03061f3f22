// What a script holds never makes its layout unbounded: tables nested past a
// depth are written as their text, lengths are bounded so heights stay
// positive, a long script is laid out in small pieces, and a layout that is no
// longer wanted stops part way.

#include <gtest/gtest.h>

#include "engine/belge/CssUyarlayici.h"
#include "engine/belge/BelgeMetin.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(BelgeYerlesim, TablesPastTheDepthBoundAreWrittenAsTheirText)
{
    // each level: a row with a cell of text and a cell holding the next level, then a
    // second row; the text reads level by level down, then the second rows back up
    const auto ic = [](int derin) {
        QString h, alt;
        QStringList metin;
        for (int i = 0; i < derin; ++i) {
            h += QString("<table border=\"1\"><tr><td>level %1</td><td>").arg(i);
            metin << QString("level %1").arg(i);
        }
        h += "innermost";
        metin << "innermost";
        for (int i = derin; i-- > 0;) {
            h += QString("</td></tr><tr><td>row %1</td></tr></table>").arg(i);
            metin << QString("row %1").arg(i);
        }
        return std::make_pair("<p>before</p>" + h + "<p>after</p>", "before|" + metin.join('|') + "|after");
    };
    const int sinir = 3;   // tables laid out as tables, one inside the other
    TCssUyarlayici u;
    u.StilAyarla("body{font-size:20px}");
    for (int derin : {1, 2, 3, 4, 5, 8, 20}) {
        SCOPED_TRACE(derin);
        const auto [html, beklenen] = ic(derin);
        const TUyarlanmisBelge a = u.Uyarla(html, 800);
        EXPECT_EQ(Metin(a), beklenen);
        EXPECT_EQ(a.Tablolar.size(), std::min(derin, sinir));
        // the innermost table still has its grid; what is below it lies in its cell
        const auto &t = a.Tablolar.back();
        EXPECT_EQ(t.Satir, 2);
        EXPECT_EQ(t.Sutun, 2);
        const auto o = TCssUyarlayici::Olc(a, 800, 1);
        EXPECT_GT(o.Yuk, 20.0 * (2 * derin + 3));   // one line a block at least
    }
}

TEST(BelgeYerlesim, LengthsAreBoundedSoTheHeightStaysPositive)
{
    QString uzun;
    for (int i = 0; i < 4000; ++i)
        uzun += "<p style=\"margin-bottom:10000px\">x</p>";
    QString icIce;
    for (int i = 0; i < 40; ++i)
        icIce += "<span style=\"font-size:200%\">";
    icIce = "<p>" + icIce + "big</p><p style=\"margin-top:1em\">text</p>";
    const QString resim =
        "<p><img width=\"10\" height=\"%1\" src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAf"
        "FcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\"></p>";
    QImage ince(1, 100, QImage::Format_RGB32);
    ince.fill(Qt::white);
    QByteArray png;
    QBuffer b(&png);
    ince.save(&b, "PNG");
    const QString inceResim = "<p><img width=\"1000\" src=\"data:image/png;base64," + png.toBase64() + "\"></p>";
    struct TDurum {
        const char *ad;
        QString html;
        double enAz, enCok;   // the height, a length counting up to its bound
    };
    const std::vector<TDurum> durumlar = {
        {"huge top margin", "<p style=\"margin-top:2000000000px\">a</p><p>b</p>", 5000, 100000},
        {"huge bottom margin", "<p>a</p><p style=\"margin-bottom:2000000000px\">b</p><p>c</p>", 5000, 100000},
        {"huge padding", "<p>a</p><div style=\"padding-top:2000000000px\">b</div>", 5000, 100000},
        {"huge em", "<p>a</p><p style=\"margin-top:100000000em\">b</p>", 5000, 100000},
        {"more digits than a double holds", "<p>a</p><p style=\"margin-top:" + QString(400, '9') + "px\">b</p>", 5000,
         100000},
        {"huge negative margin", "<p>a</p><p style=\"margin-top:-2000000000px\">b</p>", 1, 1000},
        {"percent margin", "<p>a</p><p style=\"margin-top:5000000%\">b</p>", 1, 1000},
        {"huge line height", "<p style=\"line-height:1000000\">a</p>", 100, 100000},
        {"huge font", "<p style=\"font-size:2000000000px\">a</p>", 100, 100000},
        {"font doubling with each level", icIce, 100, 100000},
        {"huge rule", "<p>a</p><hr style=\"height:2000000000px\"><p>b</p>", 5000, 100000},
        {"huge image", resim.arg(2000000000), 5000, 100000},
        {"narrow image given a large width", inceResim, 5000, 100000},
        {"huge cell padding", "<table cellpadding=\"2000000000\"><tr><td>a</td></tr></table>", 5000, 100000},
        {"many large margins", uzun, 1e6, double(1 << 23)},
    };
    TCssUyarlayici u;
    u.StilAyarla("body{font-size:20px; margin:8px} p{margin:0}");
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        const TUyarlanmisBelge a = u.Uyarla(d.html, 800);
        for (int parca : {1, 3}) {
            SCOPED_TRACE(parca);
            const double yuk = TCssUyarlayici::Olc(a, 800, parca).Yuk;
            EXPECT_GE(yuk, d.enAz);
            EXPECT_LE(yuk, d.enCok);
        }
    }
}

// A newer script makes the one being laid out useless: asked between blocks, the
// writing and the measuring stop where they are.
TEST(BelgeYerlesim, ALayoutNoLongerWantedStopsPartWay)
{
    QString html;
    for (int i = 0; i < 5000; ++i)
        html += QString("<h1 id=\"s%1\">Story %1</h1><p>Paragraph %1 that the presenter reads aloud.</p>").arg(i);
    TCssUyarlayici u;
    u.StilAyarla("body{font-size:40px}");
    const TUyarlanmisBelge tam = u.Uyarla(html, 800);
    ASSERT_EQ(tam.Bloklar.size(), 10000);
    EXPECT_LT(u.Uyarla(html, 800, [] { return true; }).Bloklar.size(), 1000);

    const auto tek = TCssUyarlayici::Olc(tam, 800, 1);
    for (int parca : {1, 4}) {
        SCOPED_TRACE(parca);
        // never asked to stop: the same figures as without asking
        const auto hep = TCssUyarlayici::Olc(tam, 800, parca, [] { return false; });
        EXPECT_FALSE(hep.Durdu);
        EXPECT_DOUBLE_EQ(hep.Yuk, tek.Yuk);
        EXPECT_EQ(hep.Konumlar, tek.Konumlar);
        // asked to stop while it builds, and while it lays out (past the first few
        // dozen questions): once told, each piece asks at most once more
        for (int sonra : {2, 40}) {
            SCOPED_TRACE(sonra);
            std::atomic<int> soru{0}, durdu{0};
            const auto o = TCssUyarlayici::Olc(tam, 800, parca, [&] {
                if (++soru <= sonra)
                    return false;
                ++durdu;
                return true;
            });
            EXPECT_TRUE(o.Durdu);
            EXPECT_LE(durdu.load(), parca);
        }
    }
}

// This process on one core of those it may use (restored at the end).
class TekCekirdek {
public:
    TekCekirdek()
    {
        sched_getaffinity(0, sizeof FEski, &FEski);
        cpu_set_t tek;
        CPU_ZERO(&tek);
        CPU_SET(sched_getcpu(), &tek);
        sched_setaffinity(0, sizeof tek, &tek);
    }
    ~TekCekirdek() { sched_setaffinity(0, sizeof FEski, &FEski); }

private:
    cpu_set_t FEski;
};

// Qt lays a long document out far slower than its length grows, so a long
// script is cut by its length, on one core as on many: no piece holds much
// more than 100,000 characters (two pieces of 13.7 M on 2 cores took minutes).
TEST(BelgeYerlesim, ALongScriptIsCutIntoSmallPiecesOnAnyNumberOfCores)
{
    QString html;
    for (int i = 0; i < 600; ++i)
        html += QString("<h1 id=\"s%1\">Story %1</h1><p>%2</p>").arg(i).arg(QString(2000, QChar(0x436)));
    TCssUyarlayici u;
    u.StilAyarla("body{font-size:40px}");
    const TUyarlanmisBelge a = u.Uyarla(html, 800);
    const auto enUzun = [&] {
        const QVector<int> b = TCssUyarlayici::Parcala(a, TCssUyarlayici::ParcaSayisi(html.size()));
        qsizetype en = 0;
        for (int i = 0; i < b.size(); ++i) {
            qsizetype m = 0;
            for (int k = b[i]; k < (i + 1 < b.size() ? b[i + 1] : int(a.Bloklar.size())); ++k)
                for (const auto &p : a.Bloklar[k].Parcalar)
                    m += p.Metin.size();
            en = std::max(en, m);
        }
        return en;
    };
    const qsizetype hep = enUzun();
    qsizetype tek;
    {
        TekCekirdek c;
        tek = enUzun();
    }
    EXPECT_EQ(tek, hep);
    EXPECT_LE(hep, 110000);
    EXPECT_EQ(TCssUyarlayici::ParcaSayisi(0), 1);
    EXPECT_EQ(TCssUyarlayici::ParcaSayisi(13'700'000), 137);
}

// Set in the exit test's child: its workers still hold Qt's fonts for their
// threads at exit(), as the engine's do then, which the leak check would report.
std::atomic<bool> cikisDenemesi{false};

// Qt ends the program with exit() when its X server is gone. A measure under way
// must not hold the program there until every piece it queued is laid out: an
// engine left so after its display ended went on for half an hour.
TEST(BelgeYerlesimDeathTest, ExitDuringAMeasureInPiecesEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QString html;
            for (int i = 0; i < 2000; ++i)
                html += QString("<p>Paragraph %1 that the presenter reads aloud.</p>").arg(i);
            TCssUyarlayici u;
            const TUyarlanmisBelge a = u.Uyarla(html, 800);
            // one worker, and each piece slow: the pieces wait in the pool's queue
            TekCekirdek c;
            std::atomic<bool> basladi{false};
            std::thread([&] {
                TCssUyarlayici::Olc(a, 800, 100, [&] {
                    basladi = true;
                    QThread::msleep(200);
                    return false;
                });
            }).detach();
            while (!basladi)
                QThread::msleep(10);
            alarm(10);   // every piece laid out would take a minute
            cikisDenemesi = true;
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}   // namespace

// LeakSanitizer's hook, asked at its check at exit; this object is built without
// the sanitizer too (the sanitizer tree links the first tree's test objects).
extern "C" int __lsan_is_turned_off() { return cikisDenemesi.load() ? 1 : 0; }
