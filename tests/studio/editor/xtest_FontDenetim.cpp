// The editor page and the engine's renderer draw the script's style in one face,
// so the operator sees the presenter's line breaks.
#include "studio/editor/BetikEditor.h"
#include "studio/editor/FontDenetim.h"

#include "engine/belge/CssUyarlayici.h"
#include "Yardimci/Ayar.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/WebMotorOrtam.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// StilAilesi and Aileler are exercised on plain strings here, with no editor or page, so this test
// stands outside the fixture.
TEST(FontDenetim, ReadsTheFamiliesOfTheBodyRule)
{
    // The raw value keeps its quotes and commas; the list has the quotes stripped and each name
    // trimmed. A font-family in an h1 or p rule must not be taken for the body's, and a body
    // without one gives an empty value and an empty list.
    struct {
        const char *stil, *deger;
        QStringList aileler;
    } const durumlar[] = {
        {"body {  color: #FFFFFF;  font-size: 170px;  font-family: Arial, Helvetica, Sans-serif; } h1 { font-size: "
         "1em; }",
         "Arial, Helvetica, Sans-serif",
         {"Arial", "Helvetica", "Sans-serif"}},
        {"h1 { font-family: Serif; }\nbody { font-family: 'Liberation Sans', \"DejaVu Sans\";}",
         "'Liberation Sans', \"DejaVu Sans\"",
         {"Liberation Sans", "DejaVu Sans"}},
        {"p { font-family: Verdana; } body { color: red; }", "", {}},
        {"", "", {}},
    };
    for (const auto &d : durumlar) {
        const QString deger = TFontDenetim::StilAilesi(QString::fromUtf8(d.stil));
        EXPECT_EQ(deger, QString::fromUtf8(d.deger)) << d.stil;
        // Parses the value just extracted rather than the expected one, so a wrong extraction can
        // fail both checks of a row.
        EXPECT_EQ(TFontDenetim::Aileler(deger), d.aileler) << d.stil;
    }
}

// What the page's script gave: a width, or nothing that tells about the faces.
TEST(FontDenetim, APageThatCouldNotMeasureTellsNothing)
{
    // A number held as text is refused even though QVariant could convert it, and zero counts as
    // no measurement. An integer is accepted as well as a double: 2900 comes back as 2900.0.
    const struct {
        const char *ad;
        QVariant sonuc;
        std::optional<double> genislik;
    } durumlar[] = {
        {"the script failed", QVariant(), std::nullopt},
        {"not a number", QVariant(QStringLiteral("2900")), std::nullopt},
        {"nothing drawn", QVariant(0.0), std::nullopt},
        {"not finite", QVariant(std::nan("")), std::nullopt},
        {"a width", QVariant(2897.5), 2897.5},
        {"a whole width", QVariant(2900), 2900.0},
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(TFontDenetim::SayfaGenisligi(d.sonuc), d.genislik) << d.ad;
}

// Gives each test a shown editor with a loaded page. The settings it touches are globals, so
// whatever a test changes in the default font has to be put back in TearDown.
class FontDenetimXTest : public GeciciEvTest {
protected:
    std::unique_ptr<TBetikEditor> editor;
    QString eskiFont;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        eskiFont = Ayar.AktifProfil.Editor_DefaultFont;
        // Emptied before the editor is built, so that families left by an earlier test cannot
        // satisfy a later wait for the list to fill.
        AyarDurum.EditorFontlari.clear();
        editor = std::make_unique<TBetikEditor>();
        editor->resize(1200, 700);
        editor->show();
        editor->HtmlYukle(QStringLiteral("<html><head></head><body><p>x</p></body></html>"));
        // Loading is asynchronous, and the tests run scripts in the page. A timeout here is fatal,
        // so the test body is then not run.
        ASSERT_TRUE(bekle([&] { return editor->SayfaHazir(); }, 20000));
    }
    void TearDown() override
    {
        // The editor is destroyed while the test's settings still stand; only then are the font
        // and the base fixture's state put back.
        editor.reset();
        Ayar.AktifProfil.Editor_DefaultFont = eskiFont;
        GeciciEvTest::TearDown();
    }
    // Turns the asynchronous runJavaScript into a call that waits for its answer. On a timeout it
    // records a failure and returns an invalid QVariant, which SayfaGenisligi reads as no width.
    QVariant sayfada(const QString &js)
    {
        // Shared with the callback, so an answer arriving after the timeout still writes to live
        // memory. The optional tells "not answered yet" from a script that answered with an
        // invalid value.
        auto sonuc = std::make_shared<std::optional<QVariant>>();
        editor->Gorunum()->page()->runJavaScript(js, [sonuc](const QVariant &v) { *sonuc = v; });
        EXPECT_TRUE(bekle([&] { return sonuc->has_value(); }, 10000)) << qPrintable(js);
        return sonuc->value_or(QVariant());
    }
    QString aileDegeri() const { return TFontDenetim::StilAilesi(editor->EditorStilOlustur(true)); }
};

TEST_F(FontDenetimXTest, EditorAndEngineDrawTheDefaultStyleInOneFace)
{
    std::optional<bool> ayni;
    editor->FontDenetle([&](bool a) { ayni = a; });
    ASSERT_TRUE(bekle([&] { return ayni.has_value(); }, 10000));
    // The streamed details are evaluated only when the check fails, so the extra page measurement
    // costs nothing on a pass.
    EXPECT_TRUE(*ayni) << "engine face "
                       << qPrintable(
                              QFontInfo(TFontDenetim::MotorFont(TFontDenetim::Aileler(aileDegeri()), 100)).family())
                       << ", engine width " << TFontDenetim::MotorGenislik(TFontDenetim::Aileler(aileDegeri()))
                       << ", editor width " << sayfada(TFontDenetim::SayfaOlcumu(aileDegeri())).toDouble();
}

// The settings' font changes: checked again, and a face of its own in the
// engine is reported; a font both draw alike takes the report back.
TEST_F(FontDenetimXTest, AnotherFontInTheSettingsIsCheckedAgain)
{
    QSignalSpy fark(editor.get(), &TBetikEditor::FontFarki);
    // The last report's text, or "(none)" before the first one. The placeholder keeps a missing
    // signal from looking like the empty text that withdraws a report.
    const auto son = [&] { return fark.isEmpty() ? QStringLiteral("(none)") : fark.last()[0].toString(); };
    // A family this machine lacks: the engine takes fontconfig's stand-in,
    // the page falls to its own default.
    const QString yok = QStringLiteral("Pravio No Such Face");
    Ayar.AktifProfil.Editor_DefaultFont = yok;
    editor->EditorStilAyarla();   // as the settings' Apply does
    ASSERT_TRUE(bekle([&] { return son().contains(yok); }, 10000)) << qPrintable(son());
    // The report has to name the face the engine really drew with, besides the family that was
    // asked for.
    EXPECT_TRUE(son().contains(QFontInfo(TFontDenetim::MotorFont({yok}, 100)).family())) << qPrintable(son());

    Ayar.AktifProfil.Editor_DefaultFont = eskiFont;
    editor->EditorStilAyarla();
    // The last text was the non-empty report from above, so this can come true only through a new
    // signal carrying an empty string.
    EXPECT_TRUE(bekle([&] { return son().isEmpty(); }, 10000)) << qPrintable(son());
}

// Every name the font lists offer is drawn in one face by both: a name only
// one of them knows would put other line breaks on air.
TEST_F(FontDenetimXTest, EveryOfferedFamilyIsDrawnInOneFaceByBoth)
{
    auto *liste = editor->findChild<QComboBox *>(QStringLiteral("MenuFontListe"));
    ASSERT_NE(liste, nullptr);
    // The families arrive some time after the editor is built, so the toolbar's items are read
    // only after this wait.
    ASSERT_TRUE(bekle([&] { return !AyarDurum.EditorFontlari.isEmpty(); }, 10000));
    QStringList arac;
    for (int i = 0; i < liste->count(); ++i)
        arac << liste->itemText(i);
    const QStringList ortak = AyarDurum.EditorFontlari;
    // Joined before comparing, so the order of the names must match too.
    EXPECT_EQ(arac.join(u','), ortak.join(u',')) << "the toolbar offers the settings' families";
    EXPECT_TRUE(ortak.contains(QStringLiteral("Liberation Sans"))) << qPrintable(ortak.join(u','));
    ASSERT_FALSE(ortak.isEmpty());
    // A copy, because removeDuplicates edits the list in place; it returns the number removed, so
    // 0 means each name is offered once.
    QStringList tek = ortak;
    EXPECT_EQ(tek.removeDuplicates(), 0);
    for (const QString &aile : arac) {
        // The page takes a CSS value, where the quotes keep a name with spaces as one family; the
        // engine takes the bare name in a list.
        const QString deger = QLatin1Char('"') + aile + QLatin1Char('"');
        const std::optional<double> sayfa = TFontDenetim::SayfaGenisligi(sayfada(TFontDenetim::SayfaOlcumu(deger)));
        const double motor = TFontDenetim::MotorGenislik({aile});
        ASSERT_TRUE(sayfa.has_value()) << qPrintable(aile);
        EXPECT_TRUE(TFontDenetim::Uyusur(*sayfa, motor))
            << qPrintable(aile) << ": page " << *sayfa << ", engine " << motor << " ("
            << qPrintable(QFontInfo(TFontDenetim::MotorFont({aile}, 100)).family()) << ")";
    }
}

// A new default font in the settings shows in the toolbar's font box at the caret.
TEST_F(FontDenetimXTest, TheToolbarFollowsANewDefaultFont)
{
    auto *liste = editor->findChild<QComboBox *>(QStringLiteral("MenuFontListe"));
    ASSERT_NE(liste, nullptr);
    editor->setFocus();
    editor->Gorunum()->setFocus();
    // Puts a collapsed caret after the "x" of the paragraph loaded in SetUp. Waiting for the
    // returned 1 ensures the caret is set before the font changes.
    sayfada(QStringLiteral("(function(){const p=document.body.querySelector('p');"
                           "const r=document.createRange();r.setStart(p.firstChild,1);r.collapse(true);"
                           "const s=getSelection();s.removeAllRanges();s.addRange(r);return 1;})()"));
    // Two different fonts in turn, so a box that happened to show one of them from the start still
    // has to change for the other.
    for (const QString aile : {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")}) {
        Ayar.AktifProfil.Editor_DefaultFont = aile;
        editor->EditorStilAyarla();   // as the settings' OK does
        EXPECT_TRUE(bekle([&] { return liste->currentText() == aile; }, 10000))
            << qPrintable(aile) << " wanted, the box shows " << qPrintable(liste->currentText());
    }
}

TEST_F(FontDenetimXTest, AParagraphBreaksAtTheSameWordsInEditorAndEngine)
{
    const QString metin = QStringLiteral(
        "Good evening. Tonight the council voted to close the old bridge over the river for repairs that "
        "could last until the spring, leaving thousands of commuters to find another way into the city. "
        "Engineers warned months ago that the steel was weakening; the mayor said the vote was the only "
        "responsible choice, while shop owners near the crossing fear a quiet winter. We will have more "
        "on this story, and the weather with Maria, after the break.");
    // Both sides get the same width and font size in pixels; a difference in either would move the
    // breaks by itself.
    const int genislik = 1100, boyut = 72;
    const QString aile = aileDegeri();

    // The page: a paragraph outside the document's body, which the editor watches.
    const QString js =
        QStringLiteral(
            "(function(d){const p=document.createElement('p');"
            "p.style.cssText='position:absolute;left:0;top:0;margin:0;padding:0;white-space:normal;line-height:normal;"
            "width:'+d[2]+'px;font-size:'+d[3]+'px;font-family:'+d[0];"
            "p.textContent=d[1];document.documentElement.appendChild(p);"
            "const t=p.firstChild,r=document.createRange(),satir=[];let son=null,i=0;"
            "for(const k of d[1].split(' ')){r.setStart(t,i);r.setEnd(t,i+k.length);"
            "const y=Math.round(r.getClientRects()[0].top);if(y!==son){satir.push([]);son=y;}"
            "satir[satir.length-1].push(k);i+=k.length+1;}p.remove();return satir;})(%1)")
            .arg(QString::fromUtf8(
                QJsonDocument(QJsonArray{aile, metin, genislik, boyut}).toJson(QJsonDocument::Compact)));
    // Hides the fixture's editor within this test; sayfada still uses the member.
    QList<QStringList> editor;
    // One inner list per line the page drew. The script measures each word with a range and starts
    // a new line when the rounded top changes. Its offsets rely on single spaces between words:
    // "Good" covers 0 to 4, so "evening." starts at 5.
    for (const QVariant &s : sayfada(js).toList())
        editor << s.toStringList();

    // The engine: its own adapter and layout at the same width.
    TCssUyarlayici u;
    // Zero margins leave the paragraph the full width, as in the page's own paragraph.
    u.StilAyarla(
        QStringLiteral("body { margin: 0; font-size: %1px; font-family: %2; } p { margin: 0; }").arg(boyut).arg(aile));
    const TUyarlanmisBelge b = u.Uyarla(QStringLiteral("<p>") + metin + QStringLiteral("</p>"), genislik);
    QTextDocument belge;
    TCssUyarlayici::BelgeKur(belge, b, genislik);
    belge.size();   // lays it out
    QList<QStringList> motor;
    for (QTextBlock blok = belge.begin(); blok.isValid(); blok = blok.next()) {
        QTextLayout *l = blok.layout();
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine satir = l->lineAt(i);
            // textStart counts from the start of the block, hence the cut from the block's own
            // text. A line's text can include the space it broke at, which SkipEmptyParts drops.
            const QStringList kelimeler =
                blok.text().mid(satir.textStart(), satir.textLength()).split(u' ', Qt::SkipEmptyParts);
            // A line without words is left out, since the page's lists always hold at least one
            // word.
            if (!kelimeler.isEmpty())
                motor << kelimeler;
        }
    }
    // At least six lines are required, so that two empty or barely wrapped results cannot pass as
    // equal.
    ASSERT_GT(motor.size(), 5);
    EXPECT_EQ(editor, motor);
}

}   // namespace
