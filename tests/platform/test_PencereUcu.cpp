#include "platform/PencereUcu.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <thread>

using platform::PencereUcu;

class PencereUcuTest : public GeciciEvTest {};

TEST_F(PencereUcuTest, FindAndPostBetweenTwoEndpoints)
{
    EXPECT_FALSE(PencereUcu::varMi("FMTAnaEkran"));
    EXPECT_FALSE(PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", 20));   // nobody there

    PencereUcu studio("FMTAnaEkran");
    PencereUcu engine("FMTPVEngine");
    ASSERT_TRUE(studio.dinle());
    ASSERT_TRUE(engine.dinle());
    EXPECT_TRUE(PencereUcu::varMi("FMTAnaEkran"));
    EXPECT_TRUE(PencereUcu::varMi("FMTPVEngine"));

    QSignalSpy studioMesaj(&studio, &PencereUcu::mesajGeldi);
    QSignalSpy engineMesaj(&engine, &PencereUcu::mesajGeldi);
    for (int kod : {10, 20, 11})
        ASSERT_TRUE(PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", kod));
    ASSERT_TRUE(bekle([&] { return studioMesaj.size() == 3; }));
    // Posted messages arrive in order, only at the addressed class.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(studioMesaj[i][0].toString(), "PravioStudio");
        EXPECT_EQ(studioMesaj[i][1].toLongLong(), QList<qint64>({10, 20, 11})[i]);
        EXPECT_EQ(studioMesaj[i][2].toLongLong(), 0);
    }
    EXPECT_TRUE(engineMesaj.isEmpty());

    EXPECT_FALSE(PencereUcu::mesajGonder("FMTAnaEkran", "Pravio Studio", 20));
    EXPECT_FALSE(PencereUcu::mesajGonder("FMTAnaEkran", "", 20));
}

TEST_F(PencereUcuTest, CopyDataIsSynchronous)
{
    PencereUcu studio("FMTAnaEkran");
    ASSERT_TRUE(studio.dinle());
    QByteArray alinan;
    qint64 alinanDw = -1;
    bool islendi = false;
    QObject::connect(&studio, &PencereUcu::veriGeldi, [&](qint64 dw, const QByteArray &v) {
        alinanDw = dw;
        alinan = v;
        islendi = true;
    });
    const QByteArray dosya = QString("/home/u/Belgeler/senaryo şu.pravio").toUtf8() + QByteArray(1, '\n');
    // The sender blocks until the handler ran, so it runs on another thread here.
    auto sonuc = std::async(std::launch::async, [&] { return PencereUcu::veriGonder("FMTAnaEkran", 0, dosya); });
    ASSERT_TRUE(bekle([&] { return sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_TRUE(sonuc.get());
    EXPECT_TRUE(islendi);
    EXPECT_EQ(alinanDw, 0);
    EXPECT_EQ(alinan, dosya);

    EXPECT_FALSE(PencereUcu::veriGonder("FMTPVEngine", 0, "x"));   // no such window
}

TEST_F(PencereUcuTest, BringToFrontRequest)
{
    PencereUcu engine("FMTPVEngine");
    ASSERT_TRUE(engine.dinle());
    QSignalSpy one(&engine, &PencereUcu::oneGetirIstendi);
    // The sender waits for the answer: from another thread here.
    auto g = std::async(std::launch::async, [] { return PencereUcu::oneGetir("FMTPVEngine"); });
    ASSERT_TRUE(bekle([&] { return g.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_TRUE(g.get());
    EXPECT_EQ(one.size(), 1);
    EXPECT_FALSE(PencereUcu::oneGetir("FMTAnaEkran"));
}

TEST_F(PencereUcuTest, OneOwnerPerClassAndStaleSocketReplaced)
{
    {
        PencereUcu ilk("FMTPVEngine");
        ASSERT_TRUE(ilk.dinle());
        PencereUcu ikinci("FMTPVEngine");
        EXPECT_FALSE(ikinci.dinle());   // the first one stays reachable
        EXPECT_TRUE(PencereUcu::varMi("FMTPVEngine"));
    }
    EXPECT_FALSE(PencereUcu::varMi("FMTPVEngine"));

    // A socket file left behind by a crashed program: bound, never unlinked.
    const QByteArray yol = QFile::encodeName(PencereUcu::yol("FMTAnaEkran"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    ASSERT_LT(size_t(yol.size()), sizeof(adres.sun_path));
    std::memcpy(adres.sun_path, yol.constData(), size_t(yol.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&adres), sizeof(adres)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(PencereUcu::yol("FMTAnaEkran")));
    EXPECT_FALSE(PencereUcu::varMi("FMTAnaEkran"));
    PencereUcu yeni("FMTAnaEkran");
    ASSERT_TRUE(yeni.dinle());
    EXPECT_TRUE(PencereUcu::varMi("FMTAnaEkran"));
}

TEST_F(PencereUcuTest, MalformedLinesIgnored)
{
    PencereUcu studio("FMTAnaEkran");
    ASSERT_TRUE(studio.dinle());
    QSignalSpy mesaj(&studio, &PencereUcu::mesajGeldi);
    QSignalSpy veri(&studio, &PencereUcu::veriGeldi);
    QLocalSocket s;
    s.connectToServer(PencereUcu::yol("FMTAnaEkran"));
    ASSERT_TRUE(s.waitForConnected(1000));
    s.write("MSG PravioStudio x 0\nMSG PravioStudio\nCOPYDATA 0 !!!\nHELLO\nMSG PravioStudio 20 0\n");
    s.flush();
    ASSERT_TRUE(bekle([&] { return mesaj.size() == 1; }));
    EXPECT_EQ(mesaj[0][1].toLongLong(), 20);
    EXPECT_TRUE(veri.isEmpty());
}

namespace {

// A sender on its own thread (veriGonder blocks until the receiver answered).
struct Gonderen {
    std::future<bool> sonuc;
    Gonderen(const QByteArray &veri, int zamanAsimiMs = -1)
        : sonuc(std::async(std::launch::async, [veri, zamanAsimiMs] {
              return PencereUcu::veriGonder("FMTAnaEkran", 0, veri, zamanAsimiMs);
          }))
    {
    }
    bool bitti() { return sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
};

// Runs the event loop, as a modal question does, until the condition holds.
void icDongu(const std::function<bool()> &kosul)
{
    QEventLoop d;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, &d, [&] {
        if (kosul())
            d.quit();
    });
    t.start(5);
    d.exec();
}

}   // namespace

TEST_F(PencereUcuTest, AHandOverWhoseSenderGaveUpDuringTheHandlingFreesNothingUnderTheReader)
{
    PencereUcu studio("FMTAnaEkran");
    ASSERT_TRUE(studio.dinle());
    QList<QByteArray> alinan;
    std::unique_ptr<Gonderen> ilk;
    QObject::connect(&studio, &PencereUcu::veriGeldi, [&](qint64, const QByteArray &v) {
        alinan << v;
        // The handler waits in a loop of its own until the sender has given
        // up and its connection has gone, as a question left open would.
        if (v == "first") {
            icDongu([&] { return ilk->bitti(); });
            QDeadlineTimer son(200);
            icDongu([&] { return son.hasExpired(); });
        }
    });
    ilk = std::make_unique<Gonderen>("first", 300);
    ASSERT_TRUE(bekle([&] { return ilk->bitti(); }, 10000));
    EXPECT_FALSE(ilk->sonuc.get());   // not answered in time: no success reported
    ASSERT_TRUE(bekle([&] { return !alinan.isEmpty(); }));
    // The endpoint goes on serving.
    Gonderen ikinci("second");
    ASSERT_TRUE(bekle([&] { return ikinci.bitti(); }, 10000));
    EXPECT_TRUE(ikinci.sonuc.get());
    EXPECT_EQ(alinan, (QList<QByteArray>{"first", "second"}));
}

TEST_F(PencereUcuTest, HandOversAreHandledOneAtATime)
{
    struct Durum {
        const char *ad;
        bool tut;   // the window holds the hand-overs (an import runs) while they arrive
    };
    for (const Durum &d : {Durum{"during another hand-over", false}, Durum{"while held", true}}) {
        SCOPED_TRACE(d.ad);
        PencereUcu studio("FMTAnaEkran");
        ASSERT_TRUE(studio.dinle());
        QList<QByteArray> alinan;
        int derinlik = 0, enDerin = 0;
        std::vector<std::unique_ptr<Gonderen>> gonderenler;
        QObject::connect(&studio, &PencereUcu::veriGeldi, [&](qint64, const QByteArray &v) {
            enDerin = std::max(enDerin, ++derinlik);
            alinan << v;
            if (v == "1") {
                // The others arrive while this one waits in its loop.
                gonderenler.push_back(std::make_unique<Gonderen>("2"));
                gonderenler.push_back(std::make_unique<Gonderen>("3"));
                QDeadlineTimer son(300);
                icDongu([&] { return son.hasExpired(); });
                EXPECT_FALSE(gonderenler[0]->bitti());
            }
            --derinlik;
        });
        std::optional<PencereUcu::TeslimTutucu> tutucu;
        if (d.tut)
            tutucu.emplace(&studio);
        gonderenler.push_back(std::make_unique<Gonderen>("1"));
        if (d.tut) {
            QDeadlineTimer son(300);
            icDongu([&] { return son.hasExpired(); });
            EXPECT_TRUE(alinan.isEmpty());   // held: nothing handled yet
            EXPECT_FALSE(gonderenler[0]->bitti());
            tutucu.reset();
        }
        ASSERT_TRUE(bekle([&] { return gonderenler.size() == 3 && gonderenler[1]->bitti() && gonderenler[2]->bitti(); },
                          10000));
        for (auto &g : gonderenler)
            EXPECT_TRUE(g->sonuc.get());
        // The two that came meanwhile follow the first (their senders race each other).
        ASSERT_EQ(alinan.size(), 3);
        EXPECT_EQ(alinan[0], "1");
        EXPECT_EQ(QSet<QByteArray>(alinan.begin() + 1, alinan.end()), (QSet<QByteArray>{"2", "3"}));
        EXPECT_EQ(enDerin, 1);
    }
}

TEST_F(PencereUcuTest, AHandOverTheClosingWindowNeverTookFails)
{
    auto studio = std::make_unique<PencereUcu>("FMTAnaEkran");
    ASSERT_TRUE(studio->dinle());
    int alinan = 0;
    QObject::connect(studio.get(), &PencereUcu::veriGeldi, [&](qint64, const QByteArray &) { ++alinan; });
    std::optional<PencereUcu::TeslimTutucu> tutucu(std::in_place, studio.get());
    Gonderen g("file");
    QDeadlineTimer son(300);
    icDongu([&] { return son.hasExpired(); });
    EXPECT_FALSE(g.bitti());
    studio.reset();   // the window closes with the hand-over still waiting
    tutucu.reset();
    ASSERT_TRUE(bekle([&] { return g.bitti(); }, 10000));
    EXPECT_FALSE(g.sonuc.get());
    EXPECT_EQ(alinan, 0);
}

TEST_F(PencereUcuTest, TheSenderWaitsHoweverLongTheHandlingTakes)
{
    PencereUcu studio("FMTAnaEkran");
    ASSERT_TRUE(studio.dinle());
    bool islendi = false;
    QObject::connect(&studio, &PencereUcu::veriGeldi, [&](qint64, const QByteArray &) {
        // An operator thinking over a question for longer than any fixed limit
        // a sender might have had (it once gave up after 10 s).
        QDeadlineTimer son(11000);
        icDongu([&] { return son.hasExpired(); });
        islendi = true;
    });
    // The sender as the second program calls it.
    auto g = std::async(std::launch::async, [] { return PencereUcu::veriGonder("FMTAnaEkran", 0, "file"); });
    ASSERT_TRUE(bekle([&] { return g.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    EXPECT_TRUE(islendi);
    EXPECT_TRUE(g.get());
}

// Once the window has decided to close, what still waits is refused and the
// name is free: the sender learns it and can start a window of its own.
TEST_F(PencereUcuTest, AClosingWindowRefusesWhatWaitsAndFreesItsName)
{
    PencereUcu studio("FMTAnaEkran");
    ASSERT_TRUE(studio.dinle());
    int alinan = 0;
    QObject::connect(&studio, &PencereUcu::veriGeldi, [&](qint64, const QByteArray &) { ++alinan; });
    std::optional<PencereUcu::TeslimTutucu> tutucu(std::in_place, &studio);   // "Save changes?" is open
    bool kapaniyor = false;
    auto g = std::async(std::launch::async,
                        [&] { return PencereUcu::veriGonder("FMTAnaEkran", 0, "file", -1, &kapaniyor); });
    QDeadlineTimer son(300);
    icDongu([&] { return son.hasExpired(); });
    ASSERT_NE(g.wait_for(std::chrono::seconds(0)), std::future_status::ready);

    // A second start without a file, connected just before.
    QLocalSocket one;
    one.connectToServer(PencereUcu::yol("FMTAnaEkran"));
    ASSERT_TRUE(one.waitForConnected(1000));
    icDongu([&] { return true; });

    studio.kapat();   // answered "No": the window goes
    one.write("RAISE\n");
    one.flush();
    icDongu([&] { return one.canReadLine(); });
    EXPECT_EQ(one.readLine(), "BYE\n");
    icDongu([&] { return g.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_FALSE(g.get());
    EXPECT_TRUE(kapaniyor);
    EXPECT_FALSE(PencereUcu::varMi("FMTAnaEkran"));
    // The sender's own window takes the name while this process is still ending.
    PencereUcu yeni("FMTAnaEkran");
    EXPECT_TRUE(yeni.dinle());
    tutucu.reset();
    dinlen(100);
    EXPECT_EQ(alinan, 0);   // never delivered into the closed window
}

// What the window did not take (the operator cancelled, or not a script) is
// reported as not handled; the sender is not told the window is closing.
TEST_F(PencereUcuTest, AHandOverTheWindowDidNotTakeIsReportedSo)
{
    PencereUcu studio("FMTAnaEkran");
    ASSERT_TRUE(studio.dinle());
    QObject::connect(&studio, &PencereUcu::veriGeldi, [&](qint64, const QByteArray &v) {
        if (v == "no")
            studio.teslimAlinmadi();
    });
    for (const QByteArray &veri : {QByteArray("no"), QByteArray("yes")}) {
        SCOPED_TRACE(veri.constData());
        bool kapaniyor = true;
        auto g = std::async(std::launch::async,
                            [&] { return PencereUcu::veriGonder("FMTAnaEkran", 0, veri, -1, &kapaniyor); });
        icDongu([&] { return g.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        EXPECT_EQ(g.get(), veri == "yes");
        EXPECT_FALSE(kapaniyor);
    }
}
