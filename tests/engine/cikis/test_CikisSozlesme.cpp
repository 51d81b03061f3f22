// The push point that feeds the outputs, and the NDI output behind it over
// the loopback runtime.
#include "engine/cikis/CikisSozlesme.h"
#include "engine/cikis/CikisYuzey.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/cikis/NdiCikis.h"
#include "Yardimci/Corvane/NdiYardimci.h"
#include "platform/NdiYerel.h"

#include "support/Bekle.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for a real output and records what it is handed. Entry i of hemenler tells how
// kareler[i] arrived: false through CerceveVer, true through HemenCerceveVer, so both lists must
// grow together.
struct KayitCikis : ICikis {
    bool ister = true;
    QList<QImage> kareler;
    QList<bool> hemenler;
    bool CerceveIstiyor(bool) override { return ister; }
    void CerceveVer(const QImage &c) override
    {
        // A deep copy, so the recorded pixels stay as they were at the push even if the caller
        // draws into its image again.
        kareler << c.copy();
        hemenler << false;
    }
    void HemenCerceveVer(const QImage &c) override
    {
        kareler << c.copy();
        hemenler << true;
    }
};

// A red square in the top left corner, over the text.
struct KareKatman : ICikisKatman {
    // Ignores the frame's rectangle and covers x and y from 0 to 9. The tests below therefore read
    // (5, 5) as overlay and (30, 30) as background.
    void Ciz(QPainter &p, const QRect &) override { p.fillRect(QRect(0, 0, 10, 10), Qt::red); }
};

// A picture whose four corners are red, green, blue and white.
QImage koseler(int w, int h)
{
    // Four different corners make each mix of mirror and flip give its own arrangement, so a wrong
    // or missing turn can't pass for the right one.
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(Qt::black);
    im.setPixel(0, 0, qRgb(255, 0, 0));
    im.setPixel(w - 1, 0, qRgb(0, 255, 0));
    im.setPixel(0, h - 1, qRgb(0, 0, 255));
    im.setPixel(w - 1, h - 1, qRgb(255, 255, 255));
    return im;
}

}   // namespace

class CikisDagiticiTest : public ::testing::Test {
protected:
    // The order of these members matters: besteci is built on belge and dagitici on besteci, and
    // C++ destroys them in reverse.
    TKayanBelgeYonetim belge{256};
    TCerceveBesteci besteci{belge};
    KareKatman katman;
    TCikisDagitici dagitici{besteci};
    void SetUp() override
    {
        besteci.SetCerceveBoyut(QSize(64, 36));
        besteci.SetZeminRenk(QColor(0, 0, 255));
        besteci.KatmanEkle(&katman);
    }
};

// Covers both ways to have nobody to feed: an empty list, and a registered output that answers no.
// The composition counter must stay at 0 in both.
TEST_F(CikisDagiticiTest, NoOutputWantingThePushMeansNothingIsComposed)
{
    KayitCikis a;
    a.ister = false;
    dagitici.CikislariVer(false);   // no outputs at all
    dagitici.Ekle(&a);
    dagitici.CikislariVer(false);
    EXPECT_EQ(dagitici.BesteSayisi(), 0);
    EXPECT_TRUE(a.kareler.isEmpty());
}

// Two pushes to three registered outputs must cost two compositions, not one per output. The
// second Ekle of a must not count either, or a would hold four frames instead of two.
TEST_F(CikisDagiticiTest, OneCompositionFeedsEveryOutputWithTheOverlays)
{
    KayitCikis a, b, c;
    c.ister = false;
    dagitici.Ekle(&a);
    dagitici.Ekle(&b);
    dagitici.Ekle(&c);
    dagitici.Ekle(&a);   // once only
    dagitici.CikislariVer(false);
    dagitici.CikislariVer(true);
    EXPECT_EQ(dagitici.BesteSayisi(), 2);
    ASSERT_EQ(a.kareler.size(), 2);
    ASSERT_EQ(b.kareler.size(), 2);
    EXPECT_TRUE(c.kareler.isEmpty());
    // The argument of CikislariVer picks the call each output receives: false arrives as
    // CerceveVer, true as HemenCerceveVer.
    EXPECT_EQ(a.hemenler, (QList<bool>{false, true}));
    // what the window's composer paints, overlay included
    const QImage pencere = besteci.Resim(QImage::Format_RGB32);
    EXPECT_EQ(a.kareler[0], pencere);
    EXPECT_EQ(a.kareler[0].pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(a.kareler[0].pixel(30, 30), qRgb(0, 0, 255));
    // an opaque background gives RGB32, which is BGRA with full alpha in memory
    EXPECT_EQ(a.kareler[0].format(), QImage::Format_RGB32);

    // After Cikar the third push reaches a alone, so b stays at the two frames it already had.
    dagitici.Cikar(&b);
    dagitici.CikislariVer(false);
    EXPECT_EQ(a.kareler.size(), 3);
    EXPECT_EQ(b.kareler.size(), 2);
}

TEST_F(CikisDagiticiTest, ATranslucentBackgroundKeepsItsAlpha)
{
    besteci.SetZeminRenk(QColor(0, 0, 255, 128));
    KayitCikis a;
    dagitici.Ekle(&a);
    dagitici.CikislariVer(false);
    ASSERT_EQ(a.kareler.size(), 1);
    // Converting first gives plain ARGB32 whatever format the frame came in. The background may be
    // one step off 128 through rounding, while the overlay's opaque red must be exactly 255.
    const QImage k = a.kareler[0].convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(qAlpha(k.pixel(30, 30)), 128, 1);
    EXPECT_EQ(qAlpha(k.pixel(5, 5)), 255);
}

// Counts the compositions: every one draws the overlays once.
struct SayacKatman : ICikisKatman {
    int cizim = 0;
    // Draws nothing, so adding the counter leaves the picture the tests compare unchanged.
    void Ciz(QPainter &, const QRect &) override { ++cizim; }
};

// The window's paint of a widget of the given size.
QImage YuzeyResim(const TCerceveBesteci &besteci, const TCikisDagitici *dagitici, QSize boyut, bool ayna = false,
                  bool cevir = false)
{
    QImage im(boyut, QImage::Format_RGB32);
    // A colour found nowhere in the frames: a pixel that YuzeyeCiz leaves unpainted stays magenta
    // and breaks the comparison.
    im.fill(Qt::magenta);
    QPainter p(&im);
    ICikisSunum::YuzeyeCiz(p, boyut, besteci, dagitici, ayna, cevir);
    return im;
}

// Adds real text, a composition counter and one recording output to the base fixture, so a test
// can tell a reused frame from a newly composed one.
class CikisYuzeyTest : public CikisDagiticiTest {
protected:
    SayacKatman sayac;
    KayitCikis cikis;
    void SetUp() override
    {
        CikisDagiticiTest::SetUp();
        belge.BelgeMetinUygula("<p style=\"color:#FFFFFF\">Line one</p><p style=\"color:#FFFF00\">Line two</p>");
        belge.BelgeStilUygula("body{margin:0; font-size:12px}");
        belge.CerceveHazirla(64);
        belge.DoBelgeDegisti();
        // The text is placed and its pages are ready before the counter joins, and nothing has
        // been pushed yet, so the first push brings the count to exactly 1.
        git(0);
        besteci.KatmanEkle(&sayac, 1);
        dagitici.Ekle(&cikis);
    }
    // Puts the text at y in the frame and waits up to 10 seconds for the pages. The visible range
    // is given in the text's own coordinates, with 36 as the frame height: y = 20 gives -20 to 16.
    void git(double y)
    {
        if (belge.SetGorunenAlan(-y, 36 - y))
            belge.AktifOlmayanResimleriSil();
        belge.SetKayanBlokY(y);
        ASSERT_TRUE(bekle([&] { return belge.AktifSayfalarHazir(); }, 10000));
    }
};

TEST_F(CikisYuzeyTest, TheWindowPaintsThePushedFrameWithoutComposingAgain)
{
    dagitici.CikislariVer(false);
    ASSERT_EQ(sayac.cizim, 1);
    ASSERT_NE(dagitici.GuncelCerceve(), nullptr);
    // an expose or a resize without a new step: the same frame, still one composition
    EXPECT_EQ(YuzeyResim(besteci, &dagitici, QSize(64, 36)), cikis.kareler.last());
    // Painted twice on purpose: the first paint must not use up the held frame.
    EXPECT_EQ(YuzeyResim(besteci, &dagitici, QSize(64, 36)), cikis.kareler.last());
    EXPECT_EQ(sayac.cizim, 1);
    // scaled to the widget, mirrored and flipped as set: the red corner goes to the far one
    const QImage donuk = YuzeyResim(besteci, &dagitici, QSize(128, 72), true, true);
    EXPECT_EQ(sayac.cizim, 1);
    // Twice the frame's size turns the 10 x 10 square into 20 x 20, and mirror plus flip move it
    // to x 108 to 127 and y 52 to 71. The point (123, 67) lies well inside, away from the edges
    // that scaling may blend.
    EXPECT_EQ(donuk.pixel(127 - 4, 71 - 4), qRgb(255, 0, 0));
    EXPECT_NE(donuk.pixel(4, 4), qRgb(255, 0, 0));
    // without a dispatcher the window composes every paint, as it does with no output on
    EXPECT_EQ(YuzeyResim(besteci, nullptr, QSize(64, 36)), cikis.kareler.last());
    EXPECT_EQ(sayac.cizim, 2);
}

TEST_F(CikisYuzeyTest, AChangeAfterThePushIsComposedAfreshNeverShownStale)
{
    git(20);   // the text down inside the frame, so a move shows
    // Paints the same red square as katman, so its joining changes no pixel. Only the null frame
    // and the raised count can show that the change was noticed.
    KareKatman ikinci;
    struct TDurum {
        const char *ad;
        std::function<void()> degis;
    };
    const std::vector<TDurum> durumlar = {
        {"the position moved", [&] { git(8.5); }},
        {"the background changed", [&] { besteci.SetZeminRenk(QColor(0, 80, 0)); }},
        {"the frame size changed", [&] { besteci.SetCerceveBoyut(QSize(48, 36)); }},
        {"an overlay joined", [&] { besteci.KatmanEkle(&ikinci, 5); }},
        {"an overlay changed without a push", [&] { dagitici.CerceveEskit(); }},
        {"a push that no output wanted",
         [&] {
             // Nothing in the picture changes here, yet the frame of the earlier push must not
             // stay current after a push that composed none.
             cikis.ister = false;
             dagitici.CikislariVer(false);
         }},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        cikis.ister = true;
        // Each round first undoes what the one before changed, then pushes. The push has to come
        // last, since any of these changes would void the frame it leaves. In the first round
        // KatmanCikar gets an overlay that was not added.
        besteci.SetCerceveBoyut(QSize(64, 36));
        besteci.SetZeminRenk(QColor(0, 0, 255));
        besteci.KatmanCikar(&ikinci);
        git(20);
        dagitici.CikislariVer(false);
        ASSERT_NE(dagitici.GuncelCerceve(), nullptr);
        d.degis();
        // Read after the change and before the paint, so the one extra composition expected below
        // belongs to the paint alone.
        const int once = sayac.cizim;
        EXPECT_EQ(dagitici.GuncelCerceve(), nullptr);
        const QImage yuzey = YuzeyResim(besteci, &dagitici, besteci.CerceveBoyut());
        EXPECT_EQ(sayac.cizim, once + 1);
        // Resim composes too and would raise the counter, so this comparison has to follow the
        // count check.
        EXPECT_EQ(yuzey, besteci.Resim(QImage::Format_RGB32));
    }
}

// ---------------------------------------------------------------------------

class NdiCikisTest : public ::testing::Test {
protected:
    // Declared before rt, which works in this directory, so the directory is removed only after rt
    // is destroyed.
    QTemporaryDir dizin;
    platform::NdiYerel rt{dizin.path() + "/"};
    QStringList loglar;
    std::unique_ptr<Corvane::TNdiSunucu> sunucu;
    std::unique_ptr<TNdiCikis> cikis;
    QImage hedef;
    std::unique_ptr<Corvane::TNDIClient> alici;

    void SetUp() override
    {
        sunucu = std::make_unique<Corvane::TNdiSunucu>("Out", rt);
        cikis = std::make_unique<TNdiCikis>(*sunucu, [this](const QString &m) { loglar << m; });
        alici = std::make_unique<Corvane::TNDIClient>(hedef, rt);
    }
    void TearDown() override
    {
        // The receiver goes first, then the output is stopped while the server it was built on
        // still exists.
        alici.reset();
        cikis->NdiDurdur();
        sunucu.reset();
        cikis.reset();
    }
    // Starts the receiver on the server's published name and waits until the output itself sees
    // it. False means the wait ran out.
    bool aliciBagla()
    {
        alici->Start(sunucu->YayinAdi(), QString());
        return bekle([&] { return cikis->NDIVer_Kontrol(); });
    }
};

TEST_F(NdiCikisTest, SizesAndRatesThatCannotBeUsedFallBackWithALogLine)
{
    // Inputs g, y, n, d, then the expected results. Sizes are pulled to the nearest limit, 5 to 10
    // and 3000 to 2000, while an unusable rate is replaced as a pair: 5000000/1000 becomes
    // 60000/1000.
    const struct {
        int g, y, n, d;
        int gBek, yBek, nBek, dBek;
        bool log;
    } durumlar[] = {
        {1280, 720, 60000, 1001, 1280, 720, 60000, 1001, false},
        {5, 3000, 25, 1, 10, 2000, 25, 1, true},
        {1920, 1080, 0, 1000, 1920, 1080, 60000, 1000, true},
        {1920, 1080, 60000, 0, 1920, 1080, 60000, 1000, true},
        {1920, 1080, 5000000, 1000, 1920, 1080, 60000, 1000, true},
    };
    for (const auto &d : durumlar) {
        QStringList l;
        TNdiCikisAyar a;
        a.Genislik = d.g;
        a.Yukseklik = d.y;
        a.OranN = d.n;
        a.OranD = d.d;
        const TNdiCikisAyar b = TNdiCikis::AyarDuzelt(a, [&](const QString &m) { l << m; });
        EXPECT_EQ(b.Genislik, d.gBek);
        EXPECT_EQ(b.Yukseklik, d.yBek);
        EXPECT_EQ(b.OranN, d.nBek);
        EXPECT_EQ(b.OranD, d.dBek);
        EXPECT_EQ(!l.isEmpty(), d.log) << d.g << "x" << d.y << " " << d.n << "/" << d.d;
    }
}

TEST_F(NdiCikisTest, StoppedOrWithoutReceiverItWantsNoFrame)
{
    EXPECT_FALSE(cikis->CerceveIstiyor(false));
    EXPECT_FALSE(cikis->CerceveIstiyor(true));
    TNdiCikisAyar a;
    a.Genislik = 16;
    a.Yukseklik = 16;
    cikis->NdiBaslat(a);
    EXPECT_TRUE(loglar.contains("NDI start"));
    // Started and active is not enough: with no receiver connected the answer stays no for both
    // arguments.
    EXPECT_FALSE(cikis->CerceveIstiyor(false));
    EXPECT_FALSE(cikis->CerceveIstiyor(true));
    EXPECT_TRUE(cikis->Durum().Aktif);
    EXPECT_EQ(cikis->Durum().Kanal, sunucu->YayinAdi());
    cikis->NdiDurdur();
    EXPECT_FALSE(cikis->Durum().Aktif);
    EXPECT_EQ(loglar.mid(loglar.size() - 2), (QStringList{"NDI stop", "NDI reset"}));
}

TEST_F(NdiCikisTest, MirrorFlipAndScalingReachTheReceiver)
{
    // Flip swaps top and bottom, mirror swaps left and right. With flip alone the top left shows
    // blue, which koseler put at the bottom left.
    const struct {
        bool flip, mirror;
        QRgb solUst, sagUst, solAlt, sagAlt;
    } durumlar[] = {
        {false, false, qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)},
        {true, false, qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {false, true, qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 255)},
        {true, true, qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)},   // 180 degrees
    };
    for (const auto &d : durumlar) {
        TNdiCikisAyar a;
        a.Genislik = 20;
        a.Yukseklik = 10;
        a.Flip = d.flip;
        a.Mirror = d.mirror;
        cikis->NdiBaslat(a);
        // The receiver connects in the first round only; later rounds call NdiBaslat again with
        // new settings under the same connection.
        if (!alici->Calisiyor())
            ASSERT_TRUE(aliciBagla());
        ASSERT_TRUE(bekle([&] { return cikis->CerceveIstiyor(false); }));
        // Taken before the push, so the wait below ends only on a newer frame and not on one left
        // from the round before.
        const int once = alici->KareSayisi();
        // half the output's size: scaled up, each corner pixel becomes 2 x 2
        cikis->CerceveVer(koseler(10, 5));
        ASSERT_TRUE(bekle([&] { return alici->KareSayisi() > once; }));
        ASSERT_EQ(hedef.size(), QSize(20, 10));
        const QImage h = hedef.convertToFormat(QImage::Format_RGB32);
        // The 2 x 2 corner blocks cover 0 to 1 and 18 to 19 across, 0 to 1 and 8 to 9 down, so
        // each sample falls inside its block.
        EXPECT_EQ(h.pixel(1, 1), d.solUst) << d.flip << d.mirror;
        EXPECT_EQ(h.pixel(18, 1), d.sagUst) << d.flip << d.mirror;
        EXPECT_EQ(h.pixel(1, 8), d.solAlt) << d.flip << d.mirror;
        EXPECT_EQ(h.pixel(18, 8), d.sagAlt) << d.flip << d.mirror;
    }
}

TEST_F(NdiCikisTest, AnOutputThatCannotKeepUpDropsFramesWithoutSlowingThePush)
{
    // one frame per second: the output's thread sits in the pacing
    TNdiCikisAyar a;
    a.Genislik = 320;
    a.Yukseklik = 180;
    // 1/1 is one frame per second, so 200 pushes that each waited their turn would take over three
    // minutes.
    a.OranN = 1;
    a.OranD = 1;
    cikis->NdiBaslat(a);
    ASSERT_TRUE(aliciBagla());
    const QImage kare = koseler(320, 180);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 200; ++i)
        cikis->HemenCerceveVer(kare);
    // far less than one paced frame per push
    EXPECT_LT(t.elapsed(), 900);
    // Of 200 pushes at most 10 may go uncounted as dropped. Within the 900 ms allowed above, the
    // pacing leaves room for no more than 2 sent frames.
    EXPECT_GE(cikis->Dusen(), 190u);
    EXPECT_LE(cikis->Gonderilen(), 2u);
}
