/*
 * Checks a list of recently used file paths that is held in memory, shown in a menu and stored as
 * text. Each test builds the list on a path inside the fixture's home, with no stored file unless
 * the test creates something there first. Generated paths go in through Ekle or the file, and the
 * resulting order is read from Liste, the menu's actions or the stored bytes.
 */
#include "Yardimci/Corvane/Nesneler.h"

#include "support/GeciciEv.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class SonDosyalarTest : public GeciciEvTest {
protected:
    QString dosya() const { return ev->yol("Editor/Recent.dat"); }
    QByteArray oku() const
    {
        // A file that can't be opened reads as empty, so a missing list fails the content checks.
        QFile f(dosya());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QStringList yollar(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString("/s/f%1.pravio").arg(i);
    return l;
}

}   // namespace

TEST_F(SonDosyalarTest, AddMovesToTheTopAndKeepsTwenty)
{
    QMenu menu;
    TSonDosyalar s(&menu, dosya());
    EXPECT_TRUE(s.Liste().isEmpty());   // no file yet
    for (const QString &y : yollar(3))
        s.Ekle(y);
    s.Ekle("/s/f0.pravio");   // third: moves up, the list does not grow
    EXPECT_EQ(s.Liste(), QStringList({"/s/f0.pravio", "/s/f2.pravio", "/s/f1.pravio"}));
    s.Ekle("/S/F1.PRAVIO");   // the same path in other letters replaces it
    EXPECT_EQ(s.Liste(), QStringList({"/S/F1.PRAVIO", "/s/f0.pravio", "/s/f2.pravio"}));
    s.Ekle("");
    EXPECT_EQ(s.Liste().size(), 3);
    // The suffix makes these 25 paths differ from the three already listed, so 28 compete for 20
    // places and the last one added comes first.
    for (const QString &y : yollar(25))
        s.Ekle(y + ".x");
    EXPECT_EQ(s.Liste().size(), 20);
    EXPECT_EQ(s.Liste().first(), "/s/f24.pravio.x");
}

TEST_F(SonDosyalarTest, TheFileIsReadAndWrittenBack)
{
    {
        QDir().mkpath(ev->yol("Editor"));
        QFile f(dosya());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The byte order mark must not become part of the first path, nor a carriage return part
        // of any.
        f.write("\xEF\xBB\xBF" + yollar(25).join("\r\n").toUtf8() + "\r\n");
    }
    {
        TSonDosyalar s(nullptr, dosya());
        EXPECT_EQ(s.Liste(), yollar(20));   // lines beyond the 20th are dropped
        s.Ekle(QString::fromUtf8("/s/\xC3\xA7.pravio"));
    }   // written when freed
    const QByteArray veri = oku();
    EXPECT_TRUE(veri.startsWith("\xEF\xBB\xBF/s/\xC3\xA7.pravio\r\n/s/f0.pravio\r\n"));
    // Twenty entries were loaded and one added, so f19 falls off, and the last line also has an
    // ending.
    EXPECT_EQ(veri.count("\r\n"), 20);
}

TEST_F(SonDosyalarTest, TheMenuShowsTenAndReportsTheClickedPath)
{
    QMenu menu;
    TSonDosyalar s(&menu, dosya());
    for (const QString &y : yollar(15))
        s.Ekle(y);
    s.MenuleriOlustur();
    s.MenuleriOlustur();   // rebuilt, not added to
    const auto ogeler = menu.actions();
    ASSERT_EQ(ogeler.size(), 10);
    EXPECT_EQ(ogeler[0]->text(), "f14.pravio");
    EXPECT_EQ(ogeler[0]->data().toString(), "/s/f14.pravio");
    QSignalSpy tik(&s, &TSonDosyalar::OnMenuTiklandi);
    // The newest path is at index 0, so index 2 of f14, f13, f12 is f12.
    ogeler[2]->trigger();
    ASSERT_EQ(tik.size(), 1);
    EXPECT_EQ(tik[0][0].toString(), "/s/f12.pravio");
}

TEST_F(SonDosyalarTest, AFailedWriteIsReported)
{
    QString log;
    // The hook is static and captures the local log by reference, so it has to be taken off before
    // this test returns.
    TSonDosyalar::GunlukKancasiAta([&](const QString &m) { log = m; });
    {
        // The list file's place is taken by a folder.
        QDir().mkpath(dosya());
        TSonDosyalar s(nullptr, dosya());
        s.Ekle("/a.pravio");
        EXPECT_FALSE(s.ListeKaydet());
        EXPECT_FALSE(s.Hata().isEmpty());
    }
    EXPECT_TRUE(log.startsWith("Recent files not saved")) << log.toStdString();
    TSonDosyalar::GunlukKancasiAta(nullptr);
}
