/*
 * Checks the client's end of the engine link: cutting replies out of the byte stream, writing
 * command lines, and making, losing and retaking the connection. The first two tests drive
 * HavuzKes alone with a buffer and a search position; the others connect a TIstemciYonetim to a
 * SahteMotor over loopback TCP. Results there come through the event loop, so bekle waits for a
 * condition, while dinlen lets time pass to show that nothing more happens. The fixture shortens
 * the retry interval, which keeps those quiet periods brief.
 */
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/baglanti/YayinKomut.h"

#include "platform/SoketSahibi.h"

#include "support/Bekle.h"
#include "support/SahteMotor.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using TYanit = TIstemciYonetim::TYanit;

// The line break stands outside the element, so it stays in the buffer after the last reply has
// been cut; that is why the tests expect "\r\n" as the rest.
QByteArray Yanit(const char *komut, const char *param, const QByteArray &govde)
{
    return QByteArray("<pravio komut=\"") + komut + "\" param=\"" + param + "\">" + govde + "</pravio>\r\n";
}

}   // namespace

TEST(IstemciYonetim, RepliesAreCutFromTheStreamWhole)
{
    // The two bytes C4 9F are one letter in UTF-8. A read may end between them, so bytes have to
    // be collected and decoded only when the reply is whole.
    const QByteArray durum = Yanit("DURUM", "BILGI", "<PRAVIO>\r<DURUM PrompterAktifHaber=\"\xC4\x9F\" /></PRAVIO>");
    struct Durum {
        const char *ad;
        QList<QByteArray> parcalar;      // arrivals
        // One list for each arrival; an empty one means that no reply may come out yet.
        QList<QList<TYanit>> beklenen;   // replies after each arrival
        QByteArray kalan;
    };
    // In the first row the last six bytes are "vio>" and the line break, so the first piece ends
    // in "</pra". In the row without a reply element everything up to the last closing tag is
    // thrown away, leaving nothing. Without a closing tag all bytes are kept for the next read.
    const std::vector<Durum> durumlar = {
        {"closing tag in the second piece",
         {durum.left(durum.size() - 6), durum.right(6)},
         {{}, {{"DURUM", "BILGI", QString::fromUtf8("<PRAVIO>\r<DURUM PrompterAktifHaber=\"\xC4\x9F\" /></PRAVIO>")}}},
         "\r\n"},
        {"a character split between two reads",
         {durum.left(durum.indexOf('\x9F')), durum.mid(durum.indexOf('\x9F'))},
         {{}, {{"DURUM", "BILGI", QString::fromUtf8("<PRAVIO>\r<DURUM PrompterAktifHaber=\"\xC4\x9F\" /></PRAVIO>")}}},
         "\r\n"},
        {"two replies in one read",
         {Yanit("HIZ", "", "a") + Yanit("ICERIK", "YAZI", "b")},
         {{{"HIZ", "", "a"}, {"ICERIK", "YAZI", "b"}}},
         "\r\n"},
        {"an empty body is dropped",
         {Yanit("PROGRAM", "KAPANDI", "") + Yanit("HIZ", "", "x")},
         {{{"HIZ", "", "x"}}},
         "\r\n"},
        {"no param attribute", {"<pravio komut=\"DURUM\">b</pravio>"}, {{{"DURUM", "", "b"}}}, ""},
        {"text without a reply element", {"garbage</pravio><pravio komut=\"HIZ\"x</pravio>"}, {{}}, ""},
        {"nothing closed yet", {"<pravio komut=\"DURUM\">abc"}, {{}}, "<pravio komut=\"DURUM\">abc"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The buffer and the search position belong together and live through all arrivals of a
        // row. HavuzKes changes both: it removes what it has cut and notes how far it has
        // searched.
        QByteArray havuz;
        qsizetype bakilan = 0;
        for (int i = 0; i < d.parcalar.size(); ++i) {
            havuz += d.parcalar[i];
            const QList<TYanit> y = TIstemciYonetim::HavuzKes(havuz, bakilan);
            // An ASSERT, because the loop below indexes the expected list by the number of replies
            // received.
            ASSERT_EQ(y.size(), d.beklenen[i].size());
            for (int j = 0; j < y.size(); ++j) {
                EXPECT_EQ(y[j].Komut, d.beklenen[i][j].Komut);
                EXPECT_EQ(y[j].Param, d.beklenen[i][j].Param);
                EXPECT_EQ(y[j].Mesaj, d.beklenen[i][j].Mesaj);
            }
        }
        EXPECT_EQ(havuz, d.kalan);
    }
}

TEST(IstemciYonetim, AClosingTagSplitAcrossReadsIsFoundOnceWhole)
{
    // The reader goes on from where it stopped searching: a closing tag that
    // began in the bytes already searched must not be skipped, in any split
    // and in reads of one byte.
    const QByteArray yanit = Yanit("ICERIK", "YAZI", QByteArray(3000, 'x')) + Yanit("HIZ", "", "7");
    // The first closing tag, the one that ends the long reply.
    const qsizetype son = yanit.indexOf("</pravio>");
    std::vector<std::pair<std::string, QList<QByteArray>>> durumlar;
    // The tag has nine bytes, so i from 1 to 8 covers each place inside it. The middle piece is
    // three bytes: with i = 1 the reads end in "<", "/pr" and the rest, so the tag is spread over
    // three of them; from i = 6 the second read completes it.
    for (qsizetype i = 1; i < 9; ++i)
        durumlar.push_back({"split " + std::to_string(i) + " into the tag",
                            {yanit.left(son + i), yanit.mid(son + i, 3), yanit.mid(son + i + 3)}});
    QList<QByteArray> birer;
    for (char c : yanit)
        birer.append(QByteArray(1, c));
    durumlar.push_back({"one byte a read", birer});
    for (const auto &[ad, parcalar] : durumlar) {
        SCOPED_TRACE(ad);
        QByteArray havuz;
        qsizetype bakilan = 0;
        QList<TYanit> hepsi;
        for (const QByteArray &p : parcalar) {
            havuz += p;
            hepsi += TIstemciYonetim::HavuzKes(havuz, bakilan);
            // Cutting shortens the buffer, so the position has to move back with it; beyond the
            // end it would skip bytes that arrive later.
            EXPECT_LE(bakilan, havuz.size());
        }
        // Two exactly: no reply is lost at a split, and none is cut twice.
        ASSERT_EQ(hepsi.size(), 2);
        EXPECT_EQ(hepsi[0].Komut, "ICERIK");
        EXPECT_EQ(hepsi[0].Mesaj, QString(3000, 'x'));
        EXPECT_EQ(hepsi[1].Komut, "HIZ");
        EXPECT_EQ(hepsi[1].Mesaj, "7");
        EXPECT_EQ(havuz, "\r\n");
    }
}

// Gives each test a listening engine and a client that is not connected yet. The engine is
// declared first and so destroyed last, after the client has gone.
class IstemciTest : public ::testing::Test {
protected:
    SahteMotor motor;
    TIstemciYonetim istemci;
    void SetUp() override
    {
        // With retries this close together, a quiet period of 300 holds several of them.
        istemci.YenidenBaglanAralik = 50;
        istemci.BaglanZamanAsimi = 2000;
    }
    // Waits for both ends. The system can complete a connection before the engine's side has taken
    // it up, and a test that sends from the engine needs that side ready.
    bool baglan()
    {
        istemci.Baglan("127.0.0.1", motor.port());
        return bekle([&] { return istemci.Bagli(); }) && motor.baglantiBekle();
    }
};

TEST_F(IstemciTest, CommandLinesAreWrittenAsTheEngineReadsThem)
{
    EXPECT_FALSE(istemci.KomutGonder("DURUM", "BILGI", ""));   // not connected: nothing
    ASSERT_TRUE(baglan());
    EXPECT_TRUE(istemci.KomutGonder("DURUM", "BILGI", ""));
    EXPECT_TRUE(istemci.KomutGonder("PROMPTER", "HIZ", "-3"));
    EXPECT_TRUE(istemci.KomutGonder("SPOT", "YAZI", QString::fromUtf8("\xC3\x87ok g\xC3\xBCzel")));
    // A line break in a value would start a command of its own at the engine.
    EXPECT_TRUE(istemci.KomutGonder("SPOT", "YAZI", "a\r\nPROGRAM KAPAT"));
    // An empty value leaves the blank after the parameter. CR and LF each become a blank, hence
    // the two between "a" and PROGRAM. The whole input is compared, so it would also show if the
    // command refused before the connection had been kept and sent later.
    const QByteArray beklenen = "DURUM BILGI \r\nPROMPTER HIZ -3\r\nSPOT YAZI \xC3\x87ok g\xC3\xBCzel\r\n"
                                "SPOT YAZI a  PROGRAM KAPAT\r\n";
    EXPECT_TRUE(bekle([&] { return motor.gelen == beklenen; })) << motor.gelen.constData();
}

// The largest script the Studio sends goes out in one line the engine reads;
// a longer line, which the engine would drop, is not written at all, and the
// link goes on.
TEST_F(IstemciTest, ALineLongerThanTheEngineReadsIsNotWritten)
{
    ASSERT_TRUE(baglan());
    const QString enBuyuk = YayinKomut::Base64Tek(QByteArray(BetikSinir::BetikEnCok, 'a'));
    EXPECT_TRUE(istemci.KomutGonder("ICERIK", "YAZI", enBuyuk));
    // 14 is the length of "ICERIK YAZI " (12) and the line break (2). The long time limit allows
    // for the size of the line.
    ASSERT_TRUE(bekle([&] { return motor.gelen.size() >= enBuyuk.size() + 14; }, 30000));
    // One is taken off for the LF, leaving the line with its CR.
    EXPECT_LE(motor.gelen.size() - 1, BetikSinir::SatirEnCok) << "the line with its CR";
    // Emptied so that the comparison below sees just what is written from here on.
    motor.gelen.clear();

    // The value alone fills the longest line, so with the command words in front it is too long.
    EXPECT_FALSE(istemci.KomutGonder("ICERIK", "YAZI", QString(BetikSinir::SatirEnCok, 'x')));
    EXPECT_TRUE(istemci.KomutGonder("ICERIK", "UYGULA", ""));
    // An exact match: not even the beginning of the refused line may have been written, or this
    // command would be glued to it.
    EXPECT_TRUE(bekle([&] { return motor.gelen == "ICERIK UYGULA \r\n"; })) << motor.gelen.left(80).constData();
    EXPECT_TRUE(istemci.Bagli());
}

TEST_F(IstemciTest, RepliesArriveInOrderAsTheyComplete)
{
    QSignalSpy spy(&istemci, &TIstemciYonetim::OnMesajGeldi);
    ASSERT_TRUE(baglan());
    // The first reply is 48 bytes long and its closing tag begins at byte 37. The cuts at 10 and
    // 40 therefore fall in its opening tag and in its closing tag, and the last piece completes
    // both replies.
    const QByteArray iki = Yanit("DURUM", "BILGI", "1") + Yanit("HIZ", "", "2");
    motor.gonder(iki.left(10));
    motor.gonder(iki.mid(10, 30));
    motor.gonder(iki.mid(40));
    ASSERT_TRUE(bekle([&] { return spy.size() == 2; }));
    // The signal carries the command first and the body third, so index 2 is the body.
    EXPECT_EQ(spy[0][0].toString(), "DURUM");
    EXPECT_EQ(spy[0][2].toString(), "1");
    EXPECT_EQ(spy[1][0].toString(), "HIZ");
}

TEST_F(IstemciTest, AnAbsentEngineIsReportedWithoutWaitingOnTheCallerAndTriedUntilItListens)
{
    // Noted before the listener closes, because a new engine must later open on the very same
    // port.
    const quint16 port = motor.port();
    motor.sunucu.close();   // refused
    QSignalSpy hata(&istemci, &TIstemciYonetim::OnBaglantiHata);
    QSignalSpy baglandi(&istemci, &TIstemciYonetim::OnBaglandi);
    istemci.Baglan("127.0.0.1", port);
    EXPECT_TRUE(hata.isEmpty());   // the call returns at once; the answer comes through the event loop
    ASSERT_TRUE(bekle([&] { return hata.size() == 1; }));
    EXPECT_FALSE(istemci.Bagli());
    EXPECT_TRUE(istemci.YenidenBaglaniyor());
    dinlen(300);   // several retries, reported once
    EXPECT_EQ(hata.size(), 1);

    SahteMotor yeni(port);
    ASSERT_TRUE(yeni.sunucu.isListening());
    // Nobody calls Baglan again; the connection has to come from the client's own retries.
    EXPECT_TRUE(bekle([&] { return baglandi.size() == 1 && yeni.bagliMi(); }));
    EXPECT_FALSE(istemci.YenidenBaglaniyor());
    EXPECT_EQ(hata.size(), 1);
}

TEST_F(IstemciTest, TheRetriesOfAFailedConnectEndWithADisconnectOrAPurposefulClose)
{
    const quint16 port = motor.port();
    motor.sunucu.close();
    struct Durum {
        const char *ad;
        std::function<void()> durdur;
    };
    // Two ways to stop the retries, each of which has to work while no link exists.
    const std::vector<Durum> durumlar = {
        {"the operator's disconnect", [&] { istemci.Kes(); }},
        {"the engine closed on purpose", [&] { istemci.YenidenBaglanmaDurdur(); }},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        QSignalSpy hata(&istemci, &TIstemciYonetim::OnBaglantiHata);
        istemci.Baglan("127.0.0.1", port);
        ASSERT_TRUE(bekle([&] { return hata.size() == 1; }));
        d.durdur();
        EXPECT_FALSE(istemci.YenidenBaglaniyor());
        // The engine starts to listen after the stop, so a retry still pending would reach it and
        // be counted. It closes at the end of the row, which frees the port for the next one.
        SahteMotor yeni(port);
        ASSERT_TRUE(yeni.sunucu.isListening());
        dinlen(300);   // several retry intervals
        EXPECT_EQ(yeni.baglantiSayisi, 0);
        EXPECT_FALSE(istemci.Bagli());
    }
}

TEST_F(IstemciTest, AnEngineThatNeitherReadsNorAnswersHoldsNothingUp)
{
    motor.yanitla = false;
    QSignalSpy mesaj(&istemci, &TIstemciYonetim::OnMesajGeldi);
    ASSERT_TRUE(baglan());
    // Writes only queue: each call returns without the engine having read a byte.
    const QString buyuk(200 * 1024, 'x');
    // 50 * 204,800 comes to 10,240,000 characters, and none of these calls may wait for the engine
    // to take them.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(istemci.KomutGonder("ICERIK", "YAZI", buyuk));
    EXPECT_TRUE(motor.gelen.isEmpty());
    EXPECT_TRUE(istemci.Bagli());
    EXPECT_TRUE(mesaj.isEmpty());
}

TEST_F(IstemciTest, ALostLinkIsReportedAndTakenUpAgainWhenTheEngineReturns)
{
    QSignalSpy koptu(&istemci, &TIstemciYonetim::OnBaglantiKoptu);
    QSignalSpy kesildi(&istemci, &TIstemciYonetim::OnBaglantiKesildi);
    QSignalSpy baglandi(&istemci, &TIstemciYonetim::OnBaglandi);
    ASSERT_TRUE(baglan());
    const quint16 port = motor.port();

    // The engine goes away mid-reply.
    motor.gonder("<pravio komut=\"DURUM\" param=\"BILGI\">half");
    // The link is dropped first, then the listener. No events are handled in between, so the
    // client can't slip back in before the port is closed.
    motor.kes();
    motor.sunucu.close();
    ASSERT_TRUE(bekle([&] { return koptu.size() == 1; }));
    EXPECT_EQ(kesildi.size(), 1);
    EXPECT_FALSE(istemci.Bagli());
    EXPECT_TRUE(istemci.YenidenBaglaniyor());
    // While the client is reconnecting a command is refused, so the caller learns that it was not
    // sent.
    EXPECT_FALSE(istemci.KomutGonder("DURUM", "BILGI", ""));

    // Back on the same port: connected again by itself; the half reply is gone.
    QSignalSpy mesaj(&istemci, &TIstemciYonetim::OnMesajGeldi);
    SahteMotor yeni(port);
    ASSERT_TRUE(yeni.sunucu.isListening());
    // Two, because the first connection of this test was counted as well.
    ASSERT_TRUE(bekle([&] { return baglandi.size() == 2 && yeni.bagliMi(); }, 5000));
    // The leading closing tag would complete the half reply if its bytes had been kept. With an
    // empty buffer it closes nothing and is dropped, so "ok" is the single message.
    yeni.gonder("</pravio>" + Yanit("HIZ", "", "ok"));
    ASSERT_TRUE(bekle([&] { return mesaj.size() == 1; }));
    EXPECT_EQ(mesaj[0][2].toString(), "ok");

    // The operator's disconnect ends the reconnection.
    istemci.Kes();
    // The link is cut from the other side too, after the operator's disconnect; the count of
    // connections must stay at 1.
    yeni.kes();
    EXPECT_FALSE(istemci.YenidenBaglaniyor());
    dinlen(300);
    EXPECT_EQ(yeni.baglantiSayisi, 1);
}

TEST_F(IstemciTest, AReplyThatNeverEndsDoesNotGrowWithoutLimit)
{
    QSignalSpy mesaj(&istemci, &TIstemciYonetim::OnMesajGeldi);
    ASSERT_TRUE(baglan());
    const QByteArray parca(4 * 1024 * 1024, 'x');
    motor.gonder("<pravio komut=\"ICERIK\" param=\"YAZI\">");
    // 17 pieces of 4 MiB make 68 MiB inside one reply that has no closing tag.
    for (int i = 0; i < 17; ++i)
        motor.gonder(parca);
    dinlen(300);
    // After the cut the link still carries the next reply.
    motor.gonder(Yanit("HIZ", "", "after"));
    // The body must be exactly "after". Had the long beginning been kept, this closing tag would
    // have ended that reply, with all the x in its body.
    ASSERT_TRUE(bekle([&] { return !mesaj.isEmpty() && mesaj.last()[2].toString() == "after"; }, 10000));
    EXPECT_TRUE(istemci.Bagli());
}

// A second connect to the engine the client is linked to, or linking to,
// keeps that link: nothing written on it is lost, the engine sees one client.
TEST_F(IstemciTest, ASecondConnectToTheSameEngineKeepsTheLink)
{
    struct Durum {
        const char *ad;
        bool bagliyken;   // the second connect comes once linked, else while the first is under way
    };
    for (const Durum &d : {Durum{"linked", true}, Durum{"linking", false}}) {
        SCOPED_TRACE(d.ad);
        // Each row has an engine of its own, so its connection count and received lines start from
        // nothing.
        SahteMotor m;
        QSignalSpy baglandi(&istemci, &TIstemciYonetim::OnBaglandi);
        QSignalSpy koptu(&istemci, &TIstemciYonetim::OnBaglantiKoptu);
        istemci.Baglan("127.0.0.1", m.port());
        if (d.bagliyken) {
            ASSERT_TRUE(bekle([&] { return istemci.Bagli(); }));
            // A large line is written just before the second connect; a client that dropped the
            // link to connect anew could lose it.
            ASSERT_TRUE(istemci.KomutGonder("ICERIK", "YAZI", QString(100000, 'x')));
        }
        istemci.Baglan("127.0.0.1", m.port());
        ASSERT_TRUE(bekle([&] { return istemci.Bagli(); }));
        ASSERT_TRUE(istemci.KomutGonder("PROMPTER", "SIFIRLA", ""));
        EXPECT_TRUE(m.satirBekle("PROMPTER SIFIRLA "));
        dinlen(100);
        EXPECT_EQ(m.baglantiSayisi, 1);
        EXPECT_EQ(baglandi.size(), 1);
        EXPECT_TRUE(koptu.isEmpty());
        // When linked, the long line and the reset both arrive; while linking, nothing was sent
        // before the reset, so there is one line.
        EXPECT_EQ(m.satirlar().size(), d.bagliyken ? 2 : 1);
        istemci.Kes();
    }
}

// The local engine is this user's: a listener of anyone else gets nothing.
TEST_F(IstemciTest, AForeignListenerOnTheLocalPortGetsNothing)
{
    struct Durum {
        const char *ad;
        // No value stands for an owner that could not be found out. With the check on, that is
        // treated like another user.
        std::optional<uint> sahip;
        bool kendi;   // the connect asks for the owner check
        bool bagli;
    };
    const uint ben = platform::kullaniciKimligi();
    const std::vector<Durum> durumlar = {
        {"this user's", ben, true, true},
        {"another user's", ben + 1, true, false},
        {"owner unknown", std::nullopt, true, false},
        {"remote: no check", ben + 1, false, true},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        SahteMotor m;
        // The engine has a reply to send from the start; in the refused rows it must not come
        // through as a message.
        m.gonder("<pravio komut=\"HIZ\" param=\"\">1</pravio>");
        QSignalSpy baglandi(&istemci, &TIstemciYonetim::OnBaglandi);
        QSignalSpy yabanci(&istemci, &TIstemciYonetim::OnYabanciDinleyici);
        QSignalSpy mesaj(&istemci, &TIstemciYonetim::OnMesajGeldi);
        // Replaces the owner lookup with the answer of this row, so no second user is needed. The
        // lambda refers to d and m of this round, and the next round sets a new one.
        istemci.KarsiSahibi = [&](const QTcpSocket &) { return d.sahip; };
        istemci.Baglan("127.0.0.1", m.port(), d.kendi);
        // Either signal ends the wait: accepted or refused. Which one it was is checked below.
        ASSERT_TRUE(bekle([&] { return baglandi.size() + yabanci.size() > 0; }));
        EXPECT_EQ(istemci.Bagli(), d.bagli);
        EXPECT_EQ(baglandi.size(), d.bagli ? 1 : 0);
        if (!d.bagli) {
            EXPECT_EQ(yabanci.size(), 1);
            EXPECT_FALSE(istemci.KomutGonder("DURUM", "BILGI", ""));
            dinlen(300);   // several retry intervals: not tried again
            EXPECT_EQ(m.baglantiSayisi, 1);
            EXPECT_FALSE(istemci.YenidenBaglaniyor());
            EXPECT_TRUE(m.gelen.isEmpty());
            EXPECT_TRUE(mesaj.isEmpty());
        }
        // Ends the link, so the next row can connect to a different engine.
        istemci.Kes();
    }
}

// The owner lookup itself, against the kernel's table: a listener of this
// process is this user's.
TEST_F(IstemciTest, TheOwnerOfALoopbackLinkIsFoundInTheKernelsTable)
{
    ASSERT_TRUE(baglan());
    ASSERT_TRUE(motor.istemci);
    // Asked from the engine's side about the client's end. Both ends belong to this process, so
    // the answer has to be this user's id.
    EXPECT_EQ(TIstemciYonetim::KarsiSahibiBul(*motor.istemci), std::optional<uint>(platform::kullaniciKimligi()));
    QTcpSocket baska;
    EXPECT_EQ(TIstemciYonetim::KarsiSahibiBul(baska), std::nullopt);   // not connected
}
