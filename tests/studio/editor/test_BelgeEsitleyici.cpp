// Our copy of the script and the page stay alike when the same changes reach both.
#include "studio/editor/BelgeEsitleyici.h"

#include <gtest/gtest.h>

namespace {

const QString kBelge = QStringLiteral(
    "<html><head><title>t</title></head><body>giris\n<h1 id=\"aaaa0001\">A</h1>\n<p>a1</p><p>a2</p>\n"
    "<h1 id=\"aaaa0002\">B</h1>\n<p>b1</p>\n<h1 id=\"aaaa0003\">C</h1>\n<p>c1</p><!-- not -->son</body></html>");

QStringList basliklar(const TBelgeEsitleyici &e)
{
    QStringList l;
    for (THtmlDugum *h : THtmlEditor_Yardimci::BasliklariGetir(e.Belge()))
        l << h->MetinIcerik();
    return l;
}

// The page stands in as a second copy that only ever gets the returned changes.
struct Ikili {
    TBelgeEsitleyici bizim, sayfa;
    explicit Ikili(const QString &html)
    {
        bizim.Yukle(html);
        sayfa.Yukle(html);
    }
    void it(const QList<TBirimIslem> &islemler)
    {
        for (const TBirimIslem &i : islemler) {
            // Through the wire format, as the page gets them.
            ASSERT_TRUE(sayfa.Uygula(TBirimIslem::Json(i.Json())));
        }
    }
    void ayniMi() { EXPECT_EQ(sayfa.GovdeIcHtml(), bizim.GovdeIcHtml()); }
};

TEST(BelgeEsitleyici, HaberTasimaSayfayaAyniGecerGeriAlBaytBaytDondurur)
{
    struct Vaka {
        int kaynak, hedef;
        QStringList sonuc;
        bool oldu;
    };
    const Vaka vakalar[] = {
        {0, 3, {"B", "C", "A"}, true},   {0, 9, {"B", "C", "A"}, true},   // beyond the last: to the end
        {2, 0, {"C", "A", "B"}, true},   {0, 2, {"B", "A", "C"}, true}, {1, 1, {"A", "B", "C"}, false},   // onto itself
        {3, 0, {"A", "B", "C"}, false},   // no such story
        {0, -1, {"A", "B", "C"}, false},
    };
    for (const Vaka &v : vakalar) {
        SCOPED_TRACE(testing::Message() << v.kaynak << "->" << v.hedef);
        Ikili k(kBelge);
        const QString once = k.bizim.Belge().Yaz();
        bool oldu = false;
        k.it(k.bizim.HaberTasi(v.kaynak, v.hedef, &oldu));
        EXPECT_EQ(oldu, v.oldu);
        EXPECT_EQ(basliklar(k.bizim), v.sonuc);
        k.ayniMi();
        if (!v.oldu)
            continue;
        EXPECT_TRUE(k.bizim.Belge().Yaz().contains("<h1 id=\"aaaa0001\">A</h1>\n<p>a1</p><p>a2</p>\n"));
        QJsonArray imlec;
        k.it(k.bizim.GeriAl(&imlec));
        EXPECT_EQ(k.bizim.Belge().Yaz(), once);
        k.ayniMi();
        k.it(k.bizim.Yinele(&imlec));
        EXPECT_EQ(basliklar(k.bizim), v.sonuc);
        k.ayniMi();
    }
}

// Stories are found by their trimmed id, the first match, as the document
// helper finds them: with repeated or padded ids the same story moves.
TEST(BelgeEsitleyici, StoryMoveFollowsTheIdRuleOfTheHtmlHelper)
{
    const QString belge =
        QStringLiteral("<body>x<h1 id=\"aaaa0001\">A</h1><p>a</p><h1 id=\" aaaa0002\">B</h1><p>b</p>"
                       "<h1 id=\"aaaa0001\">C</h1><h1 id=\"aaaa0002\">D</h1><p>d</p><h1 id=\"\">E</h1></body>");
    const struct {
        int kaynak, hedef;
    } vakalar[] = {{2, 0}, {0, 2}, {3, 0}, {1, 3}, {3, 5}, {4, 0}, {0, 4}};
    for (const auto &v : vakalar) {
        SCOPED_TRACE(testing::Message() << v.kaynak << "->" << v.hedef);
        Ikili k(belge);
        THtmlBelge yardimci(belge);
        const bool bekle = THtmlEditor_Yardimci::HaberSiraTasi(yardimci, v.kaynak, v.hedef);
        bool oldu = false;
        k.it(k.bizim.HaberTasi(v.kaynak, v.hedef, &oldu));
        EXPECT_EQ(oldu, bekle);
        EXPECT_EQ(k.bizim.Belge().Yaz(), yardimci.Yaz());
        k.ayniMi();
    }
}

TEST(BelgeEsitleyici, IcBaslikTasinmadanOnceGovdeyeCikarVeSayfayaGider)
{
    Ikili k("<body><h1 id=\"aaaa0001\">A</h1><div class=\"x\"><h1 id=\"aaaa0002\">B</h1>rest</div>"
            "<h1 id=\"aaaa0003\">C</h1></body>");
    k.bizim.KayitEkle({});
    k.it(k.bizim.HaberTasi(1, 0));
    EXPECT_EQ(basliklar(k.bizim), (QStringList{"B", "A", "C"}));
    k.ayniMi();
    // The lift restructured the document: older history no longer fits it.
    QJsonArray imlec;
    k.it(k.bizim.GeriAl(&imlec));
    k.it(k.bizim.GeriAl(&imlec));
    EXPECT_FALSE(k.bizim.GeriAlVar());
}

TEST(BelgeEsitleyici, GizlemeVeKodOnarimiSayfayaOznitelikOlarakGider)
{
    Ikili k("<body><h1 id=\"ab\">A</h1><p>a</p>x<h1 id=\"aaaa0002\">B</h1><p>b</p><span>s</span></body>");
    bool oldu = false;
    k.it(k.bizim.HaberGizle("aaaa0002", true, &oldu));
    ASSERT_TRUE(oldu);
    k.ayniMi();
    const QString html = k.bizim.Belge().Yaz();
    EXPECT_TRUE(html.contains("<h1 id=\"aaaa0002\" disabled>B</h1>"));
    EXPECT_TRUE(html.contains("<span disabled>s</span>"));
    EXPECT_FALSE(html.contains("id=\"ab\""));   // the short id was replaced
    QJsonArray imlec;
    k.it(k.bizim.GeriAl(&imlec));
    EXPECT_FALSE(k.bizim.Belge().Yaz().contains("disabled"));
    k.ayniMi();
    k.it(k.bizim.HaberGizle("yok", true, &oldu));
    EXPECT_FALSE(oldu);
}

TEST(BelgeEsitleyici, SayfaDegisikligiUygulanirYazimBirAdimdir)
{
    TBelgeEsitleyici e;
    e.Yukle(kBelge);
    qint64 saat = 1000;
    e.SaatAyarla([&] { return saat; });
    const QString once = e.Belge().Yaz();
    // Units: "giris\n", h1, "\n", p, p, ... the first p of story A is unit 3.
    ASSERT_TRUE(e.SayfaDegisti(3, 1, {"<p>a1x</p>"}, {}, {}));
    saat += 200;
    ASSERT_TRUE(e.SayfaDegisti(3, 1, {"<p>a1xy</p>"}, {}, {}));
    saat += 200;
    ASSERT_TRUE(e.SayfaDegisti(3, 1, {"<p>a1xy</p>", "<p></p>"}, {}, {}));   // Enter: one unit more
    EXPECT_TRUE(e.Belge().Degisti());
    EXPECT_TRUE(e.Belge().Yaz().contains("<p>a1xy</p><p></p><p>a2</p>"));
    saat += 5000;
    ASSERT_TRUE(e.SayfaDegisti(4, 1, {"<p>z</p>"}, {}, {}));   // after a pause: a step of its own
    QJsonArray imlec;
    e.GeriAl(&imlec);
    EXPECT_TRUE(e.Belge().Yaz().contains("<p>a1xy</p><p></p><p>a2</p>"));
    e.GeriAl(&imlec);
    EXPECT_EQ(e.Belge().Yaz(), once);
    EXPECT_FALSE(e.GeriAlVar());
    EXPECT_FALSE(e.SayfaDegisti(40, 1, {"<p>x</p>"}, {}, {}));   // beyond our units: out of step
}

// A paragraph dragged within the page comes as two changes, its delete and its
// drop; the drop joins the delete's step, so one undo puts it back where it was.
TEST(BelgeEsitleyici, ADragIsOneStepOfTheHistory)
{
    TBelgeEsitleyici e;
    e.Yukle("<body><p>a</p><p>b</p><p>c</p></body>");
    const QString once = e.Belge().Yaz();
    ASSERT_TRUE(e.SayfaDegisti(0, 1, {}, {}, {}));                   // "a" taken away
    ASSERT_TRUE(e.SayfaDegisti(2, 0, {"<p>a</p>"}, {}, {}, true));   // and dropped after "c"
    EXPECT_EQ(e.GovdeIcHtml(), "<p>b</p><p>c</p><p>a</p>");
    QJsonArray imlec;
    e.GeriAl(&imlec);
    EXPECT_EQ(e.Belge().Yaz(), once);
    EXPECT_FALSE(e.GeriAlVar());
    e.Yinele(&imlec);
    EXPECT_EQ(e.GovdeIcHtml(), "<p>b</p><p>c</p><p>a</p>");
    // Nothing before it to join: a step of its own.
    TBelgeEsitleyici t;
    t.Yukle("<body><p>a</p></body>");
    ASSERT_TRUE(t.SayfaDegisti(1, 0, {"<p>x</p>"}, {}, {}, true));
    t.GeriAl(&imlec);
    EXPECT_EQ(t.GovdeIcHtml(), "<p>a</p>");
}

// The whole body taken from the page again (a change message that left out
// what the browser did next to the edit) keeps the history: the difference
// joins the last step, and undo goes back over both.
TEST(BelgeEsitleyici, TheWholeBodyReadAgainKeepsTheHistory)
{
    TBelgeEsitleyici e;
    e.Yukle("<body><h1 id=\"aaaa0001\"><pagenum>[1]</pagenum> A</h1><p>x</p><p>y</p></body>");
    const QString once = e.Belge().Yaz();
    ASSERT_TRUE(e.SayfaDegisti(1, 1, {"<p></p>"}, {}, {}));
    // The page also put a line break into the header's label.
    e.TumunuAyarla({"<h1 id=\"aaaa0001\"><pagenum>[1]<br></pagenum> A</h1>", "<p></p>", "<p>y</p>"});
    EXPECT_EQ(e.GovdeIcHtml(), "<h1 id=\"aaaa0001\"><pagenum>[1]<br></pagenum> A</h1><p></p><p>y</p>");
    ASSERT_TRUE(e.GeriAlVar());
    QJsonArray imlec;
    e.GeriAl(&imlec);
    EXPECT_EQ(e.Belge().Yaz(), once);
    e.Yinele(&imlec);
    EXPECT_EQ(e.GovdeIcHtml(), "<h1 id=\"aaaa0001\"><pagenum>[1]<br></pagenum> A</h1><p></p><p>y</p>");
}

TEST(BelgeEsitleyici, SayfaninImlecIsaretiKendiniKapatirYazilir)
{
    TBelgeEsitleyici e;
    e.Yukle("<body><p>x</p></body>");
    ASSERT_TRUE(e.SayfaDegisti(0, 1, {"<p><promptercursor></promptercursor>x</p>"}, {}, {}));
    EXPECT_TRUE(e.Belge().Yaz().contains("<p><promptercursor/>x</p>"));
}

TEST(BelgeEsitleyici, YolVeKonumBirbirineDoner)
{
    TBelgeEsitleyici e;
    e.Yukle("<body>\n<h1 id=\"aaaa0001\">Bas</h1><p>ab<promptercursor>cd</promptercursor>ef<b>kalin</b></p></body>");
    THtmlEditor_Yardimci::PrompterImlecTemizle(e.Belge());   // leaves "ab" "cd" "ef" as three text nodes
    THtmlDugum *p = THtmlEditor_Yardimci::EtiketOgeleriGetir(e.Belge(), u"p").first();
    THtmlDugum *ef = p->IlkCocuk()->Sonraki()->Sonraki();
    ASSERT_EQ(ef->Metin(), "ef");
    // Adjacent text nodes are one run, as in the page.
    EXPECT_EQ(e.KonumYol({ef, 1}), (QJsonArray{2, 0, 5}));
    const THtmlKonum k = e.YolKonum({2, 0, 5});
    EXPECT_EQ(k.Dugum, ef);
    EXPECT_EQ(k.Ofset, 1);
    THtmlDugum *b = p->SonCocuk();
    EXPECT_EQ(e.KonumYol({b->IlkCocuk(), 3}), (QJsonArray{2, 1, 0, 3}));
    EXPECT_EQ(e.KonumYol({p, 3}), (QJsonArray{2, 1}));   // before <b>: after the one text run
    EXPECT_EQ(e.YolKonum({2, 1}).Ofset, 3);
    EXPECT_EQ(e.OgeYol(b), (QJsonArray{2, 1}));
}

}   // namespace

// The digest kept across changes is the digest of the document as it is: after
// page edits (text runs meeting at a seam too), moves, hides, undo and redo it
// equals one computed afresh from the written document.
TEST(BelgeEsitleyici, TheKeptDigestIsTheDocumentsDigest)
{
    TBelgeEsitleyici e;
    e.Yukle(kBelge);
    auto taze = [&] {
        TBelgeEsitleyici t;
        t.Yukle(e.Belge().Yaz());
        return t.Ozet();
    };
    const quint32 ilk = e.Ozet();
    EXPECT_EQ(ilk, taze());
    const std::vector<std::pair<const char *, std::function<void()>>> adimlar = {
        {"a paragraph typed into", [&] { e.SayfaDegisti(3, 1, {"<p>a1x</p>"}, {}, {}); }},
        {"a paragraph added", [&] { e.SayfaDegisti(3, 0, {"<p>yeni</p>"}, {}, {}); }},
        {"the header between two text runs removed", [&] { e.SayfaDegisti(1, 1, {}, {}, {}); }},
        {"a story moved", [&] { e.HaberTasi(1, 0); }},
        {"a story hidden", [&] { e.HaberGizle("aaaa0003", true); }},
        {"undone", [&] { e.GeriAl(nullptr); }},
        {"redone", [&] { e.Yinele(nullptr); }},
        {"an attribute changed in place",
         [&] {
             THtmlEditor_Yardimci::BasliklariGetir(e.Belge()).first()->OznAyarla("name", "7");
             e.NesilArttir();
         }},
    };
    for (const auto &[ad, adim] : adimlar) {
        SCOPED_TRACE(ad);
        adim();
        EXPECT_EQ(e.Ozet(), taze());
    }
    EXPECT_NE(e.Ozet(), ilk);
}
