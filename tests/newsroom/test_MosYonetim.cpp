/*
 * Drives a TMosYonetim over real loopback sockets, with fake newsroom clients at the other end,
 * and checks what it cuts from the stream, answers, logs and refuses. The fixture starts the
 * server on ports chosen by the system, and its handler records what it is given in alinanlar
 * before the test's extra step picks the roStatus. Hand-offs to that handler need the test's own
 * thread to run events, so a test that merely sleeps leaves the connection waiting. Most checks
 * end with a marker message whose answer shows that the earlier answers are in. Settings must be
 * changed before kur(), which builds the server from them.
 */
#include "newsroom/MosYonetim.h"
#include "support/SahteNcs.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/ProYardimci.h"
#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <sys/ioctl.h>

namespace {

using K = TMosSunucuKatman;

// The body goes in as it is, so it must already be well-formed XML. The kimlik comes back as the
// messageID of the reply, which is how tests match answers to messages.
QString mesaj(const QString &govde, const QString &kimlik)
{
    return "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>" + kimlik + "</messageID>" + govde + "</mos>";
}

// Also serves as the end marker that bitir() sends.
QString roDelete(const QString &roID, const QString &kimlik)
{
    return mesaj("<roDelete><roID>" + roID + "</roID></roDelete>", kimlik);
}

// The roID is fixed, so tests tell these messages apart by slug or by message ID.
QString roCreate(const QString &slug, const QString &kimlik)
{
    return mesaj("<roCreate><roID>R</roID><roSlug>" + slug + "</roSlug></roCreate>", kimlik);
}

// The text comes back as it was on the wire: escaped characters stay escaped, which the mosID
// check in the heartbeat test relies on.
QString alan(const QString &m, const char *ad) { return MosOgeIc(m, ad); }

// The element right after the header: the reply's kind.
QString tur(const QString &m)
{
    // White space is allowed because replies put a line break between elements. A message without
    // a messageID, or with nothing but a closing tag after it, gives an empty string.
    const QRegularExpression r("</messageID>\\s*<([A-Za-z]+)");
    const auto e = r.match(m);
    return e.hasMatch() ? e.captured(1) : QString();
}

// A newsroom system that connects and never reads, with a small receive
// buffer: the device's writes to it fill up and wait.
class OkumayanNcs {
public:
    // The descriptor is -1 until baglan() gets a socket, and a connect that failed still leaves
    // one to close here.
    ~OkumayanNcs()
    {
        if (soket >= 0)
            ::close(soket);
    }
    bool baglan(int port)
    {
        soket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Has to be set before connect, because the TCP window offered to the device is settled
        // from it during the handshake.
        int boy = 4096;
        ::setsockopt(soket, SOL_SOCKET, SO_RCVBUF, &boy, sizeof boy);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(soket, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    bool gonder(const QString &m)
    {
        const QByteArray b = SahteNcs::kodla(m);
        // send may take only part of the buffer, so g moves on by what was accepted. MSG_NOSIGNAL
        // turns a write to a closed peer into an error return; the signal would otherwise end the
        // whole test run.
        for (qsizetype g = 0; g < b.size();) {
            const ssize_t n = ::send(soket, b.constData() + g, size_t(b.size() - g), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            g += n;
        }
        return true;
    }
    // Bytes the device has written that wait here unread.
    int bekleyen() const
    {
        // Stays 0 if the query fails, so a caller waiting for bytes goes on waiting.
        int n = 0;
        ::ioctl(soket, FIONREAD, &n);
        return n;
    }
    // Reads until the device closes, or until what came ends with Son;
    // false when neither happens within msn.
    bool oku(QByteArray &alinan, int msn, const QByteArray &son = QByteArray())
    {
        // One deadline covers the whole read and does not start again with each chunk.
        QDeadlineTimer sure(qint64(msn) * beklemeCarpan());
        char tampon[65536];
        for (;;) {
            pollfd p{soket, POLLIN, 0};
            // poll takes a negative timeout as no limit, hence the floor of zero. Both a timeout
            // and a poll error end up as false.
            if (::poll(&p, 1, int(qMax<qint64>(0, sure.remainingTime()))) <= 0)
                return false;
            const ssize_t n = ::recv(soket, tampon, sizeof tampon, 0);
            // A reset counts as closing just like an orderly end of stream.
            if (n <= 0)
                return true;
            alinan += QByteArray(tampon, int(n));
            // The comparison runs over everything gathered so far, so an ending split between two
            // reads is still found. It must be the last thing the device sends for now: bytes
            // arriving behind it in the same read would hide it.
            if (!son.isEmpty() && alinan.endsWith(son))
                return true;
        }
    }

private:
    int soket = -1;
};

// One message as the handler saw it. kur() fills it by position, so the order of the fields
// matters.
struct Alinan {
    QString tur;
    QString roID;
    QString slug;
    K katman;
};

class MosSunucu : public GeciciEvTest {
protected:
    TAyar ayar;
    std::unique_ptr<TMosYonetim> y;
    std::vector<Alinan> alinanlar;   // UI thread
    // Extra step of the handler for one test; its result is the roStatus.
    std::function<QString(const PMosBaglanti &, const TMosXml &)> ek;
    // GunlukBagla is given the address of this flag, so TearDown takes the log hook away before
    // the fixture is destroyed.
    std::atomic<bool> logAcik{true};

    void SetUp() override
    {
        // The base class goes first, because ev is used for the log path right below.
        GeciciEvTest::SetUp();
        TProYardimci::GunlukBagla(&logAcik, ev->yol("Logs/"), "Studio");
        // With startup requests on, an unasked roReqAll would turn up among the answers and upset
        // the tests that count them.
        ayar.Mos_AkislariBastaYukle = false;
        ayar.Mos_NcsID = "NCS";
    }
    void TearDown() override
    {
        // The server goes first, while the log and the temporary home it writes to still exist;
        // the home is given up last.
        y.reset();
        TProYardimci::GunlukBagla(nullptr, QString(), QString());
        GeciciEvTest::TearDown();
    }

    // Port 0 lets the system pick a free port, so port() gives the real number only after the
    // start. With the default interval of 0 the tests count on no heartbeat mixing with the
    // answers.
    void kur(int heartbeatMsn = 0)
    {
        y = std::make_unique<TMosYonetim>(ayar);
        y->PortAyarla(K::skLower, 0);
        y->PortAyarla(K::skUpper, 0);
        y->HeartbeatAraligiAyarla(heartbeatMsn);
        // The message is recorded before ek runs, so a step that closes the connection or sends a
        // huge request still leaves its entry in alinanlar.
        y->OnMosMesaj = [this](const PMosBaglanti &b, TMosYonetim *s, const TMosXml &m) {
            EXPECT_EQ(s, y.get());
            alinanlar.push_back({m.VeriTur, m.VeriRoID, m.TurAltOgeDeger("roSlug"), m.SunucuKatman});
            // An empty result is acknowledged as OK; other text is sent as the roStatus itself.
            return ek ? ek(b, m) : QString();
        };
        ASSERT_TRUE(y->SunucuAktifAyarla(true)) << y->SonHata().toStdString();
    }
    int port(K k) const { return y->Port(k); }

    // Sends the end marker and waits for its answer: every earlier answer is in by then.
    QStringList bitir(SahteNcs &n, const QString &kimlik = "end", bool gonder = true, int msn = 5000)
    {
        // Pass gonder as false when the caller has put the marker on the wire itself. The kimlik
        // must differ from the other message IDs on this connection, or an earlier answer would
        // end the wait. The marker reaches the handler too, so alinanlar grows by one entry more
        // than the messages under test.
        if (gonder)
            n.gonder(roDelete("end", kimlik));
        EXPECT_TRUE(
            bekle([&] { return n.mesajlar().join("").contains("<messageID>" + kimlik + "</messageID>"); }, msn));
        QStringList s = n.mesajlar();
        // Answers keep the order of the messages, so the last one belongs to the marker and is
        // taken off; the caller gets just the answers under test.
        if (!s.isEmpty())
            s.removeLast();
        return s;
    }

    // Joins the log files in whatever order the directory gives them, so look for pieces of text
    // or count them, but do not rely on order across files.
    QString gunluk() const
    {
        QDirIterator i(ev->yol("Logs/Studio"), {"*.log"}, QDir::Files);
        QString s;
        while (i.hasNext()) {
            QFile f(i.next());
            f.open(QIODevice::ReadOnly);
            s += QString::fromUtf8(f.readAll());
        }
        return s;
    }
};

}   // namespace

TEST_F(MosSunucu, MessagesAreCutHoweverTheStreamIsSplit)
{
    kur();
    // Mixes letters outside ASCII, a character that needs a surrogate pair and right-to-left text,
    // so a wrong cut shows up as a changed slug.
    const QString zor = "Şehir 🎉 مرحبا";
    const QByteArray m1 = SahteNcs::kodla(roCreate(zor, "1"));
    const QByteArray m2 = SahteNcs::kodla(roCreate("two", "2"));
    const int emoji = int(SahteNcs::kodla(roCreate(zor, "1")).indexOf(SahteNcs::kodla("🎉")));
    // Three bytes from the end falls between the two bytes of the letter s, as each character here
    // takes two bytes.
    const int son = int(m1.size()) - 3;   // inside "</mos>"
    const QByteArray bom("\xFE\xFF", 2);
    // mid(5) takes off the plain five-character opening tag, so that the one with an attribute can
    // stand in its place.
    const QByteArray mosAttr = SahteNcs::kodla("<mos version=\"2.8.5\">" + roCreate("two", "2").mid(5));

    struct Durum {
        const char *ad;
        QByteArray veri;
        std::vector<int> kesimler;
        QStringList slugs;
    };
    // The cuts are byte offsets. Odd ones such as 7 and 101 split a code unit; emoji + 1, + 2 and
    // + 3 fall inside the first surrogate, between the two and inside the second. The cut at 1
    // parts the byte-order mark itself.
    const Durum durumlar[] = {
        {"split inside a code unit", m1 + m2, {7, 101, int(m1.size()) + 3}, {zor, "two"}},
        {"split inside a surrogate pair", m1, {emoji + 1, emoji + 2, emoji + 3}, {zor}},
        {"two messages in one segment", m1 + m2, {}, {zor, "two"}},
        {"closing tag split", m1, {son}, {zor}},
        {"byte-order mark and stray text", bom + SahteNcs::kodla("\r\n") + m1 + bom + m2, {1}, {zor, "two"}},
        {"mos element with attributes", mosAttr, {}, {"two"}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        alinanlar.clear();
        SahteNcs n;
        ASSERT_TRUE(n.baglan(port(K::skUpper)));
        ASSERT_TRUE(n.parcaliGonder(d.veri, d.kesimler));
        const QStringList cevap = bitir(n);
        // The extra one is the end marker.
        ASSERT_EQ(alinanlar.size(), size_t(d.slugs.size() + 1));
        for (int i = 0; i < d.slugs.size(); ++i) {
            EXPECT_EQ(alinanlar[size_t(i)].slug, d.slugs[i]);
            EXPECT_EQ(alinanlar[size_t(i)].katman, K::skUpper);
        }
        // each acknowledged once, in order, echoing its message ID
        ASSERT_EQ(cevap.size(), d.slugs.size());
        for (int i = 0; i < cevap.size(); ++i) {
            EXPECT_EQ(tur(cevap[i]), "roAck");
            // IDs follow the position, except in the last row, which sends the message with ID 2
            // alone: there i is 0 and the sum is 0 + 1 + 1 = 2. A row with just the hard slug
            // gives 0 + 1 + 0 = 1.
            EXPECT_EQ(alan(cevap[i], "messageID"),
                      QString::number(i + 1 + (d.slugs.size() == 1 && d.slugs[0] == "two")));
            EXPECT_EQ(alan(cevap[i], "roStatus"), "OK");
        }
    }
}

TEST_F(MosSunucu, RepliesFollowTheProtocol)
{
    kur();
    // Only the roID "nope" gets a status from the handler; the other rows show what the server
    // answers when the handler returns nothing.
    ek = [](const PMosBaglanti &, const TMosXml &m) {
        return m.VeriRoID == "nope" ? QStringLiteral("Unknown roID") : QString();
    };
    struct Durum {
        K katman;
        QString gelen;
        QString cevapTur;   // empty: no answer at all
        QString durum;      // roStatus or status
        bool isleyiciye;
    };
    // Heartbeats are answered without the handler, and acknowledgements are neither answered nor
    // handed on. An unknown message does reach the handler, yet its empty result does not become
    // OK. A malformed one is refused in the form of its port: roAck on the upper, mosAck with NACK
    // on the lower.
    const Durum durumlar[] = {
        {K::skUpper, mesaj("<heartbeat><time>2026-01-01T00:00:00</time></heartbeat>", "7"), "heartbeat", "", false},
        {K::skLower, mesaj("<reqMachInfo/>", "7"), "listMachInfo", "", true},
        {K::skUpper, mesaj("<roAck><roID>R</roID><roStatus>OK</roStatus></roAck>", "7"), "", "", false},
        {K::skLower, mesaj("<mosAck><objID>1</objID><status>ACK</status></mosAck>", "7"), "", "", false},
        {K::skLower, mesaj("<mosObj><objID>OB1</objID><objSlug>x</objSlug></mosObj>", "7"), "mosAck", "ACK", true},
        {K::skUpper, roDelete("nope", "7"), "roAck", "Unknown roID", true},
        {K::skUpper, roDelete("R", "7"), "roAck", "OK", true},
        {K::skUpper, mesaj("<roStorySwap><roID>R</roID></roStorySwap>", "7"), "roAck", "Unknown message", true},
        {K::skUpper, "<mos>garbage</mos>", "roAck", "Malformed message", false},
        {K::skLower, "<mos>garbage</mos>", "mosAck", "NACK", false},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.gelen.toStdString());
        alinanlar.clear();
        SahteNcs n;
        ASSERT_TRUE(n.baglan(port(d.katman)));
        n.gonder(d.gelen);
        const QStringList cevap = bitir(n);
        // One entry is the marker's, so 1 means the message under test did not reach the handler.
        EXPECT_EQ(alinanlar.size(), size_t(d.isleyiciye ? 2 : 1));
        // The marker has been answered by now, so an empty list means no reply was sent, not that
        // it is late.
        if (d.cevapTur.isEmpty()) {
            EXPECT_TRUE(cevap.isEmpty()) << cevap.join("|").toStdString();
            continue;
        }
        ASSERT_EQ(cevap.size(), 1);
        EXPECT_EQ(tur(cevap[0]), d.cevapTur);
        // The malformed rows carry no message ID that could be echoed.
        if (d.gelen.contains("<messageID>"))
            EXPECT_EQ(alan(cevap[0], "messageID"), "7");
        if (d.cevapTur == "roAck")
            EXPECT_EQ(alan(cevap[0], "roStatus"), d.durum);
        if (d.cevapTur == "mosAck")
            EXPECT_EQ(alan(cevap[0], "status"), d.durum);
        if (d.cevapTur == "listMachInfo")
            EXPECT_EQ(alan(cevap[0], "mosRev"), "2.8.5");
        if (d.gelen.contains("mosObj"))
            EXPECT_EQ(alan(cevap[0], "objID"), "OB1");
    }
    EXPECT_TRUE(gunluk().contains("MOS: Malformed message from 127.0.0.1"));
}

TEST_F(MosSunucu, AckEchoesTheIdentifiersAndComesAfterTheHandlersRequests)
{
    kur();
    // The requests are sent from inside the handler, before it returns, and so before the server
    // can write the acknowledgement that depends on its result.
    ek = [this](const PMosBaglanti &b, const TMosXml &m) {
        if (m.VeriTur == "roListAll")
            for (const QString &ro : m.TurAltOgelerDizi("ro", true))
                y->MosMesaj_RoReq(b, m, MosOgeIc(ro, "roID"));
        return QString();
    };
    SahteNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    n.gonder("<mos><mosID>M</mosID><ncsID></ncsID><messageID>41</messageID><roListAll>"
             "<ro><roID>A</roID></ro><ro><roID>B</roID></ro></roListAll></mos>");
    n.gonder("<mos><mosID>M</mosID><ncsID>N</ncsID><messageID>42</messageID><roReadyToAir><roAir>READY</roAir>"
             "</roReadyToAir></mos>");
    const QStringList c = bitir(n);
    // Two roReq for A and B, then the acknowledgements of 41 and 42. The requests take their IDs
    // from the server's own counter, 1 and 2, while the acknowledgements repeat the sender's.
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(tur(c[0]), "roReq");
    EXPECT_EQ(alan(c[0], "roID"), "A");
    EXPECT_EQ(alan(c[0], "mosID"), "M");
    EXPECT_EQ(alan(c[0], "messageID"), "1");
    EXPECT_EQ(alan(c[1], "roID"), "B");
    EXPECT_EQ(alan(c[1], "messageID"), "2");
    EXPECT_EQ(tur(c[2]), "roAck");
    // A roListAll has no roID of its own, so the first one inside it, A, is echoed. The empty
    // ncsID is echoed as empty and not filled from the settings, which hold NCS.
    EXPECT_TRUE(c[2].startsWith("<mos>\r\n<mosID>M</mosID>\r\n<ncsID></ncsID>\r\n<messageID>41</messageID>\r\n"
                                "<roAck>\r\n<roID>A</roID>\r\n<roStatus>OK</roStatus>\r\n</roAck>\r\n</mos>"));
    EXPECT_TRUE(c[3].contains("<roID></roID>"));   // no roID in the message: an empty one
    EXPECT_EQ(alan(c[3], "messageID"), "42");
    // replies are UTF-16BE without a byte-order mark
    EXPECT_EQ(n.hamBaslangic().left(4), QByteArray("\x00<\x00m", 4));
}

TEST_F(MosSunucu, HeartbeatsAndStartupRequests)
{
    ayar.Mos_AkislariBastaYukle = true;
    // The ampersand checks that the configured ID is escaped on its way into the XML.
    ayar.Mos_MosID = "P&V";
    kur(200);
    SahteNcs alt, ust1;
    ASSERT_TRUE(alt.baglan(port(K::skLower)));
    ASSERT_TRUE(ust1.baglan(port(K::skUpper)));
    // Waiting here before the second upper connection opens keeps the counts apart: one request
    // for ust1's own arrival, the second for ust2's.
    ASSERT_TRUE(bekle([&] { return ust1.mesajlar().join("").contains("<roReqAll/>"); }));
    SahteNcs ust2;
    ASSERT_TRUE(ust2.baglan(port(K::skUpper)));
    // the second upper connection asks every upper connection again
    ASSERT_TRUE(bekle([&] { return ust1.mesajlar().join("").count("<roReqAll/>") == 2; }));
    ASSERT_TRUE(bekle([&] { return ust2.mesajlar().join("").count("<roReqAll/>") >= 1; }));
    // heartbeats go out about every interval on one of the connections
    ASSERT_TRUE(
        bekle([&] { return (alt.mesajlar() + ust1.mesajlar() + ust2.mesajlar()).join("").count("<heartbeat>") >= 3; }));
    QStringList hepsi = alt.mesajlar() + ust1.mesajlar() + ust2.mesajlar();
    EXPECT_FALSE(alt.mesajlar().join("").contains("roReqAll"));
    QList<int> kimlikler;
    for (const QString &m : hepsi) {
        kimlikler << alan(m, "messageID").toInt();
        EXPECT_EQ(alan(m, "mosID"), "P&amp;V");
        EXPECT_EQ(alan(m, "ncsID"), "NCS");
        if (tur(m) == "heartbeat")
            EXPECT_TRUE(
                QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(alan(m, "time")).hasMatch());
    }
    // The messages were gathered connection by connection, so their IDs are out of order. Sorted,
    // they must run 1, 2, 3 and so on: a gap or a repeat would mean that connections do not share
    // one counter.
    std::sort(kimlikler.begin(), kimlikler.end());
    ASSERT_FALSE(kimlikler.isEmpty());
    EXPECT_EQ(kimlikler.first(), 1);
    for (int i = 1; i < kimlikler.size(); ++i)
        EXPECT_EQ(kimlikler[i], kimlikler[i - 1] + 1);   // one counter for everything sent
}

TEST_F(MosSunucu, NoStartupRequestWhenSwitchedOff)
{
    kur();
    SahteNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    // Waiting for the marker's answer gives a startup request the chance to show up before its
    // absence is checked.
    EXPECT_FALSE(bitir(n).join("").contains("roReqAll"));
}

TEST_F(MosSunucu, OversizedMessageIsDroppedWholeAndTheConnectionGoesOn)
{
    kur();
    // 50 MB on the wire, over the default limit.
    const QByteArray bas = SahteNcs::kodla("<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>big</messageID>"
                                           "<roCreate><roID>BIG</roID><roSlug>x</roSlug><story><storyBody>");
    const QByteArray son = SahteNcs::kodla("</storyBody></story></roCreate></mos>");
    QByteArray dolgu = SahteNcs::kodla("abcdefghij");
    QByteArray veri = bas;
    veri.reserve(50 * 1024 * 1024 + 1024);
    while (veri.size() < 50 * 1024 * 1024)
        veri += dolgu;
    veri += son;
    SahteNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    // Sending has a thread of its own so that this one can run events for the hand-offs meanwhile.
    // The lambda holds references to veri and n, so the join must come before they go out of
    // scope.
    std::thread t([&] {
        n.gonderBayt(veri);
        n.gonder(roCreate("after", "2"));
        n.gonder(roDelete("end", "end"));
    });
    // The marker was queued by the thread behind the other messages, hence false here, and the
    // time limit is raised for the amount of data.
    const QStringList c = bitir(n, "end", false, 60000);
    t.join();
    ASSERT_EQ(c.size(), 2);
    // The refusal still names the message and its roID, although the body was thrown away.
    EXPECT_EQ(alan(c[0], "messageID"), "big");
    EXPECT_EQ(alan(c[0], "roID"), "BIG");
    EXPECT_EQ(alan(c[0], "roStatus"), "Message too large");
    EXPECT_EQ(alan(c[1], "roStatus"), "OK");
    // Just "after" and the marker: the oversized message did not get to the handler.
    ASSERT_EQ(alinanlar.size(), 2u);
    EXPECT_EQ(alinanlar[0].slug, "after");
    EXPECT_TRUE(gunluk().contains("MOS: Message over"));
}

TEST_F(MosSunucu, AMessageJustOverTheLimitInOneReadIsDropped)
{
    kur();
    // The limit counts characters, not bytes: the "ok" message has 128 characters, which is 256
    // bytes on the wire, and passes under 200. The first one, with 300 letters in its slug, has
    // 426 and does not.
    y->MesajSiniriAyarla(200);
    SahteNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    n.gonder(roCreate(QString(300, 'x'), "1") + roCreate("ok", "2"));
    const QStringList c = bitir(n);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(alan(c[0], "roStatus"), "Message too large");
    EXPECT_EQ(alan(c[1], "roStatus"), "OK");
}

TEST_F(MosSunucu, StrayTextBeforeAMessageIsNotPartOfItsSize)
{
    kur();
    y->MesajSiniriAyarla(200);
    const QString sokuk(190, 'z');
    const QString ileti = roCreate("ok", "1");
    ASSERT_LT(ileti.size(), 200);
    // In one read or cut inside the message, where the stray text and the
    // start together pass the limit: the same bytes, the same answer.
    for (const bool parcali : {false, true}) {
        SCOPED_TRACE(parcali ? "several reads" : "one read");
        SahteNcs n;
        ASSERT_TRUE(n.baglan(port(K::skUpper)));
        const QByteArray b = SahteNcs::kodla(sokuk + ileti);
        // The cut is at 2 * (190 + 20) = 420 bytes, so the first part holds 210 characters,
        // already over 200, of which only 20 belong to the message.
        if (parcali)
            ASSERT_TRUE(n.parcaliGonder(b, {int(2 * (sokuk.size() + 20))}));
        else
            ASSERT_TRUE(n.gonderBayt(b));
        const QStringList c = bitir(n);
        ASSERT_EQ(c.size(), 1);
        EXPECT_EQ(alan(c[0], "roStatus"), "OK");
    }
}

TEST_F(MosSunucu, AFloodOfMessagesIsAnsweredInOrder)
{
    kur();
    SahteNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    QString sel;
    for (int i = 1; i <= 1000; ++i)
        sel += roDelete("R", QString::number(i));
    // All thousand go out in one call, so the server has to keep the rest of what it read while
    // each hand-off waits for this thread.
    n.gonder(sel);
    ASSERT_TRUE(bekle([&] { return n.sayi() >= 1000; }, 20000));
    const QStringList c = n.mesajlar();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(alan(c[i], "messageID"), QString::number(i + 1)) << i;
    EXPECT_EQ(alinanlar.size(), 1000u);
}

TEST_F(MosSunucu, PeerStoppingMidMessageLeavesOthersAlone)
{
    kur();
    SahteNcs a, b;
    ASSERT_TRUE(a.baglan(port(K::skUpper)));
    ASSERT_TRUE(b.baglan(port(K::skUpper)));
    // Both must be registered first; otherwise the later count of 1 could mean that b had not been
    // accepted yet instead of that a had gone.
    ASSERT_TRUE(bekle([&] { return y->Baglantilar(K::skUpper).size() == 2; }));
    const QByteArray m = SahteNcs::kodla(roCreate("half", "1"));
    // This message has 130 characters, so 260 bytes, and 260 / 2 + 1 = 131 bytes are sent.
    a.gonderBayt(m.left(m.size() / 2 + 1));   // odd: half a code unit too
    a.kapat();
    ASSERT_TRUE(bekle([&] { return y->Baglantilar(K::skUpper).size() == 1; }));
    b.gonder(roCreate("whole", "1"));
    ASSERT_EQ(bitir(b).size(), 1);
    // The message from b and its marker; the half message from a left no entry.
    ASSERT_EQ(alinanlar.size(), 2u);
    EXPECT_EQ(alinanlar[0].slug, "whole");
}

TEST_F(MosSunucu, ConnectionDroppedWhileTheHandOffWaits)
{
    kur();
    SahteNcs a, b;
    ASSERT_TRUE(a.baglan(port(K::skUpper)));
    ASSERT_TRUE(b.baglan(port(K::skUpper)));
    ek = [&](const PMosBaglanti &, const TMosXml &m) {
        if (m.VeriTur == "roCreate")
            a.kapat();   // the peer goes while its connection waits for us
        return QString();
    };
    a.gonder(roCreate("x", "1"));
    ASSERT_TRUE(bekle([&] { return y->Baglantilar(K::skUpper).size() == 1; }));
    // The step refers to a, a local of this test, while ek belongs to the fixture and outlives it.
    ek = nullptr;
    EXPECT_EQ(bitir(b).size(), 0);
    EXPECT_TRUE(y->SunucuAktif());
}

TEST_F(MosSunucu, StoppingWhileAHandOffIsPendingDoesNotHang)
{
    kur();
    SahteNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    n.gonder(roCreate("x", "1"));
    // The UI thread does not run events here: the connection waits for it.
    QDeadlineTimer son(5000);
    // Sleeps instead of using bekle(), since running events would deliver the message and end the
    // very state being tested.
    while (y->BekleyenTeslimSayisi() == 0 && !son.hasExpired())
        QThread::msleep(2);
    ASSERT_EQ(y->BekleyenTeslimSayisi(), 1);
    QElapsedTimer t;
    t.start();
    // Stopping happens on the thread the connection is waiting for, so the wait has to be released
    // from within or neither side could go on.
    y.reset();
    EXPECT_LT(t.elapsed(), 3000);
    // Gives a hand-off still in the event queue its chance to run: it must neither reach the
    // handler nor touch the destroyed server.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alinanlar.empty());
    EXPECT_TRUE(bekle([&] { return n.kapandi(); }));
}

TEST_F(MosSunucu, PortInUseLeavesNothingListening)
{
    kur();
    // Read while the server is up, because Port() goes back to 0 once it stops.
    const int tutulan = port(K::skLower);
    // keep the lower port busy with another listener
    y->SunucuAktifAyarla(false);
    TMosYonetim baska(ayar);
    baska.PortAyarla(K::skLower, tutulan);
    baska.PortAyarla(K::skUpper, 0);
    ASSERT_TRUE(baska.SunucuAktifAyarla(true));
    // The lower port can be opened this time and the upper one cannot, so the start fails halfway
    // and has something to undo.
    y->PortAyarla(K::skLower, 0);
    y->PortAyarla(K::skUpper, tutulan);
    EXPECT_FALSE(y->SunucuAktifAyarla(true));
    EXPECT_FALSE(y->SunucuAktif());
    EXPECT_TRUE(y->SonHata().contains(QString::number(tutulan)));
    EXPECT_EQ(y->Port(K::skLower), 0);   // the lower listener was stopped again
}

TEST_F(MosSunucu, LogsEveryMessageButHeartbeatsAndRoAcks)
{
    ayar.Mos_Logging = true;
    kur();
    SahteNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    n.gonder(roCreate("s", "1"));
    n.gonder(mesaj("<heartbeat><time>t</time></heartbeat>", "2"));
    n.gonder(mesaj("<roAck><roID>R</roID></roAck>", "3"));
    n.gonder(mesaj("<mosAck><objID>1</objID></mosAck>", "4"));
    bitir(n);
    QStringList adlar;
    QDirIterator i(ev->yol("Logs/Mos"), {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext())
        adlar << QFileInfo(i.next()).fileName();
    adlar.sort();
    // Five messages went in, the marker included; without the heartbeat and the roAck three are
    // left. The server's answers here are roAcks and a heartbeat, which add no files either.
    ASSERT_EQ(adlar.size(), 3) << adlar.join(",").toStdString();
    EXPECT_TRUE(adlar.join(",").contains(" - 127.0.0.1 - "));
    EXPECT_EQ(adlar.filter("roCreate.xml").size(), 1);
    EXPECT_EQ(adlar.filter("mosAck.xml").size(), 1);
    EXPECT_EQ(adlar.filter("roDelete.xml").size(), 1);
}

TEST_F(MosSunucu, AMessageSentOnlyInPartClosesItsConnection)
{
    kur();
    // Kept short so that the stuck write gives up well within the wait below.
    y->GonderZamanAsimiAyarla(300);
    // The handler's request is far larger than the buffers of a peer that does not read.
    ek = [this](const PMosBaglanti &b, const TMosXml &m) {
        // 8 Mi characters make 16 MiB on the wire.
        if (m.VeriTur == "roCreate")
            y->MosMesaj_RoReq(b, m, QString(8 * 1024 * 1024, 'r'));
        return QString();
    };
    OkumayanNcs n;
    ASSERT_TRUE(n.baglan(port(K::skUpper)));
    ASSERT_TRUE(n.gonder(roCreate("x", "1")));
    // The handler having run and the list being empty together show that the connection was closed
    // after the request, not that it had yet to be accepted.
    ASSERT_TRUE(bekle([&] { return alinanlar.size() == 1 && y->Baglantilar(K::skUpper).empty(); }, 10000));
    EXPECT_TRUE(gunluk().contains("MOS: Message to 127.0.0.1 sent in part")) << gunluk().toStdString();
    // The peer reads part of the request and then the end: no acknowledgement follows the half message.
    QByteArray alinan;
    // No ending is given, so true means that the device closed the connection.
    ASSERT_TRUE(n.oku(alinan, 10000));
    QStringDecoder coz(QStringConverter::Utf16BE);
    const QString metin = coz.decode(alinan);
    EXPECT_TRUE(metin.startsWith("<mos>")) << metin.left(200).toStdString();
    EXPECT_TRUE(metin.contains("<roReq><roID>rrr"));
    // Neither the request nor an acknowledgement was finished, or a closing tag would be here.
    EXPECT_FALSE(metin.contains("</mos>"));
    // Others connect and are served as before.
    SahteNcs b;
    ASSERT_TRUE(b.baglan(port(K::skUpper)));
    EXPECT_EQ(bitir(b).size(), 0);
}

TEST_F(MosSunucu, ConnectionsBeyondTheBoundAreRefusedAndLogged)
{
    kur();
    const int n = TMosYonetim::EnFazlaBaglanti + 4;
    std::vector<std::unique_ptr<SahteNcs>> ncs;
    for (int i = 0; i < n; ++i) {
        ncs.push_back(std::make_unique<SahteNcs>());
        ASSERT_TRUE(ncs.back()->baglan(port(K::skUpper))) << i;
    }
    // Every one asks; the served are answered, the refused find their connection closed.
    for (int i = 0; i < n; ++i)
        ncs[size_t(i)]->gonder(roDelete("R", QString::number(i)));
    std::vector<SahteNcs *> hizmet, ret;
    // Sorts the clients afresh on every try, because a client may be in neither state at first. An
    // answer is looked at before a closed connection, so no client is in both lists, and the test
    // does not assume which ones are refused.
    ASSERT_TRUE(bekle(
        [&] {
            hizmet.clear();
            ret.clear();
            for (auto &c : ncs) {
                if (c->sayi() > 0)
                    hizmet.push_back(c.get());
                else if (c->kapandi())
                    ret.push_back(c.get());
            }
            return int(hizmet.size() + ret.size()) == n;
        },
        15000))
        << hizmet.size() << " answered, " << ret.size() << " closed";
    EXPECT_EQ(int(hizmet.size()), TMosYonetim::EnFazlaBaglanti);
    EXPECT_EQ(int(ret.size()), 4);
    EXPECT_EQ(int(y->Baglantilar(K::skUpper).size()), TMosYonetim::EnFazlaBaglanti);
    // The number in the text has to follow EnFazlaBaglanti if that changes.
    EXPECT_EQ(gunluk().count("MOS: Connection from 127.0.0.1 refused: 16 connections are open on the upper port"), 4);

    // The lower port has a bound of its own; one served connection leaving makes room.
    SahteNcs alt;
    ASSERT_TRUE(alt.baglan(port(K::skLower)));
    EXPECT_EQ(bitir(alt).size(), 0);
    hizmet.front()->kapat();
    // The server must have noticed the departure before the next client connects, or it would
    // still find the port full.
    ASSERT_TRUE(bekle([&] { return int(y->Baglantilar(K::skUpper).size()) == TMosYonetim::EnFazlaBaglanti - 1; }));
    SahteNcs yeni;
    ASSERT_TRUE(yeni.baglan(port(K::skUpper)));
    EXPECT_EQ(bitir(yeni).size(), 0);
}

TEST_F(MosSunucu, TheMosUpdateReturnsWhileAPeerDoesNotRead)
{
    kur();
    // Long enough that a's blocked write does not time out during the check, which would close the
    // connection and spoil it.
    y->GonderZamanAsimiAyarla(20000);
    OkumayanNcs a;
    ASSERT_TRUE(a.baglan(port(K::skUpper)));
    ASSERT_TRUE(bekle([&] { return y->Baglantilar(K::skUpper).size() == 1; }));
    // Taken while a is the only connection, so the front entry is certain to be a's.
    const PMosBaglanti pa = y->Baglantilar(K::skUpper).front();
    SahteNcs b;
    ASSERT_TRUE(b.baglan(port(K::skUpper)));
    ASSERT_TRUE(bekle([&] { return y->Baglantilar(K::skUpper).size() == 2; }));
    // The acknowledgement echoes a roID too large for a's buffers: a's own
    // thread waits in that write.
    ASSERT_TRUE(a.gonder(mesaj("<roDelete><roID>" + QString(6 * 1024 * 1024, 'r') + "</roID></roDelete>", "1")));
    // Unread bytes at a show that the server has begun to write the acknowledgement.
    ASSERT_TRUE(bekle([&] { return a.bekleyen() > 0; }, 10000));

    y->MosMesaj_RoReqAll_TumOturumlar();   // the MOS update button, on this thread
    // Had the call waited for a's write, it would have returned after the timeout had closed that
    // connection, and Acik() would be false.
    EXPECT_TRUE(pa->Acik()) << "the update waited until a's write gave up";
    EXPECT_TRUE(bekle([&] { return b.mesajlar().join("").contains("<roReqAll/>"); }));
    // a's write was still waiting then: read now, a gets the acknowledgement
    // whole and its request after it.
    QByteArray alinan;
    // The ending is that of the whole request, line breaks included, so the read stops once the
    // request behind the acknowledgement is complete.
    ASSERT_TRUE(a.oku(alinan, 20000, SahteNcs::kodla("<roReqAll/>\r\n</mos>\r\n")));
    QStringDecoder coz(QStringConverter::Utf16BE);
    const QString metin = coz.decode(alinan);
    // Searching for the roID in full length also proves that nothing was written into the middle
    // of it.
    const qsizetype ack = metin.indexOf("<roID>" + QString(6 * 1024 * 1024, 'r') + "</roID>");
    EXPECT_GT(ack, 0);
    EXPECT_GT(metin.indexOf("<roReqAll/>"), ack);
    EXPECT_EQ(y->Baglantilar(K::skUpper).size(), 2u);
}
