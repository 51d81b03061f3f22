// Two real Studio programs: the second hands its file to the first and ends.
#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/DosyaYardim.h"
#include "support/Program.h"
#include "support/Xdotool.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The shown windows of that title.
QStringList pencereler(const QString &baslik)
{
    return xdotoolCikti({"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(baslik) + "$"})
        .split('\n', Qt::SkipEmptyParts);
}

// The class part of a window's WM_CLASS, the name desktops and task bars group it by.
QString pencereSinifi(const QString &kimlik)
{
    QProcess x;
    x.start("xprop", {"-id", kimlik, "WM_CLASS"});
    if (!x.waitForFinished(5000))
        return {};
    const QRegularExpressionMatch m =
        QRegularExpression("= \"[^\"]*\", \"([^\"]*)\"").match(QString::fromLatin1(x.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool pencereVar(const QString &baslik)
{
    return !xdotoolCikti({"search", "--name", "^" + QRegularExpression::escape(baslik) + "$"}).isEmpty();
}

class StudioSurecXTest : public GeciciEvTest {};

}   // namespace

TEST_F(StudioSurecXTest, ASecondStartHandsItsFileToTheFirstWindowAndEnds)
{
    ASSERT_TRUE(QFile::exists(studioYolu()));
    // A remote engine that is not there: no engine is started by these Studios.
    Yaz(ev->calisma() + "PV Studio Settings.ini", "[Editor]\nLogging=1\n[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\n");
    Yaz(ev->yol("show.html"), "<h1>Handed over</h1>");
    // An id the story list keeps, so opening marks nothing modified.
    Yaz(ev->yol("two.pravio"), "<h1 id=\"own0script01\">Own script</h1>");

    QProcess ilk;
    ASSERT_TRUE(studioBaslat(ilk));
    ASSERT_TRUE(bekle([] { return pencereVar("Pravio Studio"); }, 30000));
    ASSERT_TRUE(bekle([] { return !pencereler("Pravio Studio").isEmpty(); }, 30000));
    EXPECT_EQ(pencereSinifi(pencereler("Pravio Studio").value(0)).toStdString(), "PravioStudio");

    struct Durum {
        QStringList arg;
        QString acilan;
        QString baslik;
    };
    // The document is left unchanged each time, so no save question holds the
    // hand-over (that question is the in-process test's).
    const std::vector<Durum> durumlar = {
        {{ev->yol("two.pravio")}, ev->yol("two.pravio"), "Pravio Studio - two.pravio"},
        {{}, QString(), "Pravio Studio - two.pravio"},                     // no file: only to the front
        {{ev->yol("show.html")}, ev->yol("show.html"), "Pravio Studio"},   // an imported page keeps no name
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.arg.join(' ').toStdString());
        const int onceki = int(loglar(ev->kok()).count("Script opened: "));
        QProcess ikinci;
        ikinci.start(studioYolu(), d.arg);
        ASSERT_TRUE(ikinci.waitForFinished(30000));
        EXPECT_EQ(ikinci.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ikinci.exitCode(), 0);
        // Handled before the second one ended: the first window's log says so already.
        const QString log = loglar(ev->kok());
        EXPECT_EQ(int(log.count("Script opened: ")), onceki + (d.acilan.isEmpty() ? 0 : 1));
        if (!d.acilan.isEmpty())
            EXPECT_TRUE(log.contains("Script opened: " + d.acilan)) << log.toStdString();
        EXPECT_TRUE(bekle([&] { return pencereVar(d.baslik); }, 10000));
        EXPECT_EQ(ilk.state(), QProcess::Running);
    }
    ilk.kill();
    ilk.waitForFinished(10000);
}

TEST_F(StudioSurecXTest, ASecondStartWaitsForTheSaveQuestionHoweverLongItIsOpen)
{
    ASSERT_TRUE(QFile::exists(studioYolu()));
    Yaz(ev->calisma() + "PV Studio Settings.ini", "[Editor]\nLogging=1\n[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\n");
    Yaz(ev->yol("first.html"), "<h1>First page</h1>");
    Yaz(ev->yol("file.html"), "<h1>Handed over late</h1>");

    QProcess ilk;
    ASSERT_TRUE(studioBaslat(ilk));
    ASSERT_TRUE(bekle([] { return pencereVar("Pravio Studio"); }, 30000));
    // An imported page is an unsaved document: the next file asks first.
    {
        QProcess p;
        p.start(studioYolu(), {ev->yol("first.html")});
        ASSERT_TRUE(p.waitForFinished(30000 * beklemeCarpan()));
        ASSERT_EQ(p.exitCode(), 0);
        ASSERT_TRUE(loglar(ev->kok()).contains("Script opened: " + ev->yol("first.html")));
    }

    QProcess ikinci;
    ikinci.start(studioYolu(), {ev->yol("file.html")});
    ASSERT_TRUE(ikinci.waitForStarted(10000));
    // "Save changes?" shows over the window: a small window of that title.
    QString kutu;
    ASSERT_TRUE(bekle(
        [&] {
            for (const QString &p : pencereler("Pravio Studio"))
                if (const int g = pencereGenislik(p); g > 0 && g < 800)
                    kutu = p;
            return !kutu.isEmpty();
        },
        30000));
    // The operator leaves it open for half a minute; the second program waits all along.
    EXPECT_FALSE(ikinci.waitForFinished(30000)) << "exit code " << ikinci.exitCode();
    EXPECT_FALSE(loglar(ev->kok()).contains("Script opened: " + ev->yol("file.html")));
    EXPECT_EQ(ilk.state(), QProcess::Running);

    // "No": the file opens, then the second program ends, with 0.
    ASSERT_TRUE(bekle([&] { return xdotool({"windowfocus", "--sync", kutu}); }, 10000));
    ASSERT_TRUE(xdotool({"key", "n"}));
    ASSERT_TRUE(ikinci.waitForFinished(30000 * beklemeCarpan()));
    EXPECT_EQ(ikinci.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ikinci.exitCode(), 0);
    EXPECT_TRUE(loglar(ev->kok()).contains("Script opened: " + ev->yol("file.html")));
    EXPECT_EQ(ilk.state(), QProcess::Running);
    ilk.kill();
    ilk.waitForFinished(10000);
}
