#pragma once
// A newsroom system for the tests: connects to the device's MOS ports over
// loopback, sends UTF-16BE bytes split wherever a test wants, and collects
// the device's messages with a decoder of its own.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class SahteNcs {
public:
    SahteNcs() = default;
    ~SahteNcs() { kapat(); }
    SahteNcs(const SahteNcs &) = delete;
    SahteNcs &operator=(const SahteNcs &) = delete;

    static QByteArray kodla(const QString &metin)
    {
        QStringEncoder e(QStringConverter::Utf16BE);
        return e.encode(metin);
    }

    bool baglan(int port)
    {
        soket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(soket_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            return false;
        int evet = 1;
        ::setsockopt(soket_, IPPROTO_TCP, TCP_NODELAY, &evet, sizeof evet);
        okuyucu_ = std::thread([this] { oku(); });
        return true;
    }

    // One send() per call, so a test decides how the stream is cut.
    bool gonderBayt(const QByteArray &b)
    {
        qsizetype g = 0;
        while (g < b.size()) {
            const ssize_t n = ::send(soket_, b.constData() + g, size_t(b.size() - g), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            g += n;
        }
        return true;
    }
    bool gonder(const QString &mesaj) { return gonderBayt(kodla(mesaj)); }

    // Sends the bytes in pieces cut at the given byte offsets, waiting a
    // little between pieces so each one is its own read on the other side.
    bool parcaliGonder(const QByteArray &b, const std::vector<int> &kesimler)
    {
        int onceki = 0;
        for (int k : kesimler) {
            if (!gonderBayt(b.mid(onceki, k - onceki)))
                return false;
            onceki = k;
            std::this_thread::sleep_for(std::chrono::milliseconds(80));   // pacing of the peer, not a wait for a result
        }
        return gonderBayt(b.mid(onceki));
    }

    QStringList mesajlar() const
    {
        std::lock_guard<std::mutex> k(kilit_);
        return QStringList(mesajlar_.begin(), mesajlar_.end());
    }
    int sayi() const
    {
        std::lock_guard<std::mutex> k(kilit_);
        return int(mesajlar_.size());
    }
    // Blocks this thread (no event loop) until n messages are in.
    bool bekleSayi(int n, int msn)
    {
        std::unique_lock<std::mutex> k(kilit_);
        return geldi_.wait_for(k, std::chrono::milliseconds(msn), [&] { return int(mesajlar_.size()) >= n; });
    }
    void temizle()
    {
        std::lock_guard<std::mutex> k(kilit_);
        mesajlar_.clear();
    }
    bool kapandi() const { return kapandi_; }
    QByteArray hamBaslangic() const
    {
        std::lock_guard<std::mutex> k(kilit_);
        return ham_;
    }

    // Shuts the connection (the peer sees EOF).
    void kapat()
    {
        if (soket_ >= 0) {
            ::shutdown(soket_, SHUT_RDWR);
            if (okuyucu_.joinable())
                okuyucu_.join();
            ::close(soket_);
            soket_ = -1;
        }
    }

private:
    void oku()
    {
        QStringDecoder coz(QStringConverter::Utf16BE);
        QString havuz;
        char tampon[65536];
        for (;;) {
            const ssize_t n = ::recv(soket_, tampon, sizeof tampon, 0);
            if (n <= 0)
                break;
            {
                std::lock_guard<std::mutex> k(kilit_);
                if (ham_.size() < 64)
                    ham_ += QByteArray(tampon, int(qMin<ssize_t>(n, 64 - ham_.size())));
            }
            havuz += coz.decode(QByteArrayView(tampon, n));
            for (qsizetype e; (e = havuz.indexOf("</mos>")) >= 0;) {
                const qsizetype b = havuz.indexOf("<mos>");
                std::lock_guard<std::mutex> k(kilit_);
                mesajlar_.push_back(havuz.mid(b, e + 6 - b));
                havuz.remove(0, e + 6);
                geldi_.notify_all();
            }
        }
        kapandi_ = true;
        geldi_.notify_all();
    }

    int soket_ = -1;
    std::thread okuyucu_;
    mutable std::mutex kilit_;
    std::condition_variable geldi_;
    std::vector<QString> mesajlar_;   // a plain container: copies never share it
    QByteArray ham_;
    std::atomic<bool> kapandi_{false};
};
