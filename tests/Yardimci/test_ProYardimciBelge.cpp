/*
 * Checks the helpers of TProYardimci that clean editor HTML, test file extensions, encode pictures
 * as text and open addresses. The first three are plain input and output checks, mostly driven by
 * tables whose rows fix the limits and rounding. Pictures are decoded again, so size and pixels
 * are compared rather than the encoded text. The address test is the one that leaves the process:
 * it waits for a fake desktop opener and compares what that received.
 */
#include "Yardimci/ProYardimci.h"

#include "support/GeciciEv.h"
#include "support/SahteAcici.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

struct HtmlDurum {
    const char *ad;
    QString girdi;
    QString beklenen;
};

QString Bosluk(int n) { return QString(n, QLatin1Char(' ')); }

QString Satir(int n) { return QStringLiteral("\r\n").repeated(n); }

}   // namespace

TEST(EditorHtmlDuzelt, TemizlikAdimlari)
{
    // Each row fixes one cleaning step, but all steps run on every input. That is why the unclosed
    // style row still loses one of its two blanks. Runs of line breaks are halved and rounded up:
    // 3 and 4 give 2, 6 gives 3. Tag case matters for style but not for a closing font tag, so the
    // steps can't share one matching rule.
    const std::vector<HtmlDurum> durumlar = {
        {"font and link tags go, their texts and the paragraph style stay",
         R"(<p style="color:red"><font face="Arial">yazi</font> ve <a href="http://x">bag</a></p>)",
         R"(<p style="color:red">yazi ve bag</p>)"},
        {"division with a class becomes a bare none element", R"(<div class="k">icerik</div>)", "<none>icerik</none>"},
        {"bare division also becomes none", "<div>a</div>", "<none>a</none>"},
        {"style element removed", "a<style>p{x}</style>b", "ab"},
        {"style element in capitals is kept (markers match with case)", "a<STYLE>p{x}</STYLE>b",
         "a<STYLE>p{x}</STYLE>b"},
        {"closing font tag in capitals is removed", "a</FONT>b", "ab"},
        {"both script forms removed", "a<script>x()</script>b<script src=\"u\">y</script>c", "abc"},
        {"img, picture, link, iframe, meta removed",
         "<img src=\"a.png\">1<picture><source></picture>2<link rel=\"s\">3<iframe src=\"u\"></iframe>4<meta "
         "charset=\"u\"/>5",
         "12345"},
        {"input tags removed", "a<input type=\"text\">b</input>c", "abc"},
        {"svg tags go, content stays", "<svg width=\"2\">c</svg>", "c"},
        {"textarea becomes none", "<textarea rows=\"2\">t</textarea>", "<none>t</none>"},
        {"unclosed style leaves the rest unchanged", "a<style>p{}  b", "a<style>p{} b"},
        {"absent markers change nothing", "<p>duz</p>", "<p>duz</p>"},
        {"item with a nested list is closed before the nested list", "<ul><li>A<ul><li>B</li></ul></li></ul>",
         "<ul><li>A</li><ul><li>B</li></ul></li></ul>"},
        {"item closed before its nested list stays as it is", "<ol><li>A</li><ol><li>B</li></ol></ol>",
         "<ol><li>A</li><ol><li>B</li></ol></ol>"},
        {"item without end tag is closed before a nested ordered list", "<li>A<ol><li>B</ol>",
         "<li>A</li><ol><li>B</ol>"},
        {"nbsp and tab become blanks", "a&nbsp;b\tc", "a b c"},
        {"blank around a line break goes", "a \r\n b", "a\r\nb"},
        {"four line breaks become two", "a" + Satir(4) + "b", "a" + Satir(2) + "b"},
        {"three line breaks become two", "a" + Satir(3) + "b", "a" + Satir(2) + "b"},
        {"six line breaks become three", "a" + Satir(6) + "b", "a" + Satir(3) + "b"},
        {"a run of 17 blanks becomes two", "a" + Bosluk(17) + "b", "a  b"},
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(TProYardimci::EditorHtmlDuzelt(d.girdi), d.beklenen) << d.ad;
}

TEST(EditorHtmlDuzelt, BoslukKosulariIkidenOnAltiyaTekBosluk)
{
    // Both ends count: 16 is the longest run that still shrinks to one blank, as the row with 17
    // above already leaves two.
    for (int n = 2; n <= 16; ++n)
        EXPECT_EQ(TProYardimci::EditorHtmlDuzelt("a" + Bosluk(n) + "b"), "a b") << n << " blanks";
}

TEST(DosyaUzantiKontrol, BetikTurleri)
{
    // The extension needs its leading dot and may be in any case, but it is not trimmed: ".pdf "
    // with a blank fails. The older ".doc" and ".ppt" are refused although ".docx" and ".pptx"
    // pass.
    const std::vector<std::pair<QString, bool>> durumlar = {
        {".pravio", true}, {".prompt", true}, {".txt", true},   {".htm", true},  {".html", true},   {".docx", true},
        {".pptx", true},   {".rtf", true},    {".pdf", true},   {".PDF", true},  {".Pravio", true}, {".doc", false},
        {"pdf", false},    {"", false},       {".pdf ", false}, {".ppt", false},
    };
    for (const auto &[uzanti, beklenen] : durumlar)
        EXPECT_EQ(TProYardimci::DosyaUzantiKontrol(uzanti), beklenen) << uzanti.toStdString();
}

namespace {

QImage PngCoz(const QByteArray &metin)
{
    // Strict decoding: a character outside the Base64 alphabet is an error here instead of being
    // skipped. The buffer below points into this result, so the result has to be declared first
    // and outlive it.
    auto sonuc = QByteArray::fromBase64Encoding(metin, QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(bool(sonuc));
    QBuffer akis(&sonuc.decoded);
    akis.open(QIODevice::ReadOnly);
    // Naming the format makes data of another image type fail to decode. The caller then gets a
    // null image, and its size check fails.
    QImageReader okuyucu(&akis, "PNG");
    return okuyucu.read();
}

}   // namespace

TEST(GoruntuKodla, OranSinirlariVeYuvarlama)
{
    struct Durum {
        QSize boy;
        double oran;
        QSize beklenen;
    };
    // Without the lower limit of 0.1, the 0.05 row would give a width of 5 instead of 10. In the
    // last row 4 x 0.1 is 0.4, which rounds to 0 and is raised to 1.
    const std::vector<Durum> durumlar = {
        {{100, 50}, 1.0, {100, 50}}, {{100, 50}, 2.0, {100, 50}},   // above 1: no scaling
        {{100, 50}, 0.05, {10, 5}},                                 // below 0.1: scaled by 0.1
        {{100, 50}, 0.5, {50, 25}},  {{5, 3}, 0.5, {2, 2}},         // 2.5 and 1.5 round to the even neighbour
        {{7, 7}, 0.5, {4, 4}},                                      // 3.5 rounds up to 4
        {{4, 4}, 0.1, {1, 1}},                                      // never below one pixel
    };
    for (const auto &d : durumlar) {
        QImage resim(d.boy, QImage::Format_ARGB32);
        resim.fill(0xFF336699);
        // QImage shares its pixels until one side writes, so this copy keeps the old content if
        // the call changes resim.
        const QImage once = resim;
        const QByteArray metin = TProYardimci::GoruntuKodla(resim, d.oran);
        // The text must be one unbroken line, without the line feeds some Base64 writers insert.
        EXPECT_FALSE(metin.contains('\n'));
        const QImage geri = PngCoz(metin);
        EXPECT_EQ(geri.size(), d.beklenen) << d.boy.width() << "x" << d.boy.height() << " at " << d.oran;
        // The caller's picture is neither changed nor released.
        EXPECT_EQ(resim, once);
    }
}

TEST(GoruntuKodla, PikselleriKorurVeBosResimBosMetin)
{
    QImage resim(3, 2, QImage::Format_ARGB32);
    resim.fill(0xFF000000);
    resim.setPixel(1, 1, 0xFFFF0000);
    // A ratio of 1.0 leaves the size alone and PNG loses nothing, so the single red pixel must
    // come back exactly and in its place.
    const QImage geri = PngCoz(TProYardimci::GoruntuKodla(resim, 1.0)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(geri.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(geri.pixel(0, 0), 0xFF000000u);

    EXPECT_TRUE(TProYardimci::GoruntuKodla(QImage(), 0.5).isEmpty());
}

class AdreseGitTest : public GeciciEvTest {};

// Web addresses and files both go to the desktop opener; nothing for an empty address.
TEST_F(AdreseGitTest, AdresMasaustuAciciyaGider)
{
    const SahteAcici acici(ev->yol("acici"));
    const QString belge = ev->yol("sayfa.html");
    // Creates an empty file, which the temporary QFile closes at the end of the statement, so the
    // address names something that exists.
    QFile(belge).open(QIODevice::WriteOnly);
    TProYardimci::AdreseGit(QString());
    TProYardimci::AdreseGit("https://example.org/pravio?v=3.9.2&x=a b");
    TProYardimci::AdreseGit(belge, "open", "-ignored");
    // Three calls but two openings, because the empty address starts no opener. Waiting is needed
    // since the openers run as separate processes.
    ASSERT_TRUE(acici.bekle(2));
    QStringList acilan = acici.acilanlar();
    acilan.sort();   // two openers run side by side
    // The blank in the query arrives as %20, and the local path arrives as a file URL, so both
    // forms are checked after their conversion.
    QStringList beklenen{"https://example.org/pravio?v=3.9.2&x=a%20b", QUrl::fromLocalFile(belge).toString()};
    beklenen.sort();
    EXPECT_EQ(acilan, beklenen);
}
