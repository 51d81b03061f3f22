/*
 * Puts passwords through Koru, which gives text marked enc1:, and back through Coz, both working
 * from one key file on disk. The fixture binds the diagnostic log to a temporary folder, so a test
 * can read what a failed Coz wrote. Tests that need the key file call Koru first, which creates
 * it. A value that cannot be opened must give an empty string and a log line without the password.
 */
#include "Yardimci/SifreKasa.h"

#include "Yardimci/ProYardimci.h"
#include "support/GeciciEv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <thread>

namespace {

// Binds the diagnostic log to a folder of the temporary HOME so a test can
// read what was written.
class SifreKasaTest : public GeciciEvTest {
protected:
    std::atomic<bool> logAcik{true};
    QString logDizin;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        logDizin = ev->yol(QStringLiteral("log/"));
        TProYardimci::GunlukBagla(&logAcik, logDizin, QStringLiteral("Studio"));
    }
    void TearDown() override
    {
        // The log was given the address of logAcik, a member of this fixture, so it is unbound
        // before the fixture and its folder go away.
        TProYardimci::GunlukBagla(nullptr, QString(), QString());
        GeciciEvTest::TearDown();
    }

    QString LogMetni() const
    {
        QString hepsi;
        QDirIterator it(logDizin, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                hepsi += QString::fromUtf8(f.readAll());
        }
        return hepsi;
    }

    // Writes a key of the right length, 32 bytes, so that Coz fails on the key's content and not
    // on its size. Static, because a lambda without captures calls it.
    static void AnahtarDegistir()
    {
        QFile f(TSifreKasa::AnahtarDosya());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(32, 'x'));
    }
};

}   // namespace

TEST_F(SifreKasaTest, KoruVeCozGidisDonus)
{
    const std::vector<QString> parolalar = {
        QStringLiteral("gizli"),
        QStringLiteral("çok gizli şifre ✓"),
        QStringLiteral("a=b;c\\d\"e"),
        QString(300, QLatin1Char('p')),
    };
    for (const auto &parola : parolalar) {
        const QString korunan = TSifreKasa::Koru(parola);
        ASSERT_TRUE(korunan.startsWith(QStringLiteral("enc1:"))) << korunan.toStdString();
        EXPECT_FALSE(korunan.contains(parola));
        // Starts as true, so the check below passes only if Coz itself sets it to false.
        bool eski = true;
        EXPECT_EQ(TSifreKasa::Coz(korunan, &eski), parola);
        EXPECT_FALSE(eski);
    }
    // A fresh nonce every time: the same password never gives the same text.
    EXPECT_NE(TSifreKasa::Koru(QStringLiteral("gizli")), TSifreKasa::Koru(QStringLiteral("gizli")));
    EXPECT_EQ(TSifreKasa::Koru(QString()), QString());
}

TEST_F(SifreKasaTest, AnahtarCalismaDizinininDisindaVeYalnizSahibine)
{
    TSifreKasa::Koru(QStringLiteral("gizli"));
    const QString anahtar = TSifreKasa::AnahtarDosya();
    EXPECT_TRUE(anahtar.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    EXPECT_FALSE(anahtar.startsWith(ev->calisma()));
    const QFileInfo dosya(anahtar);
    ASSERT_TRUE(dosya.exists());
    EXPECT_EQ(dosya.size(), 32);
    // Qt reports the owner's rights under the User flags too, so both pairs are masked out;
    // whatever bit remains, even execute for the owner, fails.
    EXPECT_EQ(dosya.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    const QFileInfo dizin(TSifreKasa::AnahtarDizin());
    EXPECT_EQ(dizin.permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
}

TEST_F(SifreKasaTest, DuzDegerOldugeGibiGelir)
{
    bool eski = false;
    EXPECT_EQ(TSifreKasa::Coz(QStringLiteral("eski-parola"), &eski), QStringLiteral("eski-parola"));
    EXPECT_TRUE(eski);
    // An empty value is not taken for an old plain password: the flag goes from true back to
    // false.
    EXPECT_EQ(TSifreKasa::Coz(QString(), &eski), QString());
    EXPECT_FALSE(eski);
}

TEST_F(SifreKasaTest, AcilamayanDegerBosVeLogSatiriAmaParolaLogaGirmez)
{
    const QString parola = QStringLiteral("SirParola123");
    const QString korunan = TSifreKasa::Koru(parola);
    QString bozuk = korunan;
    // One ciphertext character in the middle changed (high bits, not padding).
    const qsizetype orta = bozuk.size() / 2;
    // The new character depends on the old one, so the text surely changes: g becomes A, anything
    // else becomes g.
    bozuk[orta] = bozuk[orta] == QLatin1Char('g') ? QLatin1Char('A') : QLatin1Char('g');

    struct Durum {
        const char *ad;
        std::function<void()> hazirla;
        QString deger;
    };
    // The order matters: the last two rows replace and then remove the key file, and nothing
    // restores it, so rows that need the real key come before them.
    const std::vector<Durum> durumlar = {
        {"damaged text", [] {}, bozuk},
        {"not Base64", [] {}, QStringLiteral("enc1:@@@")},
        {"too short", [] {}, QStringLiteral("enc1:QUJD")},
        {"another user's key", [] { AnahtarDegistir(); }, korunan},
        {"no key at all", [] { QFile::remove(TSifreKasa::AnahtarDosya()); }, korunan},
    };
    for (const auto &d : durumlar) {
        d.hazirla();
        // Measured anew for each row and after its preparation, so an earlier row's log line
        // cannot satisfy this one.
        const qsizetype once = LogMetni().size();
        EXPECT_EQ(TSifreKasa::Coz(d.deger), QString()) << d.ad;
        const QString log = LogMetni();
        EXPECT_GT(log.size(), once) << d.ad << ": no log line";
        EXPECT_FALSE(log.contains(parola)) << d.ad;
    }
}

TEST_F(SifreKasaTest, IkiIsParcacigiAyniAnahtaraVarir)
{
    // Two first uses at once must not leave two keys, one of which would
    // make the other's protected values unreadable.
    QString a, b;
    std::thread t1([&] { a = TSifreKasa::Koru(QStringLiteral("bir")); });
    std::thread t2([&] { b = TSifreKasa::Koru(QStringLiteral("iki")); });
    t1.join();
    t2.join();
    EXPECT_EQ(TSifreKasa::Coz(a), QStringLiteral("bir"));
    EXPECT_EQ(TSifreKasa::Coz(b), QStringLiteral("iki"));
    // No temporary key files are left behind.
    EXPECT_EQ(QDir(TSifreKasa::AnahtarDizin()).entryList(QDir::Files).size(), 1);
}
