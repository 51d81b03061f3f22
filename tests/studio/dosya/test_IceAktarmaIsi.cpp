// Imports on a worker thread: progress, cancel, and a converter that hangs,
// dies or writes nothing (stand-in programs written here).
#include "studio/dosya/IceAktarmaIsi.h"

#include "studio/dosya/OfisDonusturucu.h"
#include "support/Bekle.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class IceAktarmaIsiTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    QString yol(const QString &ad) const { return dizin.filePath(ad); }
    QString yaz(const QString &ad, const QByteArray &bayt) const
    {
        QFile f(yol(ad));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bayt);
        f.close();
        return yol(ad);
    }
    // A converter stand-in: a shell script that runs the given lines.
    void cevirici(const QByteArray &satirlar)
    {
        const QString p = yaz("fake-office", "#!/bin/sh\n" + satirlar);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TOfisDonusturucu::ProgramAyarla(p);
    }
    // A converter that hangs, with a child of its own that hangs too.
    void asili() { cevirici("sleep 300 &\necho $! > \"$(dirname \"$0\")/child.pid\"\nwait\n"); }
    // True once the converter's child is gone (a zombie counts as gone).
    bool cocukBitti() const
    {
        QFile f(yol("child.pid"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray pid = f.readAll().trimmed();
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray s = stat.readAll();
        return s.mid(s.lastIndexOf(')') + 2, 1) == "Z";
    }
    QString belge() const { return yaz("news.docx", "PK\x03\x04 a word document"); }

    void TearDown() override
    {
        TOfisDonusturucu::ProgramAyarla(QString());
        TOfisDonusturucu::ZamanAsimiAyarla(120000);
    }
};

}   // namespace

TEST_F(IceAktarmaIsiTest, AnImportRunsToTheEndWithProgress)
{
    const QString dosya = yaz("story.txt", QByteArray(9 * 1024 * 1024, 'a'));
    TIceAktarmaIsi is;
    QList<int> adimlar;
    QList<TAcmaSonuc> sonuclar;
    QObject::connect(&is, &TIceAktarmaIsi::Ilerleme, [&](int y) { adimlar << y; });
    QObject::connect(&is, &TIceAktarmaIsi::Bitti, [&](const TAcmaSonuc &s) { sonuclar << s; });
    ASSERT_TRUE(is.Baslat(dosya));
    EXPECT_TRUE(is.Calisiyor());
    EXPECT_FALSE(is.Baslat(dosya));   // one at a time
    ASSERT_TRUE(bekle([&] { return !sonuclar.isEmpty(); }));
    EXPECT_FALSE(is.Calisiyor());
    EXPECT_EQ(sonuclar.size(), 1);
    EXPECT_EQ(sonuclar[0].Durum, TAcmaDurum::Tamam);
    EXPECT_EQ(sonuclar[0].Html.size(), 9 * 1024 * 1024);
    ASSERT_FALSE(adimlar.isEmpty());
    EXPECT_EQ(adimlar.last(), 100);
    // Progress events sent before the end have all arrived before Bitti.
    EXPECT_TRUE(std::is_sorted(adimlar.begin(), adimlar.end()));

    // The job can be used again.
    ASSERT_TRUE(is.Baslat(yaz("b.txt", "b")));
    ASSERT_TRUE(bekle([&] { return sonuclar.size() == 2; }));
    EXPECT_EQ(sonuclar[1].Html, "b");
}

TEST_F(IceAktarmaIsiTest, CancelStopsTheConverterAndChangesNothing)
{
    asili();
    TIceAktarmaIsi is;
    bool calisiyor = false;
    QList<TAcmaSonuc> sonuclar;
    QObject::connect(&is, &TIceAktarmaIsi::Ilerleme, [&](int y) { calisiyor = calisiyor || y == -1; });
    QObject::connect(&is, &TIceAktarmaIsi::Bitti, [&](const TAcmaSonuc &s) { sonuclar << s; });
    ASSERT_TRUE(is.Baslat(belge()));
    ASSERT_TRUE(bekle([&] { return calisiyor && QFile::exists(yol("child.pid")); }));
    is.Iptal();
    ASSERT_TRUE(bekle([&] { return !sonuclar.isEmpty(); }));
    EXPECT_EQ(sonuclar[0].Durum, TAcmaDurum::Iptal);
    EXPECT_TRUE(sonuclar[0].Html.isEmpty());
    EXPECT_TRUE(sonuclar[0].Mesaj.isEmpty());
    EXPECT_TRUE(bekle([&] { return cocukBitti(); }));
}

TEST_F(IceAktarmaIsiTest, ClosingWithAnImportRunningEndsIt)
{
    asili();
    auto is = std::make_unique<TIceAktarmaIsi>();
    ASSERT_TRUE(is->Baslat(belge()));
    ASSERT_TRUE(bekle([&] { return QFile::exists(yol("child.pid")); }));
    is.reset();
    EXPECT_TRUE(bekle([&] { return cocukBitti(); }));
}

TEST_F(IceAktarmaIsiTest, AConverterThatHangsIsKilledAtTheTimeOut)
{
    asili();
    // long enough for the script to start its child and note it, even on a busy machine
    TOfisDonusturucu::ZamanAsimiAyarla(1000 * beklemeCarpan());
    const TAcmaSonuc s = TBetikDosya::DosyaAc(belge());
    EXPECT_EQ(s.Durum, TAcmaDurum::Hata);
    EXPECT_EQ(s.Mesaj.toStdString(),
              "The file could not be opened!\r\n\r\nThe conversion took too long and was stopped.");
    EXPECT_TRUE(bekle([&] { return cocukBitti(); }));
}

TEST_F(IceAktarmaIsiTest, AConverterThatFailsOrWritesNothingIsAnError)
{
    for (const QByteArray &satirlar :
         {QByteArray("exit 0\n"), QByteArray("echo broken >&2\nexit 3\n"), QByteArray("kill -9 $$\n")}) {
        SCOPED_TRACE(satirlar.toStdString());
        cevirici(satirlar);
        const TAcmaSonuc s = TBetikDosya::DosyaAc(belge());
        EXPECT_EQ(s.Durum, TAcmaDurum::Hata);
        EXPECT_EQ(s.Mesaj.toStdString(), "The file could not be opened!");
    }
}
