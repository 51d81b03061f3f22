/*
 * Tests a rundown object, TAkis: its story list, the merge of a fresh rundown into one already
 * held, and its XML file form, plus saving and loading a whole set of rundowns in one folder. The
 * first two tests work in memory; those of TAkisDosya take their paths from the fixture and mostly
 * compare what was written with what is read back. Small helpers handle raw bytes and reduce a
 * story list to its codes, so that order and repeats show in one comparison.
 */
#include "newsroom/Akis.h"

#include "Yardimci/Corvane/GenelYardimci.h"
#include "support/GeciciEv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT because the ASSERT macros need a void function; a file that cannot be opened is
// recorded as a failure and yields empty bytes.
QByteArray dosyaBaytlari(const QString &yol)
{
    QFile f(yol);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << yol.toStdString();
    return f.readAll();
}

// A failed ASSERT leaves only this helper, not the test that called it.
void yaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(veri);
}

QStringList kodlar(const TAkis &a)
{
    QStringList s;
    for (const auto &h : a.Haberler)
        s << h->Kod;
    return s;
}

}   // namespace

TEST(TAkis, FindAddAndUpdateStories)
{
    TAkis a;
    EXPECT_EQ(a.Tur, TAkisTur::atYok);
    PAkisHaber h1 = a.HaberEkle("1", "One");
    a.HaberEkle("2", "Two");
    // A code may occur twice: the list takes the story anyway, and lookups by code go to the
    // earlier one.
    a.HaberEkle("1", "Duplicate");
    EXPECT_FALSE(h1->MetinAlindi || h1->NesneGorunuyor || h1->Gizli);
    EXPECT_TRUE(h1->Sayfa.isEmpty() && h1->Metin.isEmpty());
    EXPECT_EQ(a.HaberBul("1"), 0);   // first match
    EXPECT_EQ(a.HaberBul("2"), 1);
    EXPECT_EQ(a.HaberBul("x"), -1);
    EXPECT_EQ(a.HaberBul("2 "), -1);   // exact, no trimming

    a.HaberGuncelle(3, "z", "Z");   // index equal to the count: nothing
    a.HaberGuncelle(-1, "z", "Z");
    EXPECT_EQ(kodlar(a), (QStringList{"1", "2", "1"}));
    a.HaberGuncelle(1, "22", "Twenty-two");
    EXPECT_EQ(a.HaberGetir(1)->Kod, "22");
    // This overload looks the story up by its code and changes the title only; an unknown code
    // adds nothing.
    a.HaberGuncelle("22", "Renamed");
    a.HaberGuncelle("missing", "Nope");
    EXPECT_EQ(a.HaberGetir(1)->Baslik, "Renamed");

    a.HaberleriSil();
    EXPECT_EQ(a.HaberSayisi(), 0);
}

TEST(TAkis, SyncKeepsReceivedTextsAndOwnReadyFlag)
{
    // The incoming rundown decides membership, order, titles and pages, so C disappears and B
    // comes first. Matched by code, A keeps the text and received flag it already had. YayinaHazir
    // is set only on the old side, to show that the merge does not overwrite it.
    TAkis eski;
    eski.YayinaHazir = true;
    PAkisHaber a = eski.HaberEkle("A", "old A");
    a->Metin = "<p>text of A</p>";
    a->MetinAlindi = true;
    eski.HaberEkle("C", "gone");

    TAkis yeni;
    yeni.AkisKod = "RO1";
    yeni.AkisBaslik = "Evening";
    yeni.Tur = TAkisTur::atMos;
    yeni.Kaynak = "NCS";
    yeni.Hedef = "PV";
    yeni.HaberEkle("B", "new B");
    PAkisHaber na = yeni.HaberEkle("A", "new A");
    na->Sayfa = "12";

    eski.AkistanBasliklariSenkronla(yeni);
    // The merge empties the source's story list, so yeni cannot be used for its stories
    // afterwards.
    EXPECT_EQ(yeni.HaberSayisi(), 0);
    ASSERT_EQ(kodlar(eski), (QStringList{"B", "A"}));
    EXPECT_TRUE(eski.HaberGetir(0)->Metin.isEmpty());
    EXPECT_FALSE(eski.HaberGetir(0)->MetinAlindi);
    EXPECT_EQ(eski.HaberGetir(1)->Metin, "<p>text of A</p>");
    EXPECT_TRUE(eski.HaberGetir(1)->MetinAlindi);
    EXPECT_EQ(eski.HaberGetir(1)->Baslik, "new A");
    EXPECT_EQ(eski.HaberGetir(1)->Sayfa, "12");
    EXPECT_EQ(eski.AkisKod, "RO1");
    EXPECT_EQ(eski.AkisBaslik, "Evening");
    EXPECT_EQ(eski.Tur, TAkisTur::atMos);
    EXPECT_EQ(eski.Kaynak, "NCS");
    EXPECT_EQ(eski.Hedef, "PV");
    EXPECT_TRUE(eski.YayinaHazir);
}

class TAkisDosya : public GeciciEvTest {};

TEST_F(TAkisDosya, WritesTheExactLayoutAndReadsItBack)
{
    TAkis a;
    a.AkisBaslik = "Evening <News>";
    a.AkisKod = "RO&1";
    a.Kaynak = "NCS";
    a.Hedef = "PV";
    a.YayinaHazir = true;
    a.Tur = TAkisTur::atMos;
    PAkisHaber h = a.HaberEkle("S1", "Şehir \"haber\"");
    h->Sayfa = "12";
    h->Metin = "a < b & c";
    h->MetinAlindi = true;
    a.HaberEkle("S2", "مرحبا 🎉");

    const QString yol = ev->yol("r.xml");
    a.DosyaKaydet(yol);
    // The whole file is pinned byte for byte: byte order mark, CR LF, indentation, and escaping of
    // the angle brackets and the ampersand but not of quotes. The literal is split after \x9E
    // because the following "e" is a hexadecimal digit and would be read as part of the escape.
    const QByteArray beklenen = "\xEF\xBB\xBF"
                                "<?xml version=\"1.0\"?>\r\n<Rundown>\r\n"
                                "  <Slug>Evening &lt;News&gt;</Slug>\r\n"
                                "  <RoID>RO&amp;1</RoID>\r\n"
                                "  <NCS>NCS</NCS>\r\n"
                                "  <MOS>PV</MOS>\r\n"
                                "<StoryList> <Story>\r\n"
                                "  <Title>\xC5\x9E"
                                "ehir \"haber\"</Title>\r\n"
                                "  <ID>S1</ID>\r\n"
                                "  <Page>12</Page>\r\n"
                                "  <Text>a &lt; b &amp; c</Text>\r\n"
                                " </Story>\r\n\r\n"
                                " <Story>\r\n"
                                "  <Title>"
                                + QString("مرحبا 🎉").toUtf8()
                                + "</Title>\r\n"
                                  "  <ID>S2</ID>\r\n"
                                  "  <Page></Page>\r\n"
                                  "  <Text></Text>\r\n"
                                  " </Story>\r\n\r\n"
                                  "</StoryList>\r\n</Rundown>\r\n";
    EXPECT_EQ(dosyaBaytlari(yol), beklenen);

    TAkis b;
    b.DosyaYukle(yol);
    EXPECT_EQ(b.AkisBaslik, a.AkisBaslik);
    EXPECT_EQ(b.AkisKod, a.AkisKod);
    EXPECT_EQ(b.Kaynak, "NCS");
    EXPECT_EQ(b.Hedef, "PV");
    // The ready flag, the rundown type and the received flag have no place in the file, so a
    // loaded rundown has their defaults, even for a story whose text was restored.
    EXPECT_FALSE(b.YayinaHazir);
    EXPECT_EQ(b.Tur, TAkisTur::atYok);
    ASSERT_EQ(b.HaberSayisi(), 2);
    EXPECT_EQ(b.HaberGetir(0)->Baslik, "Şehir \"haber\"");
    EXPECT_EQ(b.HaberGetir(0)->Sayfa, "12");
    EXPECT_EQ(b.HaberGetir(0)->Metin, "a < b & c");
    EXPECT_FALSE(b.HaberGetir(0)->MetinAlindi);
    EXPECT_EQ(b.HaberGetir(1)->Baslik, "مرحبا 🎉");
}

TEST_F(TAkisDosya, EmptyRundownKeepsTheStoryListOnOneLine)
{
    TAkis a;
    EXPECT_TRUE(a.DosyaMetni().contains("<StoryList></StoryList>\r\n</Rundown>\r\n"));
}

TEST_F(TAkisDosya, TitleFallbacksAndHandEditedFiles)
{
    struct Durum {
        const char *ad;
        QByteArray icerik;
        QString baslik;
        int haber;
    };
    // An empty file, or one with only a byte order mark, takes its title from the file name
    // without the extension; a rundown without a Slug takes the full file name. In the last case
    // the unclosed second story is not counted, which leaves one.
    const Durum durumlar[] = {
        {"Evening.xml", "", "Evening", 0},
        {"Evening.xml", "\xEF\xBB\xBF", "Evening", 0},
        {"Evening.xml", "<Rundown><RoID>R</RoID></Rundown>", "Evening.xml", 0},
        // no line breaks, no indentation, one story without a closing tag
        {"hand.xml",
         "<Rundown><Slug>S</Slug><StoryList><Story><ID>1</ID><Title>T</Title></Story>"
         "<Story><ID>2</ID></StoryList></Rundown>",
         "S", 1},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.icerik.toStdString());
        const QString yol = ev->yol(d.ad);
        yaz(yol, d.icerik);
        TAkis a;
        a.DosyaYukle(yol);
        EXPECT_EQ(a.AkisBaslik, d.baslik);
        EXPECT_EQ(a.HaberSayisi(), d.haber);
    }
}

TEST_F(TAkisDosya, LoadAppendsAndMissingFileThrows)
{
    TAkis a;
    a.HaberEkle("0", "kept");
    a.AkisBaslik = "x";
    a.HaberEkle("1", "one");
    a.DosyaKaydet(ev->yol("a.xml"));
    // Loading does not clear the object first: stories 0 and 1 are still there, and the same two
    // from the file follow them.
    a.DosyaYukle(ev->yol("a.xml"));
    EXPECT_EQ(kodlar(a), (QStringList{"0", "1", "0", "1"}));
    EXPECT_THROW(a.DosyaYukle(ev->yol("none.xml")), Corvane::DosyaHatasi);
}

TEST_F(TAkisDosya, MosStateKeepsOrderAndReplacesOldFiles)
{
    const QString dizin = MosAkisDizini(ev->calisma());
    EXPECT_TRUE(dizin.endsWith("Editor/MosState/"));

    // An earlier run left five files and a stray one.
    std::vector<std::unique_ptr<TAkis>> eski;
    // The unique_ptr vector owns the rundowns and must outlive the plain pointers handed to the
    // save function.
    std::vector<const TAkis *> eskiP;
    for (int i = 0; i < 5; ++i) {
        eski.push_back(std::make_unique<TAkis>());
        eski.back()->AkisBaslik = "old " + QString::number(i);
        eskiP.push_back(eski.back().get());
    }
    MosAkislariKaydet(dizin, eskiP);

    std::vector<std::unique_ptr<TAkis>> akislar;
    std::vector<const TAkis *> p;
    // Twelve is enough to tell the orders apart: sorted as text, 10.xml and 11.xml would come
    // before 2.xml. It also exceeds the five files saved before, all of which must be replaced.
    for (int i = 0; i < 12; ++i) {
        akislar.push_back(std::make_unique<TAkis>());
        akislar.back()->AkisBaslik = "RO " + QString::number(i);
        akislar.back()->AkisKod = QString::number(i);
        akislar.back()->HaberEkle("s", "story");
        p.push_back(akislar.back().get());
    }
    MosAkislariKaydet(dizin, p);
    QStringList adlar = QDir(dizin).entryList({"*.xml"}, QDir::Files);
    EXPECT_EQ(adlar.size(), 12);
    EXPECT_TRUE(adlar.contains("11.xml"));

    const auto yuklu = MosAkislariYukle(dizin);
    ASSERT_EQ(yuklu.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(yuklu[size_t(i)]->AkisBaslik, "RO " + QString::number(i));   // 10 after 9
        EXPECT_EQ(yuklu[size_t(i)]->HaberSayisi(), 1);
    }
    // A folder that does not exist counts as an empty state, whereas loading a single missing file
    // throws.
    EXPECT_TRUE(MosAkislariYukle(ev->yol("nowhere/")).empty());
}

TEST_F(TAkisDosya, FailedMosStateSaveKeepsThePreviousFiles)
{
    const QString dizin = MosAkisDizini(ev->calisma());
    TAkis a;
    a.AkisBaslik = "kept";
    MosAkislariKaydet(dizin, {&a});
    // A folder where the side file would go makes the next save fail.
    yaz(dizin + ".yeni", "blocking file");
    TAkis b;
    b.AkisBaslik = "new";
    // The exception must come before the old state is given up. Finding exactly one rundown titled
    // "kept" afterwards shows that neither a new file nor the blocking one got into the set.
    EXPECT_THROW(MosAkislariKaydet(dizin, {&b, &b}), Corvane::DosyaHatasi);
    const auto yuklu = MosAkislariYukle(dizin);
    ASSERT_EQ(yuklu.size(), 1u);
    EXPECT_EQ(yuklu[0]->AkisBaslik, "kept");
}
