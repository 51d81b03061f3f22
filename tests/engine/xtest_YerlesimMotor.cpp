// The real engine under a private X server: what a script holds (how deep its
// tables nest, how long its lengths are) never holds the engine back or breaks
// its layout, read back from the status document over TCP.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include "support/Bekle.h"
#include "xtest_AnaMotor.h"

namespace {

class YerlesimMotorTest : public MotorXTest {
protected:
    QByteArray gelen;

    void gonder(const QByteArray &satir)
    {
        s.write(satir + "\r\n");
        s.flush();
    }
    void betik(const QString &html)
    {
        gonder("ICERIK YAZI " + html.toUtf8().toBase64());
        gonder("ICERIK UYGULA ");
    }

    // The attributes of the last whole status document read so far.
    QHash<QString, QString> sonDurum() const
    {
        QHash<QString, QString> r;
        const qsizetype bas = gelen.lastIndexOf("<DURUM ");
        const qsizetype son = gelen.indexOf("/>", bas);
        if (bas < 0 || son < 0)
            return r;
        static const QRegularExpression re("(\\w+)=\"([^\"]*)\"");
        auto it = re.globalMatch(QString::fromUtf8(gelen.mid(bas, son - bas)));
        while (it.hasNext()) {
            const auto m = it.next();
            r.insert(m.captured(1), m.captured(2));
        }
        return r;
    }

    // Asks for the status until the story is the current one; false when no such
    // document came within msn.
    bool haberBekle(const QString &kod, int msn)
    {
        gelen.clear();
        gonder("DURUM BILGI ");
        return bekle(
            [&] {
                gelen += s.readAll();
                if (!gelen.endsWith("</pravio>\r\n"))
                    return false;
                if (sonDurum().value("PrompterAktifHaber") == kod)
                    return true;
                gelen.clear();
                gonder("DURUM BILGI ");
                return false;
            },
            msn);
    }
};

// A pasted fragment of 20 tables each inside the last: its layout once cost
// minutes, doubling with each level, and every later script, jump and status
// request on the connection waited for it.
TEST_F(YerlesimMotorTest, DeeplyNestedTablesHoldNoLaterScriptBack)
{
    gonder("ICERIK STIL " + QByteArray("body { color: #FFFFFF; font-size: 60px; }").toBase64());
    betik("<h1 id=\"ilk\">First</h1><p>On air before the paste.</p>");
    ASSERT_TRUE(haberBekle("ilk", 15000)) << gelen.toStdString();

    QString ic;
    for (int i = 0; i < 20; ++i)
        ic += QString("<table border=\"1\"><tr><td>level %1</td><td>").arg(i);
    ic += "innermost";
    for (int i = 0; i < 20; ++i)
        ic += "</td></tr></table>";
    QElapsedTimer saat;
    saat.start();
    betik("<h1 id=\"tablolu\">Pasted</h1>" + ic);
    // a jump into it and a status request behind the jump are answered
    gonder("GIT BASLIK tablolu");
    EXPECT_TRUE(haberBekle("tablolu", 3000)) << "after " << saat.elapsed() << " ms: " << gelen.toStdString();
    while (saat.elapsed() < 500)
        dinlen(10);

    // the next script 0.5 s after the paste, a jump into it and a status request on
    // the same connection: the answer comes, and it is from the new script
    saat.restart();
    betik("<h1 id=\"onceki\">Before</h1><p>A story.</p><h1 id=\"sonraki\">Next</h1><p>The next story.</p>");
    gonder("GIT BASLIK sonraki");
    EXPECT_TRUE(haberBekle("sonraki", 3000)) << "after " << saat.elapsed() << " ms: " << gelen.toStdString();
    EXPECT_GT(sonDurum().value("YayinKayanYuk").toInt(), 0);
}

// Lengths past any screen (and past what the layout's fixed point holds) are
// bounded: the document keeps a positive height of a few screens at most.
TEST_F(YerlesimMotorTest, HugeLengthsKeepTheDocumentHeightPositive)
{
    const char *const ogeler[] = {
        "<p style=\"margin-top:2000000000px\">Text</p>",
        "<p style=\"margin-bottom:2000000000px\">Text</p>",
        "<div style=\"padding-top:2000000000px\">Text</div>",
        "<p style=\"margin-top:100000000em\">Text</p>",
        "<p style=\"line-height:1000000\">Text</p>",
        "<p style=\"font-size:2000000000px\">Text</p>",
        "<p style=\"margin-top:-2000000000px\">Text</p>",
        "<hr style=\"height:2000000000px\">",
        "<p><img width=\"10\" height=\"2000000000\" src=\"data:image/png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\"></p>",
    };
    gonder("ICERIK STIL " + QByteArray("body { color: #FFFFFF; font-size: 60px; }").toBase64());
    int n = 0;
    for (const char *oge : ogeler) {
        SCOPED_TRACE(oge);
        const QString kod = QString("s%1").arg(n++);
        betik(QString("<h1 id=\"%1\">Story</h1>%2<p>End</p>").arg(kod, oge));
        gonder("GIT BASLIK " + kod.toLatin1());
        ASSERT_TRUE(haberBekle(kod, 15000)) << gelen.toStdString();
        const int yuk = sonDurum().value("YayinKayanYuk").toInt();
        EXPECT_GT(yuk, 0);
        EXPECT_LT(yuk, 100000);
    }
}

}   // namespace
