#pragma once
// The NDI runtime as the engine's sender and the foundation's receiver use it:
// exactly the calls they make, behind an interface of our own. The built-in
// backend is a loopback runtime (NdiYerel.h): senders and receivers of this
// user on this machine, pixels through shared memory.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace platform {

constexpr quint32 ndiFourCC(char a, char b, char c, char d)
{
    return quint32(quint8(a)) | quint32(quint8(b)) << 8 | quint32(quint8(c)) << 16 | quint32(quint8(d)) << 24;
}
constexpr quint32 NdiBGRA = ndiFourCC('B', 'G', 'R', 'A');

// Frame formats of a video frame.
enum class NdiKareBicim : qint32 { Alanli = 0, Ilerleyen = 1 };   // interleaved, progressive

// One video frame. For sending, veri points at the caller's pixels; for
// receiving, at the receiver's copy until the frame is released.
struct NdiVideoKare {
    int xres = 0, yres = 0;
    quint32 fourCC = NdiBGRA;
    int oranN = 0, oranD = 0;   // frame rate N / D
    float enBoy = 0;            // picture aspect; 0 = square pixels
    NdiKareBicim bicim = NdiKareBicim::Ilerleyen;
    qint64 zamanKodu = 0;
    const uchar *veri = nullptr;
    int satirAdim = 0;   // bytes per row
    qint64 zamanDamgasi = 0;
};

// A send instance. Thread use: any thread; the calls are safe to make from
// different threads at once (the engine's "NDI Kanal" loop, its frame path
// and its UI thread each use some of them).
class NdiGonderici {
public:
    virtual ~NdiGonderici() = default;
    // Full source name ("HOST (name)") and its address.
    virtual QString kaynakAdi() const = 0;
    virtual QString kaynakAdres() const = 0;
    // Receivers connected now; waits up to beklemeMs for the first one.
    virtual int baglantiSayisi(int beklemeMs) = 0;
    // One metadata text a receiver sent, waiting up to beklemeMs; false when none.
    virtual bool metaveriAl(int beklemeMs, QByteArray &metin) = 0;
    // Tally (program, preview) as receivers report it, without waiting.
    virtual bool tally(bool &program, bool &onizleme) = 0;
    // Connection metadata: given to every receiver that connects.
    virtual void baglantiMetaveriEkle(const QByteArray &metin) = 0;
    virtual void baglantiMetaveriTemizle() = 0;
    // Sends one frame; with video clocking on, returns no sooner than one
    // frame period after the previous send.
    virtual void videoGonder(const NdiVideoKare &kare) = 0;
};

// A receive instance. One thread captures; the frame stays valid until
// birak or the next capture.
class NdiAlici {
public:
    enum Tur { Yok = 0, Video = 1, Hata = 4 };
    virtual ~NdiAlici() = default;
    virtual Tur yakala(NdiVideoKare &kare, int beklemeMs) = 0;
    virtual void birak(NdiVideoKare &kare) = 0;
    // Connection metadata the sender gave, in order of arrival.
    virtual QList<QByteArray> baglantiMetaverisi() const = 0;
};

class NdiRuntime {
public:
    virtual ~NdiRuntime() = default;
    virtual bool cpuDestekli() = 0;
    virtual bool baslat() = 0;
    virtual void bitir() = 0;
    virtual QString surum() const = 0;
    // Null when the source cannot be made.
    virtual std::unique_ptr<NdiGonderici> gondericiYap(const QString &ad, bool videoSaat, bool sesSaat) = 0;
    // Source by full name, or by adres when that is not empty; null when it
    // cannot be opened.
    virtual std::unique_ptr<NdiAlici> aliciYap(const QString &kaynakAdi, const QString &adres) = 0;
    // Full names of the sources that can be opened now.
    virtual QStringList kaynaklar() = 0;

    // The runtime of this program: the loopback one.
    static NdiRuntime &varsayilan();
};

}   // namespace platform
