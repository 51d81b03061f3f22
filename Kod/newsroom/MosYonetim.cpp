/*
 * Runs the device end of MOS connections on two TCP ports, lower and upper, each with an accept
 * thread and one reading thread per connection. Bytes read by Oku are decoded as UTF-16BE, pooled
 * and cut into "<mos>...</mos>" texts; MesajIsle passes such a message to the UI thread, waits for
 * its status text and writes the answer on the same connection. Waiting deliveries, the stop flag
 * and the connection lists are shared between threads, so each has its lock or is atomic. Stopping
 * has a fixed order: threads waiting for the UI thread are released first, then joined, because
 * the stop itself occupies that thread.
 */
#include "newsroom/MosYonetim.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/ProYardimci.h"

#include <QDateTime>
#include <QHostAddress>
#include <QMetaObject>
#include <QStringDecoder>
#include <QStringEncoder>

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString crlf = QStringLiteral("\r\n");

// Milliseconds of the monotonic clock, cut to 32 bits, so the value wraps after about 49.7 days.
// Compare two of them only by unsigned subtraction: from 4294967290 to 10 gives 16, as it should.
quint32 tik()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint32(quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u);
}

QString hataMetni(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// "<mos>" or "<mos" with attributes (never "<mosID>").
qsizetype mosAcilisBul(const QString &m, qsizetype bas)
{
    for (qsizetype i = m.indexOf(QLatin1String("<mos"), bas); i >= 0; i = m.indexOf(QLatin1String("<mos"), i + 1)) {
        // A "<mos" at the very end can't be judged before its next character arrives. Oku keeps
        // the last five characters of its pool, so it is found again after the next read.
        if (i + 4 >= m.size())
            return -1;
        const QChar c = m[i + 4];
        if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return i;
    }
    return -1;
}

bool roTuru(const QString &tur)
{
    // The last entry is needed because the cutter ends a name at white space or ">": "<roReqAll/>"
    // yields "roReqAll/", while "<roReqAll />" yields "roReqAll".
    static const QStringList tablo = {
        "roCreate",      "roReplace",   "roDelete",       "roReadyToAir",    "roMetadataReplace", "roReq",
        "roReqAll",      "roList",      "roListAll",      "roStorySend",     "roStoryDelete",     "roStoryInsert",
        "roStoryAppend", "roStoryMove", "roStoryReplace", "roElementAction", "roReqAll/"};
    return tablo.contains(tur);
}

// Opening of an answer, with "<mos>" left open for the caller to close. The IDs are raw cuts of
// the received message, so they go back without encoding; encoding them would escape a received
// "&amp;" a second time.
QString cevapBaslik(const TMosXml &m)
{
    return "<mos>" + crlf + "<mosID>" + m.VeriMosID + "</mosID>" + crlf + "<ncsID>" + m.VeriNcsID + "</ncsID>" + crlf
           + "<messageID>" + m.VeriMsgID + "</messageID>" + crlf;
}

QString zaman(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")); }

}   // namespace

// ---- connection ----

TMosBaglanti::TMosBaglanti(int Soket, TMosSunucuKatman Katman, const QString &Adres)
    : FSoket(Soket), FKatman(Katman), FAdres(Adres)
{
}

// Runs when the last holder lets go, which may be a delivery still queued for the UI thread, not
// just the listener's record.
TMosBaglanti::~TMosBaglanti()
{
    Kapat();
    ::close(FSoket);
}

void TMosBaglanti::Kapat()
{
    // Not under the write lock: a write stuck on a peer that does not read
    // ends with this shutdown instead of holding the caller up. The
    // descriptor stays open until destruction, so no write hits a reused one.
    if (!FKapali.exchange(true))
        ::shutdown(FSoket, SHUT_RDWR);
}

// Callable from several threads. True means the system took the whole message, not that the peer
// has read it. False with nothing sent leaves the connection open, as the next message still
// starts on a clean boundary.
bool TMosBaglanti::Yaz(const QString &Mesaj)
{
    QStringEncoder kodla(QStringConverter::Utf16BE);
    const QByteArray veri = kodla.encode(Mesaj + crlf);
    // Held for the whole message, since send may take it in pieces and another thread's text must
    // not land between them. A writer that waited here behind a failed one then finds FKapali set.
    std::lock_guard<std::mutex> k(FYazKilit);
    if (FKapali)
        return false;
    qsizetype gonderilen = 0;
    while (gonderilen < veri.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default.
        const ssize_t n = ::send(FSoket, veri.constData() + gonderilen, size_t(veri.size() - gonderilen), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Peer gone or not reading for the send time-out. After part of a
            // message, whatever follows would read as its rest: the
            // connection goes and the NCS connects again.
            if (gonderilen > 0 && Acik()) {
                // Read before Kapat and the logging, which may overwrite errno.
                const int e = n < 0 ? errno : 0;
                Kapat();
                TProYardimci::GunlukYaz(QStringLiteral("MOS: Message to %1 sent in part (%2 of %3 bytes%4), "
                                                       "connection closed")
                                            .arg(FAdres)
                                            .arg(gonderilen)
                                            .arg(veri.size())
                                            .arg(e ? QStringLiteral(": ") + hataMetni(e) : QString()));
            }
            return false;
        }
        gonderilen += n;
    }
    return true;
}

// ---- listener ----

class TMosDinleyici {
public:
    TMosDinleyici(TMosYonetim *Yonetim, TMosSunucuKatman Katman) : FYonetim(Yonetim), FKatman(Katman) {}
    // A std::thread destroyed while joinable ends the program, so the threads are joined here even
    // when nobody called Durdur.
    ~TMosDinleyici() { Durdur(); }

    // The wanted port, read by Baslat alone; 0 lets the system pick one. A change while listening
    // waits for the next start.
    int Port = 0;
    int BagliPort = 0;

    bool Aktif() const { return FSoket >= 0; }

    // Leaves the listener inactive and fills Hata on failure; calling it on an active listener
    // changes nothing. An IPv6 socket serves both address families, and plain IPv4 is used when no
    // IPv6 socket can be made.
    bool Baslat(QString &Hata)
    {
        if (Aktif())
            return true;
        int s = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool v6 = s >= 0;
        if (v6) {
            int hayir = 0;
            ::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, &hayir, sizeof hayir);
        } else {
            s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        }
        if (s < 0) {
            Hata = hataMetni(errno);
            return false;
        }
        // Lets a restart bind the port while connections of the previous run still linger in
        // TIME_WAIT.
        int evet = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &evet, sizeof evet);
        int r;
        if (v6) {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_any;
            a.sin6_port = htons(quint16(Port));
            r = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
        } else {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_ANY);
            a.sin_port = htons(quint16(Port));
            r = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
        }
        if (r != 0 || ::listen(s, 16) != 0) {
            Hata = hataMetni(errno);
            ::close(s);
            return false;
        }
        // The port is read back from the socket, because with Port 0 the number is known only
        // after bind.
        sockaddr_storage ss{};
        socklen_t uz = sizeof ss;
        ::getsockname(s, reinterpret_cast<sockaddr *>(&ss), &uz);
        BagliPort = ss.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_port)
                                             : ntohs(reinterpret_cast<sockaddr_in *>(&ss)->sin_port);
        // Set before the thread starts, because KabulDongusu polls FSoket from its first pass.
        FSoket = s;
        FDur = false;
        FKabul = std::thread([this] { KabulDongusu(); });
        return true;
    }

    // The accept thread is joined first: after that nobody adds a record or uses the listening
    // socket, so it can be closed and the list emptied for good.
    void Durdur()
    {
        if (!Aktif())
            return;
        FDur = true;
        if (FKabul.joinable())
            FKabul.join();
        ::close(FSoket);
        FSoket = -1;
        // The records are swapped out so that the joins run without Kilit. A reading thread may be
        // about to take Kilit through MosMesaj_RoReqAll_TumOturumlar, and joining it under the
        // lock would never end.
        std::vector<std::unique_ptr<TKayit>> kayitlar;
        {
            std::lock_guard<std::mutex> k(Kilit);
            kayitlar.swap(FKayitlar);
        }
        // Every connection is shut down before the first join, so the threads wind down together
        // instead of one after another.
        for (auto &k : kayitlar)
            k->Baglanti->Kapat();
        for (auto &k : kayitlar)
            if (k->Is.joinable())
                k->Is.join();
    }

    // Hands out shared pointers, so the caller can write to a connection after the lock is gone,
    // even if its record has been removed meanwhile.
    std::vector<PMosBaglanti> Baglantilar() const
    {
        std::lock_guard<std::mutex> k(Kilit);
        std::vector<PMosBaglanti> b;
        for (const auto &kayit : FKayitlar)
            if (!kayit->Bitti)
                b.push_back(kayit->Baglanti);
        return b;
    }

    // Runs Islem for each open connection with the list locked (Islem must not wait).
    void HerBirine(const std::function<void(const PMosBaglanti &)> &Islem) const
    {
        std::lock_guard<std::mutex> k(Kilit);
        for (const auto &kayit : FKayitlar)
            if (!kayit->Bitti)
                Islem(kayit->Baglanti);
    }

    // Guards FKayitlar: the accept thread adds and removes records while other threads walk the
    // list.
    mutable std::mutex Kilit;

private:
    struct TKayit {
        PMosBaglanti Baglanti;
        std::thread Is;
        // Set by the connection's thread once Oku has returned. From then on the record is skipped
        // by the list walks and may be joined and erased.
        std::atomic<bool> Bitti{false};
    };

    void KabulDongusu()
    {
        // The poll time-out makes the loop look at FDur about every 50 ms, so Durdur's join needs
        // no wake-up of a blocked accept.
        while (!FDur) {
            pollfd p{FSoket, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            sockaddr_storage ss{};
            socklen_t uz = sizeof ss;
            const int c = ::accept4(FSoket, reinterpret_cast<sockaddr *>(&ss), &uz, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            QHostAddress adres(reinterpret_cast<sockaddr *>(&ss));
            bool v4 = false;
            const quint32 a4 = adres.toIPv4Address(&v4);
            const QString metin = v4 ? QHostAddress(a4).toString() : adres.toString();
            // Held to the end of the pass, so the new thread can't walk the list before its own
            // record is in it.
            std::unique_lock<std::mutex> kl(Kilit);
            // Finished records go before the count is taken, or closed connections would use up
            // places under the limit.
            Temizle();
            // Each connection costs a thread and its buffers: a bound on their
            // number bounds what a flood of connections can take.
            if (FKayitlar.size() >= size_t(TMosYonetim::EnFazlaBaglanti)) {
                kl.unlock();
                ::close(c);
                TProYardimci::GunlukYaz(
                    QStringLiteral("MOS: Connection from %1 refused: %2 connections are open on the %3 port")
                        .arg(metin)
                        .arg(TMosYonetim::EnFazlaBaglanti)
                        .arg(FKatman == TMosSunucuKatman::skLower ? QStringLiteral("lower") : QStringLiteral("upper")));
                continue;
            }
            int evet = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &evet, sizeof evet);
            // A peer that stops reading must not hold a writer for good.
            const int zm = FYonetim->FGonderMsn.load();
            // Whole seconds and the rest in microseconds: 2500 ms becomes 2 s and 500000 us.
            timeval zt{zm / 1000, (zm % 1000) * 1000};
            ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &zt, sizeof zt);

            auto kayit = std::make_unique<TKayit>();
            kayit->Baglanti = std::make_shared<TMosBaglanti>(c, FKatman, metin);
            // The thread keeps this plain pointer. It stays valid when the vector grows, since the
            // vector moves only the unique_ptr, and the record is destroyed only after the thread
            // is joined.
            TKayit *k = kayit.get();
            k->Is = std::thread([this, k] {
                FYonetim->Oku(k->Baglanti);
                k->Baglanti->Kapat();
                // Set before the notification is queued, so whoever answers it by calling
                // Baglantilar no longer sees this connection.
                k->Bitti = true;
                QMetaObject::invokeMethod(FYonetim, &TMosYonetim::OnDurumDegisti, Qt::QueuedConnection);
            });
            FKayitlar.push_back(std::move(kayit));
            QMetaObject::invokeMethod(FYonetim, &TMosYonetim::OnDurumDegisti, Qt::QueuedConnection);
        }
    }

    // Joins the threads of closed connections (Kilit held).
    void Temizle()
    {
        // Joining under Kilit can't deadlock here: with Bitti set, all the thread has left is to
        // queue the notification, which takes no Kilit.
        for (auto i = FKayitlar.begin(); i != FKayitlar.end();) {
            if ((*i)->Bitti) {
                (*i)->Is.join();
                i = FKayitlar.erase(i);
            } else {
                ++i;
            }
        }
    }

    TMosYonetim *FYonetim;
    TMosSunucuKatman FKatman;
    int FSoket = -1;
    std::atomic<bool> FDur{false};
    std::thread FKabul;
    std::vector<std::unique_ptr<TKayit>> FKayitlar;
};

// ---- device ----

struct TMosYonetim::TTeslim {
    // Guards the three fields below. A message's delivery is shared by the waiting connection
    // thread, the call queued for the UI thread and the list FTeslimler.
    std::mutex Kilit;
    std::condition_variable Kosul;
    // Bitti means the UI thread has stored its answer in Durum; Birakildi means a stop released
    // the waiter. Either one ends the wait.
    bool Bitti = false;
    bool Birakildi = false;
    QString Durum;
};

TMosYonetim::TMosYonetim(const TAyar &Ayarlar, QObject *parent)
    : QObject(parent), FDinleyiciL(std::make_unique<TMosDinleyici>(this, TMosSunucuKatman::skLower)),
      FDinleyiciU(std::make_unique<TMosDinleyici>(this, TMosSunucuKatman::skUpper))
{
    TProYardimci::GunlukYaz(QStringLiteral("MOS: Create"));
    FDinleyiciL->Port = Ayarlar.Mos_PortLower;
    FDinleyiciU->Port = Ayarlar.Mos_PortUpper;
    AyarlariAl(Ayarlar);
    FAcilisZamani = zaman(QDateTime::currentDateTime());
    TProYardimci::GunlukYaz(QStringLiteral("MOS: Create completed"));
}

// The threads use this object, so they have to be gone before its members are destroyed.
TMosYonetim::~TMosYonetim() { SunucuAktifAyarla(false); }

// Leaves the ports alone; those change through PortAyarla and at the next start.
void TMosYonetim::AyarlariAl(const TAyar &Ayarlar)
{
    FLogging = Ayarlar.Mos_Logging;
    FBastaYukle = Ayarlar.Mos_AkislariBastaYukle;
    VeriMosIDAyarla(Ayarlar.Mos_MosID);
    VeriNcsIDAyarla(Ayarlar.Mos_NcsID);
}

void TMosYonetim::PortAyarla(TMosSunucuKatman Katman, int Port)
{
    (Katman == TMosSunucuKatman::skLower ? FDinleyiciL : FDinleyiciU)->Port = Port;
}

// While listening this is the port really bound, which differs from the wanted one after Port 0 or
// a later PortAyarla.
int TMosYonetim::Port(TMosSunucuKatman Katman) const
{
    const auto &d = Katman == TMosSunucuKatman::skLower ? FDinleyiciL : FDinleyiciU;
    return d->Aktif() ? d->BagliPort : d->Port;
}

// Both listeners run or neither does. Switching on when they already run succeeds without touching
// them.
bool TMosYonetim::SunucuAktifAyarla(bool Aktif)
{
    if (!Aktif) {
        {
            // Connection threads waiting for this (the UI) thread give up,
            // so the joins below cannot wait for ever.
            std::lock_guard<std::mutex> k(FTeslimKilit);
            // Set under the lock that UiTeslim tests it under, so a delivery is either in the list
            // and released below, or refused. Otherwise one could slip in after the loop and wait
            // for a UI thread that is itself waiting in the joins.
            FDuruyor = true;
            for (auto &t : FTeslimler) {
                std::lock_guard<std::mutex> tk(t->Kilit);
                t->Birakildi = true;
                t->Kosul.notify_all();
            }
        }
        FDinleyiciL->Durdur();
        FDinleyiciU->Durdur();
        // Cleared only after both joins, as the reading threads end on it; left set, it would end
        // the readers of the next start at once.
        FDuruyor = false;
        return true;
    }
    QString hata;
    FSonHata.clear();
    for (TMosDinleyici *d : {FDinleyiciL.get(), FDinleyiciU.get()}) {
        if (!d->Baslat(hata)) {
            FSonHata = QStringLiteral("MOS: Cannot listen on port %1: %2").arg(d->Port).arg(hata);
            TProYardimci::GunlukYaz(FSonHata);
            // Takes down the lower listener when the upper one fails. The stop branch doesn't
            // touch FSonHata, so the reason survives.
            SunucuAktifAyarla(false);
            return false;
        }
    }
    return true;
}

bool TMosYonetim::SunucuAktif() const { return FDinleyiciL->Aktif() && FDinleyiciU->Aktif(); }

QString TMosYonetim::SonHata() const { return FSonHata; }

void TMosYonetim::VeriMosIDAyarla(const QString &Kimlik)
{
    // The IDs are changed by the settings while connection threads read them, and a QString must
    // not be read during an assignment.
    std::lock_guard<std::mutex> k(FKimlikKilit);
    FMosID = Kimlik;
}

void TMosYonetim::VeriNcsIDAyarla(const QString &Kimlik)
{
    std::lock_guard<std::mutex> k(FKimlikKilit);
    FNcsID = Kimlik;
}

QString TMosYonetim::VeriMosID() const
{
    std::lock_guard<std::mutex> k(FKimlikKilit);
    return FMosID;
}

QString TMosYonetim::VeriNcsID() const
{
    std::lock_guard<std::mutex> k(FKimlikKilit);
    return FNcsID;
}

std::vector<PMosBaglanti> TMosYonetim::Baglantilar(TMosSunucuKatman Katman) const
{
    return (Katman == TMosSunucuKatman::skLower ? FDinleyiciL : FDinleyiciU)->Baglantilar();
}

QString TMosYonetim::SonrakiKimlik() { return QString::number(++FMosMesajSira); }

// Opening of a message this side starts: it takes a new message number, where cevapBaslik repeats
// the received one. Both IDs must already be XML text, and the caller adds the closing "</mos>".
QString TMosYonetim::Baslik(const QString &MosID, const QString &NcsID)
{
    return "<mos>" + crlf + "<mosID>" + MosID + "</mosID>" + crlf + "<ncsID>" + NcsID + "</ncsID>" + crlf
           + "<messageID>" + SonrakiKimlik() + "</messageID>" + crlf;
}

void TMosYonetim::MosMesaj_HeartBeat(const PMosBaglanti &Baglanti)
{
    const QString m = Baslik(Corvane::XmlKodla(VeriMosID()), Corvane::XmlKodla(VeriNcsID())) + "<heartbeat>" + crlf
                      + "  <time>" + zaman(QDateTime::currentDateTime()) + "</time>" + crlf + "</heartbeat>" + crlf
                      + "</mos>";
    Baglanti->Yaz(m);
}

void TMosYonetim::MosMesaj_RoReqAll(const PMosBaglanti &Baglanti)
{
    Baglanti->Yaz(Baslik(Corvane::XmlKodla(VeriMosID()), Corvane::XmlKodla(VeriNcsID())) + "<roReqAll/>" + crlf
                  + "</mos>");
}

void TMosYonetim::MosMesaj_RoReqAll_TumOturumlar()
{
    // Nothing is written here, nor under the list's lock: each connection's
    // own thread sends its request, so a peer that does not read holds up
    // only its own connection, never the caller (the UI thread) or the list.
    FDinleyiciU->HerBirine([](const PMosBaglanti &b) { b->FReqAllIste = true; });
}

// The IDs come raw from Mesaj, but the number is new because this is a request, not an answer.
// RoID is inserted as it is, so it has to be XML text already.
void TMosYonetim::MosMesaj_RoReq(const PMosBaglanti &Baglanti, const TMosXml &Mesaj, const QString &RoID)
{
    Baglanti->Yaz(Baslik(Mesaj.VeriMosID, Mesaj.VeriNcsID) + "<roReq><roID>" + RoID + "</roID></roReq>" + crlf
                  + "</mos>");
}

void TMosYonetim::MosMesaj_ReqMachInfo(const PMosBaglanti &Baglanti, const TMosXml &Mesaj)
{
    Baglanti->Yaz(Baslik(Mesaj.VeriMosID, Mesaj.VeriNcsID) + "<reqMachInfo/>" + crlf + "</mos>");
}

void TMosYonetim::MosMesaj_RoAck(const PMosBaglanti &Baglanti, const TMosXml &Mesaj, const QString &Durum)
{
    Baglanti->Yaz(cevapBaslik(Mesaj) + "<roAck>" + crlf + "<roID>" + Mesaj.VeriRoID + "</roID>" + crlf + "<roStatus>"
                  + Corvane::XmlKodla(Durum) + "</roStatus>" + crlf + "</roAck>" + crlf + "</mos>");
}

// Durum goes in unencoded, which suits the fixed words ACK and NACK; free text belongs in
// Aciklama. A message without objID or objRev gets empty elements back.
void TMosYonetim::MosMesaj_MosAck(const PMosBaglanti &Baglanti, const TMosXml &Mesaj, const QString &Durum,
                                  const QString &Aciklama)
{
    const QString deger = Mesaj.TurDegerGetir();
    QString m = cevapBaslik(Mesaj) + "<mosAck>" + crlf + "<objID>" + MosOgeIc(deger, "objID") + "</objID>" + crlf
                + "<objRev>" + MosOgeIc(deger, "objRev") + "</objRev>" + crlf + "<status>" + Durum + "</status>" + crlf;
    if (!Aciklama.isEmpty())
        m += "<statusDescription>" + Corvane::XmlKodla(Aciklama) + "</statusDescription>" + crlf;
    Baglanti->Yaz(m + "</mosAck>" + crlf + "</mos>");
}

void TMosYonetim::MosMesaj_HeartBeatCevap(const PMosBaglanti &Baglanti, const TMosXml &Mesaj)
{
    Baglanti->Yaz(cevapBaslik(Mesaj) + "<heartbeat>" + crlf + "  <time>" + zaman(QDateTime::currentDateTime())
                  + "</time>" + crlf + "</heartbeat>" + crlf + "</mos>");
}

void TMosYonetim::MosMesaj_ListMachInfo(const PMosBaglanti &Baglanti, const TMosXml &Mesaj)
{
    // Profiles 0 (basic), 2 (running orders) and 4 (full running orders) are what this device does.
    QString p;
    for (int i = 0; i <= 7; ++i)
        p += QStringLiteral("<mosProfile number=\"%1\">%2</mosProfile>")
                 .arg(i)
                 .arg(i == 0 || i == 2 || i == 4 ? "YES" : "NO")
             + crlf;
    Baglanti->Yaz(cevapBaslik(Mesaj) + "<listMachInfo>" + crlf + "<manufacturer>Pravio</manufacturer>" + crlf
                  + "<model>PravioStudio</model>" + crlf + "<hwRev></hwRev>" + crlf + "<swRev>3.9.1</swRev>" + crlf
                  + "<DOM></DOM>" + crlf + "<SN></SN>" + crlf + "<ID>" + Corvane::XmlKodla(VeriMosID()) + "</ID>" + crlf
                  + "<time>" + zaman(QDateTime::currentDateTime()) + "</time>" + crlf + "<opTime>" + FAcilisZamani
                  + "</opTime>" + crlf + "<mosRev>2.8.5</mosRev>" + crlf + "<supportedProfiles deviceType=\"MOS\">"
                  + crlf + p + "</supportedProfiles>" + crlf + "</listMachInfo>" + crlf + "</mos>");
}

// Called on each pass of every reading thread that gets past its read, so also about every 50 ms
// on a quiet connection. An interval of zero or less switches heartbeats off.
void TMosYonetim::HeartbeatKontrol(const PMosBaglanti &Baglanti)
{
    const int ara = FHeartbeatMsn.load();
    if (ara <= 0)
        return;
    const quint32 simdi = tik();
    // With an interval of 10000 and a stamp of 5000, nothing is sent at 15000 and one heartbeat at
    // 15001. Threads that get there together race on the exchange; the losers find the stamp
    // changed and send nothing.
    quint32 eski = FHeartbeatDamga.load();
    // One stamp for every connection: within an interval one of them sends.
    if (quint32(simdi - eski) > quint32(ara) && FHeartbeatDamga.compare_exchange_strong(eski, simdi))
        MosMesaj_HeartBeat(Baglanti);
}

// Called on a connection thread, which it blocks until the UI thread has answered. False means a
// stop released or refused the delivery; Durum then holds no answer.
bool TMosYonetim::UiTeslim(const PMosBaglanti &Baglanti, const TMosXml &Mesaj, QString &Durum)
{
    // Shared ownership, because after a stop the queued call may run when this function has long
    // returned.
    auto t = std::make_shared<TTeslim>();
    {
        std::lock_guard<std::mutex> k(FTeslimKilit);
        if (FDuruyor)
            return false;
        FTeslimler.push_back(t);
    }
    QMetaObject::invokeMethod(
        this,
        [this, t, Baglanti, Mesaj] {
            {
                // The lock is dropped before OnMosMesaj runs. If the handler stops the server,
                // SunucuAktifAyarla locks this same mutex on the same thread and would otherwise
                // hang.
                std::lock_guard<std::mutex> k(t->Kilit);
                if (t->Birakildi)
                    return;
            }
            QString d;
            if (OnMosMesaj)
                d = OnMosMesaj(Baglanti, this, Mesaj);
            std::lock_guard<std::mutex> k(t->Kilit);
            t->Durum = d;
            t->Bitti = true;
            t->Kosul.notify_all();
        },
        Qt::QueuedConnection);
    bool tamam;
    {
        std::unique_lock<std::mutex> k(t->Kilit);
        // The condition is tested before sleeping, so an answer given before the wait began isn't
        // missed.
        t->Kosul.wait(k, [&] { return t->Bitti || t->Birakildi; });
        // An answer that arrived just before a stop still counts, even with Birakildi set as well.
        tamam = t->Bitti;
        Durum = t->Durum;
    }
    // Taken only after t->Kilit is released. SunucuAktifAyarla locks the two in the order
    // FTeslimKilit, t->Kilit, and holding them the other way round here could deadlock.
    std::lock_guard<std::mutex> k(FTeslimKilit);
    FTeslimler.erase(std::find(FTeslimler.begin(), FTeslimler.end(), t));
    return tamam;
}

// Runs on the connection's thread. The UI thread is asked first, since its status text decides the
// answer: for roCreate an empty text gives a roAck with "OK", and any other text is sent as the
// status itself.
void TMosYonetim::MesajIsle(const PMosBaglanti &Baglanti, TMosXml &Mesaj)
{
    const QString &tur = Mesaj.VeriTur;
    const bool alt = Baglanti->Katman() == TMosSunucuKatman::skLower;
    const bool ack = tur == QLatin1String("roAck") || tur == QLatin1String("mosAck");
    const bool kalp = tur == QLatin1String("heartbeat");
    QString durum;
    if (!tur.isEmpty() && !ack && !kalp && OnMosMesaj) {
        if (!UiTeslim(Baglanti, Mesaj, durum))
            return;   // stopping: the connection closes without an answer
    }
    if (FLogging && !kalp && tur != QLatin1String("roAck"))
        TProYardimci::LogMos(Baglanti->Adres(), tur, Mesaj.Xml);

    // The type is empty when XmlYukle refused the text or found no element inside "<mos>". Such a
    // message was not delivered to the UI thread, but is still answered in the form used on its
    // port.
    if (tur.isEmpty()) {
        TProYardimci::GunlukYaz("MOS: Malformed message from " + Baglanti->Adres());
        if (alt)
            MosMesaj_MosAck(Baglanti, Mesaj, QStringLiteral("NACK"), QStringLiteral("Malformed message"));
        else
            MosMesaj_RoAck(Baglanti, Mesaj, QStringLiteral("Malformed message"));
    } else if (ack) {
        // Acknowledgements are never acknowledged.
    } else if (kalp) {
        MosMesaj_HeartBeatCevap(Baglanti, Mesaj);
    } else if (tur == QLatin1String("reqMachInfo/") || tur == QLatin1String("reqMachInfo")) {
        // Both spellings occur for the same reason as in roTuru: the slash stays in the name
        // unless white space precedes it.
        MosMesaj_ListMachInfo(Baglanti, Mesaj);
    } else if (roTuru(tur)) {
        MosMesaj_RoAck(Baglanti, Mesaj, durum.isEmpty() ? QStringLiteral("OK") : durum);
    } else if (alt || tur.startsWith(QLatin1String("mos"))) {
        // Object traffic: this device keeps no objects but takes them.
        if (durum.isEmpty())
            MosMesaj_MosAck(Baglanti, Mesaj, QStringLiteral("ACK"));
        else
            MosMesaj_MosAck(Baglanti, Mesaj, QStringLiteral("NACK"), durum);
    } else {
        // The name comes from the peer and may be as long as the message, so the log gets its
        // first 64 characters.
        TProYardimci::GunlukYaz("MOS: Unknown message " + tur.left(64) + " from " + Baglanti->Adres());
        MosMesaj_RoAck(Baglanti, Mesaj, durum.isEmpty() ? QStringLiteral("Unknown message") : durum);
    }
}

// The connection thread's loop. Havuz holds decoded text not yet framed; each pass appends what
// was read, handles every complete message in it and leaves at most the start of the next.
// Messages are handled one at a time, so answers go out in the order the messages came.
void TMosYonetim::Oku(const PMosBaglanti &Baglanti)
{
    const bool ust = Baglanti->Katman() == TMosSunucuKatman::skUpper;
    bool ReqAllGonderildi = false;
    bool ilkGecis = true;
    QString Havuz;
    qsizetype tara = 0;   // "</mos>" cannot end before this index
    bool atla = false;    // dropping an over-long message up to its "</mos>"
    QString atlananBas;   // its start, for the IDs of the error answer
    // One decoder for the life of the connection: a read may end in the middle of a character, and
    // a fresh decoder would shift every byte after it.
    QStringDecoder coz(QStringConverter::Utf16BE);
    // Up to 262144 bytes per read, that is 131072 UTF-16 units.
    QByteArray tampon(256 * 1024, Qt::Uninitialized);
    const QLatin1String son("</mos>");

    auto buyukBildir = [&](const QString &bas) {
        TProYardimci::GunlukYaz(QStringLiteral("MOS: Message over %1 characters from %2 dropped")
                                    .arg(FMesajSiniri.load())
                                    .arg(Baglanti->Adres()));
        // A record with just the IDs is enough for the answer. Its type is empty, so a mosAck
        // carries empty objID and objRev.
        TMosXml m;
        m.VeriMosID = MosOgeIc(bas, "mosID");
        m.VeriNcsID = MosOgeIc(bas, "ncsID");
        m.VeriMsgID = MosOgeIc(bas, "messageID");
        m.VeriRoID = MosOgeIc(bas, "roID");
        if (ust)
            MosMesaj_RoAck(Baglanti, m, QStringLiteral("Message too large"));
        else
            MosMesaj_MosAck(Baglanti, m, QStringLiteral("NACK"), QStringLiteral("Message too large"));
    };

    while (Baglanti->Acik() && !FDuruyor) {
        // Decided once, at the connection's start: a switch turned on later
        // sends nothing on connections already open.
        if (ust && !ilkGecis && !ReqAllGonderildi) {
            ReqAllGonderildi = true;
            // Asks on every open upper connection, not just this one.
            if (FBastaYukle)
                MosMesaj_RoReqAll_TumOturumlar();
        }
        ilkGecis = false;
        // Reads and clears the flag in one step, so a request set meanwhile isn't lost; several
        // set before this pass become one message.
        if (Baglanti->FReqAllIste.exchange(false))
            MosMesaj_RoReqAll(Baglanti);

        pollfd p{Baglanti->FSoket, POLLIN, 0};
        // The short time-out keeps a silent connection turning, so that a stop, a wanted roReqAll
        // and the heartbeat are noticed.
        const int hazir = ::poll(&p, 1, 50);
        QString metin;
        if (hazir > 0) {
            const ssize_t n = ::recv(Baglanti->FSoket, tampon.data(), size_t(tampon.size()), 0);
            if (n == 0)
                break;   // peer closed
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                if (Baglanti->Acik())
                    TProYardimci::GunlukYaz("MOS: Connection Exception: " + hataMetni(errno));
                break;
            }
            // The decoder keeps an odd byte for the next read; a lone high
            // surrogate passes through and meets its partner in the pool.
            metin = coz.decode(QByteArrayView(tampon.constData(), n));
        }
        HeartbeatKontrol(Baglanti);
        // Nothing arrived, or just an odd byte that the decoder is holding.
        if (metin.isEmpty())
            continue;

        Havuz += metin;
        if (atla) {
            const qsizetype e = Havuz.indexOf(son);
            if (e < 0) {
                // Keeps five characters, one less than "</mos>", in case the tag is split between
                // reads: "</mo" now and "s>" next time.
                Havuz = Havuz.right(son.size() - 1);
                continue;
            }
            atla = false;
            Havuz.remove(0, e + son.size());
            tara = 0;
            // Reported only once the end has arrived; text behind it is framed normally below.
            buyukBildir(atlananBas);
        }

        qsizetype bas = 0;   // the pool's text before `bas` is done with
        for (;;) {
            // Starting at tara spares rereading a long unfinished message on every read.
            const qsizetype e = Havuz.indexOf(son, qMax(bas, tara));
            if (e < 0)
                break;
            const qsizetype q = mosAcilisBul(Havuz, bas);
            if (q >= 0 && q < e) {
                // For "<mos>ab</mos>" at the pool's start, q is 0 and e is 7, so the length is 7 +
                // 6 - 0 = 13.
                const qsizetype uz = e + son.size() - q;
                if (uz > FMesajSiniri) {
                    // The first 4096 characters serve to find the IDs; any that lie further in
                    // come back empty.
                    buyukBildir(Havuz.mid(q, 4096));
                } else {
                    TMosXml m;
                    m.XmlYukle(Havuz.mid(q, uz));
                    m.SunucuKatman = Baglanti->Katman();
                    MesajIsle(Baglanti, m);
                }
            } else {
                TProYardimci::GunlukYaz("MOS: Text without <mos> dropped from " + Baglanti->Adres());
            }
            // Only the index moves here. The pool is cut once after the loop, or many small
            // messages in one read would each shift the remaining text.
            bas = e + son.size();
            tara = bas;
            // Handling the message may have closed the connection or met a stop; messages still in
            // the pool are then dropped unanswered.
            if (!Baglanti->Acik() || FDuruyor)
                return;
        }
        // Text before the message being framed is no part of it: dropped, so
        // it never counts toward that message's size (a short tail may be
        // the start of "<mos").
        const qsizetype acilis = mosAcilisBul(Havuz, bas);
        // With "xyz<mo" and bas 0 there is no opening yet: the result is 6 - 5 = 1, and "yz<mo"
        // stays for the next read.
        bas = acilis >= 0 ? acilis : qMax(bas, Havuz.size() - (son.size() - 1));
        if (bas > 0) {
            Havuz.remove(0, bas);
            tara = 0;
        }
        // The loop found no further "</mos>", so the next one can start at the last five
        // characters at the earliest: with 1000 in the pool, at 995.
        tara = qMax<qsizetype>(0, Havuz.size() - (son.size() - 1));
        // What is left is at most one unfinished message.
        if (Havuz.size() > FMesajSiniri) {
            const qsizetype q = mosAcilisBul(Havuz, 0);
            // Saved before the pool is cut, because the error answer is sent only when the end of
            // the message turns up.
            atlananBas = q >= 0 ? Havuz.mid(q, 4096) : QString();
            Havuz = Havuz.right(son.size() - 1);
            tara = 0;
            atla = true;
        }
    }
}

// Counts the connection threads now inside UiTeslim, including released ones that have not yet
// removed their entry.
int TMosYonetim::BekleyenTeslimSayisi() const
{
    std::lock_guard<std::mutex> k(FTeslimKilit);
    return int(FTeslimler.size());
}
