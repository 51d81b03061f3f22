/*
 * Serves FTP on the loopback address from a folder tree in memory. The accept thread starts a
 * session thread for each client; oturum() splits the input into command lines, answers them, and
 * sends listings and files over data connections prepared by PASV, EPSV, PORT or EPRT. The tree,
 * the command log and the fault names are shared with the test's thread under kilit_, so a test
 * can change a story while a client is connected. The accept and command loops wait 50 ms at a
 * time, so they notice dur_ and the destructor can join them.
 */
#include "SahteFtp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

bool yaz(int s, const QByteArray &v)
{
    qsizetype gitti = 0;
    while (gitti < v.size()) {
        // A client may close in the middle of a transfer. Without MSG_NOSIGNAL that would raise
        // SIGPIPE and end the whole test program; with it the send fails and the caller sees
        // false.
        const ssize_t n = ::send(s, v.constData() + gitti, size_t(v.size() - gitti), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        gitti += n;
    }
    return true;
}

bool cevap(int s, const QString &metin) { return yaz(s, metin.toUtf8() + "\r\n"); }

int dinleyiciAc(quint16 &port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int bir = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &bir, sizeof bir);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname() reads back below, so servers in
    // parallel tests don't collide. On failure `port` keeps its value.
    a.sin_port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(s, 16) != 0) {
        ::close(s);
        return -1;
    }
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &l);
    port = ntohs(a.sin_port);
    return s;
}

// Waits for a connection on a listening socket, at most 5 s.
int kabul(int dinleyici)
{
    pollfd p{dinleyici, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0)
        return -1;
    return ::accept(dinleyici, nullptr, nullptr);
}

// Takes the address and port in host byte order, as the PORT and EPRT branches work them out.
int baglan(quint32 ip, quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ip);
    a.sin_port = htons(port);
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

}   // namespace

SahteFtp::SahteFtp(const QString &kullanici, const QString &parola) : kullanici_(kullanici), parola_(parola)
{
    // The login folder and the listening socket must be there before the thread starts, as it uses
    // the socket at once and its sessions begin in "/".
    agac_.insert("/", Klasor());
    dinleyici_ = dinleyiciAc(port_);
    dinleIs_ = std::thread([this] { dinle(); });
}

SahteFtp::~SahteFtp()
{
    dur_ = true;
    ::shutdown(dinleyici_, SHUT_RDWR);
    // The accept thread ends first, so isler_ and soketler_ can no longer grow while they are
    // walked below.
    dinleIs_.join();
    ::close(dinleyici_);
    {
        std::lock_guard<std::mutex> k(kilit_);
        // Wakes sessions blocked on their control socket. The lock is released before the joins,
        // because a session may need kilit_ to finish its current command. The descriptors are
        // closed only after the joins, when no session can use them.
        for (int s : soketler_)
            ::shutdown(s, SHUT_RDWR);
    }
    for (auto &t : isler_)
        t.join();
    for (int s : soketler_)
        ::close(s);
}

void SahteFtp::dinle()
{
    while (!dur_) {
        pollfd p{dinleyici_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int s = ::accept(dinleyici_, nullptr, nullptr);
        if (s < 0)
            continue;
        // Replies are small writes in a row: without this each waits for the
        // client's delayed acknowledgement.
        int bir = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &bir, sizeof bir);
        std::lock_guard<std::mutex> k(kilit_);
        soketler_.push_back(s);
        isler_.emplace_back([this, s] { oturum(s); });
    }
}

void SahteFtp::dizin(const QString &yol)
{
    std::lock_guard<std::mutex> k(kilit_);
    if (!agac_.contains(yol))
        agac_.insert(yol, Klasor());
}

void SahteFtp::altDizin(const QString &ust, const QString &ad, const QString &tamYol)
{
    // dizin() takes kilit_ itself and the mutex is not recursive, so both calls come before the
    // lock here.
    dizin(ust);
    dizin(tamYol);
    std::lock_guard<std::mutex> k(kilit_);
    Klasor &u = agac_[ust];
    u.duzListe << QString("drwxr-xr-x 1 news news 0 Dec 16 10:00 %1").arg(ad);
    u.isimler << ad;
}

void SahteFtp::hikaye(const QString &dizinYol, const QString &satir, const QString &dosya, const QByteArray &icerik)
{
    dizin(dizinYol);
    std::lock_guard<std::mutex> k(kilit_);
    Klasor &d = agac_[dizinYol];
    if (d.hikayeSatir.contains(dosya))
        d.tamListe.replace(d.tamListe.indexOf(d.hikayeSatir.value(dosya)), satir);
    else
        d.tamListe << satir;
    // Both maps are keyed by the file name: hikayeSatir finds the story's line in tamListe again
    // for a later change or removal, dosyalar holds what RETR sends.
    d.hikayeSatir.insert(dosya, satir);
    d.dosyalar.insert(dosya, icerik);
}

void SahteFtp::hikayeSil(const QString &dizinYol, const QString &dosya)
{
    std::lock_guard<std::mutex> k(kilit_);
    Klasor &d = agac_[dizinYol];
    d.tamListe.removeAll(d.hikayeSatir.take(dosya));
    d.dosyalar.remove(dosya);
}

void SahteFtp::satirlar(const QString &dizinYol, const QStringList &s)
{
    dizin(dizinYol);
    std::lock_guard<std::mutex> k(kilit_);
    // Only the detailed listing changes. The files stay, so RETR still serves them by name.
    agac_[dizinYol].tamListe = s;
}

void SahteFtp::kesikDosya(const QString &ad)
{
    std::lock_guard<std::mutex> k(kilit_);
    kesik_ = ad;
}

void SahteFtp::duranDosya(const QString &ad)
{
    std::lock_guard<std::mutex> k(kilit_);
    duran_ = ad;
}

QStringList SahteFtp::komutlar() const
{
    std::lock_guard<std::mutex> k(kilit_);
    return komutlar_;
}

int SahteFtp::sayi(const QString &komutBasi) const
{
    int n = 0;
    // Counts over a copy of the log, by case-sensitive prefix of the line as received: "LIST"
    // matches both "LIST" and "LIST -l".
    for (const QString &c : komutlar())
        n += c.startsWith(komutBasi) ? 1 : 0;
    return n;
}

void SahteFtp::komutlariSil()
{
    std::lock_guard<std::mutex> k(kilit_);
    komutlar_.clear();
}

// Needs kilit_ held by the caller. The name is tried as a full key of the tree first, then below
// cwd: "B" in "/A" becomes "/A/B". Paths are compared as text, so ".." has no special meaning, and
// sonuc is left alone when nothing matches.
bool SahteFtp::dizinBul(const QString &cwd, const QString &arg, QString &sonuc) const
{
    if (agac_.contains(arg)) {
        sonuc = arg;
        return true;
    }
    const QString goreli = (cwd.endsWith('/') ? cwd : cwd + "/") + arg;
    if (agac_.contains(goreli)) {
        sonuc = goreli;
        return true;
    }
    return false;
}

void SahteFtp::oturum(int s)
{
    QString cwd = "/", kullanici;
    bool girdi = false;
    int pasif = -1;   // listening data socket (PASV/EPSV)
    quint32 aktifIp = 0;
    quint16 aktifPort = 0;   // PORT/EPRT target
    QByteArray tampon;

    // Opens the data connection for one transfer. A passive listener wins over an active target
    // and is used up by it, so the next passive transfer needs a new PASV or EPSV. A PORT or EPRT
    // target stays valid for later transfers; port 0 means none was given.
    auto veriAc = [&]() -> int {
        if (pasif >= 0) {
            const int v = kabul(pasif);
            ::close(pasif);
            pasif = -1;
            return v;
        }
        if (aktifPort)
            return baglan(aktifIp, aktifPort);
        return -1;
    };
    // The result tells the command loop whether the control connection goes on: a failed data
    // connection is answered with 425 and the session continues, while both faults end it without
    // a 226.
    auto gonder = [&](const QByteArray &veri, bool kes, bool dur) {
        const int v = veriAc();
        if (v < 0) {
            cevap(s, "425 Can't open data connection.");
            return true;
        }
        cevap(s, "150 Opening data connection.");
        if (kes || dur) {
            // Half is rounded down: of 9 bytes the client gets 4, and of a single byte none.
            yaz(v, veri.left(veri.size() / 2));
            if (kes) {
                ::close(v);
                return false;   // drop the control connection too
            }
            // A client sends nothing on the data connection of a download, so its becoming
            // readable means that it was closed.
            while (!dur_) {
                pollfd p{v, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0)
                    break;   // the client gave up and closed
            }
            ::close(v);
            return false;
        }
        // Closing the data connection marks the end of the file, so it comes before the 226.
        yaz(v, veri);
        ::close(v);
        cevap(s, "226 Transfer complete.");
        return true;
    };

    cevap(s, "220 Pravio test FTP");
    while (!dur_) {
        // TCP keeps no line borders: a command can arrive in pieces or several at once. After
        // "USER a\r\nPA" the first line is handled and "PA" waits in tampon for the rest.
        const int satirSonu = tampon.indexOf("\r\n");
        if (satirSonu < 0) {
            pollfd p{s, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char b[4096];
            const ssize_t n = ::recv(s, b, sizeof b, 0);
            if (n <= 0)
                break;
            tampon.append(b, n);
            continue;
        }
        const QString satir = QString::fromUtf8(tampon.left(satirSonu));
        tampon.remove(0, satirSonu + 2);
        // The command is matched in upper case; the argument keeps its case and its spaces, so
        // "retr MY FILE" gives "RETR" and "MY FILE".
        const QString komut = satir.section(' ', 0, 0).toUpper();
        const QString arg = satir.section(' ', 1);
        {
            // The lock ends with this block because branches below take kilit_ again. The password
            // is masked before it is stored, so komutlar() cannot show it.
            std::lock_guard<std::mutex> k(kilit_);
            komutlar_ << (komut == "PASS" ? QString("PASS ****") : satir);
        }
        if (komut == "USER") {
            kullanici = arg;
            cevap(s, "331 Password required.");
        } else if (komut == "PASS") {
            // The name is checked here together with the password, so a wrong user also gets 331
            // first and learns of the refusal only now.
            girdi = kullanici == kullanici_ && arg == parola_;
            cevap(s, girdi ? "230 Logged in." : "530 Login incorrect.");
        } else if (komut == "QUIT") {
            cevap(s, "221 Goodbye.");
            break;
        } else if (!girdi) {
            // Stands before the remaining branches, so they all require a login.
            cevap(s, "530 Please log in.");
        } else if (komut == "PWD") {
            cevap(s, QString("257 \"%1\" is the current folder.").arg(cwd));
        } else if (komut == "CWD") {
            std::lock_guard<std::mutex> k(kilit_);
            QString yeni;
            if (dizinBul(cwd, arg, yeni)) {
                cwd = yeni;
                cevap(s, "250 Folder changed.");
            } else {
                cevap(s, QString("550 %1: no such folder.").arg(arg));
            }
        } else if (komut == "TYPE") {
            cevap(s, "200 Type set.");
        } else if (komut == "PASV" || komut == "EPSV") {
            // A repeated PASV or EPSV replaces the listener that no transfer has used yet.
            if (pasif >= 0)
                ::close(pasif);
            quint16 p = 0;
            pasif = dinleyiciAc(p);
            // PASV writes the port as two bytes: 50000 becomes 195,80, since 195 * 256 + 80 =
            // 50000. EPSV gives it as one number.
            if (komut == "PASV")
                cevap(s, QString("227 Entering Passive Mode (127,0,0,1,%1,%2).").arg(p >> 8).arg(p & 0xFF));
            else
                cevap(s, QString("229 Entering Extended Passive Mode (|||%1|)").arg(p));
        } else if (komut == "PORT") {
            // Four address bytes and two port bytes: "127,0,0,1,195,80" means port 50000. value()
            // turns missing fields into 0, so a short argument leaves the port at 0 or incomplete
            // without reading past the list.
            const QStringList n = arg.split(',');
            aktifIp = (n.value(0).toUInt() << 24) | (n.value(1).toUInt() << 16) | (n.value(2).toUInt() << 8)
                      | n.value(3).toUInt();
            aktifPort = quint16((n.value(4).toUInt() << 8) | n.value(5).toUInt());
            cevap(s, "200 PORT ok.");
        } else if (komut == "EPRT") {
            // The leading "|" makes field 0 empty, so the address is field 2 and the port field 3.
            const QStringList n = arg.split('|');   // |1|127.0.0.1|port|
            aktifIp = ntohl(inet_addr(n.value(2).toLatin1().constData()));
            aktifPort = quint16(n.value(3).toUInt());
            cevap(s, "200 EPRT ok.");
        } else if (komut == "LIST" || komut == "NLST") {
            // The delay is waited out without the lock, so the test and other sessions can go on
            // meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(gecikmeMsn.load()));
            QByteArray veri;
            {
                std::lock_guard<std::mutex> k(kilit_);
                const Klasor &d = agac_.value(cwd);
                // An argument to LIST is not interpreted; its presence alone selects the detailed
                // lines.
                const QStringList &l = komut == "NLST" ? d.isimler : (arg.isEmpty() ? d.duzListe : d.tamListe);
                for (const QString &x : l)
                    veri += x.toUtf8() + "\r\n";
            }
            if (komut == "LIST" && !arg.isEmpty() && sonsuzListe) {
                const int v = veriAc();
                cevap(s, "150 Opening data connection.");
                QByteArray parca;
                for (int i = 0; i < 1000; ++i)
                    parca += "-rw-r--r-- 1 news news 1234 2026-12-16 12:00:00 0000ABCD:00000001:66321A0B MORE\r\n";
                // Ends when the client closes and the send fails, or when the server stops. No 226
                // follows, and the session ends with it.
                while (!dur_ && v >= 0 && yaz(v, parca)) {}
                if (v >= 0)
                    ::close(v);
                break;
            }
            if (!gonder(veri, false, false))
                break;
        } else if (komut == "RETR") {
            std::this_thread::sleep_for(std::chrono::milliseconds(gecikmeMsn.load()));
            QByteArray veri;
            bool var, kes, dur;
            {
                // Content and faults are copied under the lock and sent after it, so a stalled
                // transfer does not block the test, and a story changed meanwhile does not alter
                // the bytes on their way.
                std::lock_guard<std::mutex> k(kilit_);
                const Klasor &d = agac_.value(cwd);
                var = d.dosyalar.contains(arg);
                veri = d.dosyalar.value(arg);
                kes = arg == kesik_;
                dur = arg == duran_;
            }
            // A missing story is refused on the control connection before a data connection is
            // opened.
            if (!var) {
                cevap(s, QString("550 %1: no such story.").arg(arg));
                continue;
            }
            if (!gonder(veri, kes, dur))
                break;
        } else {
            cevap(s, "502 Command not implemented.");
        }
    }
    if (pasif >= 0)
        ::close(pasif);
    // Closed by the destructor, so it never shuts down a reused descriptor.
    ::shutdown(s, SHUT_RDWR);
}
