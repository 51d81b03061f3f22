/*
 * Checks TInewsFtpYonetim, the FTP client that lists newsroom queues and turns their stories into
 * display markup. The first tests call its static parsers on literal text. Those of InewsSunucu
 * run it against the SahteFtp test server, whose command record shows what was downloaded and not
 * only what was kept; the last ones start a real vsftpd process. The usual path is
 * BaglantiHazirla, Baglan, AkisYukle for a full load and AkisGuncelle for later changes, with
 * results read through Dosyalar, SonHata and the OnDurum messages.
 */
#include "newsroom/InewsFtpYonetim.h"

#include "Yardimci/ProYardimci.h"

#include "InewsOrtak.h"
#include "support/SahteFtp.h"

#include <QElapsedTimer>
#include <QThread>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <thread>

// ---- listing and story parsers ----

TEST(InewsListe, StoryTokenRule)
{
    // Each row is one listing line and the story it should give, if any. The story code is the
    // eight characters before the first colon of the token, so 1:2:3:4567 is passed over and
    // A1234567:B:C is taken. The rest of the line, trimmed, is the name and may be empty. A line
    // whose permissions start with -f gives no story.
    struct Satir {
        const char *satir;
        bool giris;
        const char *kod;
        const char *ad;
    } tablo[] = {
        {"-rw-r--r-- 1 news news 1234 2024-05-01 12:00:00 00A1B2C3:0000002F:66321A0B EVENING LEAD", true, "00A1B2C3",
         "EVENING LEAD"},
        // an 8-character word with two ":" is a time, not the token
        {"-rw 1 news 12:00:00 ABCDEFGH:1:2   WEATHER  ", true, "ABCDEFGH", "WEATHER"},
        {"-f-------- 1 news news 1234 2024-05-01 12:00:00 00A1B2C3:0000002F:66321A0B FLOATED", false, "", ""},
        {"total 12", false, "", ""},
        {"-rw-r--r-- 1 news news 1234 2024-05-01 12:00:00 NOTOKEN", false, "", ""},
        {"", false, "", ""},
        {"x 1:2:3:4567 A1234567:B:C", true, "A1234567", ""},
    };
    for (const Satir &s : tablo) {
        // The line end is added here rather than in the table, so the comparison of Tanim below
        // also shows that it is removed.
        const TINewsDosyaListe l = TInewsFtpYonetim::ListeCoz(QString::fromUtf8(s.satir) + "\r\n");
        ASSERT_EQ(l.size(), s.giris ? 1 : 0) << s.satir;
        if (!s.giris)
            continue;
        EXPECT_EQ(l[0].Kod, s.kod) << s.satir;
        EXPECT_EQ(l[0].Ad, s.ad) << s.satir;
        EXPECT_EQ(l[0].Tanim, QString::fromUtf8(s.satir)) << "the whole line, without CR LF";
        EXPECT_TRUE(l[0].Etiket.startsWith(l[0].Kod + ":"));
    }
}

TEST(InewsListe, FolderLinesOfAPlainListing)
{
    const auto l = TInewsFtpYonetim::FtpListeCoz("total 3\r\n"
                                                 "drwxr-xr-x 1 news news 0 Dec 16 10:00 .SHOW\r\n"
                                                 "-rw-r--r-- 1 news news 9 Dec 16 10:00 a story\r\n"
                                                 "drwxr-xr-x 2 news news 0 Dec 16  2025 LATE NEWS\r\n"
                                                 "drwxr-xr-x 2 news news 0 Dec 16 10:00 ..\r\n");
    // Five lines give three entries: the total line and the ".." folder are dropped. The date may
    // end in a time or a year, and a name with a blank stays whole.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Ad, ".SHOW");
    EXPECT_TRUE(l[0].Dizin);
    EXPECT_EQ(l[1].Ad, "a story");
    EXPECT_FALSE(l[1].Dizin);
    EXPECT_EQ(l[2].Ad, "LATE NEWS");
}

TEST(InewsHikaye, HeadFieldsAndHeader)
{
    TInewsIcerikAyar ayar;
    TINewsDosya d =
        TInewsFtpYonetim::HikayeCoz("<head><storyid> 42 </storyid><meta words=90 rate=180 float></head>"
                                    "<fields><f id=title> Lead </f><f id=presenter>Anna</f><f id=page-number>12</f>"
                                    "<f id=v-shot>CU</f><f id=v-format>HD</f></fields><body><p>Hello</p></body>",
                                    "fallback", ayar);
    EXPECT_EQ(d.Veri_StoryID, "42");
    EXPECT_EQ(d.Veri_MetaWords, 90);
    EXPECT_EQ(d.Veri_MetaRate, 180);
    // The reading time in seconds comes from words and rate per minute: 90 / 180 of a minute is
    // 30.
    EXPECT_EQ(d.Veri_MetaSure, 30);
    EXPECT_FALSE(d.Veri_MetaBreak);
    EXPECT_TRUE(d.Veri_MetaFloat);
    EXPECT_EQ(d.Veri_VShot, "CU");
    EXPECT_EQ(d.Veri_VFormat, "HD");
    EXPECT_EQ(d.Veri_Body, "<h1 id=\"\" name=\"12\"><pagenum>[12]</pagenum>Lead</h1>\r\n"
                           "<storyPresenter>Anna</storyPresenter>\r\n<p>Hello</p>");

    // The setting governs only the visible page number in the heading.
    ayar.BasliktaSayfaGoster = false;
    d = TInewsFtpYonetim::HikayeCoz("<fields><f id=title>Lead</f><f id=page-number>12</f></fields>"
                                    "<body>x</body>",
                                    "", ayar);
    EXPECT_EQ(d.Veri_Body, "<h1 id=\"\" name=\"12\">Lead</h1>\r\nx") << "the name attribute stays";
}

TEST(InewsHikaye, TitleRulesMetaAndCaptions)
{
    TInewsIcerikAyar ayar;
    // The listing name replaces a title only when the story has no fields block at all; a block
    // that merely lacks a title gives no heading. The duration is 0 whenever words or rate is
    // missing or unreadable. One word at 120 a minute is 0.5 seconds, which rounds to the even 0
    // and not up to 1.
    struct Durum {
        const char *ad;
        const char *veri;
        bool ccGizle;
        const char *govde;
        int sure;
    } tablo[] = {
        {"no fields block: the listing name is the title", "<head><meta words=90></head><body>b</body>", false,
         "<h1 id=\"\">NAME</h1>\r\nb", 0},
        {"fields without a title: no header", "<fields><f id=presenter>P</f></fields><body>b</body>", false,
         "<storyPresenter>P</storyPresenter>\r\nb", 0},
        {"caption-only paragraph and inline caption go",
         "<fields><f id=x>1</f></fields><body><p>a<cc>x</cc></p><p><cc>y</cc></p></body>", true, "<p>a</p>", 0},
        {"captions stay when not hidden", "<fields><f id=x>1</f></fields><body><p><cc>y</cc></p></body>", false,
         "<p><cc>y</cc></p>", 0},
        {"half a second rounds to even",
         "<head><meta words=1 rate=120 BREAK></head><fields><f id=x>1</f></fields><body></body>", false, "", 0},
        {"words not a number", "<head><meta words=x rate=60></head><fields><f id=x>1</f></fields><body></body>", false,
         "", 0},
        // malformed markup: unclosed blocks give empty parts, never an error
        {"body never closed", "<fields><f id=title>T</f></fields><body><p>cut off", false, "<h1 id=\"\">T</h1>\r\n", 0},
        {"meta never closed", "<head><meta words=90 rate=180</head>", false, "<h1 id=\"\">NAME</h1>\r\n", 0},
        {"title field never closed", "<fields><f id=title>T<f id=presenter>P</f></fields><body>b</body>", false,
         "<h1 id=\"\">T<f id=presenter>P</h1>\r\n<storyPresenter>P</storyPresenter>\r\nb", 0},
    };
    for (const Durum &t : tablo) {
        // One settings object serves all rows, so the caption switch is set anew for each.
        ayar.CCGizle = t.ccGizle;
        const TINewsDosya d = TInewsFtpYonetim::HikayeCoz(t.veri, "NAME", ayar);
        EXPECT_EQ(d.Veri_Body, t.govde) << t.ad;
        EXPECT_EQ(d.Veri_MetaSure, t.sure) << t.ad;
    }
    EXPECT_TRUE(TInewsFtpYonetim::HikayeCoz("<head><meta words=1 rate=120 BREAK></head>", "", ayar).Veri_MetaBreak);
}

TEST(InewsHikaye, CleanUpEscapesAndDropsScript)
{
    // Whole outputs are compared, so the rows also pin what must not change, such as the capitals
    // in storyPresenter and storyItem, although HTML itself ignores case in element names. Two
    // kinds of unwanted element differ: script, style and form go with their content, while a link
    // or font element loses only its tags and leaves its text.
    struct Durum {
        const char *ad;
        const char *girdi;
        const char *cikti;
    } tablo[] = {
        {"bare < and & in text", "<p>a < b & c</p>", "<p>a &lt; b &amp; c</p>"},
        {"script element", "<p>x</p><script>alert(1)</script>", "<p>x</p>"},
        {"event attribute", "<p onclick=\"evil()\" class=\"k\">x</p>", "<p class=\"k\">x</p>"},
        {"custom elements survive", "<h1 id=\"\">T</h1><pi>note</pi><storyPresenter>A</storyPresenter>",
         "<h1 id=\"\">T</h1><pi>note</pi><storyPresenter>A</storyPresenter>"},
        {"unclosed elements are closed", "<p>a <b>bold", "<p>a <b>bold</b></p>"},
        {"non-ASCII text", "<p>Haber: Çağrı İşçi – ünlü «ß» 日本</p>", "<p>Haber: Çağrı İşçi – ünlü «ß» 日本</p>"},
        // Only the script's own elements stay; what loads, styles or submits goes with its content.
        {"style element", "<style>p{color:red}</style><p>x</p>", "<p>x</p>"},
        {"image", "<p>a<img src=\"http://example.com/y.png\">b</p>", "<p>ab</p>"},
        {"link and meta",
         "<link rel=stylesheet href=\"http://example.com/s.css\"><meta http-equiv=refresh content=0><p>x</p>",
         "<p>x</p>"},
        {"form", "<p>x</p><form action=\"http://example.com/\"><p>send</p><input name=a></form>", "<p>x</p>"},
        {"unknown elements keep their text", "<p><a href=\"http://example.com/\">link</a> <font color=red>t</font></p>",
         "<p>link t</p>"},
        {"comments go", "<p>a<!-- note -->b</p>", "<p>ab</p>"},
        {"script markup kept", "<p><cc>c</cc><b>b</b><i>i</i><u>u</u></p><storyItem>k</storyItem>",
         "<p><cc>c</cc><b>b</b><i>i</i><u>u</u></p><storyItem>k</storyItem>"},
    };
    for (const Durum &t : tablo)
        EXPECT_EQ(TInewsFtpYonetim::HtmlTemizle(QString::fromUtf8(t.girdi)), QString::fromUtf8(t.cikti)) << t.ad;
}

TEST(InewsHikaye, HiddenPairsAndCommentBrackets)
{
    TInewsIcerikAyar a;
    a.ParGizle = true;
    a.ParGizleMetinDizi = {{"A", "B"}, {"C", ""}};
    // Both stretches from A to B go, which leaves the two hyphens and the C. The pair with an
    // empty end mark is skipped, otherwise the C would be affected.
    EXPECT_EQ(TInewsFtpYonetim::VeriDuzelt("AxB-AyB-C", a), "--C");
    a.ParGizle = false;
    EXPECT_EQ(TInewsFtpYonetim::VeriDuzelt("AxB", a), "AxB");

    a.YorumAyiraclar = true;
    a.YorumAyiracA = "[[";
    a.YorumAyiracB = "]]";
    EXPECT_EQ(TInewsFtpYonetim::VeriDuzelt("a[[b]]c[[d]]", a), "a<pi>b</pi>c<pi>d</pi>");
    // A comment that starts in one paragraph and ends in the next becomes one pi element in each,
    // since a single one would cross the paragraph borders.
    EXPECT_EQ(TInewsFtpYonetim::VeriDuzelt("<p>[[x</p><p>y]]</p>", a), "<p><pi>x</pi></p><p><pi>y</pi></p>");
    // Brackets that occur in the inserted markup must not be found again.
    a.YorumAyiracA = "<";
    a.YorumAyiracB = ">";
    EXPECT_EQ(TInewsFtpYonetim::VeriDuzelt("a<b>c", a), "a<pi>b</pi>c");
    // The closing bracket is still the '>' set above, so the text below holds a complete pair and
    // only the blank opening bracket keeps it from matching.
    a.YorumAyiracA = " ";
    EXPECT_EQ(TInewsFtpYonetim::VeriDuzelt("a b>c", a), "a b>c") << "a blank bracket is off";
}

// ---- against a server ----

class InewsSunucu : public ::testing::Test {
protected:
    // Declared before the client and therefore destroyed after it, so the server is still there
    // when the client goes away.
    SahteFtp ftp;
    TInewsFtpYonetim inews;
    QStringList durumlar;
    // Guards durumlar: in CancelAndSupersede a second thread loads on the same client, so status
    // messages can arrive from two threads.
    std::mutex durumKilit;

    void SetUp() override
    {
        // After the password come the switches for TLS, passive mode and binary transfer; the
        // tests further down change them one by one or together.
        inews.BaglantiHazirla("127.0.0.1", ftp.port(), "news", "gizli", false, true, true, false);
        // Milliseconds. The tests of stalled transfers and refused connections measure against
        // this value, so their limits have to be adjusted together with it.
        inews.ZamanAsimiAta(1500);
        inews.OnDurum = [this](TInewsFtpYonetim *, const QString &d) {
            std::lock_guard<std::mutex> k(durumKilit);
            durumlar << d;
        };
    }
    QStringList durum()
    {
        std::lock_guard<std::mutex> k(durumKilit);
        return durumlar;
    }
};

TEST_F(InewsSunucu, FullLoadGivesStoriesProgressAndPartialDisplays)
{
    // Twelve stories are just enough for one partial display: it comes after the eleventh, and the
    // finished list is not reported through that callback, hence exactly one entry in ara.
    inewsKuyruk(ftp, ".SHOW.RUNDOWN", 12);
    QStringList ara;
    inews.OnAkisYukleniyor = [&](TInewsFtpYonetim *, const QString &m) { ara << m; };
    ASSERT_TRUE(inews.Baglan()) << inews.SonHata().toStdString();
    ASSERT_TRUE(inews.AkisYukle(".SHOW.RUNDOWN"));
    const TINewsDosyaListe l = inews.Dosyalar();
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[0].Kod, inewsKod(1));
    EXPECT_EQ(l[0].Ad, "STORY 1");
    EXPECT_EQ(l[0].Veri_Body, "<h1 id=\"\">Story 1</h1>\r\n<storyPresenter>ANNA</storyPresenter>\r\n<p>Text 1</p>");
    EXPECT_EQ(durum().value(0), "FTP Receiving: 0 / 12");
    EXPECT_EQ(durum().last(), "FTP received: 12");
    ASSERT_EQ(ara.size(), 1) << "after the 11th story";
    EXPECT_TRUE(ara[0].endsWith("<p>Text 11</p>"));
    EXPECT_EQ(inews.AktifDizin(), ".SHOW.RUNDOWN");
    EXPECT_TRUE(inews.AkisMetinGetir().endsWith("<p>Text 12</p>"));
    EXPECT_FALSE(inews.Yukleniyor);
    // One download per story, a single listing and a single login show that nothing is fetched
    // twice and that no reconnect happens between stories.
    EXPECT_EQ(ftp.sayi("RETR"), 12);
    EXPECT_EQ(ftp.sayi("LIST -l --full-time"), 1);
    EXPECT_EQ(ftp.sayi("USER"), 1) << "the control connection is kept";
}

TEST_F(InewsSunucu, NonAsciiStoryAndMarkupInTheTitle)
{
    // The entry's name comes from the listing line and the heading from the story's title field,
    // so the two differ here. In the title the ampersand is escaped while the b element is kept as
    // markup.
    ftp.hikaye("Q", inewsSatir(1, "ÇAĞRI"), inewsKod(1),
               inewsHikaye("Tom & Jerry <b>live</b>", QString::fromUtf8("<p>Gazze’de «ateşkes» – 日本語 ✓</p>")));
    ASSERT_TRUE(inews.Baglan());
    ASSERT_TRUE(inews.AkisYukle("Q"));
    const TINewsDosyaListe l = inews.Dosyalar();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Ad, QString::fromUtf8("ÇAĞRI"));
    EXPECT_EQ(l[0].Veri_Body, QString::fromUtf8("<h1 id=\"\">Tom &amp; Jerry <b>live</b></h1>\r\n"
                                                "<storyPresenter>ANNA</storyPresenter>\r\n"
                                                "<p>Gazze’de «ateşkes» – 日本語 ✓</p>"));
}

TEST_F(InewsSunucu, UpdateDownloadsOnlyWhatChanged)
{
    inewsKuyruk(ftp, "Q", 3);
    ASSERT_TRUE(inews.Baglan());
    ASSERT_TRUE(inews.AkisYukle("Q"));
    // Messages and recorded commands of the full load are discarded, so that the checks below
    // count only what the updates do.
    durumlar.clear();
    ftp.komutlariSil();

    // False means that nothing changed, not that something failed; in that case no status message
    // is sent either.
    EXPECT_FALSE(inews.AkisGuncelle()) << "no change";
    EXPECT_TRUE(durum().isEmpty());
    EXPECT_EQ(ftp.sayi("RETR"), 0);

    ftp.hikaye("Q", inewsSatir(4, "NEW"), inewsKod(4), inewsHikaye("New", "<p>fresh</p>"));
    EXPECT_TRUE(inews.AkisGuncelle());
    EXPECT_EQ(ftp.komutlar().filter("RETR"), QStringList{"RETR " + inewsKod(4)});
    EXPECT_EQ(durum().last(), "FTP received: 1");
    EXPECT_EQ(inews.Dosyalar().size(), 4);

    // Edited on the server: its line carries a new stamp.
    ftp.komutlariSil();
    // The code stays the same, but surum 7 changes the seconds and the middle part of the token.
    // Stories are therefore recognised by their whole line: a comparison of codes alone would miss
    // the edit.
    ftp.hikaye("Q", inewsSatir(2, "STORY 2", 7), inewsKod(2), inewsHikaye("Story 2", "<p>edited</p>"));
    EXPECT_TRUE(inews.AkisGuncelle());
    EXPECT_EQ(ftp.komutlar().filter("RETR"), QStringList{"RETR " + inewsKod(2)});
    EXPECT_TRUE(inews.Dosyalar()[1].Veri_Body.endsWith("<p>edited</p>"));

    ftp.hikayeSil("Q", inewsKod(4));
    // A removed story counts as a change although nothing has to be downloaded for it.
    EXPECT_TRUE(inews.AkisGuncelle());
    EXPECT_EQ(inews.Dosyalar().size(), 3);
    EXPECT_FALSE(inews.AkisMetinGetir().contains("fresh"));
}

// An update keeps every story whose line it finds again, wherever the line
// moved and however often it appears; only unknown lines are downloaded.
TEST_F(InewsSunucu, UpdateFollowsReorderedAndRepeatedLines)
{
    inewsKuyruk(ftp, "Q", 3);
    // Story 4 is put on the server but left out of the first listing, so that its file can be
    // fetched once its line appears in the last row of the table.
    ftp.hikaye("Q", inewsSatir(4, "STORY 4"), inewsKod(4), inewsHikaye("Story 4", "<p>Text 4</p>"));
    ftp.satirlar("Q", {inewsSatir(1, "STORY 1"), inewsSatir(2, "STORY 2"), inewsSatir(3, "STORY 3")});
    ASSERT_TRUE(inews.Baglan());
    ASSERT_TRUE(inews.AkisYukle("Q"));

    const auto satir = [](int no) { return inewsSatir(no, QString("STORY %1").arg(no)); };
    struct Durum {
        const char *ad;
        QStringList liste;
        bool degisti;
        std::vector<int> hikayeler;   // the story behind each entry, in order
        QStringList indirilen;
    };
    const std::vector<Durum> durumlar = {
        {"unchanged", {satir(1), satir(2), satir(3)}, false, {1, 2, 3}, {}},
        {"reordered", {satir(3), satir(1), satir(2)}, true, {3, 1, 2}, {}},
        {"a line twice", {satir(3), satir(3), satir(1), satir(2)}, true, {3, 3, 1, 2}, {}},
        {"held twice, listed once", {satir(2), satir(3)}, true, {2, 3}, {}},
        {"a new line between", {satir(2), satir(4), satir(3), satir(2)}, true, {2, 4, 3, 2}, {"RETR " + inewsKod(4)}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        ftp.satirlar("Q", d.liste);
        ftp.komutlariSil();
        EXPECT_EQ(inews.AkisGuncelle(), d.degisti);
        EXPECT_EQ(ftp.komutlar().filter("RETR"), d.indirilen);
        const TINewsDosyaListe l = inews.Dosyalar();
        ASSERT_EQ(l.size(), qsizetype(d.hikayeler.size()));
        for (size_t i = 0; i < d.hikayeler.size(); ++i) {
            EXPECT_EQ(l[qsizetype(i)].Kod, inewsKod(d.hikayeler[i])) << i;
            // The body is compared as well as the code, so a story kept under the wrong line would
            // show.
            EXPECT_TRUE(l[qsizetype(i)].Veri_Body.endsWith(QString("<p>Text %1</p>").arg(d.hikayeler[i]))) << i;
        }
    }
}

// The story log: a full load writes each body as it came, an update the
// body as it is kept (cleaned).
TEST_F(InewsSunucu, TheStoryLogHoldsTheDownloadedBodyOnLoadAndTheCleanedOneOnUpdate)
{
    QTemporaryDir log;
    TProYardimci::GunlukBagla(nullptr, log.path() + "/", "Studio");
    // Resets the log target on every way out, including the early return of a failed ASSERT, so
    // later tests do not write into this folder. Being declared after log, it runs before the
    // folder is deleted.
    struct Birak {
        ~Birak() { TProYardimci::GunlukBagla(nullptr, QString(), QString()); }
    } birak;
    // Reads all log files anew on each call. The directory iterator promises no order, so an entry
    // has to be picked by its content and not by its position.
    auto kayitlar = [&] {
        QStringList s;
        QDirIterator i(log.path() + "/Ftp", {"*.txt"}, QDir::Files, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            QFile f(i.next());
            if (f.open(QIODevice::ReadOnly))
                s << QString::fromUtf8(f.readAll());
        }
        return s;
    };
    TInewsIcerikAyar ayar;
    ayar.Logging = true;
    ayar.LogAdres = "inews1";
    // With comment brackets switched on, the downloaded and the cleaned body differ, which makes
    // visible which of them was logged.
    ayar.YorumAyiraclar = true;
    ayar.YorumAyiracA = "[[";
    ayar.YorumAyiracB = "]]";
    inews.IcerikAyarAta(ayar);
    ftp.hikaye("Q", inewsSatir(1, "ONE"), inewsKod(1), inewsHikaye("One", "<p>a [[first]] b</p>"));
    ASSERT_TRUE(inews.Baglan());
    ASSERT_TRUE(inews.AkisYukle("Q"));
    QStringList k = kayitlar();
    ASSERT_EQ(k.size(), 1);
    EXPECT_TRUE(k[0].endsWith("<p>a [[first]] b</p>")) << k[0].toStdString();

    ftp.hikaye("Q", inewsSatir(2, "TWO"), inewsKod(2), inewsHikaye("Two", "<p>c [[second]] d</p>"));
    ASSERT_TRUE(inews.AkisGuncelle());
    // The entry of the full load is still in the folder; the filter leaves only the one written by
    // the update.
    k = kayitlar().filter("second");
    ASSERT_EQ(k.size(), 1);
    EXPECT_TRUE(k[0].endsWith("<p>c <pi>second</pi> d</p>")) << k[0].toStdString();
    EXPECT_TRUE(inews.Dosyalar()[1].Veri_Body.endsWith(k[0].mid(1))) << "the body as kept";
}

TEST_F(InewsSunucu, EmptyQueueAndMissingFolder)
{
    ftp.dizin("BOS");
    ASSERT_TRUE(inews.Baglan());
    // An empty queue also returns false, yet its folder becomes the active one, as the check after
    // the next load shows. So false does not by itself mean an error: SonHata tells of the missing
    // folder, and the connection survives both.
    EXPECT_FALSE(inews.AkisYukle("BOS"));
    EXPECT_TRUE(inews.Dosyalar().isEmpty());
    EXPECT_FALSE(inews.Yukleniyor);

    EXPECT_FALSE(inews.AkisYukle("NOWHERE"));
    EXPECT_EQ(inews.SonHata(), "550 NOWHERE: no such folder.");
    EXPECT_EQ(inews.AktifDizin(), "BOS") << "the old folder stays";
    EXPECT_TRUE(inews.Aktif());
}

TEST_F(InewsSunucu, WrongPasswordAndAbsentServer)
{
    inews.BaglantiHazirla("127.0.0.1", ftp.port(), "news", "wrong", false, true, true, false);
    EXPECT_FALSE(inews.Baglan());
    EXPECT_EQ(inews.SonHata(), "530 Login incorrect.");
    EXPECT_FALSE(inews.Aktif());
    // The same failed login is reported in two ways: Baglan returns false and fills SonHata,
    // AktifAyarla(true) throws.
    EXPECT_THROW(inews.AktifAyarla(true), EInewsHata);
    for (const QString &c : ftp.komutlar())
        EXPECT_FALSE(c.contains("wrong"));

    quint16 bos;
    {
        // This server exists only to obtain a port number. It is gone at the end of the block, and
        // so nothing listens there when the client connects.
        SahteFtp gecici;
        bos = gecici.port();
    }
    inews.BaglantiHazirla("127.0.0.1", bos, "news", "gizli", false, true, true, false);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(inews.Baglan());
    // The limit equals the time-out set in SetUp: a refused connection has to fail on its own and
    // not by waiting the time-out out.
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_FALSE(inews.SonHata().isEmpty());
    EXPECT_FALSE(inews.SonHata().contains("gizli"));
}

TEST_F(InewsSunucu, DroppedTransferKeepsWhatArrived)
{
    inewsKuyruk(ftp, "Q", 4);
    ftp.kesikDosya(inewsKod(3));
    ASSERT_TRUE(inews.Baglan());
    // A transfer that breaks off throws, in contrast to the missing folder above, which only makes
    // the load return false.
    EXPECT_THROW(inews.AkisYukle("Q"), EInewsHata);
    EXPECT_FALSE(inews.Yukleniyor);
    const TINewsDosyaListe l = inews.Dosyalar();
    // The list keeps an entry for each listed story; those not fully received have an empty body,
    // and the ones before the break keep theirs.
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[1].Veri_Body.endsWith("<p>Text 2</p>"));
    EXPECT_TRUE(l[2].Veri_Body.isEmpty());
    EXPECT_FALSE(inews.Aktif()) << "the connection is gone";
    EXPECT_TRUE(inews.AktifDizin().isEmpty());
    // Without a connection an update returns false instead of throwing, the same answer as for "no
    // change". Aktif() tells the two apart.
    EXPECT_FALSE(inews.AkisGuncelle()) << "updates stop without a connection";
}

TEST_F(InewsSunucu, StalledTransferEndsAfterTheTimeOut)
{
    inewsKuyruk(ftp, "Q", 2);
    // The server leaves the second file hanging without closing the connection, so only the
    // client's own time-out can end the load. The limit of 4000 leaves room above the configured
    // 1500.
    ftp.duranDosya(inewsKod(2));
    ASSERT_TRUE(inews.Baglan());
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(inews.AkisYukle("Q"), EInewsHata);
    EXPECT_LT(t.elapsed(), 4000);
}

TEST_F(InewsSunucu, FailedListingInAnUpdateKeepsTheList)
{
    inewsKuyruk(ftp, "Q", 2);
    ASSERT_TRUE(inews.Baglan());
    ASSERT_TRUE(inews.AkisYukle("Q"));
    ftp.gecikmeMsn = 4000;   // the listing stalls past the reply time-out
    // The new listing must be complete before the held list is touched, otherwise a failed update
    // would leave the display empty.
    EXPECT_THROW(inews.AkisGuncelle(), EInewsHata);
    EXPECT_EQ(inews.Dosyalar().size(), 2);
}

TEST_F(InewsSunucu, CancelAndSupersede)
{
    inewsKuyruk(ftp, "Q", 40);
    inewsKuyruk(ftp, "R", 3);
    ASSERT_TRUE(inews.Baglan());
    inews.OnDurum = [&](TInewsFtpYonetim *, const QString &d) {
        // Four stories are complete when this message arrives. The cancel takes effect after the
        // fifth, so five are kept, and AkisYukle still returns true. It is called from inside the
        // callback, that is, while the load is running.
        if (d == "FTP Receiving: 4 / 40")   // Escape while the fifth story downloads
            inews.AkisYukleIptal();
        std::lock_guard<std::mutex> k(durumKilit);
        durumlar << d;
    };
    EXPECT_TRUE(inews.AkisYukle("Q"));
    EXPECT_EQ(inews.Dosyalar().size(), 5);
    EXPECT_EQ(durum().last(), "FTP receiving aborted by user!");

    // A second load started while the first downloads takes over.
    std::thread ikinci;
    durumlar.clear();
    ftp.komutlariSil();
    inews.OnDurum = [&](TInewsFtpYonetim *, const QString &d) {
        // The joinable check allows only one second thread: assigning a new thread to one that is
        // still joinable would end the program through std::terminate.
        if (d == "FTP Receiving: 2 / 40" && !ikinci.joinable())
            ikinci = std::thread([&] { inews.AkisYukle("R"); });
        std::lock_guard<std::mutex> k(durumKilit);
        durumlar << d;
    };
    // A small delay per reply keeps the first load busy long enough for the second thread to step
    // in before all forty stories are through.
    ftp.gecikmeMsn = 30;
    EXPECT_TRUE(inews.AkisYukle("Q"));
    // The join must come before the results are read, as the second load may still be running when
    // the first one returns.
    ikinci.join();
    EXPECT_TRUE(durum().contains("FTP received!"));
    // Two complete loads would need 43 downloads; fewer means that the first one stopped early. It
    // nevertheless returned true, so the caller cannot tell from the result whose list is now
    // held.
    EXPECT_LT(ftp.sayi("RETR"), 40 + 3) << "the first load gave way";
    const TINewsDosyaListe l = inews.Dosyalar();
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[2].Veri_Body.endsWith("<p>Text 3</p>"));
    EXPECT_EQ(inews.AktifDizin(), "R");
}

TEST_F(InewsSunucu, ActiveModeAsciiAndQueueSearch)
{
    inewsKuyruk(ftp, "Q", 2);
    // Passive mode and binary transfer are both off, which the command counts below confirm.
    inews.BaglantiHazirla("127.0.0.1", ftp.port(), "news", "gizli", false, false, false, false);
    ASSERT_TRUE(inews.Baglan());
    ASSERT_TRUE(inews.AkisYukle("Q"));
    EXPECT_EQ(inews.Dosyalar().size(), 2);
    // In active mode each data connection is announced by its own command, and there are three:
    // the listing and two stories. Either form of the command is accepted.
    EXPECT_GE(ftp.sayi("EPRT") + ftp.sayi("PORT"), 3);
    EXPECT_EQ(ftp.sayi("PASV") + ftp.sayi("EPSV"), 0);
    EXPECT_GE(ftp.sayi("TYPE A"), 1);
    EXPECT_EQ(ftp.sayi("TYPE I"), 0);

    ftp.altDizin("/", ".SHOW", ".SHOW");
    ftp.altDizin(".SHOW", ".RUNDOWN", ".SHOW.RUNDOWN");
    ftp.altDizin(".SHOW", ".NEWS", ".SHOW.NEWS");
    ftp.altDizin(".SHOW.NEWS", ".RUNDOWN", ".SHOW.NEWS.RUNDOWN");
    QStringList bulunan;
    // The search goes down through subfolders and returns the full names: the direct child of
    // .SHOW first, then the one below .NEWS.
    EXPECT_EQ(inews.FtpDizinleriListele(".RUNDOWN", ".SHOW", true, bulunan), 2);
    EXPECT_EQ(bulunan, (QStringList{".SHOW.RUNDOWN", ".SHOW.NEWS.RUNDOWN"}));
    // A start folder that cannot be opened throws here, while AkisYukle answers a missing folder
    // with false.
    EXPECT_THROW(inews.FtpDizinleriListele(".RUNDOWN", "MISSING", true, bulunan), EInewsHata);

    inews.BaglantiHazirla("127.0.0.1", ftp.port(), "news", "gizli", true, false, true, false);
    EXPECT_FALSE(inews.Baglan()) << "FTPS in active mode would send data in clear";
    EXPECT_TRUE(inews.SonHata().contains("passive"));
}

// ---- a real FTP server ----

// vsftpd runs as the launching user (root in CI or not) with anonymous
// logins whose password must be on a list, so a wrong one is refused.
class Vsftpd : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    QProcess surec;
    quint16 port = 0;

    void SetUp() override
    {
        // A skip in SetUp leaves out the test body, but TearDown still runs and so has to cope
        // with a process that was never started.
        if (QStandardPaths::findExecutable("vsftpd", {"/usr/sbin", "/usr/bin"}).isEmpty())
            GTEST_SKIP() << "vsftpd is not installed";
        const QString kok = dizin.path() + "/kok";
        QDir().mkpath(kok + "/.SHOW/.RUNDOWN");
        yaz(kok + "/.SHOW/story.txt", QString::fromUtf8("<body><p>Çay – 日本</p></body>").toUtf8());
        yaz(dizin.path() + "/parolalar", "dogru-parola\n");
    }
    void TearDown() override
    {
        if (surec.state() != QProcess::NotRunning) {
            surec.terminate();
            // The server gets three seconds to end by itself before it is killed; the second wait
            // collects the process before its configuration and files are deleted with the
            // temporary folder.
            if (!surec.waitForFinished(3000))
                surec.kill();
            surec.waitForFinished(3000);
        }
    }
    static void yaz(const QString &dosya, const QByteArray &veri)
    {
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(veri);
    }
    // Starts the server with extra configuration lines; ready once it accepts a login.
    void baslat(const QString &ek = QString(), bool guvenli = false, const QString &ca = QString())
    {
        {
            SahteFtp bos;   // a free port
            // The number outlives the block, the server that held it does not; the port has to be
            // released again before vsftpd can bind to it.
            port = bos.port();
        }
        // With background=NO the server remains the process that surec started, so terminating
        // surec really stops it. The force_dot_files option is needed for folders such as .RUNDOWN
        // to appear in a plain listing.
        yaz(dizin.path() + "/vsftpd.conf",
            QString("listen=YES\nlisten_address=127.0.0.1\nlisten_port=%1\nbackground=NO\n"
                    "run_as_launching_user=YES\nanonymous_enable=YES\nlocal_enable=NO\n"
                    "anon_root=%2/kok\nsecure_email_list_enable=YES\nemail_password_file=%2/parolalar\n"
                    "write_enable=NO\nseccomp_sandbox=NO\npasv_enable=YES\npasv_address=127.0.0.1\n"
                    "xferlog_enable=NO\nforce_dot_files=YES\nvsftpd_log_file=%2/log\n")
                    .arg(port)
                    .arg(dizin.path())
                    .toUtf8()
                + ek.toUtf8());
        surec.start(QStandardPaths::findExecutable("vsftpd", {"/usr/sbin", "/usr/bin"}),
                    {dizin.path() + "/vsftpd.conf"});
        ASSERT_TRUE(surec.waitForStarted());
        TInewsFtpYonetim deneme;
        deneme.BaglantiHazirla("127.0.0.1", port, "anonymous", "dogru-parola", guvenli, true, true, false);
        deneme.CaDosyaAta(ca);
        QElapsedTimer t;
        t.start();
        // A started process does not yet listen, so the login is tried every 20 ms for up to five
        // seconds. The guvenli and ca arguments must fit the extra configuration, or this trial
        // login can never succeed.
        while (!deneme.Baglan() && t.elapsed() < 5000)
            QThread::msleep(20);
        ASSERT_TRUE(deneme.Aktif()) << deneme.SonHata().toStdString();
    }
    // A certificate authority of the test's own and a server certificate for 127.0.0.1.
    QString sertifikaKur()
    {
        // Returns the path of the authority's certificate, or an empty string if a step fails. The
        // order matters: the last step signs the request from the second with the key from the
        // first.
        const QString d = dizin.path();
        // The client connects to an IP address, and a certificate check looks for that in the
        // subjectAltName entry, which the signing step takes from this file.
        yaz(d + "/ek.cnf", "subjectAltName=IP:127.0.0.1\n");
        const QList<QStringList> adimlar = {
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out", d + "/ca.pem", "-days",
             "2", "-subj", "/CN=Pravio Test CA"},
            {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/srv.key", "-out", d + "/srv.csr", "-subj",
             "/CN=127.0.0.1"},
            {"x509", "-req", "-in", d + "/srv.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key", "-CAcreateserial",
             "-out", d + "/srv.pem", "-days", "2", "-extfile", d + "/ek.cnf"},
        };
        for (const QStringList &a : adimlar) {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.setStandardErrorFile(QProcess::nullDevice());
            p.start("openssl", a);
            if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                return QString();
        }
        return d + "/ca.pem";
    }
};

TEST_F(Vsftpd, LoginFoldersAndStoryText)
{
    baslat();
    TInewsFtpYonetim inews;
    inews.BaglantiHazirla("127.0.0.1", port, "anonymous", "yanlis", false, true, true, false);
    EXPECT_FALSE(inews.Baglan());
    EXPECT_TRUE(inews.SonHata().startsWith("530")) << inews.SonHata().toStdString();

    inews.BaglantiHazirla("127.0.0.1", port, "anonymous", "dogru-parola", false, true, true, false);
    ASSERT_TRUE(inews.Baglan()) << inews.SonHata().toStdString();
    ASSERT_TRUE(inews.FtpListele(".SHOW")) << inews.SonHata().toStdString();
    const auto l = inews.FtpListe();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Ad, ".RUNDOWN");
    EXPECT_TRUE(l[0].Dizin);
    EXPECT_EQ(l[1].Ad, "story.txt");
    EXPECT_FALSE(l[1].Dizin);
    // The bare file name works because listing .SHOW has also made it the active folder; the check
    // at the end of the test confirms this after a failed change of folder.
    EXPECT_EQ(inews.DosyaMetinIndir("story.txt"), QString::fromUtf8("<body><p>Çay – 日本</p></body>"));
    EXPECT_FALSE(inews.AktifDizinAc(".NONE"));
    EXPECT_TRUE(inews.SonHata().startsWith("550"));
    EXPECT_EQ(inews.AktifDizin(), ".SHOW");
}

TEST_F(Vsftpd, SecureFtpChecksTheCertificate)
{
    // Has to run before baslat, because the configuration names the certificate files and the
    // trial login needs the authority's certificate.
    const QString ca = sertifikaKur();
    ASSERT_FALSE(ca.isEmpty()) << "openssl could not make the test certificates";
    const QString d = dizin.path();
    // TLS is required on the login and on every data connection.
    baslat(QString("ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
                   "require_ssl_reuse=NO\nrsa_cert_file=%1/srv.pem\nrsa_private_key_file=%1/srv.key\n")
               .arg(d),
           true, ca);

    TInewsFtpYonetim inews;
    inews.BaglantiHazirla("127.0.0.1", port, "anonymous", "dogru-parola", true, true, true, false);
    inews.CaDosyaAta(ca);
    ASSERT_TRUE(inews.Baglan()) << inews.SonHata().toStdString();
    ASSERT_TRUE(inews.FtpListele(".SHOW")) << inews.SonHata().toStdString();
    // The listing and the story each need an encrypted data connection, as the server refuses
    // plain ones here. Success shows that not only the login is protected.
    EXPECT_EQ(inews.FtpListe().size(), 2);
    EXPECT_EQ(inews.DosyaMetinIndir("story.txt"), QString::fromUtf8("<body><p>Çay – 日本</p></body>"));

    // Without the test's CA the server is unknown: refused before the login.
    TInewsFtpYonetim yabanci;
    yabanci.BaglantiHazirla("127.0.0.1", port, "anonymous", "dogru-parola", true, true, true, false);
    // User and password are the right ones, and the only difference from the client above is the
    // absent CaDosyaAta call; what fails is the certificate check.
    EXPECT_FALSE(yabanci.Baglan());
    EXPECT_TRUE(yabanci.SonHata().contains("certificate", Qt::CaseInsensitive)) << yabanci.SonHata().toStdString();

    // Plain FTP to that server is refused by the server.
    TInewsFtpYonetim duz;
    duz.BaglantiHazirla("127.0.0.1", port, "anonymous", "dogru-parola", false, true, true, false);
    EXPECT_FALSE(duz.Baglan());
}
