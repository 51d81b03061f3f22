#include "Yardimci/Corvane/BilesenYardimci.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace Corvane;

TEST(ListeIndeksBul, ContainsIsCaseSensitiveEqualFoldsOnlyAsciiLetters)
{
    struct Durum {
        QStringList satirlar;
        QString metin;
        bool icerir;
        int beklenen;
    };
    const Durum durumlar[] = {
        {{"xaby", "ab"}, "ab", true, 0},
        {{"xaby", "ab"}, "ab", false, 1},
        {{"xaby", "ab"}, "AB", false, 1},
        {{"xaby", "ab"}, "", true, -1},     // an empty text is in every line, yet matches none
        {{"x", ""}, "", false, 1},          // but equals an empty line
        {{"\u00e9"}, "\u00c9", false, -1},  // only A..Z fold
        {{"Ab"}, "ab", true, -1},
        {{}, "a", false, -1},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(ListeIndeksBul(d.satirlar, d.metin, d.icerir), d.beklenen)
            << d.satirlar.join('|').toStdString() << " / " << d.metin.toStdString() << " / " << d.icerir;
}

TEST(TStringObje, TravelsInAnEntrysData)
{
    const QVariant v = QVariant::fromValue(TStringObje(QStringLiteral("TR")));
    EXPECT_EQ(v.value<TStringObje>().Deger, QStringLiteral("TR"));
}
