/*
 * Checks the INI class from parsing in memory up to files shared by several processes. Text goes
 * in through a string or a path, values are read or changed by section and key, and the result is
 * compared as whole text or raw bytes, so untouched lines count too. File tests work in a
 * temporary folder of their own. The lock and crash tests start this same program again with a
 * filter that picks one helper test, and pass it the file name through environment variables;
 * without those variables the helpers skip themselves.
 */
#include "Yardimci/Corvane/IniDosya.h"
#include "support/Bekle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a comparison with expected content fails
// instead of stopping the test.
QByteArray Oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion leaves only this function, not the calling test, and it needs the void return
// type.
void Yaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(veri);
}

// Each test gets a new folder that is removed with the fixture. An empty name yields the folder's
// own path with a slash at the end, which the failed save test uses as a bad target.
class IniDosyaTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    QString yol(const QString &ad) const { return dizin.path() + u'/' + ad; }
};

}   // namespace

TEST(IniOku, WindowsProfileRules)
{
    const QString metin = QStringLiteral("Free=before any section\n"
                                         "; a comment=with an equals sign\n"
                                         "[Editor]\n"
                                         "DefaultFont =  Arial, Helvetica  \n"
                                         "Path=C:\\Users\\x\\file.ini\n"
                                         "Formula=a=b=c\n"
                                         "Quoted=\"kept\"\n"
                                         "Twice=first\n"
                                         "twice=second\n"
                                         "Empty=\n"
                                         "no equals sign here\n"
                                         "[Other]\n"
                                         "Key=other\n"
                                         "[EDITOR]\n"
                                         "Twice=third\n"
                                         "OnlyInSecond=x\n");
    TIniDosya ini;
    ini.MetindenYukle(metin);

    struct Durum {
        const char *bolum;
        const char *anahtar;
        QString beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"Editor", "DefaultFont", "Arial, Helvetica"},   // commas intact, value trimmed
        {"editor", "defaultfont", "Arial, Helvetica"},   // no case for section or key
        {"Editor", "Path", "C:\\Users\\x\\file.ini"},    // backslashes intact
        {"Editor", "Formula", "a=b=c"},                  // after the first "="
        {"Editor", "Quoted", "\"kept\""},
        {"Editor", "Twice", "first"},   // first key wins
        {"Editor", "Empty", ""},
        {"Editor", "Missing", "<default>"},
        {"Editor", "OnlyInSecond", "<default>"},   // first section of a name wins
        {"Other", "Key", "other"},
        {"", "Free", "<default>"},   // lines before any section belong to none
        {"Nowhere", "Key", "<default>"},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(ini.MetinOku(d.bolum, d.anahtar, QStringLiteral("<default>")), d.beklenen)
            << d.bolum << "/" << d.anahtar;

    EXPECT_TRUE(ini.AnahtarVar("EDITOR", "empty"));
    EXPECT_FALSE(ini.AnahtarVar("Editor", "no equals sign here"));
    // A section repeated in other letter case is listed once, under its first spelling.
    EXPECT_EQ(ini.Bolumler(), QStringList({"Editor", "Other"}));
    // Only the first [Editor] counts here: "twice" is folded into "Twice", the line without "=" is
    // no key, and OnlyInSecond is absent.
    EXPECT_EQ(ini.Anahtarlar("Editor"), QStringList({"DefaultFont", "Path", "Formula", "Quoted", "Twice", "Empty"}));
}

TEST(IniOku, NumbersAndBooleans)
{
    struct Durum {
        const char *deger;
        int beklenen;
    };
    // The default -1 marks every text that is not a whole number within int range. 2147483648 is
    // one past the largest int, and $FFFFFFFF is refused rather than wrapped to a negative number.
    // "$" and "0x" both introduce hex digits, with an optional sign in front: -$10 is -16.
    const std::vector<Durum> sayilar = {
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {" 42 ", 42},
        {"-16777216", -16777216},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"4278190080", -1},
        {"abc", -1},
        {"12abc", -1},
        {"", -1},
        {"1.5", -1},
        {"$FF", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"$", -1},
        {"0x", -1},
        {"$1FFFFFFFF", -1},
    };
    for (const Durum &d : sayilar) {
        TIniDosya ini;
        ini.MetindenYukle(QStringLiteral("[S]\nK=%1\n").arg(QString::fromLatin1(d.deger)));
        EXPECT_EQ(ini.SayiOku("S", "K", -1), d.beklenen) << "'" << d.deger << "'";
    }

    struct Mantik {
        const char *satir;
        bool varsayilan;
        bool beklenen;
    };
    // Any number other than 0 is true. Text such as "true", an empty value and a missing key all
    // fall back to the default, which is why "K=true" appears with both defaults.
    const std::vector<Mantik> mantiklar = {
        {"K=1", false, true},  {"K=0", true, false},     {"K=2", false, true},
        {"K=-1", false, true}, {"K=true", false, false}, {"K=true", true, true},
        {"K=", true, true},    {"", true, true},         {"", false, false},
    };
    for (const Mantik &m : mantiklar) {
        TIniDosya ini;
        ini.MetindenYukle(QStringLiteral("[S]\n%1\n").arg(QString::fromLatin1(m.satir)));
        EXPECT_EQ(ini.MantiksalOku("S", "K", m.varsayilan), m.beklenen) << m.satir;
    }
}

TEST(IniYaz, RewritesInPlaceAndKeepsEverythingElse)
{
    TIniDosya ini;
    ini.MetindenYukle(QStringLiteral("; settings\n"
                                     "[Editor]\n"
                                     "logging=0\n"
                                     "Unknown=stays\n"
                                     "\n"
                                     "[Mos]\n"
                                     "PortLower=10540\n"));
    ini.MantiksalYaz("EDITOR", "Logging", true);                 // in place, file spelling of the key kept
    ini.MetinYaz("Editor", "DefaultFont", "Arial, Helvetica");   // appended to its section
    // Stored as signed decimal: 0xFF000000 becomes -16777216, which SayiOku accepts. The unsigned
    // form 4278190080 would be read back as the default.
    ini.SayiYaz("Editor", "HeaderColor", int(0xFF000000u));
    ini.MetinYaz("Spot", "Text1", "line 1\r\nline 2\nline 3");   // new section; no line break survives
    EXPECT_TRUE(ini.Degisti());
    // New keys go after the section's last entry but before the blank line that separates it from
    // the next section. A new section gets a blank line in front. In Text1 both "\r\n" and "\n"
    // turn into one space each.
    EXPECT_EQ(ini.Metin(), QStringLiteral("; settings\n"
                                          "[Editor]\n"
                                          "logging=1\n"
                                          "Unknown=stays\n"
                                          "DefaultFont=Arial, Helvetica\n"
                                          "HeaderColor=-16777216\n"
                                          "\n"
                                          "[Mos]\n"
                                          "PortLower=10540\n"
                                          "\n"
                                          "[Spot]\n"
                                          "Text1=line 1 line 2 line 3\n"));

    ini.AnahtarSil("editor", "unknown");
    ini.BolumSil("MOS");
    EXPECT_FALSE(ini.AnahtarVar("Editor", "Unknown"));
    EXPECT_FALSE(ini.BolumVar("Mos"));
    EXPECT_EQ(ini.MetinOku("Editor", "DefaultFont"), "Arial, Helvetica");
}

TEST_F(IniDosyaTest, SaveKeepsBomAndLineEndsAndRoundTrips)
{
    struct Durum {
        const char *ad;
        QByteArray icerik;
        QByteArray beklenen;
    };
    // The line ending follows the existing file, and added lines use it too. A last line without
    // an ending gets one, so the new key does not run into it. A new file is written with "\n" and
    // no BOM.
    const std::vector<Durum> durumlar = {
        {"bom-crlf.ini", "\xEF\xBB\xBF[A]\r\nK=1\r\n", "\xEF\xBB\xBF[A]\r\nK=2\r\nYeni=\xC3\xA7\xC4\xB1\r\n"},
        {"lf.ini", "[A]\nK=1\n", "[A]\nK=2\nYeni=\xC3\xA7\xC4\xB1\n"},
        {"no-final-eol.ini", "[A]\nK=1", "[A]\nK=2\nYeni=\xC3\xA7\xC4\xB1\n"},
        {"missing.ini", QByteArray(), "[A]\nK=2\nYeni=\xC3\xA7\xC4\xB1\n"},
    };
    for (const Durum &d : durumlar) {
        // A null array means that no file is made, so the last row starts from a missing path,
        // which is not an error.
        if (!d.icerik.isNull())
            Yaz(yol(d.ad), d.icerik);
        TIniDosya ini(yol(d.ad));
        EXPECT_TRUE(ini.Hata().isEmpty()) << d.ad;
        ini.SayiYaz("A", "K", 2);
        // These four bytes are two non-ASCII letters, so the comparison also proves that the
        // output is UTF-8.
        ini.MetinYaz("A", "Yeni", QString::fromUtf8("\xC3\xA7\xC4\xB1"));
        ASSERT_TRUE(ini.Kaydet()) << d.ad << ini.Hata().toStdString();
        EXPECT_EQ(Oku(yol(d.ad)), d.beklenen) << d.ad;
        EXPECT_EQ(TIniDosya(yol(d.ad)).MetinOku("A", "Yeni"), QString::fromUtf8("\xC3\xA7\xC4\xB1"));
    }
}

TEST_F(IniDosyaTest, BadFilesGiveDefaultsAndAReason)
{
    QStringList bildirilen;
    // The hook is static and holds a reference to a local list, so it has to be cleared before
    // this test returns.
    TIniDosya::GunlukKancasiAta([&](const QString &m) { bildirilen << m; });

    // The length is given because the content holds a zero byte, where a plain C string would end:
    // 8 bytes of text and 3 of binary data.
    Yaz(yol("binary.ini"), QByteArray("[A]\nK=5\n\0\x01\x02", 11));
    Yaz(yol("empty.ini"), QByteArray());
    // The byte E9 alone is not valid UTF-8. The file still loads, read as Latin-1, but with a
    // reason set.
    Yaz(yol("latin1.ini"), "[A]\nK=caf\xE9\n");
    QDir().mkpath(yol("folder.ini"));
    // A pipe would block a reader that opened it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(yol("fifo.ini")).constData(), 0600), 0);
    Yaz(yol("noaccess.ini"), "[A]\nK=5\n");
    QFile::setPermissions(yol("noaccess.ini"), {});

    // Loading and reporting are separate results: the Latin-1 file loads and still reports a
    // problem, while a missing file does neither harm nor report.
    struct Durum {
        QString ad;
        bool yuklendi;
        bool hataVar;
        const char *deger;
    };
    std::vector<Durum> durumlar = {
        {"missing.ini", true, false, "default"},
        {"empty.ini", true, false, "default"},
        {"binary.ini", false, true, "default"},
        {"folder.ini", false, true, "default"},
        {"fifo.ini", false, true, "default"},
        {"latin1.ini", true, true, "caf\xC3\xA9"},
        // Opens, but every read fails (EIO).
        {"/proc/self/mem", false, true, "default"},
    };
    if (::geteuid() != 0)   // root reads it anyway
        durumlar.push_back({"noaccess.ini", false, true, "default"});
    for (const Durum &d : durumlar) {
        bildirilen.clear();
        TIniDosya ini;
        EXPECT_EQ(ini.Yukle(d.ad.startsWith('/') ? d.ad : yol(d.ad)), d.yuklendi) << qPrintable(d.ad);
        EXPECT_EQ(!ini.Hata().isEmpty(), d.hataVar) << qPrintable(d.ad);
        // One failed load gives exactly one message, not one for each later read.
        EXPECT_EQ(bildirilen.size(), d.hataVar ? 1 : 0) << qPrintable(d.ad);
        EXPECT_EQ(ini.MetinOku("A", "K", "default"), QString::fromUtf8(d.deger)) << qPrintable(d.ad);
    }
    TIniDosya::GunlukKancasiAta(nullptr);
}

// Windows editors save "Unicode" as UTF-16 with its BOM: read like UTF-8,
// saved as UTF-8 with a BOM, every line kept.
TEST_F(IniDosyaTest, Utf16WithItsBomReadsAndSavesEveryLine)
{
    const QString metin = QString::fromUtf8("; by hand\r\n[A]\r\nK=1\r\nAd=Çağrı 日\r\n[B]\r\nX=y\r\n");
    struct Durum {
        const char *ad;
        QByteArray bom;
        QStringConverter::Encoding kod;
    };
    const std::vector<Durum> durumlar = {
        {"le.ini", "\xFF\xFE", QStringConverter::Utf16LE},
        {"be.ini", "\xFE\xFF", QStringConverter::Utf16BE},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        QStringEncoder e(d.kod);
        // The encoder writes no BOM by default, so it is put in front by hand.
        Yaz(yol(d.ad), d.bom + QByteArray(e.encode(metin)));
        TIniDosya ini(yol(d.ad));
        EXPECT_TRUE(ini.Hata().isEmpty()) << ini.Hata().toStdString();
        EXPECT_FALSE(ini.Yuklenemedi());
        EXPECT_EQ(ini.SayiOku("A", "K", 0), 1);
        EXPECT_EQ(ini.MetinOku("A", "Ad"), QString::fromUtf8("Çağrı 日"));
        ini.SayiYaz("A", "K", 2);
        ASSERT_TRUE(ini.Kaydet()) << ini.Hata().toStdString();
        QString beklenen = metin;
        beklenen.replace("K=1", "K=2");
        // The UTF-16 input comes back as UTF-8 with a BOM, with its "\r\n" endings and its comment
        // line unchanged.
        EXPECT_EQ(Oku(yol(d.ad)), "\xEF\xBB\xBF" + beklenen.toUtf8());
    }
    // A BOM over bytes that are no UTF-16 text is a damaged file.
    Yaz(yol("odd.ini"), QByteArray("\xFF\xFE[\0A", 5));
    // Ten bytes, counting the literal's own terminator: the BOM, then "[", "A", "]" and a zero
    // character. The file above fails for another reason, as its 5 bytes leave half a character at
    // the end.
    Yaz(yol("nul.ini"), QByteArray("\xFF\xFE[\0A\0]\0\0", 10));
    for (const char *ad : {"odd.ini", "nul.ini"}) {
        TIniDosya ini(yol(ad));
        EXPECT_TRUE(ini.Yuklenemedi()) << ad;
        EXPECT_FALSE(ini.BolumVar("A")) << ad;
    }
}

// A file that exists and was not read holds lines the memory does not: no
// save writes over it, until its owner moved it aside.
TEST_F(IniDosyaTest, AFileThatWasNotReadIsNeverSavedOver)
{
    // The length of 19 covers 17 bytes of readable text plus the zero and 01 bytes that make the
    // file unreadable.
    const QByteArray bozuk("[A]\nK=operator's\n\0\x01", 19);
    Yaz(yol("damaged.ini"), bozuk);
    {
        TIniDosya ini(yol("damaged.ini"));
        EXPECT_TRUE(ini.Yuklenemedi());
        // The change reaches memory even though loading failed; the refusal comes at the save, and
        // only for the path that was not read.
        ini.MetinYaz("A", "K", "default");
        EXPECT_FALSE(ini.Kaydet());
        EXPECT_TRUE(ini.Hata().contains("not saved over")) << ini.Hata().toStdString();
        // Elsewhere is fine.
        EXPECT_TRUE(ini.Kaydet(yol("other.ini")));
    }
    QString hata;
    // The locked update follows the same rule: it returns false with a reason, and the file's
    // bytes stay as they were.
    EXPECT_FALSE(TIniDosya::KilitliGuncelle(
        yol("damaged.ini"), [](TIniDosya &d) { d.MetinYaz("A", "K", "x"); }, &hata));
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_EQ(Oku(yol("damaged.ini")), bozuk);

    // Moved aside under a name of its own, twice in the same second too.
    const QString kenar = TIniDosya::KenaraAl(yol("damaged.ini"), &hata);
    ASSERT_FALSE(kenar.isEmpty()) << hata.toStdString();
    EXPECT_TRUE(QFileInfo(kenar).fileName().startsWith("damaged.ini.unreadable-")) << kenar.toStdString();
    EXPECT_EQ(Oku(kenar), bozuk);
    EXPECT_FALSE(QFile::exists(yol("damaged.ini")));
    Yaz(yol("damaged.ini"), bozuk);
    // The second move must pick another name, or it would replace the first copy.
    const QString ikinci = TIniDosya::KenaraAl(yol("damaged.ini"));
    EXPECT_FALSE(ikinci.isEmpty());
    EXPECT_NE(ikinci, kenar);
    EXPECT_TRUE(TIniDosya::KenaraAl(yol("missing.ini"), &hata).isEmpty());

    // With the damaged file out of the way the path counts as missing, so saving works again.
    TIniDosya yeni(yol("damaged.ini"));
    yeni.MetinYaz("A", "K", "new");
    EXPECT_TRUE(yeni.Kaydet());
    EXPECT_EQ(Oku(kenar), bozuk);
}

TEST_F(IniDosyaTest, FailedSaveLeavesTheOldFileWhole)
{
    Yaz(yol("readonly.ini"), "[A]\nK=old\n");
    // Replacing a file by renaming needs write access to the folder only, so a read-only file is
    // kept only if the save looks at the file's own permissions.
    QFile::setPermissions(yol("readonly.ini"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    Yaz(yol("plainfile"), "x");

    struct Durum {
        QString hedef;
    };
    const std::vector<Durum> durumlar = {
        {yol("readonly.ini")},          // the user made it read-only
        {yol("plainfile/sub/x.ini")},   // folder cannot be created
        {yol("")},                      // a folder, not a file
    };
    for (const Durum &d : durumlar) {
        TIniDosya ini(yol("readonly.ini"));
        ini.MetinYaz("A", "K", "new");
        EXPECT_FALSE(ini.Kaydet(d.hedef)) << d.hedef.toStdString();
        EXPECT_FALSE(ini.Hata().isEmpty());
    }
    EXPECT_EQ(Oku(yol("readonly.ini")), "[A]\nK=old\n");
    // The two are readonly.ini and plainfile. Hidden files are included, so a leftover temporary
    // file with a leading dot would be counted as well.
    EXPECT_EQ(QDir(dizin.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no temporary left over
}

TEST(IniDil, AllLinesOfASectionInOrder)
{
    TIniDosya ini;
    ini.MetindenYukle(QStringLiteral("[Main]\nClose=Kapat\nClose=Kapat 2\n[Other]\nX=1\n[main]\nOpen=Ac\n"));
    // Unlike MetinOku, this joins all sections of the same name and keeps repeated keys: two Close
    // lines from [Main], then Open from [main].
    const auto satirlar = ini.BolumSatirlari("MAIN");
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_EQ(satirlar[0].Ad, "Close");
    EXPECT_EQ(satirlar[1].Deger, "Kapat 2");
    EXPECT_EQ(satirlar[2].Ad, "Open");
    EXPECT_TRUE(ini.BolumSatirlari("None").isEmpty());
}

// Run in a child process by ConcurrentWritersKeepEachOthersSections.
TEST(IniKilit, Yazici)
{
    const QString dosya = qEnvironmentVariable("PRAVIO_INI_YAZICI_DOSYA");
    const QString bolum = qEnvironmentVariable("PRAVIO_INI_YAZICI_BOLUM");
    if (dosya.isEmpty())
        GTEST_SKIP() << "helper of the concurrent writer test";
    // Each round loads, changes and saves the file under one lock. If a writer worked from an
    // older copy, its save would drop the keys that the other process added in between.
    for (int i = 0; i < 60; ++i) {
        // the lock wait stretches with the tests' time-outs (slow sanitizer builds)
        ASSERT_TRUE(TIniDosya::KilitliGuncelle(
            dosya,
            [&](TIniDosya &ini) {
                ini.SayiYaz(bolum, "Son", i);
                ini.SayiYaz(bolum, QStringLiteral("K%1").arg(i), i);
            },
            nullptr, 5000 * beklemeCarpan()));
    }
}

TEST_F(IniDosyaTest, ConcurrentWritersKeepEachOthersSections)
{
    const QString dosya = yol("PV User Layouts.ini");
    Yaz(dosya, "; kept\n[Other]\nX=1\n");
    std::vector<std::unique_ptr<QProcess>> cocuklar;
    for (const char *bolum : {"Editor", "Engine"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PRAVIO_INI_YAZICI_DOSYA", dosya);
        env.insert("PRAVIO_INI_YAZICI_BOLUM", bolum);
        p->setProcessEnvironment(env);
        // Separate processes are needed to show that the lock holds between programs and not just
        // between threads. Both are started before either is waited for, so that their rounds can
        // overlap.
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=IniKilit.Yazici"});
        ASSERT_TRUE(p->waitForStarted());
        cocuklar.push_back(std::move(p));
    }
    for (auto &p : cocuklar) {
        ASSERT_TRUE(p->waitForFinished(60000 * beklemeCarpan()));
        // A failed assertion in the child gives a nonzero exit code; its output is then shown
        // here.
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    const TIniDosya ini(dosya);
    for (const char *bolum : {"Editor", "Engine"}) {
        // The loop runs from 0 to 59, so 59 is the last value. Checking every K as well finds a
        // lost update in the middle that "Son" alone would hide.
        EXPECT_EQ(ini.SayiOku(bolum, "Son", -1), 59) << bolum;
        for (int i = 0; i < 60; ++i)
            EXPECT_EQ(ini.SayiOku(bolum, QStringLiteral("K%1").arg(i), -1), i) << bolum << i;
    }
    EXPECT_EQ(ini.SayiOku("Other", "X", 0), 1);
    EXPECT_TRUE(Oku(dosya).startsWith("; kept\n"));
}

namespace {

// A settings file big enough that a save takes a while; every key of [A]
// and both ends carry the generation n, so a mix of two saves shows.
constexpr int KesintiAnahtar = 25000;

QString KesintiMetni(int n)
{
    QString m = QStringLiteral("[Bas]\nN=%1\n[A]\n").arg(n);
    // A line takes about 60 characters, so 80 for each key leaves room and the string need not
    // grow while it is filled.
    m.reserve(KesintiAnahtar * 80);
    const QString dolgu(50, u'x');
    for (int i = 0; i < KesintiAnahtar; ++i)
        m += QStringLiteral("K%1=%2 %3\n").arg(i).arg(n).arg(dolgu);
    return m + QStringLiteral("[Son]\nN=%1\n").arg(n);
}

}   // namespace

// Run in a child process by AKilledWriterNeverLeavesAHalfWrittenFile: saves
// new generations until it is killed.
TEST(IniKesinti, Yazici)
{
    const QString dosya = qEnvironmentVariable("PRAVIO_INI_KESINTI_DOSYA");
    if (dosya.isEmpty())
        GTEST_SKIP() << "helper of the killed writer test";
    // Two generations made once, so the loop spends its time saving.
    TIniDosya nesil[2];
    nesil[0].MetindenYukle(KesintiMetni(1));
    nesil[1].MetindenYukle(KesintiMetni(2));
    for (int n = 0;; ++n) {
        ASSERT_TRUE(nesil[n % 2].Kaydet(dosya));
        // Printed after the first complete save, so the parent begins its countdown with the child
        // already in the loop. The flush matters because output to a pipe is buffered.
        if (n == 0) {
            std::fputs("SAVING\n", stdout);
            std::fflush(stdout);
        }
    }
}

TEST_F(IniDosyaTest, AKilledWriterNeverLeavesAHalfWrittenFile)
{
    const QString dosya = yol("PV Studio Settings.ini");
    TIniDosya ilk;
    ilk.MetindenYukle(KesintiMetni(0));
    ASSERT_TRUE(ilk.Kaydet(dosya));

    // The save never writes into the file itself: a second name for the old
    // file still shows the old content after a save.
    const QString eski = yol("old-link");
    // A hard link shares the file's data, so a write in place would show through both names. A
    // replaced file leaves the link on the old data, where N is still 0.
    ASSERT_EQ(::link(QFile::encodeName(dosya).constData(), QFile::encodeName(eski).constData()), 0);
    TIniDosya ikinci(dosya);
    ikinci.SayiYaz("Bas", "N", 99);
    ASSERT_TRUE(ikinci.Kaydet());
    EXPECT_EQ(TIniDosya(eski).SayiOku("Bas", "N", -1), 0);
    EXPECT_EQ(TIniDosya(dosya).SayiOku("Bas", "N", -1), 99);
    // Puts generation 0 back, because the edit above changed N in [Bas] to 99 and left the other
    // values at 0.
    ASSERT_TRUE(ilk.Kaydet(dosya));

    // Kill the writer at a different point of its save loop each round.
    for (int tur = 0; tur < 12; ++tur) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PRAVIO_INI_KESINTI_DOSYA", dosya);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=IniKesinti.Yazici"});
        ASSERT_TRUE(p.waitForStarted());
        QByteArray cikti;
        // The wait returns false on a time-out or when the child ends early, and the assertion
        // below then shows what it printed.
        while (!cikti.contains("SAVING") && p.waitForReadyRead(30000 * beklemeCarpan()))
            cikti += p.readAllStandardOutput();
        ASSERT_TRUE(cikti.contains("SAVING")) << cikti.toStdString();
        // The delays run 2, 9, 16 up to 44 ms and then start over at 2, so the kills fall at
        // different points of a save.
        QThread::msleep(2 + 7 * (tur % 7));   // the moment of the crash, not a wait for a condition
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000 * beklemeCarpan()));
        // Confirms that the kill ended the child. A normal exit would mean that a save had failed
        // and nothing was interrupted.
        ASSERT_EQ(p.exitStatus(), QProcess::CrashExit);

        TIniDosya ini;
        ASSERT_TRUE(ini.Yukle(dosya)) << ini.Hata().toStdString();
        const int n = ini.SayiOku("Bas", "N", -1);
        EXPECT_GE(n, 0) << "round " << tur;
        // The two defaults differ, -1 and -2, so a file that lacks both keys cannot pass as a
        // match.
        EXPECT_EQ(ini.SayiOku("Son", "N", -2), n) << "round " << tur;
        const auto satirlar = ini.BolumSatirlari("A");
        ASSERT_EQ(satirlar.size(), KesintiAnahtar) << "round " << tur;
        // The space closes the number, so that generation 1 would not match a value starting with
        // 12.
        const QString beklenen = QString::number(n) + u' ';
        EXPECT_TRUE(satirlar.first().Deger.startsWith(beklenen) && satirlar.last().Deger.startsWith(beklenen))
            << "round " << tur;
    }
}
