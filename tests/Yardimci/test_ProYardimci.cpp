/*
 * Checks the line log and the newsroom files that TProYardimci writes, down to the exact bytes and
 * file names. The log functions are static, so the switch, the folder and the clock given to them
 * outlive a single call; the fixture binds them before each test and unbinds them afterwards. Each
 * test moves the clock or the switch, calls the log functions and reads the result back from a
 * temporary folder. The sequence counter is the one state the fixture can't reset, so expected
 * numbers are worked out from a number just taken.
 */
#include "Yardimci/ProYardimci.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

// A file that can't be opened reads as empty, so a log that was never written shows up as a failed
// comparison.
QByteArray Oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QDateTime Zaman(const char *metin)
{
    return QDateTime::fromString(QString::fromLatin1(metin), "yyyy-MM-dd hh:mm:ss.zzz");
}

// Paths are cut by the length of kok, so kok must end in "/" for the results to be relative. The
// sort is needed because QDirIterator promises no order.
QStringList Dosyalar(const QString &kok)
{
    QStringList sonuc;
    QDirIterator it(kok, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sonuc << it.next().mid(kok.size());
    sonuc.sort();
    return sonuc;
}

// A log bound to a private folder and a clock the test sets.
class GunlukTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    std::atomic<bool> aktif{true};
    // Guards saat, because the clock function runs on whichever thread writes a line.
    std::mutex saatKilit;
    QDateTime saat = Zaman("2026-03-01 09:05:03.007");
    QString kok() const { return dizin.path() + "/Logs/"; }

    void SetUp() override
    {
        TProYardimci::GunlukBagla(&aktif, kok(), "Studio");
        TProYardimci::GunlukSaatAta([this] {
            std::lock_guard<std::mutex> k(saatKilit);
            return saat;
        });
    }
    void TearDown() override
    {
        // The binding holds a pointer to aktif, and the clock function captures this. Both must be
        // dropped before the fixture is destroyed.
        TProYardimci::GunlukBagla(nullptr, {}, {});
        TProYardimci::GunlukSaatAta(nullptr);
    }
    void saatAta(const char *metin)
    {
        std::lock_guard<std::mutex> k(saatKilit);
        saat = Zaman(metin);
    }
    int sayi(const QString &s) const { return s.toInt(); }
};

}   // namespace

TEST_F(GunlukTest, LinesCarryTheTimeATabAndCrLf)
{
    struct Durum {
        const char *zaman;
        QString mesaj;
        const char *dosya;
        QByteArray eklenen;
    };
    const std::vector<Durum> durumlar = {
        {"2026-03-01 09:05:03.007", "Studio Create", "Studio/PV 2026-03.log",
         "2026-03-01 09:05:03.007\tStudio Create\r\n"},
        {"2026-03-01 09:05:04.000", "", "Studio/PV 2026-03.log", "\r\n"},
        {"2026-03-01 23:00:00.120", "first\r\nsecond", "Studio/PV 2026-03.log",
         "2026-03-01 23:00:00.120\tfirst\r\nsecond\r\n"},
        {"2026-03-31 23:59:59.999", QString::fromUtf8("\xC3\xA7ok g\xC3\xBCzel"), "Studio/PV 2026-03.log",
         "2026-03-31 23:59:59.999\t\xC3\xA7ok g\xC3\xBCzel\r\n"},
        {"2026-04-01 00:00:00.000", "April", "Studio/PV 2026-04.log", "2026-04-01 00:00:00.000\tApril\r\n"},
    };
    // Holds the whole expected content of each file, so every round also proves that earlier lines
    // were kept. An empty message adds a bare CRLF without a time, and the first line of April
    // starts a second file.
    QHash<QString, QByteArray> beklenen;
    for (const Durum &d : durumlar) {
        saatAta(d.zaman);
        TProYardimci::GunlukYaz(d.mesaj);
        beklenen[d.dosya] += d.eklenen;
        EXPECT_EQ(Oku(kok() + d.dosya), beklenen[d.dosya]) << d.zaman;
    }
    EXPECT_EQ(Dosyalar(kok()), QStringList({"Studio/PV 2026-03.log", "Studio/PV 2026-04.log"}));
}

TEST_F(GunlukTest, NothingIsWrittenWhenOffOrWithoutAFolder)
{
    aktif = false;
    TProYardimci::GunlukYaz("off");
    // The folder itself must be absent, too: a switched-off log creates nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(kok()));

    aktif = true;
    TProYardimci::GunlukBagla(&aktif, QString(), "Studio");
    TProYardimci::GunlukYaz("no folder");
    TProYardimci::GunlukBagla(nullptr, kok(), "Studio");
    TProYardimci::GunlukYaz("no switch");
    EXPECT_FALSE(QFileInfo::exists(kok()));
    EXPECT_TRUE(QDir(dizin.path()).isEmpty());

    // The switch is read on every line.
    TProYardimci::GunlukBagla(&aktif, kok(), "Engine");
    TProYardimci::GunlukYaz("engine");
    EXPECT_EQ(Dosyalar(kok()), QStringList({"Engine/PV 2026-03.log"}));
}

TEST_F(GunlukTest, AnUnwritableLogNeverReachesTheCaller)
{
    // A plain file stands where the log needs a folder, so creating Logs below it fails whatever
    // rights the user running the test has.
    QFile f(dizin.path() + "/plain");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TProYardimci::GunlukBagla(&aktif, dizin.path() + "/plain/Logs/", "Studio");
    EXPECT_NO_THROW(TProYardimci::GunlukYaz("lost"));
    EXPECT_FALSE(TProYardimci::LogMos("10.0.0.5", "roCreate", "<mos/>"));
}

TEST_F(GunlukTest, ThreadsWriteWholeLinesOnly)
{
    constexpr int Is = 8, Satir = 300;
    std::vector<std::thread> isler;
    for (int t = 0; t < Is; ++t)
        isler.emplace_back([t] {
            for (int i = 0; i < Satir; ++i)
                TProYardimci::GunlukYaz(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(200, u'x'));
        });
    for (auto &t : isler)
        t.join();
    const QList<QByteArray> satirlar = Oku(kok() + "Studio/PV 2026-03.log").split('\n');
    // 8 threads with 300 lines each give 2400 lines. Splitting at the line feed leaves one more,
    // empty piece after the last one, hence 2401.
    ASSERT_EQ(satirlar.size(), Is * Satir + 1);
    EXPECT_TRUE(satirlar.last().isEmpty());
    const QRegularExpression bicim("^2026-03-01 09:05:03\\.007\tthread \\d line \\d+ x{200}\r$");
    QSet<QByteArray> gorulen;
    for (int i = 0; i < Is * Satir; ++i) {
        EXPECT_TRUE(bicim.match(QString::fromUtf8(satirlar[i])).hasMatch()) << satirlar[i].left(80).toStdString();
        gorulen.insert(satirlar[i]);
    }
    // Thread and line number make every line unique, so 2400 distinct lines mean that none was
    // lost or written twice.
    EXPECT_EQ(gorulen.size(), Is * Satir);
}

TEST_F(GunlukTest, SequenceNumbersArePaddedAndNeverRepeat)
{
    // Other tests in the same process may have used up numbers already, so the check starts from
    // the current one.
    const int ilk = sayi(TProYardimci::LogKodGetir());
    for (int i = 1; i <= 4; ++i) {
        const QString s = TProYardimci::LogKodGetir();
        // Five digits are the least width: 7 becomes "00007".
        EXPECT_EQ(s, QStringLiteral("%1").arg(ilk + i, 5, 10, QLatin1Char('0')));
    }

    constexpr int Is = 8, Cagri = 1000;
    // Sized before the threads start; each thread then appends to its own list, so the lists need
    // no lock.
    std::vector<QStringList> sonuclar(Is);
    std::vector<std::thread> isler;
    for (int t = 0; t < Is; ++t)
        isler.emplace_back([&, t] {
            for (int i = 0; i < Cagri; ++i)
                sonuclar[t] << TProYardimci::LogKodGetir();
        });
    for (auto &t : isler)
        t.join();
    QSet<QString> hepsi;
    for (const QStringList &l : sonuclar)
        for (const QString &s : l)
            hepsi.insert(s);
    EXPECT_EQ(hepsi.size(), Is * Cagri);

    if (sayi(TProYardimci::LogKodGetir()) < 99999) {   // not yet past it in a repeated run
        QString s;
        // Uses up the numbers until the five digits are full. The next one must grow to six digits
        // and not start again from zero.
        do
            s = TProYardimci::LogKodGetir();
        while (sayi(s) < 99999);
        EXPECT_EQ(s, "99999");
        EXPECT_EQ(TProYardimci::LogKodGetir(), "100000");
    }
}

TEST_F(GunlukTest, NewsroomFilesAreNamedByTimePeerAndNumber)
{
    saatAta("2026-12-14 14:03:07.500");
    struct Durum {
        const char *tur;
        QString ip;
        QString baslik;
        QString ad;
    };
    // A title keeps what follows its last slash or backslash, and "?" becomes "_", so "a/b?c"
    // gives "b_c". The "::ffff:" prefix of a peer address is dropped. In the mixed row, one letter
    // and 29 four-byte characters take 117 bytes; a thirtieth would make 121 and pass the limit of
    // 120. Ftp names leave the title out.
    const std::vector<Durum> durumlar = {
        {"Mos", "10.0.0.5", "roCreate", "140307 - 10.0.0.5 - %1 roCreate.xml"},
        {"Mos", "10.0.0.5", "roCreate", "140307 - 10.0.0.5 - %1 roCreate.xml"},   // same second: its own file
        {"Mos", "10.0.0.5", "a/b?c", "140307 - 10.0.0.5 - %1 b_c.xml"},
        {"Mos", "::ffff:10.0.0.5", "x\\roStorySend", "140307 - 10.0.0.5 - %1 roStorySend.xml"},
        {"Mos", "", "", "140307 -  - %1 .xml"},
        {"Mos", "10.0.0.5", QString(300, u'n'), "140307 - 10.0.0.5 - %1 " + QString(120, u'n') + ".xml"},
        // 120 bytes of the name at most: 60 two-byte letters, 40 three-byte
        // ones, 30 four-byte ones (never half of one).
        {"Mos", "10.0.0.5", QString(130, u'\u011F'), "140307 - 10.0.0.5 - %1 " + QString(60, u'\u011F') + ".xml"},
        {"Mos", "10.0.0.5", QString(130, u'\u20AC'), "140307 - 10.0.0.5 - %1 " + QString(40, u'\u20AC') + ".xml"},
        {"Mos", "10.0.0.5", QString::fromUtf8("a") + QString::fromUcs4(std::u32string(40, U'\U0001F600').c_str()),
         "140307 - 10.0.0.5 - %1 a" + QString::fromUcs4(std::u32string(29, U'\U0001F600').c_str()) + ".xml"},
        {"Ftp", "inews1", "Story title", "140307 - inews1 - %1.txt"},
        {"Ftp", "inews1", "Story title", "140307 - inews1 - %1.txt"},
        {"Ftp", "host/x", "t", "140307 - host_x - %1.txt"},
    };
    for (const Durum &d : durumlar) {
        const QString metin = QString::fromUtf8("<mos>\xC3\xA7</mos>\r\n");
        // Takes a number to learn which one the log call will use next. That holds as long as
        // nothing else asks for a number between the two calls.
        const int sonraki = sayi(TProYardimci::LogKodGetir()) + 1;
        const bool tamam = QLatin1String(d.tur) == QLatin1String("Mos") ? TProYardimci::LogMos(d.ip, d.baslik, metin)
                                                                        : TProYardimci::LogInews(d.ip, d.baslik, metin);
        EXPECT_TRUE(tamam);
        const QString dosya = kok() + d.tur + "/2026-12/14/" + d.ad.arg(sonraki, 5, 10, QLatin1Char('0'));
        // The file must begin with the UTF-8 byte order mark, and the text's own CRLF must stay a
        // single CRLF.
        EXPECT_EQ(Oku(dosya), "\xEF\xBB\xBF<mos>\xC3\xA7</mos>\r\n") << dosya.toStdString();
    }
    // One file for each row, repeated rows included, so no call has overwritten another's file.
    EXPECT_EQ(Dosyalar(kok()).size(), int(durumlar.size()));
}
