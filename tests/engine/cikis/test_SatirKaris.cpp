// The row blend behind fractional scroll positions: every instruction set gives
// the pixels of the plain one, at every length, weight and kind of pixel.

#include <gtest/gtest.h>

#include <QVector>
#include <random>

#include "engine/cikis/SatirKaris.h"

namespace {

// A premultiplied pixel: no channel above its alpha.
quint32 Onceden(quint32 a, quint32 r, quint32 g, quint32 b)
{
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

enum class TDesen { Bos, OpakAyni, OpakFarkli, Yari, Karisik };

// n pixels of one kind; Karisik runs of clear, opaque and soft pixels as glyph edges give.
QVector<quint32> Satir(TDesen desen, int n, std::mt19937 &rnd, bool ikinci)
{
    std::uniform_int_distribution<int> bayt(0, 255);
    QVector<quint32> r(n);
    for (int i = 0; i < n; ++i) {
        switch (desen) {
        case TDesen::Bos: r[i] = 0; break;
        case TDesen::OpakAyni: r[i] = 0xFFFFFFFFu; break;
        case TDesen::OpakFarkli: r[i] = Onceden(255, bayt(rnd), bayt(rnd), ikinci ? 255u : 0u); break;
        case TDesen::Yari: r[i] = Onceden(bayt(rnd), bayt(rnd), bayt(rnd), bayt(rnd)); break;
        case TDesen::Karisik: {
            const int tur = (i / 3 + (ikinci ? 1 : 0)) % 4;
            r[i] = tur == 0 ? 0 : tur == 1 ? 0xFFFFFFFFu : Onceden(bayt(rnd), 255, 255, 255);
            break;
        }
        }
    }
    return r;
}

TEST(SatirKaris, EveryLevelGivesThePixelsOfThePlainLoop)
{
    const std::vector<TKarisSeviye> seviyeler = {TKarisSeviye::Sse2, TKarisSeviye::Avx2};
    const std::vector<TDesen> desenler = {TDesen::Bos, TDesen::OpakAyni, TDesen::OpakFarkli, TDesen::Yari,
                                          TDesen::Karisik};
    // lengths around the vector widths, so every tail is taken
    const std::vector<int> uzunluklar = {0, 1, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 70};
    // which rows exist: a page's first and last frame rows have one neighbour only
    enum TSatirlar { Ikisi, UstYok, AltYok };
    std::mt19937 rnd(7);
    std::uniform_int_distribution<int> bayt(0, 255);
    int karsilastirilan = 0;
    for (TKarisSeviye seviye : seviyeler) {
        if (!KarisSeviyeVar(seviye))
            continue;
        for (int agirlik : {1, 64, 128, 200, 255})
            for (TDesen du : desenler)
                for (TDesen dv : desenler)
                    for (int n : uzunluklar)
                        for (TSatirlar satirlar : {Ikisi, UstYok, AltYok}) {
                            SCOPED_TRACE(testing::Message()
                                         << "level " << int(seviye) << " weight " << agirlik << " rows " << int(du)
                                         << "/" << int(dv) << " length " << n << " missing " << int(satirlar));
                            // one pixel off alignment, as a page's columns start anywhere in the frame
                            const QVector<quint32> u = Satir(du, n + 1, rnd, false), v = Satir(dv, n + 1, rnd, true);
                            QVector<quint32> hedef(n + 1);
                            for (auto &d : hedef)   // opaque and soft frames both
                                d = (n % 2) ? Onceden(255, bayt(rnd), bayt(rnd), bayt(rnd))
                                            : Onceden(bayt(rnd), bayt(rnd), bayt(rnd), bayt(rnd));
                            const quint32 *pu = satirlar == UstYok ? nullptr : u.constData() + 1;
                            const quint32 *pv = satirlar == AltYok ? nullptr : v.constData() + 1;
                            QVector<quint32> beklenen = hedef, sonuc = hedef;
                            SatirKarisUzerine(pu, pv, beklenen.data() + 1, n, agirlik, TKarisSeviye::Duz);
                            SatirKarisUzerine(pu, pv, sonuc.data() + 1, n, agirlik, seviye);
                            ASSERT_EQ(sonuc, beklenen);
                            ++karsilastirilan;
                        }
    }
    EXPECT_GT(karsilastirilan, 0);   // SSE2 is there on every x86-64
}

TEST(SatirKaris, MixesTheRowsByWeightThenDrawsOverTheFrame)
{
    const quint32 mavi = 0xFF0000FFu;
    struct TDurum {
        const char *ad;
        quint32 ust, alt;
        int agirlik;
        quint32 beklenen;
    };
    const std::vector<TDurum> durumlar = {
        // half of opaque white over blue: the blue keeps its channel, the rest is half white
        {"half white over blue", 0xFFFFFFFFu, 0, 128, 0xFF7F7FFFu},
        {"the lower row weighs the rest", 0, 0xFFFFFFFFu, 64, 0xFFBFBFFFu},
        {"both rows opaque: the frame is covered", 0xFFFF0000u, 0xFF00FF00u, 64, 0xFF3FBF00u},
        {"both rows clear: the frame stays", 0, 0, 128, mavi},
    };
    for (const auto &d : durumlar)
        for (TKarisSeviye seviye : {TKarisSeviye::Duz, TKarisSeviye::Sse2, TKarisSeviye::Avx2}) {
            SCOPED_TRACE(testing::Message() << d.ad << ", level " << int(seviye));
            const QVector<quint32> u(9, d.ust), v(9, d.alt);
            QVector<quint32> hedef(9, mavi);
            SatirKarisUzerine(u.constData(), v.constData(), hedef.data(), 9, d.agirlik, seviye);
            EXPECT_EQ(hedef, QVector<quint32>(9, d.beklenen));
        }
}

}   // namespace
