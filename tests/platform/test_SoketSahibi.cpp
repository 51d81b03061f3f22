/*
 * Checks how the user id at the far end of a TCP link is looked up. tcpTablodaSahip gets the
 * tables as text, so its matching can be tried with fixed uids and no sockets; tcpSoketSahibi is
 * then asked about a real loopback connection, where the answer has to be this process's own uid.
 */
#include "platform/SoketSahibi.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using platform::tcpTablodaSahip;

namespace {

// The kernel's tables as a little-endian machine prints them: 127.0.0.1 is
// 0100007F, ::ffff:127.0.0.1 is 0000000000000000FFFF00000100007F; 1A36 is
// port 6710, D431 and D432 are 54321 and 54322.
const QByteArray Tcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1A36 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 100 1\n"
    "   1: 0100007F:1A36 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1001        0 101 1\n"
    "   2: 0100007F:D431 0100007F:1A36 01 00000000:00000000 00:00000000 00000000     0        0 102 1\n"
    "   3: 0100007F:1A36 0100007F:D432 01 00000000:00000000 00:00000000 00000000  1002        0 103 1\n"
    "   4: 00000000:1A38 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1004        0 104 1\n";
// 1A37 is port 6711. Row 0 listens on :: for uid 1003; row 1 is a link from an IPv4 client, held
// by uid 1005.
const QByteArray Tcp6 =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr "
    "tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000000000000:1A37 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000  1003        0 200 1\n"
    "   1: 0000000000000000FFFF00000100007F:1A37 0000000000000000FFFF00000100007F:D431 01 00000000:00000000 "
    "00:00000000 00000000  1005        0 201 1\n";

}   // namespace

TEST(SoketSahibi, TheOwnerOfTheFarEndIsReadFromTheKernelsTables)
{
    const QHostAddress lo(QHostAddress::LocalHost);
    struct Durum {
        const char *ad;
        quint16 port, istemciPort;
        std::optional<uint> sahip;
    };
    // An entry matching both ends wins over a listener. Client port 54322 (D432) picks row 3 and
    // uid 1002, though row 0 listens on the same port for 1001; 54323 is in no row, so that
    // listener answers.
    const std::vector<Durum> durumlar = {
        {"the link's own entry", 6710, 54321, 1001},
        {"another client's entry on the same port", 6710, 54322, 1002},
        {"not listed yet: the listener on its address", 6710, 54323, 1001},
        {"the listener on every address", 6712, 54321, 1004},
        {"an IPv4 link to a dual-stack listener", 6711, 54321, 1005},
        {"not listed yet: the dual-stack listener", 6711, 54322, 1003},
        {"nothing on that port", 6713, 54321, std::nullopt},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(tcpTablodaSahip(Tcp, Tcp6, lo, d.port, lo, d.istemciPort), d.sahip);
    }
    // Unreadable rows must give no owner rather than 0, which is a real uid: root's, as in row 2
    // of Tcp.
    EXPECT_EQ(tcpTablodaSahip("garbage\n 0: zz\n", QByteArray(), lo, 6710, lo, 54321), std::nullopt);
}

TEST(SoketSahibi, ALinkOfThisProcessIsThisUsers)
{
    QTcpServer sunucu;
    ASSERT_TRUE(sunucu.listen(QHostAddress::LocalHost));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, sunucu.serverPort());
    ASSERT_TRUE(s.waitForConnected(5000));
    // The far end goes first: s is the client, so its peer is the listening side.
    EXPECT_EQ(platform::tcpSoketSahibi(s.peerAddress(), s.peerPort(), s.localAddress(), s.localPort()),
              std::optional<uint>(platform::kullaniciKimligi()));
}
