/*
 * Starts real programs and judges them by what they leave behind: files written in the test's
 * private folder, the time a call took, and the process state in /proc. Most of these traces
 * appear after the call has returned, so they are polled with bekle.
 */
#include "platform/Surec.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/SahteAcici.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <cerrno>

using namespace platform;

namespace {

QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// Gone, or only a zombie waiting for its reaper.
bool bitti(pid_t pid)
{
    // Signal 0 only probes. Failure with another error, such as EPERM, means the process still
    // exists.
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    const QByteArray durum = oku(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name in parentheses may itself hold ')' or spaces, so the last ')' counts. In "812
    // (sleep) Z 1" it is at 10 and the state at 12.
    const int kapanis = durum.lastIndexOf(')');
    return kapanis > 0 && durum.mid(kapanis + 2, 1) == "Z";
}

}   // namespace

class SurecTest : public GeciciEvTest {};

TEST_F(SurecTest, WaitWithTimeOutKillsTheWholeGroup)
{
    const QString pidDosya = ev->yol("torun.pid");
    // The shell starts a grandchild and waits for it.
    QElapsedTimer t;
    t.start();
    // The argument after the script becomes $0, so the path needs no quoting inside it.
    const bool sonuc = komutCalistir("/bin/sh", {"-c", "sleep 5 & echo $! > \"$0\"; wait", pidDosya}, true, 1000);
    const qint64 gecen = t.elapsed();
    EXPECT_FALSE(sonuc);
    EXPECT_GE(gecen, 900);
    // Below the sleep's 5 s: the time-out ended the call, not the grandchild.
    EXPECT_LT(gecen, 4000);
    const pid_t torun = pid_t(oku(pidDosya).toLongLong());
    // An unread file gives 0, and kill(0, 0) would probe the test's own process group.
    ASSERT_GT(torun, 0);
    EXPECT_TRUE(bekle([&] { return bitti(torun); }, 3000));
}

TEST_F(SurecTest, WaitAndNoWaitResults)
{
    struct Durum {
        QString program;
        QStringList argumanlar;
        bool bekle;
        int sure;
        bool beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"/bin/true", {}, true, 5000, true},
        {"/bin/false", {}, true, 5000, true},   // ended in time; the exit code is not looked at
        {"/bin/true", {}, true, SURESIZ, true},
        {"/nonexistent/program", {}, true, 1000, false},
        {"/nonexistent/program", {}, false, 0, false},
        {"", {}, false, 0, false},
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(komutCalistir(d.program, d.argumanlar, d.bekle, d.sure), d.beklenen) << qPrintable(d.program);

    // Without waiting the call returns while the program still runs.
    const QString isaret = ev->yol("bitti");
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(komutCalistir("/bin/sh", {"-c", "sleep 1; touch \"$0\"", isaret}, false, 0));
    EXPECT_LT(t.elapsed(), 900);
    EXPECT_FALSE(QFile::exists(isaret));
    EXPECT_TRUE(bekle([&] { return QFile::exists(isaret); }, 5000));
}

TEST_F(SurecTest, ProgramStartsInItsFolder)
{
    const QString klasor = ev->yol("program/");
    QDir().mkpath(klasor);
    const QString cikti = ev->yol("pwd.txt");
    ASSERT_TRUE(programBaslat("/bin/sh", {"-c", "pwd > \"$0\"", cikti}, klasor));
    // The shell creates the file before pwd writes to it, so wait for content, not existence.
    ASSERT_TRUE(bekle([&] { return !oku(cikti).isEmpty(); }));
    // Both sides are made canonical, since symbolic links or the trailing slash could make equal
    // folders differ as text.
    EXPECT_EQ(QDir(QString::fromUtf8(oku(cikti))).canonicalPath(), QDir(klasor).canonicalPath());
    EXPECT_FALSE(programBaslat("/nonexistent/program", {}, klasor));
}

TEST_F(SurecTest, OpenAndRevealGoThroughTheDesktopOpener)
{
    const SahteAcici acici(ev->yol("acici"));
    const QString belge = ev->yol("belgeler/rapor 1.pdf");
    QDir().mkpath(ev->yol("belgeler"));
    QFile(belge).open(QIODevice::WriteOnly);
    EXPECT_TRUE(dosyaAc(belge));
    EXPECT_TRUE(dosyaGezgindeGoster(belge));
    ASSERT_TRUE(acici.bekle(2));
    const QStringList acilan = acici.acilanlar();
    ASSERT_EQ(acilan.size(), 2);
    // A path or a file URL will do; in the URL the space becomes %20. Revealing opens the
    // containing folder, not the document.
    EXPECT_TRUE(acilan.contains(QUrl::fromLocalFile(belge).toString(QUrl::FullyEncoded)) || acilan.contains(belge));
    EXPECT_TRUE(acilan.contains(QUrl::fromLocalFile(ev->yol("belgeler")).toString(QUrl::FullyEncoded))
                || acilan.contains(ev->yol("belgeler")));
}
