/*
 * Feeds newsroom messages, as MOS XML, to TMosAkisIsle and checks what it tells a fake main
 * window. Most tests build a message with the small XML helpers, pass it through the fixture, then
 * compare the returned status, the rundowns held and the recorded window calls. The clock is set
 * by hand, so a test decides whether an editor build counts as recent, while the delayed builds
 * run on a real timer with a short interval. The later tests add a real server connection, and
 * messages that arrive in nested event loops while the window is waiting or asking.
 */
#include "newsroom/MosAkisIsle.h"
#include "support/SahteNcs.h"

#include "Yardimci/Ayar.h"
#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <utility>

namespace {

// The main window as the handling sees it: records what it is told.
struct SahteEkran : IMosAkisEkran {
    // One row of the rundown list. A row starts plain, and roReadyToAir is what turns the bold
    // flag on and off in these tests.
    struct Giris {
        QString metin;
        bool kalin = false;
    };
    std::vector<Giris> liste;
    // Both row numbers start at -1, a value no real row has, so a test can tell that a row was
    // actually reported.
    int secili = -1;
    int vurgu = -1;
    bool listeEtkin = true;
    // Set by a test as the story list's scroll position. Reloading the rundown already shown must
    // hand this number back through HaberListeGuncelle, while a new source gets -1.
    int ustSatir = 0;
    QList<int> listeGuncellemeleri;
    int bosaltma = 0;
    // Tests also assign to this directly, to play the operator's typing or another document. That
    // leaves yukleme unchanged, so only loads made by the handling are counted.
    QString editor = "<body>operator's own text</body>";
    // Counts EditorHtmlYukle calls only, not EditorBosalt. Tests compare it before and after a
    // step to see whether the step built the document, even when the text came out the same.
    int yukleme = 0;
    // Points into the handling's own rundowns. The tests compare it by address and do not read
    // through it, since the rundown may be gone after a delete.
    const TAkis *kaynak = nullptr;
    bool panel = false;
    int ftpBirak = 0;
    int takipBirak = 0;
    bool promptOto = false;
    QStringList durum;
    // What Onayla answers; false plays an operator who declines.
    bool cevap = true;
    QStringList sorular;

    // Position s must lie between 0 and the current size; a row put at the size is appended, and
    // rows from s on move down by one. The handling has to keep these numbers in step with its own
    // rundown order.
    void AkisListeEkle(int s, const QString &m) override { liste.insert(liste.begin() + s, {m, false}); }
    // Access through at() throws when the row does not exist, so a row number out of step with the
    // list fails the test instead of writing past the end.
    void AkisListeMetinAyarla(int s, const QString &m) override { liste.at(size_t(s)).metin = m; }
    void AkisListeKalinAyarla(int s, bool k) override { liste.at(size_t(s)).kalin = k; }
    void AkisListeSil(int s) override { liste.erase(liste.begin() + s); }
    void AkisListeSec(int s) override { secili = s; }
    void AkisListeEtkinAyarla(bool e) override { listeEtkin = e; }
    void AkisListeVurgula(int s) override { vurgu = s; }
    int HaberListeUstSatir() const override { return ustSatir; }
    // Run where the real window's editor waits for its page (a loop of its
    // own, in which outside work is delivered).
    std::function<void()> bosaltirken, getirirken;
    // The count is raised before the hook runs, so work delivered inside the hook already sees
    // this call recorded. An empty hook is skipped, which is the normal case.
    void HaberListeBosalt() override
    {
        ++bosaltma;
        if (bosaltirken)
            bosaltirken();
    }
    void HaberListeGuncelle(int u) override { listeGuncellemeleri << u; }
    void AkisAktifKaynakDegisti(const TAkis *k) override { kaynak = k; }
    void EditorHtmlYukle(const QString &h) override
    {
        editor = h;
        ++yukleme;
    }
    // The hook runs before the text is returned, so the caller receives the document as the nested
    // work left it.
    QString EditorHtmlGetir() const override
    {
        if (getirirken)
            getirirken();
        return editor;
    }
    void EditorBosalt() override { editor = "<body></body>"; }
    void OtoGuncelPanelGorunurAyarla(bool g) override { panel = g; }
    void FtpOtoGuncelBirak() override { ++ftpBirak; }
    void EngineTakipBirak() override { ++takipBirak; }
    void PromptOtoGuncelleAyarla(bool a) override { promptOto = a; }
    void DurumYaz(const QString &m) override { durum << m; }
    // The editor's flush that someone else started, and what waits for its end.
    bool bekliyor = false;
    std::vector<std::function<void()>> sonralar;
    bool EditorBekliyor() const override { return bekliyor; }
    // Work is only stored, never run from here. A test clears bekliyor and runs the stored
    // functions itself, which lets it look at the state while the flush is still going on.
    void EditorSonra(std::function<void()> is) override { sonralar.push_back(std::move(is)); }
    int secildi = 0;
    void AkisSecildi() override { ++secildi; }
    std::function<void()> sorarken;
    // The question is recorded, then the hook runs, and only then is the answer given. Messages
    // delivered by the hook can therefore change the rundowns between the question and the reply.
    bool Onayla(const QString &s) override
    {
        sorular << s;
        if (sorarken)
            sorarken();
        return cevap;
    }
};

// The body goes in as it is, so it must already be well-formed, escaped XML. The fixed mosID and
// ncsID are what a new rundown ends up with as Hedef and Kaynak.
QString mesaj(const QString &govde)
{
    return "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>5</messageID>" + govde + "</mos>";
}

// A null slug or number leaves its element out altogether, while an empty but non-null string
// would write an empty element. The values are inserted unescaped.
QString hikaye(const QString &kod, const QString &slug = QString(), const QString &num = QString())
{
    QString s = "<story><storyID>" + kod + "</storyID>";
    if (!slug.isNull())
        s += "<storySlug>" + slug + "</storySlug>";
    if (!num.isNull())
        s += "<storyNum>" + num + "</storyNum>";
    return s + "<item><itemID>1</itemID></item></story>";
}

// Story \"1\" gets the slug \"Title 1\" and the number \" 10 \", with blanks around it so that
// trimming shows. The tag name is a parameter because roReplace has the same layout as roCreate.
QString roCreate(const QString &ro, const QString &slug, const QStringList &kodlar, const QString &tur = "roCreate")
{
    QString s = "<" + tur + "><roID>" + ro + "</roID><roSlug>" + slug + "</roSlug>";
    for (const QString &k : kodlar)
        s += hikaye(k, "Title " + k, " " + k + "0 ");
    return mesaj(s + "</" + tur + ">");
}

// A message that does not parse marks the test as failed but still returns the object, so the test
// runs on and may report further failures.
TMosXml oku(const QString &m)
{
    TMosXml x;
    EXPECT_TRUE(x.XmlYukle(m));
    return x;
}

QStringList kodlar(const TAkis &a)
{
    QStringList s;
    for (const auto &h : a.Haberler)
        s << h->Kod;
    return s;
}

// The handling keeps using the window and the settings it was given: tests change settings after
// SetUp and expect them to count. Both are therefore declared before it and outlive it.
class MosAkis : public GeciciEvTest {
protected:
    TAyar ayar;
    SahteEkran ekran;
    std::unique_ptr<TMosAkisIsle> isle;
    // Moved forward by hand. It only decides whether the last build is long enough ago to build at
    // once; the delay of a postponed build is measured by the real timer, which this value does
    // not drive.
    quint32 saat = 100000;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        isle = std::make_unique<TMosAkisIsle>(ekran, ayar);
        isle->SaatAyarla([this] { return saat; });
    }
    // The handling is destroyed before the base class takes down its own set-up, the reverse of
    // the order in SetUp.
    void TearDown() override
    {
        isle.reset();
        GeciciEvTest::TearDown();
    }
    // Delivers a message with no connection and no server. The result is the status for the
    // acknowledgement: empty when the message was accepted, otherwise the reason, such as
    // \"Unknown roID\".
    QString uygula(const QString &m) { return isle->MosYonetim_OnMosMesaj(nullptr, nullptr, oku(m)); }
    // Dereferences the pointer straight away, so rundown i must exist. Indexes shift when an
    // earlier rundown is deleted.
    TAkis &ro(int i = 0) { return *isle->Akis(i); }
};

}   // namespace

TEST_F(MosAkis, CreateAddsAnEntryAndAReplaceKeepsReceivedTexts)
{
    EXPECT_EQ(uygula(roCreate("R1", "Evening &amp; news", {"1", "2", "3"})), "");
    ASSERT_EQ(isle->AkisSayisi(), 1);
    ASSERT_EQ(ekran.liste.size(), 1u);
    EXPECT_EQ(ekran.liste[0].metin, "Evening & news");
    EXPECT_EQ(ekran.durum.last(), "MOS* Evening & news");
    EXPECT_EQ(kodlar(ro()), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ro().HaberGetir(0)->Baslik, "Title 1");
    EXPECT_EQ(ro().HaberGetir(0)->Sayfa, "10");   // trimmed
    EXPECT_EQ(ro().Tur, TAkisTur::atMos);
    EXPECT_EQ(ro().Kaynak, "NCS");
    EXPECT_EQ(ro().Hedef, "Pravio");

    // Gives story 2 a received text before the roReplace below. That message carries only codes,
    // titles and numbers, so the text can survive only if the handling takes it over from the old
    // story with the same code.
    uygula(mesaj("<roStorySend><roID>R1</roID><storyID>2</storyID><storySlug>Two</storySlug>"
                 "<storyBody><p>body of two</p></storyBody></roStorySend>"));
    EXPECT_EQ(uygula(roCreate("R1", "Renamed", {"3", "2"}, "roReplace")), "");
    EXPECT_EQ(isle->AkisSayisi(), 1);
    EXPECT_EQ(ekran.liste[0].metin, "Evening & news");   // the entry keeps its text
    EXPECT_EQ(ro().AkisBaslik, "Renamed");
    // The replacement lists 3 and then 2, so story 1 is dropped and story 2 now sits at index 1,
    // where the next checks look for its kept text.
    EXPECT_EQ(kodlar(ro()), (QStringList{"3", "2"}));
    EXPECT_TRUE(ro().HaberGetir(1)->MetinAlindi);
    EXPECT_EQ(ro().HaberGetir(1)->Metin, "<p>body of two</p>");
    EXPECT_EQ(ekran.durum.last(), "MOS* Renamed");
}

TEST_F(MosAkis, ListAllAsksForEachRunningOrderOnTheSameConnection)
{
    uygula(roCreate("B", "Old B", {"1"}));
    ro().HaberGetir(0)->Metin = "<p>kept</p>";
    // A connected pair of local sockets: the handling writes its requests to one end through the
    // connection object, and the test reads them from the other.
    int cift[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, cift), 0);
    auto baglanti = std::make_shared<TMosBaglanti>(cift[0], TMosSunucuKatman::skUpper, "127.0.0.1");
    TMosYonetim sunucu(ayar);
    const QString m = mesaj("<roListAll><ro><roID>A</roID><roSlug>Slug A</roSlug></ro>"
                            "<ro><roID>B</roID><roSlug>New B</roSlug></ro>"
                            "<ro><roID>C&amp;D</roID><roSlug>Slug C</roSlug></ro></roListAll>");
    EXPECT_EQ(isle->MosYonetim_OnMosMesaj(baglanti, &sunucu, oku(m)), "");
    // Rundown B was known, so it keeps row 0 while A and C are appended. Its row does take the new
    // slug here, unlike after a roReplace, where the row keeps its text.
    ASSERT_EQ(isle->AkisSayisi(), 3);
    EXPECT_EQ(ekran.liste[0].metin, "New B");
    EXPECT_EQ(ekran.liste[1].metin, "Slug A");
    EXPECT_EQ(ekran.liste[2].metin, "Slug C");
    EXPECT_EQ(ro(2).AkisKod, "C&D");
    // the known one keeps its stories until the roList that follows takes them over
    EXPECT_EQ(ro(0).HaberGetir(0)->Metin, "<p>kept</p>");

    baglanti.reset();   // closes our end; the other end reads to EOF
    QByteArray gelen;
    char tampon[4096];
    // Reads until recv returns 0 for end of stream, or fails. It would block for ever if the near
    // end were still open, so the connection has to be released first.
    for (ssize_t n; (n = ::recv(cift[1], tampon, sizeof tampon, 0)) > 0;)
        gelen += QByteArray(tampon, int(n));
    ::close(cift[1]);
    // The requests go out as UTF-16 with the high byte first, so the bytes are decoded before the
    // pattern can match.
    QStringDecoder coz(QStringConverter::Utf16BE);
    const QString metin = coz.decode(gelen);
    const QRegularExpression r("<roReq><roID>([^<]*)</roID></roReq>");
    QStringList istenen;
    for (auto i = r.globalMatch(metin); i.hasNext();)
        istenen << i.next().captured(1);
    // The pattern runs over raw XML, so the third code shows up escaped. This proves that the
    // code, held decoded as C&D, is escaped again on the way out. Rundown B is asked for too,
    // although it was already known.
    EXPECT_EQ(istenen, (QStringList{"A", "B", "C&amp;D"}));
}

TEST_F(MosAkis, StorySendSetsTheCleanedBody)
{
    // With this setting on, text in double square brackets becomes a pi element: [[not]] turns
    // into <pi>not</pi> in the expected body below.
    ayar.Mos_YorumAyiraclar = true;
    uygula(roCreate("R", "S", {"1", "2"}));
    // Mixes what must stay with what must go. The script vanishes with its content, as does the
    // image; the onclick attribute is dropped; blink loses its tags but keeps its text, giving
    // \"twoblink\". The h1 becomes a plain paragraph, because in the editor's document an h1
    // starts a new story.
    const QString body = "<storyBody Read1stMEMasBody=\"true\"><p>Şehir [[not]] &lt;b&gt; مرحبا 🎉</p>"
                         "<p onclick=\"x()\">two<script>alert(1)</script><img src=\"file:///etc/passwd\"/>"
                         "<blink>blink</blink></p><h1>not a header</h1></storyBody>";
    // Story 9 is not in the rundown: neither existing story may take its text, and no \"MOS: \"
    // status line may appear.
    uygula(mesaj("<roStorySend><roID>R</roID><storyID>9</storyID><storySlug>x</storySlug>" + body + "</roStorySend>"));
    EXPECT_FALSE(ro().HaberGetir(0)->MetinAlindi || ro().HaberGetir(1)->MetinAlindi);
    EXPECT_TRUE(ekran.durum.filter("MOS: ").isEmpty());

    uygula(mesaj("<roStorySend><roID>R</roID><storyID>2</storyID><storySlug>Two &amp; more</storySlug>"
                 "<storyNum>7</storyNum>"
                 + body + "</roStorySend>"));
    const PAkisHaber h = ro().HaberGetir(1);
    EXPECT_TRUE(h->MetinAlindi);
    EXPECT_EQ(h->Baslik, "Two & more");
    EXPECT_EQ(h->Sayfa, "7");
    EXPECT_EQ(h->Metin, "<p>Şehir <pi>not</pi> &lt;b&gt; مرحبا 🎉</p><p>twoblink</p><p>not a header</p>");
    EXPECT_EQ(ekran.durum.last(), "MOS: Two & more");

    // without slug and number the rundown's values stay
    uygula(mesaj("<roStorySend><roID>R</roID><storyID>1</storyID><storyBody>plain</storyBody></roStorySend>"));
    EXPECT_EQ(ro().HaberGetir(0)->Baslik, "Title 1");
    EXPECT_EQ(ro().HaberGetir(0)->Metin, "plain");
}

// The body keeps the character references the newsroom wrote (and the play
// sign of an item's text), whatever markup the clean-up drops around them.
TEST_F(MosAkis, StorySendKeepsCharacterReferencesAsSent)
{
    ayar.Mos_EkMetinler = true;
    uygula(roCreate("R", "S", {"1"}));
    // Each row holds the body sent and the text expected. A reference must be complete to be kept:
    // \"&#;\" has no digits, \"&x y\" no closing semicolon and \"&#xZZ;\" no hex digits, so their
    // ampersands are escaped. In the last row the noncharacter U+FDD0 becomes the replacement
    // character while the reference beside it stays.
    const struct {
        const char *govde, *metin;
    } durumlar[] = {
        {"<p>&#x25B6;&#xFE0F; go &#233;t&eacute; &amp;&lt;b&gt; &#X1F389;</p>",
         "<p>&#x25B6;&#xFE0F; go &#233;t&eacute; &amp;&lt;b&gt; &#X1F389;</p>"},
        {"<p><span onclick=\"x()\">&nbsp;a</span><blink>&#x41;</blink></p>", "<p><span>&nbsp;a</span>&#x41;</p>"},
        {"<storyItem><mosAbstract>Clip &quot;1&quot;</mosAbstract></storyItem>",
         "<storyItem>&#x25B6;&#xFE0F;Clip &quot;1&quot;</storyItem>"},
        // not references: escaped as the text they are
        {"<p>a & b &#; &x y&#xZZ;</p>", "<p>a &amp; b &amp;#; &amp;x y&amp;#xZZ;</p>"},
        {"<p>\uFDD0&amp;</p>", "<p>\uFFFD&amp;</p>"},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.govde);
        uygula(mesaj("<roStorySend><roID>R</roID><storyID>1</storyID><storyBody>" + QString::fromUtf8(d.govde)
                     + "</storyBody></roStorySend>"));
        EXPECT_EQ(ro().HaberGetir(0)->Metin.toStdString(), std::string(d.metin));
    }
}

TEST_F(MosAkis, StoryOperations)
{
    // The expected order is written with \"1:\" before each code, which the loop below adds to the
    // real codes. An empty status means the operation was accepted, even where it changed nothing.
    struct Durum {
        const char *ad;
        QString govde;
        QStringList sira;
        QString durum = QString();
    };
    // The operation is passed as the whole attribute, quotes included, so that the cases can cover
    // both single and double quotes.
    auto ea = [](const QString &islem, const QString &ic) {
        return "<roElementAction " + islem + "><roID>R</roID>" + ic + "</roElementAction>";
    };
    const QString hedef2 = "<element_target><storyID>2</storyID></element_target>";
    // Every case starts from stories 1, 2, 3. In a move the first code is the story moved and the
    // second the one it goes in front of: 3 then 1 gives 3, 1, 2. An unknown target means the end,
    // so moving 1 before x gives 2, 3, 1. An unknown story to move, delete or replace is passed
    // over without an error. Several stories keep the order they have in the message.
    const Durum durumlar[] = {
        {"move 3 before 1",
         "<roStoryMove><roID>R</roID><storyID>3</storyID><storyID>1</storyID></roStoryMove>",
         {"1:3", "1:1", "1:2"}},
        {"move before unknown goes last",
         "<roStoryMove><roID>R</roID><storyID>1</storyID><storyID>x</storyID></roStoryMove>",
         {"1:2", "1:3", "1:1"}},
        {"move before itself",
         "<roStoryMove><roID>R</roID><storyID>2</storyID><storyID>2</storyID></roStoryMove>",
         {"1:1", "1:2", "1:3"}},
        {"move unknown",
         "<roStoryMove><roID>R</roID><storyID>x</storyID><storyID>1</storyID></roStoryMove>",
         {"1:1", "1:2", "1:3"}},
        {"insert before unknown appends",
         "<roStoryInsert><roID>R</roID><storyID>x</storyID>" + hikaye("a") + hikaye("b") + "</roStoryInsert>",
         {"1:1", "1:2", "1:3", "1:a", "1:b"}},
        {"insert before 2",
         "<roStoryInsert><roID>R</roID><storyID>2</storyID>" + hikaye("a", " A ") + hikaye("b") + "</roStoryInsert>",
         {"1:1", "1:a", "1:b", "1:2", "1:3"}},
        {"append", "<roStoryAppend><roID>R</roID>" + hikaye("z") + "</roStoryAppend>", {"1:1", "1:2", "1:3", "1:z"}},
        {"delete",
         "<roStoryDelete><roID>R</roID><storyID>1</storyID><storyID>x</storyID><storyID>3</storyID></roStoryDelete>",
         {"1:2"}},
        {"replace",
         "<roStoryReplace><roID>R</roID><storyID>2</storyID>" + hikaye("2b", "New") + hikaye("2c")
             + "</roStoryReplace>",
         {"1:1", "1:2b", "1:2c", "1:3"}},
        {"replace unknown",
         "<roStoryReplace><roID>R</roID><storyID>x</storyID>" + hikaye("2b") + "</roStoryReplace>",
         {"1:1", "1:2", "1:3"}},
        {"element delete",
         ea("operation=\"DELETE\"", "<element_source><storyID>2</storyID><storyID>3</storyID></element_source>"),
         {"1:1"}},
        {"element move",
         ea("operation='MOVE'", hedef2 + "<element_source><storyID>3</storyID><storyID>1</storyID></element_source>"),
         {"1:3", "1:1", "1:2"}},
        {"element insert",
         ea("operation=\"INSERT\"",
            hedef2 + "<element_source>" + hikaye("n", "N", "99") + hikaye("m") + "</element_source>"),
         {"1:1", "1:n", "1:m", "1:2", "1:3"}},
        {"element replace",
         ea("operation=\"REPLACE\"", hedef2 + "<element_source>" + hikaye("r", "R", " 5 ") + "</element_source>"),
         {"1:1", "1:r", "1:3"}},
        {"item replace leaves stories",
         ea("operation=\"REPLACE\"", "<element_target><storyID>2</storyID><itemID>1</itemID></element_target>"
                                     "<element_source><item><itemID>1</itemID></item></element_source>"),
         {"1:1", "1:2", "1:3"}},
        {"lower-case operation",
         ea("operation=\"insert\"", hedef2 + "<element_source>" + hikaye("n") + "</element_source>"),
         {"1:1", "1:2", "1:3"},
         "Operation not supported"},
        {"swap",
         ea("operation=\"SWAP\"", "<element_source><storyID>1</storyID><storyID>2</storyID></element_source>"),
         {"1:1", "1:2", "1:3"},
         "Operation not supported"},
        {"unknown running order",
         "<roStoryDelete><roID>other</roID><storyID>1</storyID></roStoryDelete>",
         {"1:1", "1:2", "1:3"},
         "Unknown roID"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Clears the result of the previous case, so that ro() is the newly created rundown and
        // its order is 1, 2, 3 again.
        isle->MosAkislariSil();
        uygula(roCreate("R", "S", {"1", "2", "3"}));
        // Runs the operation and checks its status. The order is compared afterwards in every
        // case, so a refused operation is also shown to leave the stories alone.
        EXPECT_EQ(uygula(mesaj(d.govde)), d.durum);
        QStringList s;
        for (const QString &k : kodlar(ro()))
            s << "1:" + k;
        EXPECT_EQ(s, d.sira);
    }
    // pages: an element insert gives none, an element replace trims it
    isle->MosAkislariSil();
    uygula(roCreate("R", "S", {"1", "2"}));
    uygula(
        mesaj(ea("operation=\"INSERT\"", hedef2 + "<element_source>" + hikaye("n", "N", "99") + "</element_source>")));
    EXPECT_EQ(ro().HaberGetir(1)->Sayfa, "");
    EXPECT_EQ(ro().HaberGetir(1)->Baslik, "N");
    uygula(mesaj(
        ea("operation=\"REPLACE\"", hedef2 + "<element_source>" + hikaye("r", "R", " 5 ") + "</element_source>")));
    // The insert before story 2 made the order 1, n, 2, so the story that replaces 2 is found at
    // index 2.
    EXPECT_EQ(ro().HaberGetir(2)->Kod, "r");
    EXPECT_EQ(ro().HaberGetir(2)->Sayfa, "5");
    // roStoryInsert keeps values untrimmed
    uygula(mesaj("<roStoryInsert><roID>R</roID><storyID>1</storyID>" + hikaye("u", " U ") + "</roStoryInsert>"));
    EXPECT_EQ(ro().HaberGetir(0)->Baslik, " U ");
}

TEST_F(MosAkis, ReadyToAirAndDelete)
{
    uygula(roCreate("A", "A", {"1"}));
    uygula(roCreate("B", "B", {"1"}));
    uygula(mesaj("<roReadyToAir><roID>B</roID><roAir>READY</roAir></roReadyToAir>"));
    EXPECT_TRUE(ekran.liste[1].kalin);
    EXPECT_TRUE(ro(1).YayinaHazir);
    // \"NOT READY\" contains the word \"READY\", so the value has to be compared as a whole;
    // looking for the word inside it would leave the row bold.
    uygula(mesaj("<roReadyToAir><roID>B</roID><roAir>NOT READY</roAir></roReadyToAir>"));
    EXPECT_FALSE(ekran.liste[1].kalin);
    EXPECT_EQ(uygula(mesaj("<roReadyToAir><roID>Z</roID><roAir>READY</roAir></roReadyToAir>")), "Unknown roID");

    isle->AkisListeMosDblClick(1);
    ASSERT_EQ(isle->AkisAktifKaynak(), &ro(1));
    // When the newsroom deletes the rundown on show, the editor is emptied along with the source.
    // Removal by the operator, tested further down, leaves the text in place.
    EXPECT_EQ(uygula(mesaj("<roDelete><roID>B</roID></roDelete>")), "");
    EXPECT_EQ(isle->AkisSayisi(), 1);
    EXPECT_EQ(ekran.liste.size(), 1u);
    EXPECT_EQ(isle->AkisAktifKaynak(), nullptr);
    EXPECT_EQ(ekran.kaynak, nullptr);
    EXPECT_EQ(ekran.editor, "<body></body>");
    EXPECT_EQ(ekran.listeGuncellemeleri.last(), -1);
    EXPECT_FALSE(isle->MosGuncelleSaat().isActive());
    EXPECT_FALSE(ekran.panel) << "the banner goes with its rundown";

    // Deleting a rundown the editor does not show leaves the banner of the one it shows.
    uygula(roCreate("C", "C", {"1"}));
    // With B gone the rundowns are A and C, so index 1 is now C.
    isle->AkisListeMosDblClick(1);
    ASSERT_TRUE(ekran.panel);
    uygula(mesaj("<roDelete><roID>A</roID></roDelete>"));
    EXPECT_TRUE(ekran.panel);
    // Deleting A moves C from index 1 to 0. The active source must still be that same rundown, not
    // whatever stands at the old index.
    EXPECT_EQ(isle->AkisAktifKaynak(), &ro(0));
}

TEST_F(MosAkis, EditorDocumentIsBuiltAsEscapedText)
{
    uygula(roCreate("R", "S", {}));
    TAkis &a = ro();
    // The code and title are plain text here, not XML. The quote in the code must become &quot;
    // inside the attribute, and the title's literal \"&amp;\" must come out as \"&amp;amp;\" so
    // that the editor shows it exactly as typed.
    PAkisHaber h = a.HaberEkle("id\"x", "Başlık <b>&amp; مرحبا 🎉");
    h->Sayfa = "12";
    h->Metin = "<p>one</p>loose <b>bold</b><p>two</p>";
    a.HaberEkle("s2", "No page");
    ayar.Mos_BasliktaSayfaGoster = true;
    // Loose text between two paragraphs gets a paragraph of its own, and a story without text gets
    // an empty one. The second story has no page, so it has neither a name attribute nor a page
    // mark.
    EXPECT_EQ(isle->EditorHtml(a),
              "<body><h1 id=\"id&quot;x\" name=\"12\"><pagenum>[12]</pagenum>Başlık &lt;b&gt;&amp;amp; مرحبا 🎉</h1>\r\n"
              "<p>one</p><p>loose <b>bold</b></p><p>two</p>\r\n"
              "<h1 id=\"s2\">No page</h1>\r\n<p></p>\r\n</body>");
    ayar.Mos_BasliktaSayfaGoster = false;
    // Switching the page display off removes only the visible mark; the page stays in the name
    // attribute.
    EXPECT_TRUE(isle->EditorHtml(a).startsWith("<body><h1 id=\"id&quot;x\" name=\"12\">Başlık"));
}

TEST_F(MosAkis, DoubleClickLoadsAndTheBannerFollows)
{
    ayar.Mos_OtoGuncelOtoSec = true;
    uygula(roCreate("A", "A", {"1"}));
    uygula(roCreate("B", "B", {"1", "2"}));
    ekran.ustSatir = 4;
    isle->AkisListeMosDblClick(1);
    EXPECT_EQ(ekran.secildi, 1) << "a queue still arriving is told";
    EXPECT_EQ(ekran.takipBirak, 1);
    EXPECT_EQ(ekran.yukleme, 1);
    EXPECT_TRUE(ekran.editor.contains("<h1 id=\"2\""));
    EXPECT_TRUE(ekran.panel);
    EXPECT_EQ(ekran.vurgu, 1);
    EXPECT_TRUE(ekran.promptOto);
    EXPECT_TRUE(ekran.listeEtkin);
    EXPECT_EQ(ekran.kaynak, &ro(1));
    EXPECT_EQ(isle->AkisAktifTur(), TAkisTur::atMos);
    EXPECT_EQ(ekran.listeGuncellemeleri.last(), -1);   // a new source starts at the top
    isle->AkisListeMosDblClick(1);
    EXPECT_EQ(ekran.listeGuncellemeleri.last(), 4);   // the same one keeps the list's top row

    // Hiding the banner also ends the following of the rundown: the active source is dropped and
    // the FTP auto-update is released.
    isle->OtoGuncelPanelGoster(false);
    EXPECT_FALSE(ekran.panel);
    EXPECT_EQ(isle->AkisAktifKaynak(), nullptr);
    EXPECT_EQ(ekran.ftpBirak, 1);
}

TEST_F(MosAkis, ChangesOnTheActiveRundownAreDebounced)
{
    isle->MosGuncelleSaat().setInterval(60);
    uygula(roCreate("R", "S", {"1", "2", "3"}));
    isle->AkisListeMosDblClick(0);
    isle->MosGuncelleSaatTimer();   // the last build is now
    // Taken after the tick above, so the checks below count only the builds caused by the changes.
    const int once = ekran.yukleme;
    const QString sil = mesaj("<roStoryDelete><roID>R</roID><storyID>1</storyID></roStoryDelete>");
    const QString tasi = mesaj("<roStoryMove><roID>R</roID><storyID>3</storyID><storyID>2</storyID></roStoryMove>");

    // recent build: two changes make one delayed build
    saat += 20;
    uygula(sil);
    saat += 20;
    uygula(tasi);
    EXPECT_EQ(ekran.yukleme, once);
    EXPECT_TRUE(isle->MosGuncelleSaat().isActive());
    // The clock stands only 40 past the last build, so neither change built at once. The real
    // timer then fires a single time, and that one document shows both: story 1 is gone and 3
    // stands before 2.
    ASSERT_TRUE(bekle([&] { return ekran.yukleme == once + 1; }));
    EXPECT_TRUE(ekran.editor.indexOf("id=\"3\"") < ekran.editor.indexOf("id=\"2\""));
    EXPECT_FALSE(ekran.editor.contains("id=\"1\""));

    // long after the last build: at once, then one delayed build for the next
    saat += 1000;
    // The clock is now 1000 further on, so this change builds immediately. That build becomes the
    // new last one, which is why the next change has to wait for the timer.
    uygula(mesaj("<roStoryAppend><roID>R</roID>" + hikaye("4") + "</roStoryAppend>"));
    EXPECT_EQ(ekran.yukleme, once + 2);
    uygula(mesaj("<roStoryAppend><roID>R</roID>" + hikaye("5") + "</roStoryAppend>"));
    EXPECT_EQ(ekran.yukleme, once + 2);
    ASSERT_TRUE(bekle([&] { return ekran.yukleme == once + 3; }));
    EXPECT_TRUE(ekran.editor.contains("id=\"5\""));

    // a change to a rundown the editor does not show builds nothing
    uygula(roCreate("Q", "Q", {"1"}));
    uygula(mesaj("<roStoryAppend><roID>Q</roID>" + hikaye("x") + "</roStoryAppend>"));
    EXPECT_FALSE(isle->MosGuncelleSaat().isActive());
}

TEST_F(MosAkis, APendingBuildNeverOverwritesWhatTheOperatorOpened)
{
    isle->MosGuncelleSaat().setInterval(30);
    uygula(roCreate("R", "S", {"1"}));
    isle->AkisListeMosDblClick(0);
    isle->MosGuncelleSaatTimer();
    // The last build was just now, so this change only starts the timer. That pending build is
    // what the rest of the test must see cancelled.
    uygula(mesaj("<roStoryAppend><roID>R</roID>" + hikaye("2") + "</roStoryAppend>"));
    ASSERT_TRUE(isle->MosGuncelleSaat().isActive());
    isle->OtoGuncelPanelGoster(false);   // the operator opens a file
    ekran.editor = "<body>opened file</body>";
    const int yukleme = ekran.yukleme;
    EXPECT_FALSE(isle->MosGuncelleSaat().isActive());
    isle->MosGuncelleSaatTimer();   // even a late tick does nothing
    EXPECT_EQ(ekran.yukleme, yukleme);
    EXPECT_EQ(ekran.editor, "<body>opened file</body>");
}

// Whatever kind of source takes the editor after a rundown (an iNews queue,
// a file, a new document or the engine's text), the rundown is no longer
// followed: a change the newsroom sends then builds nothing, at once or late.
TEST_F(MosAkis, AnotherKindOfSourceEndsTheRundownsUpdates)
{
    for (const TAkisTur tur : {TAkisTur::atInews, TAkisTur::atDosya, TAkisTur::atYok}) {
        SCOPED_TRACE(int(tur));
        // A fresh handling for each kind, which needs its clock and interval set again. The fake
        // window is kept, so its load count carries over and is compared with a value taken inside
        // the same pass.
        isle = std::make_unique<TMosAkisIsle>(ekran, ayar);
        isle->SaatAyarla([this] { return saat; });
        isle->MosGuncelleSaat().setInterval(20);
        uygula(roCreate("R", "S", {"1", "2"}));
        isle->AkisListeMosDblClick(0);
        isle->MosGuncelleSaatTimer();   // the last build is now
        ASSERT_EQ(isle->AkisAktifKaynak(), &ro());
        // a change just before, whose build waits for the debounce
        uygula(mesaj("<roStoryDelete><roID>R</roID><storyID>1</storyID></roStoryDelete>"));
        ASSERT_TRUE(isle->MosGuncelleSaat().isActive());

        // Naming another kind of source is enough to drop the rundown as active source and stop
        // the pending build; no separate call is needed.
        isle->AkisAktifTurAyarla(tur);
        ekran.editor = "<body><h1>Other</h1><p>its own text</p></body>";
        const int yukleme = ekran.yukleme;
        EXPECT_EQ(isle->AkisAktifKaynak(), nullptr);
        EXPECT_EQ(ekran.kaynak, nullptr) << "the story list draws its default look";
        EXPECT_EQ(isle->AkisAktifTur(), tur);
        EXPECT_FALSE(isle->MosGuncelleSaat().isActive());
        saat += 5000;   // long after the last build: a build would run at once
        uygula(mesaj("<roStorySend><roID>R</roID><storyID>2</storyID><storyBody>news</storyBody></roStorySend>"));
        isle->MosGuncelleSaatTimer();   // nor does a late tick build
        EXPECT_EQ(ekran.yukleme, yukleme);
        EXPECT_EQ(ekran.editor, "<body><h1>Other</h1><p>its own text</p></body>");
        // Story 1 was deleted above, so index 0 is story 2, the one just sent.
        EXPECT_TRUE(ro().HaberGetir(0)->MetinAlindi) << "the rundown itself still takes the story";
        // Destroyed before the next pass makes a new one. The assignment at the top of the loop
        // would otherwise build the new handling while the old one still exists on the same
        // window.
        isle.reset();
    }
}

TEST_F(MosAkis, LiveUpdatesKeepTheOperatorsEditsElsewhere)
{
    isle->MosGuncelleSaat().setInterval(10);
    uygula(roCreate("R", "S", {"1", "2", "3"}));
    isle->AkisListeMosDblClick(0);
    // Applies the message first, then calls the timer's handler directly, so the change is in the
    // editor on return and the test need not wait for the real timer.
    auto guncelle = [&](const QString &m) {
        uygula(m);
        saat += 5000;   // long after the last build: at once
        isle->MosGuncelleSaatTimer();
    };
    // The operator edits story 2, adds a story of his own behind it, and
    // the story list gives the short ids new ones.
    QString e = ekran.editor;
    e.replace("<h1 id=\"3\"", "<h1 id=\"own\">Mine</h1>\r\n<p>my own story</p>\r\n<h1 id=\"3\"");
    ekran.editor = e;
    guncelle(mesaj("<roStorySend><roID>R</roID><storyID>2</storyID><storyBody><p>from the newsroom</p></storyBody>"
                   "</roStorySend>"));
    e = ekran.editor;
    ASSERT_TRUE(e.contains("from the newsroom"));
    e.replace("<p>from the newsroom</p>", "<p>edited by the operator</p>");
    // From here on the ids in the editor differ from the newsroom's codes. A later update must
    // still know that k2k2k2k2 is story 2, or it would put the newsroom's version back over the
    // operator's edit.
    e.replace("id=\"1\"", "id=\"k1k1k1k1\"")
        .replace("id=\"2\"", "id=\"k2k2k2k2\"")
        .replace("id=\"3\"", "id=\"k3k3k3k3\"");
    ekran.editor = e;

    guncelle(
        mesaj("<roStorySend><roID>R</roID><storyID>3</storyID><storyBody><p>new three</p></storyBody></roStorySend>"));
    EXPECT_TRUE(ekran.editor.contains("edited by the operator"));
    EXPECT_TRUE(ekran.editor.contains("new three"));
    EXPECT_TRUE(ekran.editor.contains("my own story"));
    EXPECT_TRUE(ekran.editor.contains("id=\"k2k2k2k2\""));   // the operator's version of story 2

    // An empty target code moves story 1 to the end. The operator's own story stays behind story
    // 2, so the order becomes 2, own, 3, 1, which the next checks follow step by step.
    guncelle(mesaj("<roStoryMove><roID>R</roID><storyID>1</storyID><storyID></storyID></roStoryMove>"));
    const QString &s = ekran.editor;
    EXPECT_TRUE(s.contains("edited by the operator"));
    EXPECT_LT(s.indexOf("edited by the operator"), s.indexOf("my own story"));
    EXPECT_LT(s.indexOf("my own story"), s.indexOf("new three"));
    EXPECT_LT(s.indexOf("new three"), s.indexOf("Title 1"));

    // a newsroom change to the edited story itself wins for that story only
    guncelle(mesaj("<roStorySend><roID>R</roID><storyID>2</storyID><storyBody><p>newsroom again</p></storyBody>"
                   "</roStorySend>"));
    EXPECT_FALSE(ekran.editor.contains("edited by the operator"));
    EXPECT_TRUE(ekran.editor.contains("newsroom again"));
    EXPECT_TRUE(ekran.editor.contains("my own story"));

    // the story the operator's own one followed goes: it moves to the end
    guncelle(mesaj("<roStoryDelete><roID>R</roID><storyID>2</storyID></roStoryDelete>"));
    EXPECT_FALSE(ekran.editor.contains("newsroom again"));
    EXPECT_GT(ekran.editor.indexOf("my own story"), ekran.editor.indexOf("Title 1"));

    // a double-click loads the rundown afresh
    isle->AkisListeMosDblClick(0);
    EXPECT_FALSE(ekran.editor.contains("my own story"));
}

TEST_F(MosAkis, RemovingAnEntry)
{
    uygula(roCreate("A", "A", {"1"}));
    uygula(roCreate("B", "B", {"1"}));
    uygula(roCreate("C", "C", {"1"}));
    isle->AkisListeMosDblClick(2);
    const QString editor = ekran.editor;

    // A declined question must change nothing: the call returns false and all three rundowns stay.
    ekran.cevap = false;
    EXPECT_FALSE(isle->AkisListeOgeSilMos(2));
    EXPECT_EQ(isle->AkisSayisi(), 3);
    EXPECT_EQ(ekran.sorular.last(), "Delete selected rundown?");

    ekran.cevap = true;
    ASSERT_TRUE(ekran.panel);
    EXPECT_TRUE(isle->AkisListeOgeSilMos(2));   // the active one, and the last entry
    EXPECT_EQ(isle->AkisAktifKaynak(), nullptr);
    EXPECT_EQ(ekran.editor, editor);   // the editor text stays
    EXPECT_FALSE(ekran.panel) << "the banner goes with its rundown";
    // Row 2 was the last, so the selection falls back to the new last row, 1. Removing row 0
    // afterwards leaves only B, and row 0 is selected.
    EXPECT_EQ(ekran.secili, 1);
    EXPECT_TRUE(isle->AkisListeOgeSilMos(0));
    EXPECT_EQ(ekran.secili, 0);
    EXPECT_EQ(ekran.liste.size(), 1u);
    EXPECT_EQ(ekran.liste[0].metin, "B");
    // A row that does not exist is refused with false.
    EXPECT_FALSE(isle->AkisListeOgeSilMos(5));
}

TEST_F(MosAkis, SavedRundownsComeBackInOrder)
{
    uygula(roCreate("A", "First", {"1", "2"}));
    uygula(roCreate("B", "Second", {"3"}));
    // Moves B in front of A, so that the saved order differs from the order of arrival.
    isle->AkisTasi(1, 0);
    isle->MosAkislariKaydet(ev->calisma());

    SahteEkran ekran2;
    // A second handling with its own window and no rundowns, so all that it shows comes from the
    // saved data.
    TMosAkisIsle isle2(ekran2, ayar);
    isle2.MosAkislariYukle(ev->calisma());
    ASSERT_EQ(isle2.AkisSayisi(), 2);
    EXPECT_EQ(ekran2.liste[0].metin, "Second");
    EXPECT_EQ(ekran2.liste[1].metin, "First");
    EXPECT_EQ(kodlar(*isle2.Akis(1)), (QStringList{"1", "2"}));
    // The kind is not brought back: a loaded rundown starts as atYok although it was atMos when
    // saved. Messages still find it by its roID, as the delete below shows.
    EXPECT_EQ(isle2.Akis(1)->Tur, TAkisTur::atYok);
    // a loaded rundown is still known to the newsroom system's messages
    EXPECT_EQ(isle2.MosYonetim_OnMosMesaj(
                  nullptr, nullptr, oku(mesaj("<roStoryDelete><roID>A</roID><storyID>1</storyID></roStoryDelete>"))),
              "");
    EXPECT_EQ(kodlar(*isle2.Akis(1)), (QStringList{"2"}));
}

// A newsroom system on the wire drives the rundown the editor shows.
TEST_F(MosAkis, NewsroomSystemOverTheWire)
{
    ayar.Mos_AkislariBastaYukle = false;
    TMosYonetim sunucu(ayar);
    // Port 0 lets the system pick a free port, so the test cannot clash with one in use. The
    // number actually chosen is asked for when the client connects.
    sunucu.PortAyarla(TMosSunucuKatman::skLower, 0);
    sunucu.PortAyarla(TMosSunucuKatman::skUpper, 0);
    sunucu.HeartbeatAraligiAyarla(0);
    isle->SunucuAyarla(&sunucu);
    isle->MosGuncelleSaat().setInterval(20);
    // The handler captures the fixture. The server is local to the test body, so it is gone before
    // TearDown destroys the handling the handler calls.
    sunucu.OnMosMesaj = [this](const PMosBaglanti &b, TMosYonetim *s, const TMosXml &m) {
        return isle->MosYonetim_OnMosMesaj(b, s, m);
    };
    ASSERT_TRUE(sunucu.SunucuAktifAyarla(true));
    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(sunucu.Port(TMosSunucuKatman::skUpper)));
    // Sends one message and waits for the answer before returning, so messages are handled
    // strictly in turn. Whatever arrives next is taken as the answer, and its roStatus is
    // returned.
    auto gonder = [&](const QString &govde) {
        const int n = ncs.sayi();
        ncs.gonder(mesaj(govde));
        EXPECT_TRUE(bekle([&] { return ncs.sayi() > n; }));
        return MosOgeIc(ncs.mesajlar().last(), "roStatus");
    };
    // On the wire an accepted message is answered with \"OK\", where a direct call to the handling
    // returns an empty string.
    EXPECT_EQ(gonder("<roCreate><roID>R</roID><roSlug>Akşam</roSlug>" + hikaye("1", "Bir") + hikaye("2", "مرحبا")
                     + hikaye("3", "Üç 🎉") + "</roCreate>"),
              "OK");
    ASSERT_EQ(ekran.liste.size(), 1u);
    EXPECT_EQ(ekran.liste[0].metin, "Akşam");
    isle->AkisListeMosDblClick(0);
    EXPECT_TRUE(ekran.editor.contains(">Üç 🎉</h1>"));

    // Starting from 1, 2, 3, the replace changes 2 in place, the insert gives 0, 1, 2, 3, the move
    // gives 3, 0, 1, 2 and the delete leaves 3, 0, 2.
    gonder("<roStoryReplace><roID>R</roID><storyID>2</storyID>" + hikaye("2", "مرحبا بالعالم") + "</roStoryReplace>");
    gonder("<roStoryInsert><roID>R</roID><storyID>1</storyID>" + hikaye("0", "Sıfır") + "</roStoryInsert>");
    gonder("<roStoryMove><roID>R</roID><storyID>3</storyID><storyID>0</storyID></roStoryMove>");
    gonder("<roStoryDelete><roID>R</roID><storyID>1</storyID></roStoryDelete>");
    EXPECT_EQ(gonder("<roStoryDelete><roID>nope</roID><storyID>1</storyID></roStoryDelete>"), "Unknown roID");
    // Both conditions are needed: the inserted title may already be in the editor from an earlier
    // build while the build for a later change is still pending.
    ASSERT_TRUE(bekle([&] { return !isle->MosGuncelleSaat().isActive() && ekran.editor.contains("Sıfır"); }));
    // Captures the id and the title of each header and skips any other attribute, so one list
    // checks order, ids and non-Latin text together.
    const QRegularExpression r("<h1 id=\"([^\"]*)\"[^>]*>([^<]*)</h1>");
    QStringList basliklar;
    for (auto i = r.globalMatch(ekran.editor); i.hasNext();) {
        const auto e = i.next();
        basliklar << e.captured(1) + "=" + e.captured(2);
    }
    EXPECT_EQ(basliklar, (QStringList{"3=Üç 🎉", "0=Sıfır", "2=مرحبا بالعالم"}));
    sunucu.SunucuAktifAyarla(false);
}

namespace {

// A wait of the window: a loop of its own in which the message arrives, as
// the MOS server's hand-off does (queued to the UI thread).
std::function<void()> icDonguTeslim(const std::function<QString()> &teslim, QStringList &durumlar)
{
    // The delivery function is copied into the hook, but the status list is held by reference and
    // must outlive it.
    return [teslim, &durumlar] {
        QEventLoop d;
        // Queued, so the delivery runs only once exec() below is processing events. Called
        // directly, quit() would come before the loop had started, and the loop would then not
        // end.
        QMetaObject::invokeMethod(
            &d,
            [&] {
                durumlar << teslim();
                d.quit();
            },
            Qt::QueuedConnection);
        d.exec();
    };
}

}   // namespace

TEST_F(MosAkis, NewsroomMessagesArrivingWhileTheEditorWaitsRunAfterTheBuild)
{
    struct Durum {
        const char *ad;
        bool birlestir;     // a live update of the active rundown (reads the editor) or a first load
        bool bosaltirken;   // delivered while the story list empties, else while the editor is read
        QString mesaj;
        QString durum;   // the acknowledgement's status
        int akisSayisi;
        bool kaynakKalir;   // the rundown stays the active source
    };
    const QString sil = mesaj("<roDelete><roID>R</roID></roDelete>");
    const QString gonder = mesaj("<roStorySend><roID>R</roID><storyID>2</storyID><storySlug>Sent</storySlug>"
                                 "<storyBody><p>Sent text</p></storyBody></roStorySend>");
    const QString yeni = roCreate("N", "New", {"9"});
    const QString bilinmeyen = mesaj("<roDelete><roID>Z</roID></roDelete>");
    // Each pass begins with two rundowns, O and R. Deleting R leaves 1, creating N makes 3, and a
    // story or an unknown code leaves 2. R stays the active source unless it is the one deleted.
    const std::vector<Durum> durumlar = {
        {"roDelete, first load", false, true, sil, "", 1, false},
        {"roDelete, live update", true, false, sil, "", 1, false},
        {"roDelete, live update, list emptied", true, true, sil, "", 1, false},
        {"roStorySend, first load", false, true, gonder, "", 2, true},
        {"roStorySend, live update", true, false, gonder, "", 2, true},
        {"roCreate, live update", true, false, yeni, "", 3, true},
        {"unknown roID", false, true, bilinmeyen, "Unknown roID", 2, true},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The handling goes first because it refers to the window, which is then overwritten in
        // place with a fresh one.
        isle.reset();
        ekran = SahteEkran();
        isle = std::make_unique<TMosAkisIsle>(ekran, ayar);
        isle->SaatAyarla([this] { return saat; });
        isle->MosGuncelleSaat().setInterval(10);
        uygula(roCreate("O", "Other", {"7"}));
        uygula(roCreate("R", "Rundown", {"1", "2"}));
        // A live update needs the rundown open beforehand. The hooks are not set yet, so this load
        // delivers nothing.
        if (d.birlestir)
            isle->AkisListeMosDblClick(1);
        QStringList durum;
        bool teslim = true;
        auto birKez = icDonguTeslim([&] { return uygula(d.mesaj); }, durum);
        // The flag is cleared before the nested loop starts, so if the window is asked again
        // during or after the delivery, the message is not sent a second time.
        auto kanca = [&] {
            if (std::exchange(teslim, false))
                birKez();
        };
        (d.bosaltirken ? ekran.bosaltirken : ekran.getirirken) = kanca;
        saat += 5000;
        if (d.birlestir)
            isle->MosGuncelleSaatTimer();
        else
            isle->AkisListeMosDblClick(1);
        // The hooks refer to locals of this pass, and the wait further down can run another build,
        // so they are removed before anything else happens.
        ekran.bosaltirken = nullptr;
        ekran.getirirken = nullptr;
        // Exactly one status, and it came back while the build was still going on: the sender gets
        // a proper answer, including \"Unknown roID\", even when the work itself runs after the
        // build.
        ASSERT_EQ(durum.size(), 1);
        EXPECT_EQ(durum[0], d.durum);
        EXPECT_EQ(isle->AkisSayisi(), d.akisSayisi);
        // The window's rows and the rundowns must match one to one after the nested delivery, in
        // number and in text.
        ASSERT_EQ(int(ekran.liste.size()), isle->AkisSayisi());
        for (int i = 0; i < isle->AkisSayisi(); ++i)
            EXPECT_EQ(ekran.liste[size_t(i)].metin, ro(i).AkisBaslik);
        if (d.kaynakKalir) {
            ASSERT_NE(isle->AkisAktifKaynak(), nullptr);
            EXPECT_EQ(isle->AkisAktifKaynak()->AkisKod, "R");
            EXPECT_EQ(ekran.kaynak, isle->AkisAktifKaynak());
            // A change to it is in the editor once the debounce has run.
            if (d.mesaj == gonder)
                EXPECT_TRUE(bekle([&] { return ekran.editor.contains("Sent text"); })) << ekran.editor.toStdString();
        } else {
            EXPECT_EQ(isle->AkisAktifKaynak(), nullptr);
            EXPECT_EQ(ekran.kaynak, nullptr);
            EXPECT_EQ(isle->MosAkisBul("R"), -1);
        }
    }
}

TEST_F(MosAkis, TheRundownRemovedIsTheOneAskedAboutWhateverArrivesDuringTheQuestion)
{
    // The row asked about may have moved by the time the answer comes. With B chosen at row 1 and
    // A deleted meanwhile, B is at row 0 and must still be the one removed, leaving C. If B itself
    // was deleted, the result is false and C, now at row 1, must stay.
    struct Durum {
        const char *ad;
        int secilen;
        QString gelen;   // delivered while the question is open
        QStringList kalan;
        bool silindi;
    };
    const std::vector<Durum> durumlar = {
        {"an earlier one deleted", 1, mesaj("<roDelete><roID>A</roID></roDelete>"), {"C"}, true},
        {"the last one, an earlier deleted", 2, mesaj("<roDelete><roID>A</roID></roDelete>"), {"B"}, true},
        {"the asked one deleted", 1, mesaj("<roDelete><roID>B</roID></roDelete>"), {"A", "C"}, false},
        {"one added", 0, roCreate("D", "D", {"1"}), {"B", "C", "D"}, true},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        isle.reset();
        ekran = SahteEkran();
        isle = std::make_unique<TMosAkisIsle>(ekran, ayar);
        // Code and title are the same, so the rundowns' codes and the window's texts can be
        // compared with one expected list.
        for (const char *k : {"A", "B", "C"})
            uygula(roCreate(k, k, {"1"}));
        QStringList durum;
        ekran.sorarken = icDonguTeslim([&] { return uygula(d.gelen); }, durum);
        EXPECT_EQ(isle->AkisListeOgeSilMos(d.secilen), d.silindi);
        ekran.sorarken = nullptr;
        QStringList kalan, listede;
        for (int i = 0; i < isle->AkisSayisi(); ++i)
            kalan << ro(i).AkisKod;
        for (const auto &g : ekran.liste)
            listede << g.metin;
        EXPECT_EQ(kalan, d.kalan);
        EXPECT_EQ(listede, d.kalan);
    }
}

TEST_F(MosAkis, MessagesAndBuildsFallingDueInSomeoneElsesFlushRunAfterIt)
{
    isle->MosGuncelleSaat().setInterval(10);
    uygula(roCreate("O", "Other", {"7"}));
    uygula(roCreate("R", "Rundown", {"1", "2"}));
    isle->AkisListeMosDblClick(1);
    ASSERT_EQ(isle->AkisAktifKaynak(), &ro(1));
    const int yukleme = ekran.yukleme;
    const QString belge = ekran.editor;

    // A save, say, reads the document: nothing may replace it meanwhile.
    ekran.bekliyor = true;
    saat += 5000;
    EXPECT_EQ(uygula(mesaj("<roStorySend><roID>R</roID><storyID>2</storyID><storySlug>Sent</storySlug>"
                           "<storyBody><p>Sent text</p></storyBody></roStorySend>")),
              "");
    // A timer tick during the flush must wait as well; building now would replace the document
    // that is being read.
    isle->MosGuncelleSaatTimer();
    // The delete is accepted at once with an empty status, but O is still there afterwards, as the
    // count of 2 below shows. An unknown code, by contrast, is refused right away.
    EXPECT_EQ(uygula(mesaj("<roDelete><roID>O</roID></roDelete>")), "");
    EXPECT_EQ(uygula(mesaj("<roDelete><roID>Z</roID></roDelete>")), "Unknown roID");
    EXPECT_EQ(ekran.yukleme, yukleme);
    EXPECT_EQ(ekran.editor, belge);
    EXPECT_EQ(isle->AkisSayisi(), 2);
    ASSERT_EQ(ekran.sonralar.size(), 1u) << "one run after the flush for all of them";

    ekran.bekliyor = false;
    // The stored work is moved out before it runs, so anything it asks to have run later goes into
    // a fresh list and not into the one being walked.
    for (auto &is : std::exchange(ekran.sonralar, {}))
        is();
    // The postponed delete has now taken O away, and R has moved to index 0 while remaining the
    // active source. Its sent text may arrive with a later timer build, hence the wait below.
    ASSERT_EQ(isle->AkisSayisi(), 1);
    EXPECT_EQ(ro(0).AkisKod, "R");
    EXPECT_EQ(isle->AkisAktifKaynak(), &ro(0));
    EXPECT_TRUE(bekle([&] { return ekran.editor.contains("Sent text"); })) << ekran.editor.toStdString();
}
