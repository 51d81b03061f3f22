/*
 * Carries video frames and metadata text between processes of one machine over local sockets and
 * shared memory. The sending side copies a frame into a shared slot, then queues a small header to
 * each receiver; a service thread accepts receivers, collects their metadata and retries headers
 * that did not fit. The receiving side has no thread: yakala reads messages, maps the block when
 * it is announced and returns a private copy of the pixels. The block must be announced before
 * headers that refer to it, and kilit_ guards what the service thread and callers share. The
 * factory methods at the end turn source names into socket paths.
 */
#include "platform/NdiYerel.h"

#include "platform/CalismaZamani.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// First field of each message, so a reader can tell the kind before it looks at the rest.
enum : quint32 { mShm = 1, mMeta = 2, mVideo = 3 };

// Frame n and frame n + 3 share a slot, so a receiver has about two further frames of time to copy
// one before it is overwritten.
constexpr quint32 YuvaSayisi = 3;
constexpr size_t YuvaBasi = 64;   // the slot's sequence number, then its pixels
// Size of the read buffers on both ends; metaMesaj clips its text so that a whole message fits.
constexpr size_t EnBuyukMesaj = 64 * 1024;

// Sent together with the descriptor of the shared block. Both message structs travel as raw bytes
// and the receiver compares their exact size, so both ends must agree on the layout.
struct ShmMesaj {
    quint32 tur = mShm;
    quint32 yuvaSayisi = 0;
    quint64 yuvaBoyut = 0;
};

// Describes one frame; the pixels stay in slot yuva. sira must match the number stored in that
// slot for the frame to count.
struct VideoMesaj {
    quint32 tur = mVideo;
    quint32 yuva = 0;
    quint64 sira = 0;
    qint32 xres = 0, yres = 0;
    quint32 fourCC = 0;
    qint32 oranN = 0, oranD = 0;
    float enBoy = 0;
    qint32 bicim = 0;
    qint32 satirAdim = 0;
    qint64 zamanKodu = 0;
    qint64 zamanDamgasi = 0;
};

// Start of a slot. With 1000-byte slots, slot 2 begins at 2 * (64 + 1000) = 2128, and its pixels
// 64 bytes later.
std::atomic<quint64> *yuvaSira(uchar *harita, size_t yuvaBoyut, quint32 yuva)
{
    return reinterpret_cast<std::atomic<quint64> *>(harita + size_t(yuva) * (YuvaBasi + yuvaBoyut));
}

// The first 16 hex digits of the hash give a short file name of fixed length, free of characters a
// path cannot hold. Sender and receiver must derive it from the same full name.
QString ozet(const QString &tamAd)
{
    return QString::fromLatin1(QCryptographicHash::hash(tamAd.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

bool adresDoldur(const QString &yol, sockaddr_un &a)
{
    const QByteArray y = QFile::encodeName(yol);
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too, since the zeroed last byte serves as its
    // terminator.
    if (y.isEmpty() || size_t(y.size()) >= sizeof a.sun_path)
        return false;
    std::memcpy(a.sun_path, y.constData(), size_t(y.size()));
    return true;
}

// Returns a connected socket that the caller must close, or -1. kur also uses it to find out
// whether a source of that name is alive.
int baglan(const QString &yol)
{
    sockaddr_un a;
    if (!adresDoldur(yol, a))
        return -1;
    const int s = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Sends one whole message or nothing, without blocking. False means the receiver is full or gone.
// The kernel gives the receiver its own duplicate of fd, so the caller still owns the one passed
// in.
bool mesajYolla(int s, const void *veri, size_t boyut, int fd = -1)
{
    iovec io{const_cast<void *>(veri), boyut};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    alignas(cmsghdr) char kontrol[CMSG_SPACE(sizeof(int))];
    if (fd >= 0) {
        m.msg_control = kontrol;
        m.msg_controllen = sizeof kontrol;
        cmsghdr *c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    // MSG_NOSIGNAL turns a send to a closed receiver into an error return instead of a SIGPIPE
    // that would end the process.
    return ::sendmsg(s, &m, MSG_DONTWAIT | MSG_NOSIGNAL) == ssize_t(boyut);
}

QByteArray metaMesaj(const QByteArray &metin)
{
    QByteArray m(sizeof(quint32), '\0');
    const quint32 tur = mMeta;
    std::memcpy(m.data(), &tur, sizeof tur);
    // At most 65536 - 4 = 65532 bytes of text are kept.
    return m + metin.left(int(EnBuyukMesaj - sizeof tur));
}

// ---------------------------------------------------------------------------

class YerelGonderici : public NdiGonderici {
public:
    ~YerelGonderici() override
    {
        // The service thread must end before any descriptor is closed, because it polls them and
        // uses the lists. Writing to uyan_ gets it out of its endless poll.
        if (servis_.joinable()) {
            const quint64 bir = 1;
            (void)!::write(uyan_, &bir, sizeof bir);
            servis_.join();
        }
        for (int s : baglantilar_)
            ::close(s);
        // dinle_ is open only if this object bound the address, so a sender that lost the name to
        // a live source leaves that source's files alone.
        if (dinle_ >= 0) {
            ::close(dinle_);
            ::unlink(QFile::encodeName(adres_).constData());
            QFile::remove(adDosya_);
        }
        if (uyan_ >= 0)
            ::close(uyan_);
        if (durt_ >= 0)
            ::close(durt_);
        if (harita_)
            ::munmap(harita_, haritaBoyut_);
        if (shm_ >= 0)
            ::close(shm_);
    }

    // Claims the name and starts the service thread. After false the object is only good for
    // destruction, which releases whatever was opened so far.
    bool kur(const QString &kok, const QString &tamAd, bool videoSaat)
    {
        ad_ = tamAd;
        videoSaat_ = videoSaat;
        const QString o = ozet(tamAd);
        adres_ = kok + o + QStringLiteral(".sock");
        adDosya_ = kok + o + QStringLiteral(".ad");
        // a live source of that name stays; a socket left by a crash goes
        const int canli = baglan(adres_);
        if (canli >= 0) {
            ::close(canli);
            return false;
        }
        const QByteArray y = QFile::encodeName(adres_);
        ::unlink(y.constData());
        sockaddr_un a;
        if (!adresDoldur(adres_, a))
            return false;
        // Non-blocking, so accept4 cannot hang the service thread if a connection vanishes between
        // poll and accept.
        dinle_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (dinle_ < 0)
            return false;
        if (::bind(dinle_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(dinle_, 16) != 0) {
            ::close(dinle_);
            // Back to -1 so that the destructor neither closes it again nor removes files.
            dinle_ = -1;
            return false;
        }
        ::chmod(y.constData(), 0600);
        // QSaveFile renames the finished file into place, so kaynaklar does not read a
        // half-written name. Receivers connect through the hash, so the source works even if this
        // file cannot be written.
        QSaveFile f(adDosya_);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(tamAd.toUtf8());
            f.commit();
        }
        // uyan_ ends the service thread; durt_ only makes it rebuild its poll set.
        uyan_ = ::eventfd(0, EFD_CLOEXEC);
        durt_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (uyan_ < 0 || durt_ < 0)
            return false;
        // Started last, because servis reads the descriptors set above without taking the lock.
        servis_ = std::thread([this] { servis(); });
        return true;
    }

    QString kaynakAdi() const override { return ad_; }
    QString kaynakAdres() const override { return adres_; }

    // Returns as soon as one receiver is connected, otherwise 0 after the wait. A wait of zero or
    // less just reads the current count.
    int baglantiSayisi(int beklemeMs) override
    {
        std::unique_lock<std::mutex> k(kilit_);
        kosul_.wait_for(k, std::chrono::milliseconds(std::max(0, beklemeMs)), [this] { return !baglantilar_.empty(); });
        return int(baglantilar_.size());
    }

    // Hands out one message per call, oldest first. On timeout metin keeps its old content.
    bool metaveriAl(int beklemeMs, QByteArray &metin) override
    {
        std::unique_lock<std::mutex> k(kilit_);
        kosul_.wait_for(k, std::chrono::milliseconds(std::max(0, beklemeMs)), [this] { return !gelenMeta_.empty(); });
        if (gelenMeta_.empty())
            return false;
        metin = gelenMeta_.front();
        gelenMeta_.pop_front();
        return true;
    }

    // No message of this protocol carries tally, so both lights are reported as off.
    bool tally(bool &program, bool &onizleme) override
    {
        program = onizleme = false;
        return true;
    }

    // The text is kept for later receivers and sent to the present ones. Both happen under one
    // lock, so a receiver joining at that moment gets it from the list or from this loop, not from
    // both.
    void baglantiMetaveriEkle(const QByteArray &metin) override
    {
        std::lock_guard<std::mutex> k(kilit_);
        meta_ << metin;
        const QByteArray m = metaMesaj(metin);
        for (int s : baglantilar_)
            mesajYolla(s, m.constData(), size_t(m.size()));
    }

    // Affects only receivers that connect afterwards; the others keep what they were sent.
    void baglantiMetaveriTemizle() override
    {
        std::lock_guard<std::mutex> k(kilit_);
        meta_.clear();
    }

    // Calls must come one at a time: the slot, the frame counter and the clock are used here
    // without the lock.
    void videoGonder(const NdiVideoKare &kare) override
    {
        // Paces the caller to the frame rate: 30000/1001 gives a period of 1001/30000 s, about
        // 33.4 ms. This comes before the checks below, so calls without a picture or a receiver
        // are paced as well.
        if (videoSaat_ && kare.oranN > 0 && kare.oranD > 0) {
            using namespace std::chrono;
            const auto periyot =
                duration_cast<steady_clock::duration>(duration<double>(double(kare.oranD) / kare.oranN));
            const auto simdi = steady_clock::now();
            // A late caller restarts the clock from now, so lost time is not made up with a burst
            // of frames.
            if (sonraki_ > simdi)
                std::this_thread::sleep_until(sonraki_);
            else
                sonraki_ = simdi;
            sonraki_ += periyot;
        }
        // Each row needs at least four bytes per pixel; the receiver applies the same test.
        if (!kare.veri || kare.xres <= 0 || kare.yres <= 0 || kare.satirAdim < kare.xres * 4)
            return;
        {
            std::lock_guard<std::mutex> k(kilit_);
            // Without receivers the copy is skipped and the frame number does not advance.
            if (baglantilar_.empty())
                return;
        }
        const size_t gerek = size_t(kare.yres) * size_t(kare.satirAdim);
        // The block only grows. Smaller frames reuse the slots at hand, and the first frame always
        // allocates because yuvaBoyut_ starts at 0.
        if (gerek > yuvaBoyut_ && !yerAyir(gerek))
            return;
        // The first frame gets slot 0 and number 1, the fourth slot 0 again and number 4.
        const quint32 yuva = quint32(sira_ % YuvaSayisi);
        const quint64 sira = ++sira_;
        std::atomic<quint64> *s = yuvaSira(harita_, yuvaBoyut_, yuva);
        // An odd value marks a slot being written: frame 4 stores 7, then 8 when done. A receiver
        // still holding the header of frame 1 expects 2 and drops the frame.
        s->store(2 * sira - 1, std::memory_order_relaxed);
        // Keeps the pixel writes from becoming visible before the odd mark.
        std::atomic_thread_fence(std::memory_order_release);
        std::memcpy(reinterpret_cast<uchar *>(s) + YuvaBasi, kare.veri, gerek);
        // Release order makes the pixels visible to a receiver that reads this even value.
        s->store(2 * sira, std::memory_order_release);

        VideoMesaj m;
        m.yuva = yuva;
        m.sira = sira;
        m.xres = kare.xres;
        m.yres = kare.yres;
        m.fourCC = kare.fourCC;
        m.oranN = kare.oranN;
        m.oranD = kare.oranD;
        m.enBoy = kare.enBoy;
        m.bicim = qint32(kare.bicim);
        m.satirAdim = kare.satirAdim;
        m.zamanKodu = kare.zamanKodu;
        m.zamanDamgasi = kare.zamanDamgasi;
        std::lock_guard<std::mutex> k(kilit_);
        bool bekleyenVar = false;
        for (int b : baglantilar_) {
            if (mesajYolla(b, &m, sizeof m)) {
                // A header still pending for this receiver is older than the one just sent and
                // must not follow it.
                bekleyen_.erase(b);
            } else {
                // a full receiver gets the newest frame once it reads again
                bekleyen_[b] = m;
                bekleyenVar = true;
            }
        }
        // The service thread may be asleep in a poll that does not watch these sockets for room to
        // write, so it is woken to add them.
        if (bekleyenVar) {
            const quint64 bir = 1;
            (void)!::write(durt_, &bir, sizeof bir);
        }
    }

private:
    // Replaces the shared block with a larger one; any failure leaves the old one in use. New
    // memory reads as zero, so an unwritten slot matches no header, whose expected values start at
    // 2.
    bool yerAyir(size_t yuvaBoyut)
    {
        // For 1920x1080 at 7680 bytes per row this is 3 * (64 + 8294400) = 24883392 bytes.
        const size_t boyut = YuvaSayisi * (YuvaBasi + yuvaBoyut);
        const int fd = ::memfd_create("pravio-ndi", MFD_CLOEXEC);
        if (fd < 0)
            return false;
        if (::ftruncate(fd, off_t(boyut)) != 0) {
            ::close(fd);
            return false;
        }
        void *h = ::mmap(nullptr, boyut, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (h == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        // The swap is locked because the service thread passes shm_ and yuvaBoyut_ to new
        // receivers. Unmapping here ends only the sender's view; receivers keep their own mapping.
        std::lock_guard<std::mutex> k(kilit_);
        if (harita_)
            ::munmap(harita_, haritaBoyut_);
        if (shm_ >= 0)
            ::close(shm_);
        shm_ = fd;
        harita_ = static_cast<uchar *>(h);
        haritaBoyut_ = boyut;
        yuvaBoyut_ = yuvaBoyut;
        // Done before videoGonder sends the header of the frame that needed the new block, since
        // the socket keeps messages in order.
        for (int b : baglantilar_)
            shmYolla(b);
        return true;
    }

    // The caller must hold kilit_.
    void shmYolla(int b)
    {
        ShmMesaj m;
        m.yuvaSayisi = YuvaSayisi;
        m.yuvaBoyut = yuvaBoyut_;
        mesajYolla(b, &m, sizeof m, shm_);
    }

    // Accepts receivers, reads what they send and notices when they leave.
    void servis()
    {
        std::vector<pollfd> p;
        std::vector<char> tampon(EnBuyukMesaj);
        for (;;) {
            // Rebuilt each round, since receivers and pending headers change. Indexes 0 to 2 are
            // the fixed descriptors; receivers start at 3.
            p.clear();
            p.push_back({uyan_, POLLIN, 0});
            p.push_back({dinle_, POLLIN, 0});
            p.push_back({durt_, POLLIN, 0});
            {
                std::lock_guard<std::mutex> k(kilit_);
                // POLLOUT is asked for only while a header is pending; a socket with room is
                // always writable and would keep poll from sleeping.
                for (int b : baglantilar_)
                    p.push_back({b, short(POLLIN | (bekleyen_.count(b) ? POLLOUT : 0)), 0});
            }
            if (::poll(p.data(), p.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (p[0].revents)
                return;
            // Reading resets the counter; otherwise the next poll would return at once.
            if (p[2].revents & POLLIN) {
                quint64 n = 0;
                (void)!::read(durt_, &n, sizeof n);
            }
            if (p[1].revents & POLLIN) {
                const int b = ::accept4(dinle_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (b >= 0) {
                    std::lock_guard<std::mutex> k(kilit_);
                    // A newcomer gets the block, then the stored metadata, and only then joins the
                    // list, all under the lock, so no frame header can reach it first. Before the
                    // first frame there is no block yet, and yerAyir sends it later.
                    if (shm_ >= 0)
                        shmYolla(b);
                    for (const QByteArray &m : std::as_const(meta_)) {
                        const QByteArray mm = metaMesaj(m);
                        mesajYolla(b, mm.constData(), size_t(mm.size()));
                    }
                    baglantilar_.push_back(b);
                    kosul_.notify_all();
                }
            }
            // Walks the snapshot in p, so receivers can be removed from baglantilar_ meanwhile;
            // one accepted above is served from the next round.
            for (size_t i = 3; i < p.size(); ++i) {
                if (!p[i].revents)
                    continue;
                if (p[i].revents & POLLOUT) {
                    std::lock_guard<std::mutex> k(kilit_);
                    const auto b = bekleyen_.find(p[i].fd);
                    // If the socket is full again, the header stays for another round or until a
                    // newer one replaces it.
                    if (b != bekleyen_.end() && mesajYolla(p[i].fd, &b->second, sizeof b->second))
                        bekleyen_.erase(b);
                }
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                // Hang-ups and errors end up here too: recv then gives 0 or an error, which
                // removes the receiver below.
                const ssize_t n = ::recv(p[i].fd, tampon.data(), tampon.size(), MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                std::lock_guard<std::mutex> k(kilit_);
                if (n <= 0) {
                    // The receiver leaves both lists before its socket is closed, under the lock,
                    // so videoGonder cannot send to a closed or reused descriptor number.
                    bekleyen_.erase(p[i].fd);
                    baglantilar_.erase(std::remove(baglantilar_.begin(), baglantilar_.end(), p[i].fd),
                                       baglantilar_.end());
                    ::close(p[i].fd);
                } else if (size_t(n) > sizeof(quint32)) {
                    quint32 tur = 0;
                    std::memcpy(&tur, tampon.data(), sizeof tur);
                    // At most 64 unread messages are held; further ones are dropped until
                    // metaveriAl makes room.
                    if (tur == mMeta && gelenMeta_.size() < 64)
                        gelenMeta_.emplace_back(tampon.data() + sizeof tur, int(n - sizeof tur));
                }
                kosul_.notify_all();
            }
        }
    }

    QString ad_, adres_, adDosya_;
    bool videoSaat_ = true;
    // -1 means not open, which the destructor relies on.
    int dinle_ = -1, uyan_ = -1, durt_ = -1, shm_ = -1;
    uchar *harita_ = nullptr;
    size_t haritaBoyut_ = 0, yuvaBoyut_ = 0;
    // Number of the last frame written; it goes on counting when the block is replaced.
    quint64 sira_ = 0;
    std::chrono::steady_clock::time_point sonraki_{};
    std::thread servis_;
    // Guards the receiver list, both metadata lists, the pending headers and the replacement of
    // the block.
    mutable std::mutex kilit_;
    std::condition_variable kosul_;
    std::vector<int> baglantilar_;
    QList<QByteArray> meta_;
    std::deque<QByteArray> gelenMeta_;
    std::map<int, VideoMesaj> bekleyen_;   // newest header a full receiver has not taken yet
};

// ---------------------------------------------------------------------------

class YerelAlici : public NdiAlici {
public:
    // Takes over the connected socket and closes it in the destructor.
    explicit YerelAlici(int soket) : soket_(soket), tampon_(EnBuyukMesaj) {}
    ~YerelAlici() override
    {
        if (harita_)
            ::munmap(harita_, haritaBoyut_);
        ::close(soket_);
    }

    // Handles block and metadata messages on the way and returns Video at the first intact frame,
    // or Yok at the deadline. Frames that were overwritten are skipped.
    Tur yakala(NdiVideoKare &kare, int beklemeMs) override
    {
        using namespace std::chrono;
        const auto son = steady_clock::now() + milliseconds(std::max(0, beklemeMs));
        for (;;) {
            // Recomputed for each message, so a stream of metadata cannot extend the total wait.
            // At 0, poll still reports messages already queued.
            const int kalan = int(std::max<qint64>(0, duration_cast<milliseconds>(son - steady_clock::now()).count()));
            pollfd p{soket_, POLLIN, 0};
            const int r = ::poll(&p, 1, kalan);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return Yok;
            iovec io{tampon_.data(), tampon_.size()};
            alignas(cmsghdr) char kontrol[CMSG_SPACE(sizeof(int))];
            msghdr m{};
            m.msg_iov = &io;
            m.msg_iovlen = 1;
            m.msg_control = kontrol;
            m.msg_controllen = sizeof kontrol;
            const ssize_t n = ::recvmsg(soket_, &m, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // A closed socket stays readable, so without the sleep a caller polling in a loop
            // would spin.
            if (n <= 0) {
                // the source went away: nothing more comes
                std::this_thread::sleep_until(son);
                return Yok;
            }
            int fd = -1;
            for (cmsghdr *c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
                    std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
            quint32 tur = 0;
            if (size_t(n) >= sizeof tur)
                std::memcpy(&tur, tampon_.data(), sizeof tur);
            if (tur == mShm && fd >= 0 && size_t(n) == sizeof(ShmMesaj)) {
                ShmMesaj s;
                std::memcpy(&s, tampon_.data(), sizeof s);
                // haritala takes over fd and closes it on success and on failure.
                haritala(fd, s);
            } else if (tur == mMeta) {
                // The lock covers only meta_, so baglantiMetaverisi can be called while another
                // thread is in yakala.
                std::lock_guard<std::mutex> k(kilit_);
                meta_ << QByteArray(tampon_.data() + sizeof tur, int(n - sizeof tur));
            } else if (tur == mVideo && size_t(n) == sizeof(VideoMesaj) && kareAl(kare)) {
                if (fd >= 0)
                    ::close(fd);
                return Video;
            }
            if (fd >= 0 && tur != mShm)
                ::close(fd);
        }
    }

    // Nothing is freed: the pixels live in kopya_, which the next yakala may overwrite, so
    // kare.veri must not be used after that call.
    void birak(NdiVideoKare &kare) override { kare.veri = nullptr; }

    QList<QByteArray> baglantiMetaverisi() const override
    {
        std::lock_guard<std::mutex> k(kilit_);
        return meta_;
    }

private:
    void haritala(int fd, const ShmMesaj &s)
    {
        if (harita_)
            ::munmap(harita_, haritaBoyut_);
        // Stays null if the new block is refused or cannot be mapped, and kareAl then rejects
        // every frame.
        harita_ = nullptr;
        const size_t boyut = size_t(s.yuvaSayisi) * (YuvaBasi + size_t(s.yuvaBoyut));
        struct stat st {};
        // The file must really be as large as announced, because touching mapped pages past its
        // end raises SIGBUS.
        if (s.yuvaSayisi > 0 && s.yuvaSayisi <= 16 && ::fstat(fd, &st) == 0 && size_t(st.st_size) >= boyut) {
            // Read-only, as receivers only copy out of the slots. The mapping remains valid after
            // fd is closed.
            void *h = ::mmap(nullptr, boyut, PROT_READ, MAP_SHARED, fd, 0);
            if (h != MAP_FAILED) {
                harita_ = static_cast<uchar *>(h);
                haritaBoyut_ = boyut;
                yuvaSayisi_ = s.yuvaSayisi;
                yuvaBoyut_ = size_t(s.yuvaBoyut);
            }
        }
        ::close(fd);
    }

    // The frame of the header just read, copied out of its slot; false when
    // the header is bad or the slot was overwritten meanwhile.
    bool kareAl(NdiVideoKare &kare)
    {
        VideoMesaj v;
        std::memcpy(&v, tampon_.data(), sizeof v);
        if (!harita_ || v.yuva >= yuvaSayisi_ || v.xres <= 0 || v.yres <= 0 || v.satirAdim < v.xres * 4)
            return false;
        const size_t boyut = size_t(v.yres) * size_t(v.satirAdim);
        // The picture must fit its slot, or the copy would run into the next slot or past the
        // block.
        if (boyut > yuvaBoyut_)
            return false;
        std::atomic<quint64> *s = yuvaSira(harita_, yuvaBoyut_, v.yuva);
        // Frame 4 expects 8. A 7 means it is still being written, and 13 or 14 that frame 7 has
        // taken the slot.
        if (s->load(std::memory_order_acquire) != 2 * v.sira)
            return false;
        kopya_.resize(boyut);
        std::memcpy(kopya_.data(), reinterpret_cast<uchar *>(s) + YuvaBasi, boyut);
        // Keeps the pixel reads ahead of the second check, which detects a sender that began
        // overwriting during the copy.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (s->load(std::memory_order_relaxed) != 2 * v.sira)
            return false;
        kare.xres = v.xres;
        kare.yres = v.yres;
        kare.fourCC = v.fourCC;
        kare.oranN = v.oranN;
        kare.oranD = v.oranD;
        kare.enBoy = v.enBoy;
        kare.bicim = NdiKareBicim(v.bicim);
        kare.satirAdim = v.satirAdim;
        kare.zamanKodu = v.zamanKodu;
        kare.zamanDamgasi = v.zamanDamgasi;
        // Points to the private copy, so the sender can reuse the slot while the caller works on
        // the picture.
        kare.veri = kopya_.data();
        return true;
    }

    int soket_;
    std::vector<char> tampon_;
    std::vector<uchar> kopya_;
    uchar *harita_ = nullptr;
    size_t haritaBoyut_ = 0, yuvaBoyut_ = 0;
    quint32 yuvaSayisi_ = 0;
    mutable std::mutex kilit_;
    QList<QByteArray> meta_;
};

}   // namespace

// One shared instance with the default folder, created on the first call.
NdiRuntime &NdiRuntime::varsayilan()
{
    static NdiYerel yerel;
    return yerel;
}

NdiYerel::NdiYerel(const QString &kok) : kok_(kok) {}

QString NdiYerel::kok() const
{
    // A folder given to the constructor is used as it is and not created here.
    if (!kok_.isEmpty())
        return kok_;
    const QString d = calismaZamaniDizini();
    if (d.isEmpty())
        return QString();
    // Mode 0700 keeps the folder to this user. It usually exists already, so the result of mkdir
    // is not checked.
    const QString k = d + QStringLiteral("ndi/");
    ::mkdir(QFile::encodeName(k).constData(), 0700);
    return k;
}

QString NdiYerel::surum() const { return QStringLiteral("Pravio loopback NDI 1.0"); }

// On host "studio" the stream "Kamera" becomes "studio (Kamera)".
QString NdiYerel::tamAd(const QString &ad)
{
    return QSysInfo::machineHostName() + QStringLiteral(" (") + ad + QLatin1Char(')');
}

// Takes the short stream name, while aliciYap expects the full one. Returns null if there is no
// folder, the name is empty or a live source already holds it.
std::unique_ptr<NdiGonderici> NdiYerel::gondericiYap(const QString &ad, bool videoSaat, bool)
{
    const QString k = kok();
    if (k.isEmpty() || ad.isEmpty())
        return nullptr;
    auto g = std::make_unique<YerelGonderici>();
    if (!g->kur(k, tamAd(ad), videoSaat))
        return nullptr;
    return g;
}

// A given address wins over the name. Otherwise the path is built from the full name just as kur
// builds it, and null means nobody is listening there.
std::unique_ptr<NdiAlici> NdiYerel::aliciYap(const QString &kaynakAdi, const QString &adres)
{
    QString yol = adres;
    if (yol.isEmpty()) {
        const QString k = kok();
        if (k.isEmpty() || kaynakAdi.isEmpty())
            return nullptr;
        yol = k + ozet(kaynakAdi) + QStringLiteral(".sock");
    }
    const int s = baglan(yol);
    if (s < 0)
        return nullptr;
    return std::make_unique<YerelAlici>(s);
}

// Sorted by file name, which is a hash, so the order says nothing about the source names.
QStringList NdiYerel::kaynaklar()
{
    QStringList sonuc;
    const QString k = kok();
    if (k.isEmpty())
        return sonuc;
    const QDir d(k);
    for (const QString &ad : d.entryList({QStringLiteral("*.ad")}, QDir::Files, QDir::Name)) {
        // Cuts the three characters of ".ad" to get the stem shared with the socket file.
        const QString govde = ad.left(ad.size() - 3);
        // Only the presence of the socket file is tested, without connecting, so aliciYap can
        // still return null for a listed source.
        if (!QFile::exists(k + govde + QStringLiteral(".sock")))
            continue;
        QFile f(k + ad);
        if (f.open(QIODevice::ReadOnly))
            sonuc << QString::fromUtf8(f.readAll());
    }
    return sonuc;
}

}   // namespace platform
