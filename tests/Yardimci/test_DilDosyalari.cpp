// The language files delivered beside the programs answer every key the
// programs ask for: the keys are read from the sources themselves, so a key
// added anywhere without its texts fails here.
#include "Yardimci/AyarOrtak.h"
#include "Yardimci/DilYardimci.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QStringList StudioBolumleri = {"Main", "StdMain", "StdAbout", "StdSettings", "StdLayout"};
const QStringList EngineBolumleri = {"Main", "EngMain", "EngSettings"};

// Every string literal of the program sources shaped as a key of a section
// the programs read ("StdMain_FileOpen"), with the first file naming it.
QMap<QString, QString> KaynaktakiAnahtarlar()
{
    const QRegularExpression anahtar(
        QStringLiteral("\"((?:%1)_[A-Za-z0-9_]+)\"").arg((StudioBolumleri + EngineBolumleri).join('|')));
    QMap<QString, QString> bulunan;
    QDirIterator i(QStringLiteral(PRAVIO_KAYNAK "/Kod"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        QFile f(i.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
        const QString metin = QString::fromUtf8(f.readAll());
        for (auto m = anahtar.globalMatch(metin); m.hasNext();)
            bulunan.insert(m.next().captured(1), i.fileInfo().fileName());
    }
    return bulunan;
}

class DilDosyalariTest : public ::testing::Test {
protected:
    std::unique_ptr<TAyarOrtak> ayar;

    void TearDown() override { AyarOrtakKaydet(nullptr); }
    // The program's own loader, on the files of the build's program folder.
    void yukle(TProgramTur tur, const QString &dil)
    {
        AyarOrtakKaydet(nullptr);
        ayar = std::make_unique<TAyarOrtak>(tur);
        ayar->DizinProgram = qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/";
        AyarOrtakKaydet(ayar.get());
        ASSERT_TRUE(QFile::exists(TDil::DilDizin() + dil + ".lang")) << qPrintable(TDil::DilDizin() + dil);
        TDil::DilYukle(dil);
    }
};

}   // namespace

TEST_F(DilDosyalariTest, EveryKeyOfTheSourcesIsInEnglishAndTurkish)
{
    QMap<QString, QString> anahtarlar = KaynaktakiAnahtarlar();
    // The scan finds the window tables' keys (it reads what the code holds).
    for (const auto *tablo : {&TDil::Tablo_StudioAna(), &TDil::Tablo_StudioAyarlar(), &TDil::Tablo_StudioLayout(),
                              &TDil::Tablo_StudioHakkinda(), &TDil::Tablo_EngineAyarlar()})
        for (const TDilGirdi &g : *tablo)
            EXPECT_TRUE(anahtarlar.contains(QString::fromLatin1(g.Anahtar))) << g.Anahtar;
    ASSERT_GT(anahtarlar.size(), 250);

    const QString yok = QStringLiteral("\x01(missing)");
    for (const char *dil : {"EN", "TR"}) {
        for (const TProgramTur tur : {TProgramTur::Studio, TProgramTur::Engine}) {
            const QStringList &bolumler = tur == TProgramTur::Studio ? StudioBolumleri : EngineBolumleri;
            ASSERT_NO_FATAL_FAILURE(yukle(tur, QString::fromLatin1(dil)));
            for (auto i = anahtarlar.cbegin(); i != anahtarlar.cend(); ++i)
                if (bolumler.contains(i.key().section('_', 0, 0)))
                    EXPECT_TRUE(TDil::Dil(i.key(), yok) != yok)
                        << dil << ": " << qPrintable(i.key()) << " (asked for in " << qPrintable(i.value()) << ")";
        }
    }
}

// Each file names its language for the settings dialog's list, and the
// Turkish one is a translation, not a copy of the English texts.
TEST_F(DilDosyalariTest, TheFilesNameTheirLanguages)
{
    const QString yok = QStringLiteral("\x01(missing)");
    const QMap<QString, QString> anahtarlar = KaynaktakiAnahtarlar();
    QMap<QString, QString> ingilizce;
    const struct {
        const char *dil, *ad;
    } diller[] = {{"EN", "English"}, {"TR", "Türkçe"}};
    for (const auto &d : diller) {
        ASSERT_NO_FATAL_FAILURE(yukle(TProgramTur::Studio, QString::fromLatin1(d.dil)));
        QFile f(TDil::DilDizin() + d.dil + ".lang");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(f.readAll());
        const QRegularExpression ad(QStringLiteral("\\[Language\\][^\\[]*\\bName=([^\\r\\n]*)"),
                                    QRegularExpression::CaseInsensitiveOption);
        EXPECT_EQ(ad.match(metin).captured(1).trimmed(), QString::fromUtf8(d.ad)) << d.dil;
        int ayni = 0, toplam = 0;
        for (auto i = anahtarlar.cbegin(); i != anahtarlar.cend(); ++i) {
            if (!StudioBolumleri.contains(i.key().section('_', 0, 0)))
                continue;
            const QString t = TDil::Dil(i.key(), yok);
            if (QLatin1String(d.dil) == QLatin1String("EN"))
                ingilizce.insert(i.key(), t);
            else if (t == ingilizce.value(i.key()))
                ++ayni;
            ++toplam;
        }
        // Names like "MOS", "FTP" or "FPS" read the same in both.
        EXPECT_LT(ayni, toplam / 10) << d.dil << ": " << ayni << " of " << toplam << " texts as in English";
    }
}
