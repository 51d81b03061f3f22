/*
 * Checks locale codes and separators, a named mutex, and the running of programs with and without
 * a time limit. For the locale taken from the environment, the test starts its own executable
 * again with a filter that selects only DilCocuk, so each set of variables is seen by a fresh
 * process. The child prints the code and the parent looks for it in the output.
 */
#include "Yardimci/Corvane/WinYardimci.h"

#include "support/GeciciEv.h"
#include "support/Bekle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Corvane;

TEST(WinYardimci, LanguageCodeOfTheUserLocale)
{
    struct Durum {
        const char *yerel, *kod;
    };
    // Only the language part counts, in capitals: pt_BR gives PT. The C locale has no language and
    // gives an empty code.
    const std::vector<Durum> durumlar = {
        {"tr_TR", "TR"}, {"en_US", "EN"}, {"de_DE", "DE"}, {"pt_BR", "PT"}, {"C", ""},
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(SistemDilKodu(QLocale(QString::fromLatin1(d.yerel))), QString::fromLatin1(d.kod)) << d.yerel;

    EXPECT_EQ(YerelAyarMetni(LOCALE_SISO639LANGNAME, QLocale("tr_TR")), "tr");
    EXPECT_EQ(YerelAyarMetni(LOCALE_SISO3166CTRYNAME, QLocale("tr_TR")), "TR");
    EXPECT_EQ(YerelAyarMetni(LOCALE_SDECIMAL, QLocale("de_DE")), ",");
    EXPECT_EQ(YerelAyarMetni(0x12345, QLocale("de_DE")), "");
}

// Child side: prints the code of the locale the environment gives.
TEST(DilCocuk, Yaz)
{
    // In an ordinary run of all tests the marker is not set and this one is skipped.
    if (!qEnvironmentVariableIsSet("PRAVIO_DIL_COCUK"))
        GTEST_SKIP() << "only as a child process";
    // The brackets make an empty code visible as "DIL []" and keep a longer code from matching.
    printf("DIL [%s]\n", qPrintable(SistemDilKodu()));
    fflush(stdout);
}

TEST(WinYardimci, LanguageCodeFromTheEnvironment)
{
    struct Durum {
        QStringList degiskenler;
        const char *beklenen;
    };
    const std::vector<Durum> durumlar = {
        {{"LANG=tr_TR.UTF-8"}, "DIL [TR]"},
        {{"LANG=de_DE.UTF-8", "LC_ALL=en_GB.UTF-8"}, "DIL [EN]"},
        {{"LANG=tr_TR.UTF-8", "LC_ALL=C"}, "DIL []"},
    };
    for (const auto &d : durumlar) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The locale variables of whoever runs the tests are removed first, or an inherited LC_ALL
        // would override the LANG under test.
        for (const char *ad : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(ad);
        for (const QString &d2 : d.degiskenler)
            env.insert(d2.section('=', 0, 0), d2.section('=', 1));
        env.insert("PRAVIO_DIL_COCUK", "1");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DilCocuk.*"});
        ASSERT_TRUE(p.waitForFinished(10000 * beklemeCarpan()));
        const QByteArray cikti = p.readAllStandardOutput();
        // The test framework prints its own lines to the same output, so the text is searched for
        // and not compared whole.
        EXPECT_TRUE(cikti.contains(d.beklenen)) << qPrintable(d.degiskenler.join(' ')) << "\n" << cikti.constData();
    }
}

class WinYardimciTest : public GeciciEvTest {};

TEST_F(WinYardimciTest, MutexCreateAndTest)
{
    EXPECT_FALSE(MutexVar(EngineMutexAdi));
    // The name exists as long as the handle is held: a second creation gives an empty handle, and
    // reset() frees the name.
    TMutex m = MutexOlustur(EngineMutexAdi);
    ASSERT_TRUE(m);
    EXPECT_TRUE(MutexVar(EngineMutexAdi));
    EXPECT_FALSE(MutexOlustur(EngineMutexAdi));
    m.reset();
    EXPECT_FALSE(MutexVar(EngineMutexAdi));
}

TEST_F(WinYardimciTest, CommandTimeOutAndUnlimitedWait)
{
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(KomutCalistir("/bin/sleep", {"5"}, 1, 1000, true));
    // Well under the five seconds of the sleep, so the call came back on its limit of 1000 ms.
    EXPECT_LT(t.elapsed(), 4000);
    // The "no limit" value must not turn into a zero or negative wait.
    EXPECT_TRUE(KomutCalistir("/bin/sleep", {"0.3"}, 1, ZamanAsimiSonsuz, true));
    // 0x90000000 is 2415919104, above the largest signed 32-bit value, and would turn negative if
    // narrowed to int.
    EXPECT_TRUE(KomutCalistir("/bin/sleep", {"0.3"}, 1, 0x90000000u, true));
    EXPECT_TRUE(KomutCalistir("/bin/true", {}, 1, 0, false));
    EXPECT_TRUE(ProgramCalistir("/bin/true", ev->kok()));
    EXPECT_FALSE(ProgramCalistir(ev->yol("yok"), ev->kok()));
}
