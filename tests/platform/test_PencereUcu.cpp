#include "platform/PencereUcu.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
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
    ASSERT_TRUE(PencereUcu::oneGetir("FMTPVEngine"));
    EXPECT_TRUE(bekle([&] { return one.size() == 1; }));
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
