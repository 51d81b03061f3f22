/*
 * Writes small PNG files into a temporary folder, loads them into the blank screen by bare name
 * and compares one painted pixel. Orta paints over an opaque white frame, so white in the result
 * means that nothing was drawn. Where a picture is wanted, folder and name are set before
 * BosEkranYukle is called; drawing also needs SetGorunur(true), whether or not a picture was
 * loaded.
 */
#include "engine/katman/BosEkran.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// ASSERT_TRUE needs a void function and leaves only this one, so the calling test goes on after a
// failed save.
void Resim(const QString &yol, QRgb renk)
{
    QImage r(16, 9, QImage::Format_ARGB32);
    r.fill(renk);
    ASSERT_TRUE(r.save(yol, "PNG"));
}

QRgb Orta(const TBosEkran &b, QRgb zemin = 0xFF123456)
{
    QImage r(320, 180, QImage::Format_ARGB32_Premultiplied);
    r.fill(0xFFFFFFFF);
    QPainter p(&r);
    b.Ciz(p, QRectF(0, 0, 320, 180), QColor::fromRgba(zemin));
    p.end();
    return r.pixel(160, 90);
}

TEST(BosEkran, PictureChoice)
{
    QTemporaryDir dizin;
    ASSERT_TRUE(dizin.isValid());
    const QString klasor = dizin.path() + "/Blank Screen/";
    QDir().mkpath(klasor);
    Resim(klasor + "Black.png", 0xFF000000);
    Resim(klasor + "Green.png", 0xFF00FF00);
    Resim(klasor + "Clear.png", 0x00000000);
    // Red and one level above klasor: a name that climbed out of the folder would show up as red
    // instead of the black fallback.
    Resim(dizin.path() + "/Outside.png", 0xFFFF0000);

    struct Durum {
        const char *ad;
        QRgb beklenen;
    };
    const std::vector<Durum> durumlar = {
        {"Green", 0xFF00FF00},   {"Black", 0xFF000000},
        {"Missing", 0xFF000000},                               // falls back to Black.png of the same folder
        {"", 0xFF000000},        {"../Outside", 0xFF000000},   // a bare name only
        {"Clear", 0xFF123456},                                 // transparent: the background, never what is behind
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TBosEkran b;
        b.SetKlasor(klasor);
        b.SetAd(d.ad);
        EXPECT_TRUE(b.BosEkranYukle());
        b.SetGorunur(true);
        EXPECT_EQ(Orta(b), d.beklenen);
    }
}

TEST(BosEkran, NoPictureShowsTheBackground)
{
    QTemporaryDir dizin;
    TBosEkran b;
    b.SetKlasor(dizin.path());
    b.SetAd("Black");
    EXPECT_FALSE(b.BosEkranYukle());
    EXPECT_TRUE(b.Resim().isNull());
    EXPECT_EQ(Orta(b), 0xFFFFFFFFu);   // hidden: draws nothing
    b.SetGorunur(true);
    EXPECT_EQ(Orta(b), 0xFF123456u);

    // A later failed load keeps the picture loaded before.
    Resim(dizin.path() + "/Black.png", 0xFF0000FF);
    EXPECT_TRUE(b.BosEkranYukle());
    QFile::remove(dizin.path() + "/Black.png");
    EXPECT_FALSE(b.BosEkranYukle());
    EXPECT_EQ(Orta(b), 0xFF0000FFu);
}

// Over a background that is not opaque the text behind still does not show: the
// blank screen is the background colour as it is.
TEST(BosEkran, TheTextStaysHiddenOverABackgroundThatIsNotOpaque)
{
    QTemporaryDir dizin;
    TBosEkran b;
    b.SetKlasor(dizin.path());
    b.SetGorunur(true);
    for (const QRgb zemin : {0x00000000u, 0x80FF0000u}) {
        // The frame holds premultiplied pixels, so 0x80FF0000 is expected as 0x80800000. Blending
        // it over the white would give an opaque pink instead.
        EXPECT_EQ(Orta(b, zemin), qPremultiply(zemin)) << std::hex << zemin;
    }
}

TEST(BosEkran, ShippedBlackPicture)
{
    // cleanPath folds the ".." parts and drops a trailing slash, so the slash is added after it.
    const QString kaynak =
        QDir::cleanPath(qEnvironmentVariable("PRAVIO_TEST_DATA") + "/../../../../Material/Blank Screen") + "/";
    TBosEkran b;
    b.SetKlasor(kaynak);
    b.SetAd("Black");
    ASSERT_TRUE(b.BosEkranYukle());
    EXPECT_EQ(b.Resim().pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(b.Resim().pixel(b.Resim().width() - 1, b.Resim().height() - 1), 0xFF000000u);
    EXPECT_TRUE(TBosEkran::VarsayilanKlasor().endsWith("/Material/Blank Screen/"));
}

}   // namespace
