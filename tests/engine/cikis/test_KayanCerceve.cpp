// Frame composition: background, page images at the block position, overlays.

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "engine/cikis/CerceveBesteci.h"
#include "engine/cikis/CikisYuzey.h"
#include "engine/cikis/SatirKaris.h"
#include "engine/belge/KayanYardimci.h"
#include "support/Bekle.h"

namespace {

struct TKayitKatman : ICikisKatman {
    std::vector<int> *sira;
    int ad;
    QColor renk;
    QRect alan;
    TKayitKatman(std::vector<int> *s, int a, QColor r, QRect al) : sira(s), ad(a), renk(r), alan(al) {}
    void Ciz(QPainter &p, const QRect &cerceve) override
    {
        sira->push_back(ad);
        EXPECT_EQ(cerceve, QRect(0, 0, 400, 300));
        p.fillRect(alan, renk);
    }
};

class KayanCerceveTest : public ::testing::Test {
protected:
    TKayanBelgeYonetim belge{256};
    TCerceveBesteci besteci{belge};

    void SetUp() override
    {
        // a white 40-px band from y 0 with nothing else opaque: body without margins
        belge.BelgeMetinUygula(
            "<div style=\"background-color:#FFFFFF\"><span style=\"font-size:40px;color:#FFFFFF\">X</span></div>");
        belge.BelgeStilUygula("body{margin:0; font-size:40px} hr{height:0px; margin:0}");
        belge.CerceveHazirla(400);
        belge.DoBelgeDegisti();
        besteci.SetCerceveBoyut(QSize(400, 300));
        besteci.SetZeminRenk(QColor(0, 0, 255));
    }
    void Konum(double y)
    {
        if (belge.SetGorunenAlan(-y, 300 - y))
            belge.AktifOlmayanResimleriSil();
        belge.SetKayanBlokY(y);
        ASSERT_TRUE(bekle([&] { return belge.AktifSayfalarHazir(); }, 10000));
    }
};

TEST_F(KayanCerceveTest, PagesAtTheBlockPositionOverTheBackground)
{
    Konum(100);
    const QImage im = besteci.Resim(QImage::Format_ARGB32);
    EXPECT_EQ(im.size(), QSize(400, 300));
    EXPECT_EQ(im.pixel(200, 50), qRgb(0, 0, 255));        // above the text: background
    EXPECT_EQ(im.pixel(200, 110), qRgb(255, 255, 255));   // the band moved down by 100
    EXPECT_EQ(im.pixel(200, 250), qRgb(0, 0, 255));

    // a half-pixel position blends the band's edge row instead of snapping it
    Konum(100.5);
    const QImage yarim = besteci.Resim(QImage::Format_ARGB32);
    const int kenar = qRed(yarim.pixel(200, 100));
    EXPECT_GT(kenar, 60);
    EXPECT_LT(kenar, 200);
    EXPECT_EQ(qBlue(yarim.pixel(200, 100)), 255);   // white over blue keeps blue at 255
    EXPECT_EQ(yarim.pixel(200, 110), qRgb(255, 255, 255));
    // and the band is not stretched: its lower edge blends the same way
    int son = 110;
    while (son < 300 && im.pixel(200, son) == qRgb(255, 255, 255))
        ++son;
    ASSERT_LT(son, 300);
    EXPECT_NEAR(qRed(yarim.pixel(200, son)), 255 - kenar, 3);
    EXPECT_EQ(qRed(yarim.pixel(200, son + 1)), 0);

    // the text column offset moves it sideways
    belge.SetKayanBlokX(100);
    Konum(0);
    const QImage sag = besteci.Resim(QImage::Format_ARGB32);
    EXPECT_EQ(sag.pixel(50, 10), qRgb(0, 0, 255));
    EXPECT_EQ(sag.pixel(150, 10), qRgb(255, 255, 255));
}

TEST_F(KayanCerceveTest, FractionalRowsBlendTheSameIntoEveryKindOfTarget)
{
    // soft text edges over an opaque band, so clear, partly covered and opaque pixels all occur
    belge.BelgeMetinUygula("<p style=\"color:#FFFF00\">Soft edges</p><div style=\"background-color:#FF0000\">"
                           "<span style=\"color:#00FF00\">Band</span></div><p style=\"color:#FFFFFF\">Last</p>");
    belge.DoBelgeDegisti();
    Konum(40.375);
    // the reference: a straight image, which takes the resampled copy
    const QImage ref = besteci.Resim(QImage::Format_ARGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    struct TDurum {
        const char *ad;
        QImage::Format bicim;
        QPoint kaydir;
        bool paylasimli;
    };
    const std::vector<TDurum> durumlar = {
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, {0, 0}, false},
        {"RGB32", QImage::Format_RGB32, {0, 0}, false},
        {"inside a larger picture", QImage::Format_ARGB32_Premultiplied, {30, 17}, false},
        {"shared with a copy", QImage::Format_ARGB32_Premultiplied, {0, 0}, true},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        QImage hedef(QSize(400, 300) + QSize(2 * d.kaydir.x(), 2 * d.kaydir.y()), d.bicim);
        hedef.fill(Qt::magenta);
        const QImage kopya = d.paylasimli ? hedef : QImage();
        {
            QPainter p(&hedef);
            p.translate(d.kaydir);
            besteci.Ciz(p);
        }
        if (d.paylasimli)
            EXPECT_EQ(kopya.pixel(200, 150), QColor(Qt::magenta).rgb());   // the copy is untouched
        if (!d.kaydir.isNull()) {                                          // nothing drawn outside the frame
            EXPECT_EQ(hedef.pixel(d.kaydir.x() - 1, d.kaydir.y() + 150), QColor(Qt::magenta).rgb());
            EXPECT_EQ(hedef.pixel(d.kaydir.x() + 200, d.kaydir.y() + 300), QColor(Qt::magenta).rgb());
        }
        const QImage cerceve =
            hedef.copy(QRect(d.kaydir, QSize(400, 300))).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int fark = 0, farkli = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const QRgb a = cerceve.pixel(x, y), b = ref.pixel(x, y);
                const int f = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                fark = std::max(fark, f);
                farkli += f > 0;
            }
        // one step of rounding at most, where the two blends round differently
        EXPECT_LE(fark, 1);
        EXPECT_LT(farkli, 400 * 300 / 20);
    }
}

TEST_F(KayanCerceveTest, FractionalFramesMatchThePlainPerPixelBlendExactly)
{
    // soft glyph edges, an opaque band, short and long lines with clear rows between
    // them, over more than one page
    QString html = "<p style=\"color:#FFFF00\">Soft edges</p><div style=\"background-color:#FF0000\">"
                   "<span style=\"color:#00FF00\">Band</span></div>";
    for (int i = 0; i < 6; ++i)
        html += QString("<p style=\"color:#FFFFFF\">%1</p>").arg(QString("word ").repeated(1 + 3 * i));
    belge.BelgeMetinUygula(html);
    belge.DoBelgeDegisti();
    // the frame composed the plain way: background, then every page row pair mixed
    // pixel by pixel over the whole frame width
    auto referans = [&](QImage &hedef, QPoint kaydir) {
        {
            QPainter p(&hedef);
            p.translate(kaydir);
            p.fillRect(QRect(0, 0, 400, 300), besteci.ZeminRenk());
        }
        const auto g = belge.EkranGorunum();
        const double taban = std::floor(g.Y);
        const int agirlik = int(std::lround((g.Y - taban) * 256));
        const int x = int(std::lround(belge.KayanBlokX()));
        for (const auto &parca : g.Sayfalar) {
            const QImage &resim = parca.Resim;
            const int ust = int(taban) + parca.Y;
            const int c0 = std::max(0, x), c1 = std::min(400, x + resim.width());
            for (int r = 0; r < 300; ++r) {
                const int k1 = r - ust, k0 = k1 - 1;
                auto satir = [&](int k) {
                    return k >= 0 && k < resim.height()
                               ? reinterpret_cast<const quint32 *>(resim.constScanLine(k)) + (c0 - x)
                               : nullptr;
                };
                if (c1 <= c0 || (!satir(k0) && !satir(k1)))
                    continue;
                quint32 *d = reinterpret_cast<quint32 *>(hedef.scanLine(r + kaydir.y())) + kaydir.x() + c0;
                SatirKarisUzerine(satir(k0), satir(k1), d, c1 - c0, agirlik, TKarisSeviye::Duz);
            }
        }
    };
    struct THedef {
        const char *ad;
        QImage::Format bicim;
        QPoint kaydir;
    };
    const std::vector<THedef> hedefler = {
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, {0, 0}},
        {"RGB32", QImage::Format_RGB32, {0, 0}},
        {"inside a larger picture", QImage::Format_ARGB32_Premultiplied, {30, 17}},
    };
    int kareler = 0;
    // the text from the frame's top, a page edge inside the frame, the text's end leaving it
    for (double konum : {40.0, -230.0, -700.0})
        for (int agirlik : {1, 64, 128, 200, 255})
            for (int blokX : {0, 37, -25}) {   // columns cut at the right and at the left
                belge.SetKayanBlokX(blokX);
                Konum(konum + agirlik / 256.0);
                ASSERT_GE(belge.EkranGorunum().Sayfalar.size(), 1);
                for (const auto &h : hedefler) {
                    SCOPED_TRACE(testing::Message()
                                 << h.ad << " at " << konum << " + " << agirlik << "/256, x " << blokX);
                    const QSize boyut = QSize(400, 300) + QSize(2 * h.kaydir.x(), 2 * h.kaydir.y());
                    QImage hizli(boyut, h.bicim), duz(boyut, h.bicim);
                    hizli.fill(Qt::magenta);
                    duz.fill(Qt::magenta);
                    {
                        QPainter p(&hizli);
                        p.translate(h.kaydir);
                        besteci.Ciz(p);
                    }
                    referans(duz, h.kaydir);
                    ASSERT_TRUE(hizli == duz);
                    ++kareler;
                }
            }
    EXPECT_EQ(kareler, 3 * 5 * 3 * 3);
}

TEST_F(KayanCerceveTest, ScaledRasterSkipsClearRowsAndLooksTheSame)
{
    // lines with clear rows between them, a band that touches its neighbour through one row
    belge.BelgeMetinUygula("<p style=\"color:#FFFF00\">One</p><p style=\"color:#FFFFFF\">Two</p>"
                           "<div style=\"background-color:#FF0000\">Band</div><p>Three</p>");
    belge.DoBelgeDegisti();
    // a slightly smaller surface, as the window's inset gives, and a mirrored half-size one
    struct TDurum {
        const char *ad;
        double sx, sy;
        QPointF oteleme;
    };
    const std::vector<TDurum> durumlar = {
        {"inset", 396.0 / 400, 297.0 / 300, {0, 0}},
        {"half size, mirrored", -0.5, 0.5, {200, 0}},
    };
    for (double konum : {40.0, 40.375}) {
        Konum(konum);
        for (const auto &d : durumlar) {
            SCOPED_TRACE(testing::Message() << d.ad << " at " << konum);
            QTransform t;
            t.translate(d.oteleme.x(), d.oteleme.y()).scale(d.sx, d.sy);
            auto ciz = [&](bool hepsi) {
                QImage im(400, 300, QImage::Format_ARGB32_Premultiplied);
                im.fill(Qt::magenta);
                QPainter p(&im);
                p.setTransform(t);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                if (!hepsi) {
                    besteci.Ciz(p);
                    return im;
                }
                // the reference: every page drawn whole, filtered by the painter
                p.fillRect(QRect(0, 0, 400, 300), besteci.ZeminRenk());
                p.setClipRect(QRect(0, 0, 400, 300));
                const auto g = belge.EkranGorunum();
                for (const auto &parca : g.Sayfalar)
                    p.drawImage(QPointF(belge.KayanBlokX(), g.Y + parca.Y), parca.Resim);
                return im;
            };
            const QImage bant = ciz(false), ref = ciz(true);
            int fark = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x) {
                    const QRgb a = bant.pixel(x, y), b = ref.pixel(x, y);
                    fark = std::max({fark, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                     std::abs(qBlue(a) - qBlue(b))});
                }
            EXPECT_LE(fark, 1);
        }
    }
}

// A frame never shows what was under it before: its background is the colour as it
// is, transparent or not, in an image that held an earlier frame and in a new one
// (whose memory held anything); the window shows that colour over black.
TEST_F(KayanCerceveTest, EveryFrameStartsFromTheBackgroundAsItIs)
{
    Konum(100);
    const QRgb beyaz = qRgb(255, 255, 255);
    for (const QRgb zemin : {0x00000000u, 0x80FF0000u, 0xFF0000FFu}) {
        SCOPED_TRACE(std::to_string(zemin));
        besteci.SetZeminRenk(QColor::fromRgba(zemin));
        const QRgb onKatli = qPremultiply(zemin);

        // an earlier frame in the target: the text where it was, and a colour everywhere
        QImage onceki(400, 300, QImage::Format_ARGB32_Premultiplied);
        onceki.fill(Qt::magenta);
        {
            QPainter p(&onceki);
            besteci.Ciz(p);
        }
        EXPECT_EQ(onceki.pixel(200, 50), onKatli);
        EXPECT_EQ(onceki.pixel(200, 110), beyaz);

        // heap memory that held pictures of the same size before
        for (int i = 0; i < 3; ++i) {
            QImage kirli(400, 300, QImage::Format_ARGB32_Premultiplied);
            kirli.fill(Qt::magenta);
        }
        const QImage yeni = besteci.Resim();
        EXPECT_EQ(yeni.pixel(200, 50), onKatli);
        EXPECT_EQ(yeni.pixel(200, 250), onKatli);
        EXPECT_EQ(yeni.pixel(200, 110), beyaz);

        // the window over an earlier frame, composing itself: the colour over black
        QImage pencere(400, 300, QImage::Format_RGB32);
        pencere.fill(Qt::magenta);
        {
            QPainter p(&pencere);
            ICikisSunum::YuzeyeCiz(p, pencere.size(), besteci, nullptr, false, false);
        }
        EXPECT_EQ(pencere.pixel(200, 50), onKatli | 0xFF000000u);
        EXPECT_EQ(pencere.pixel(200, 250), onKatli | 0xFF000000u);
        EXPECT_EQ(pencere.pixel(200, 110), beyaz);
    }
}

TEST_F(KayanCerceveTest, OverlaysAreDrawnInOrderOverTheText)
{
    Konum(0);
    std::vector<int> sira;
    TKayitKatman ust(&sira, 2, Qt::red, QRect(0, 0, 400, 20));
    TKayitKatman alt(&sira, 1, Qt::green, QRect(0, 0, 400, 30));
    besteci.KatmanEkle(&ust, 20);
    besteci.KatmanEkle(&alt, 10);
    const QImage im = besteci.Resim(QImage::Format_ARGB32);
    EXPECT_EQ(sira, (std::vector<int>{1, 2}));
    EXPECT_EQ(im.pixel(200, 10), qRgb(255, 0, 0));
    EXPECT_EQ(im.pixel(200, 25), qRgb(0, 255, 0));
    EXPECT_EQ(im.pixel(200, 35), qRgb(255, 255, 255));   // text below the overlays
    besteci.KatmanCikar(&ust);
    sira.clear();
    besteci.Resim();
    EXPECT_EQ(sira, std::vector<int>{1});
}

TEST(KayanCerceveGecis, AScriptUpdateShowsTheOldPagesUntilTheNewOnesAreDrawn)
{
    TKayanBelgeYonetim belge(1024);
    TCerceveBesteci besteci(belge);
    besteci.SetCerceveBoyut(QSize(400, 600));
    belge.SetGorunenYuk(600);
    auto hikayeler = [](const QString &ek) {
        QString r;
        for (int i = 0; i < 12; ++i)
            r += ek + QString("<h1 id=\"s%1abc\">Story %1</h1><p>Some text of the story.</p>").arg(i);
        return r;
    };
    belge.BelgeStilUygula("body{margin:0; color:#FFFFFF; font-size:30px} h1{margin:0; font-size:100%; "
                          "background-color:#0000FF; padding:10px}");
    belge.BelgeMetinUygula(hikayeler(""));
    belge.CerceveHazirla(400);
    belge.DoBelgeDegisti();
    auto git = [&](double y) {
        if (belge.SetGorunenAlan(-y, 600 - y))
            belge.AktifOlmayanResimleriSil();
        belge.SetKayanBlokY(y);
    };
    const int k5 = belge.BaslikBul("s5abc").Konum;
    git(300 - k5);
    ASSERT_TRUE(bekle([&] { return belge.AktifSayfalarHazir(); }, 10000));
    const QImage once = besteci.Resim(QImage::Format_ARGB32);
    auto mavi = [](const QImage &im, int y) { return im.pixel(200, y) == qRgb(0, 0, 255); };
    ASSERT_TRUE(mavi(once, 302));
    ASSERT_FALSE(mavi(once, 298));
    const auto hikaye = belge.KonumGorunenBaslikGetir();   // the first header inside the frame
    const int ustSatir = int(belge.KayanBlokY()) + belge.BelgeUstKonum() + hikaye.Konum;
    ASSERT_GE(ustSatir, 2);
    ASSERT_TRUE(mavi(once, ustSatir + 2));

    // a line inserted before every story, the story kept on screen: until the new pages
    // arrive the frame is exactly the old one
    belge.KonumBaslikGoreceYakala();
    belge.BelgeMetinUygula(hikayeler("<p>New line.</p>"));
    belge.DoBelgeDegisti();
    ASSERT_TRUE(belge.KonumBaslikGoreceliGit());
    git(belge.KayanBlokY());
    EXPECT_TRUE(belge.EskiGorunumVar());
    EXPECT_EQ(besteci.Resim(QImage::Format_ARGB32), once);

    ASSERT_TRUE(bekle([&] { return belge.GorunenSayfalarHazir(); }, 10000));
    EXPECT_FALSE(belge.EskiGorunumVar());
    const QImage sonra = besteci.Resim(QImage::Format_ARGB32);
    EXPECT_NE(sonra, once);
    // the current story's header is where it was; the one below moved down by the new line
    const int ekranda = int(belge.KayanBlokY()) + belge.BelgeUstKonum() + belge.BaslikBul(hikaye.Kod).Konum;
    EXPECT_EQ(ekranda, ustSatir);
    EXPECT_TRUE(mavi(sonra, ustSatir + 2));
    EXPECT_FALSE(mavi(sonra, ustSatir - 2));
    EXPECT_FALSE(mavi(sonra, 302));
}

}   // namespace
