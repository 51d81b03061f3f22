// The real engine under a private X server: a script sent over TCP scrolls at the
// commanded speed, read back from the status document.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "xtest_AnaMotor.h"

#include <memory>

namespace {

class KaydirMotorTest : public MotorXTest {
protected:
    QByteArray gelen;

    void gonder(const QByteArray &satir)
    {
        s.write(satir + "\r\n");
        s.flush();
    }

    QElapsedTimer saat;
    double sonOrta = 0;   // seconds on `saat`: halfway between the request and its reply

    // One status document; its attributes by name.
    QHash<QString, QString> durum()
    {
        if (!saat.isValid())
            saat.start();
        gelen.clear();
        const double gitti = saat.nsecsElapsed() / 1e9;
        gonder("DURUM BILGI ");
        bekle(
            [&] {
                gelen += s.readAll();
                return gelen.contains("</pravio>\r\n");
            },
            10000);
        sonOrta = (gitti + saat.nsecsElapsed() / 1e9) / 2;
        QHash<QString, QString> r;
        const qsizetype bas = gelen.indexOf("<DURUM ");
        const qsizetype son = gelen.indexOf("/>", bas);
        static const QRegularExpression re("(\\w+)=\"([^\"]*)\"");
        auto it = re.globalMatch(QString::fromUtf8(gelen.mid(bas, son - bas)));
        while (it.hasNext()) {
            const auto m = it.next();
            r.insert(m.captured(1), m.captured(2));
        }
        return r;
    }
};

TEST_F(KaydirMotorTest, ScrollsAt150PixelsPerSecondAtSpeed5)
{
    QString html;
    for (int i = 0; i < 60; ++i)
        html +=
            QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1 that the presenter reads aloud.</p>").arg(i);
    html += "<p disabled>hidden</p>";
    const QByteArray stil = "body { color: #FFFFFF; font-size: 60px; margin-left:8px; margin-right:8px; } "
                            "h1 { font-size: 100%; background-color: #FFFFFF; color: #000000; padding: 10px 10px; } "
                            "[disabled]{display: none;}";
    gonder("ICERIK YAZI " + html.toUtf8().toBase64());
    gonder("ICERIK STIL " + stil.toBase64());
    gonder("ICERIK UYGULA ");
    // the script goes on air once it is laid out; the status tells what is on air
    QHash<QString, QString> d;
    ASSERT_TRUE(bekle(
        [&] {
            d = durum();
            return d.value("YayinKayanYuk").toInt() > 5000;
        },
        10000))
        << gelen.toStdString();
    EXPECT_EQ(d.value("PrompterAktifHaber"), "story0");
    EXPECT_EQ(d.value("YayinKayanKonum"), "0");

    gonder("PROMPTER HIZ 5");
    // readings over 6 s on our own clock, each timed halfway through its round trip; the
    // slope of a least-squares line, so one late step or slow reply on a busy machine
    // does not decide the figure
    ASSERT_TRUE(bekle([&] { return durum().value("YayinKayanKonum").toInt() > 0; }, 5000));
    std::vector<std::pair<double, double>> olcum;
    QHash<QString, QString> d1;
    durum();
    const double t0 = sonOrta;
    while (sonOrta - t0 < 6.0) {
        d1 = durum();
        olcum.emplace_back(sonOrta, d1.value("YayinKayanKonum").toDouble());
        dinlen(100);
    }
    ASSERT_GE(olcum.size(), 10u);
    double mt = 0, mk = 0;
    for (const auto &[t, k] : olcum) {
        mt += t;
        mk += k;
    }
    mt /= olcum.size();
    mk /= olcum.size();
    double pay = 0, payda = 0;
    for (const auto &[t, k] : olcum) {
        pay += (t - mt) * (k - mk);
        payda += (t - mt) * (t - mt);
    }
    const double hiz = pay / payda;
    std::printf("engine moved %.0f px in %.3f s (%zu readings): %.1f px/s\n",
                olcum.back().second - olcum.front().second, olcum.back().first - olcum.front().first, olcum.size(),
                hiz);
    EXPECT_EQ(d1.value("PrompterHiz"), "5");
    EXPECT_NEAR(hiz, 150, 150 * 0.02);
    EXPECT_NE(d1.value("PrompterAktifHaber"), "");

    // a stop and a play at once: the play is not lost
    gonder("PROMPTER DURDUR ");
    gonder("PROMPTER HIZ 3");
    dinlen(500);
    EXPECT_EQ(durum().value("PrompterHiz"), "3");
}

// Colour counts of a picture: pixels close to each colour.
int renkSay(const QImage &im, QRgb renk, int tolerans = 40)
{
    int n = 0;
    for (int y = 0; y < im.height(); ++y) {
        const QRgb *r = reinterpret_cast<const QRgb *>(im.constScanLine(y));
        for (int x = 0; x < im.width(); ++x)
            n += std::abs(qRed(r[x]) - qRed(renk)) <= tolerans && std::abs(qGreen(r[x]) - qGreen(renk)) <= tolerans
                 && std::abs(qBlue(r[x]) - qBlue(renk)) <= tolerans;
    }
    return n;
}

TEST_F(KaydirMotorTest, StyledScriptOnAirJumpsToStoriesAndStops)
{
    // red is only in what must never go on air: a hidden story, a bookmark flag
    const QString kirmizi = "<span style=\"color:#FF0000; background-color:#FF0000\">SECRET SECRET</span>";
    QString html;
    for (int i = 0; i < 40; ++i) {
        if (i == 2) {
            html += QString("<h1 id=\"story2\" disabled>Story 2</h1><p disabled>%1</p>").arg(kirmizi);
            continue;
        }
        QString p = QString("<p>Text of story %1 that the presenter reads aloud.</p>").arg(i);
        if (i == 1)
            p.replace("Text",
                      "<span class=\"bookmark type-bookmark\" contenteditable=\"false\">" + kirmizi + "</span>Text");
        if (i == 5)
            p.replace("presenter", "presenter <promptercursor/>");
        html += QString("<h1 id=\"story%1\">Story %1</h1>").arg(i) + p + p;
    }
    const QByteArray stil =
        "html { background: #000000; } "
        "body { background-color: #000000; color: #00FF00; font-size: 60px; margin-left:8px; margin-right:8px; } "
        "h1 { font-size: 100%; background-color: #0000FF; color: #FFFF00; padding: 10px 10px; } "
        "[disabled]{display: none;} .bookmark {display: none;} hidden, .hidden { display: none; }";
    gonder("ICERIK YAZI " + html.toUtf8().toBase64());
    gonder("ICERIK STIL " + stil.toBase64());
    gonder("ICERIK UYGULA ");
    ASSERT_TRUE(bekle([&] { return durum().value("YayinKayanYuk").toInt() > 3000; }, 10000)) << gelen.toStdString();

    // each story's header goes to the reading line (the frame top): its padded band is
    // the first thing in the picture, and the story in view follows
    QImage im;
    auto ustteBant = [&] {
        im = goruntu();
        return !im.isNull() && qBlue(im.pixel(im.width() / 2, 3)) > 200 && qRed(im.pixel(im.width() / 2, 3)) < 60;
    };
    for (const char *kod : {"story10", "story3", "story1"}) {
        SCOPED_TRACE(kod);
        // from the document top first (the body margin above the first header), so a
        // band at the frame top can only come from the jump
        gonder("PROMPTER SIFIRLA ");
        ASSERT_TRUE(bekle([&] { return durum().value("YayinKayanKonum") == "0"; }, 5000));
        ASSERT_TRUE(bekle([&] { return !ustteBant() && !im.isNull(); }, 10000));
        gonder(QByteArray("GIT BASLIK ") + kod);
        ASSERT_TRUE(bekle([&] { return durum().value("PrompterAktifHaber") == kod; }, 5000));
        const int konum = durum().value("YayinKayanKonum").toInt();
        EXPECT_GT(konum, 0);
        // the picture may be a moment old and pages are drawn on a worker
        ASSERT_TRUE(bekle(ustteBant, 10000)) << "no header band at the top of the picture";
        EXPECT_GT(renkSay(im, qRgb(0, 255, 0)), 500);     // body text in the style's colour
        EXPECT_GT(renkSay(im, qRgb(255, 255, 0)), 100);   // header text
        EXPECT_EQ(renkSay(im, qRgb(255, 0, 0)), 0);       // no hidden story, no bookmark flag
    }
    // a hidden story has no header on air: the text stays where it was
    const int yer = durum().value("YayinKayanKonum").toInt();
    gonder("GIT BASLIK story2");
    dinlen(300);
    EXPECT_EQ(durum().value("YayinKayanKonum").toInt(), yer);

    // the story in view follows the scroll; a stop holds the position
    gonder("GIT BASLIK story3");
    ASSERT_TRUE(bekle([&] { return durum().value("PrompterAktifHaber") == "story3"; }, 5000));
    gonder("PROMPTER HIZ 15");
    EXPECT_TRUE(bekle([&] { return durum().value("PrompterAktifHaber") == "story4"; }, 10000));
    gonder("PROMPTER DURDUR ");
    ASSERT_TRUE(bekle([&] { return durum().value("PrompterHiz") == "0"; }, 5000));
    const int durdu = durum().value("YayinKayanKonum").toInt();
    dinlen(500);
    const auto d = durum();
    EXPECT_EQ(d.value("YayinKayanKonum").toInt(), durdu);
    EXPECT_EQ(d.value("PrompterHiz"), "0");

    // a new script with more text above every story, then a bigger font: the story on
    // screen keeps its header at the same place while the position under it moves
    gonder("GIT BASLIK story10");
    ASSERT_TRUE(bekle([&] { return durum().value("PrompterAktifHaber") == "story10"; }, 5000));
    const int once = durum().value("YayinKayanKonum").toInt();
    QString uzun = html;
    uzun.replace("<h1 id=", "<p>One more line above the story.</p><h1 id=");
    gonder("ICERIK YAZI " + uzun.toUtf8().toBase64());
    gonder("ICERIK UYGULA ");
    ASSERT_TRUE(bekle([&] { return durum().value("YayinKayanKonum").toInt() > once; }, 10000));
    const int sonra = durum().value("YayinKayanKonum").toInt();
    gonder("ICERIK STIL " + QByteArray(stil).replace("font-size: 60px", "font-size: 80px").toBase64());
    gonder("ICERIK UYGULA ");
    ASSERT_TRUE(bekle([&] { return durum().value("YayinKayanKonum").toInt() > sonra; }, 10000));
    EXPECT_EQ(durum().value("PrompterAktifHaber"), "story10");
    EXPECT_TRUE(bekle(ustteBant, 10000)) << "the header left the frame top";
}

// Started alone, before any Studio sent a script, the engine shows that it is alive.
TEST_F(KaydirMotorTest, AnEngineStartedAloneShowsItsStartText)
{
    QImage im;
    ASSERT_TRUE(bekle(
        [&] {
            im = goruntu();
            return !im.isNull();
        },
        15000));
    const QRgb zemin = im.pixel(im.width() - 1, im.height() - 1);
    EXPECT_TRUE(bekle(
        [&] {
            im = goruntu();
            return renkSay(im, zemin, 100) < im.width() * im.height() - 200;
        },
        15000))
        << "the start picture is one colour";
}

// "Jump to cursor" sends the script with the marker and the jump behind it: the
// jump lands in the new layout, where the same jump sent alone later lands too,
// wherever the marker is and whether the text was scrolling or not.
TEST_F(KaydirMotorTest, AJumpBehindItsScriptLandsOnTheMarker)
{
    const auto betik = [](const QString &story25) {
        QString html;
        for (int i = 0; i < 40; ++i)
            html += i == 25 ? story25
                            : QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1 that the presenter reads "
                                      "aloud.</p>")
                                  .arg(i);
        return html;
    };
    const QString duz = "<h1 id=\"story25\">Story 25</h1><p>Text of story 25 that the presenter reads aloud.</p>"
                        "<ul><li>First item</li><li>Second item</li></ul>"
                        "<table><tr><td>Left cell</td><td>Right cell</td></tr></table><p>After.</p>";
    struct Durum {
        const char *ad;
        const char *once, *sonra;   // the marker goes in place of `once`
    };
    const Durum durumlar[] = {
        {"header", "<h1 id=\"story25\">Story", "<h1 id=\"story25\"><promptercursor/>Story"},
        {"paragraph", "of story 25 that", "of story 25 <promptercursor/>that"},
        {"list item", "<li>Second", "<li><promptercursor/>Second"},
        {"table cell", "<td>Right", "<td><promptercursor/>Right"},
    };
    const QByteArray stil = "body { color: #FFFFFF; font-size: 60px; margin-left:8px; margin-right:8px; } "
                            "h1 { font-size: 100%; color: #FFFF00; padding: 10px 10px; }";
    gonder("ICERIK STIL " + stil.toBase64());
    const auto duruyor = [&](int &konum) {
        return bekle(
            [&] {
                const auto d1 = durum();
                dinlen(300);
                const auto d2 = durum();
                konum = d2.value("YayinKayanKonum").toInt();
                return d2.value("PrompterHiz") == "0" && d1.value("YayinKayanKonum") == d2.value("YayinKayanKonum");
            },
            15000);
    };
    for (const Durum &d : durumlar) {
        for (const bool kayiyor : {false, true}) {
            SCOPED_TRACE(d.ad);
            SCOPED_TRACE(kayiyor ? "scrolling" : "stopped");
            // On air without a marker, a few stories in.
            gonder("ICERIK YAZI " + betik(duz).toUtf8().toBase64());
            gonder("ICERIK UYGULA ");
            gonder("PROMPTER SIFIRLA ");
            gonder("GIT BASLIK story5");
            ASSERT_TRUE(bekle([&] { return durum().value("PrompterAktifHaber") == "story5"; }, 15000));
            if (kayiyor) {
                gonder("PROMPTER HIZ 10");
                ASSERT_TRUE(bekle([&] { return durum().value("PrompterAktifHaber") == "story6"; }, 15000));
            }
            // The script with the marker and the jump, at once.
            QString isaretli = betik(duz);
            ASSERT_TRUE(isaretli.contains(d.once));
            isaretli.replace(d.once, d.sonra);
            gonder("ICERIK YAZI " + isaretli.toUtf8().toBase64());
            gonder("ICERIK STIL " + stil.toBase64());
            gonder("ICERIK UYGULA ");
            gonder("GIT IMLEC ");
            int indi = 0;
            ASSERT_TRUE(duruyor(indi));
            EXPECT_GT(indi, 0);
            // The same jump alone goes nowhere else.
            gonder("GIT IMLEC ");
            int tekrar = 0;
            ASSERT_TRUE(duruyor(tekrar));
            EXPECT_EQ(indi, tekrar);
        }
    }
}

}   // namespace
