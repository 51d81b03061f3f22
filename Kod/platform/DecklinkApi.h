#pragma once
// The SDI card as the engine reaches it: what it uses of the card's API and
// nothing more. The vendor's driver is not available on this platform, so the
// only backend is the virtual card (SanalDecklink.h).
#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

namespace platform {

// Four-character codes of the card's API ('prog', 'BGRA', 'peid', ...).
constexpr quint32 dortKod(const char (&s)[5])
{
    return quint32(quint8(s[0])) << 24 | quint32(quint8(s[1])) << 16 | quint32(quint8(s[2])) << 8
           | quint32(quint8(s[3]));
}

// Monotonic time of the card, in nanoseconds. The output thread waits on it,
// so tests can run the card on a clock of their own.
class SdiSaat {
public:
    virtual ~SdiSaat() = default;
    virtual qint64 simdiNs() const = 0;   // any thread
    // Blocks until simdiNs() >= hedefNs or uyandir() is called (then it
    // returns early); returns at once when the time has come.
    virtual void bekle(qint64 hedefNs) = 0;
    virtual void uyandir() = 0;
    static SdiSaat &sistem();   // steady clock
};

// One output mode as the card lists it.
struct DecklinkModKaydi {
    QString ad;
    int genislik = 0;
    int yukseklik = 0;
    qint64 kareSuresi = 0;   // frame rate = zamanOlcegi / kareSuresi, exactly
    qint64 zamanOlcegi = 0;
    quint32 alanBaskinligi = 0;   // 'lowr', 'uppr', 'prog', 'psf ' or 0
    quint32 modKodu = 0;
    quint32 bayraklar = 0;
};

// A video frame in the card's memory. The card holds it from scheduling
// until its display slot is over; a frame in use must not be written.
class DecklinkKare {
public:
    DecklinkKare(int genislik, int yukseklik, int satirBayt, quint32 bicim)
        : FGenislik(genislik), FYukseklik(yukseklik), FSatirBayt(satirBayt), FBicim(bicim),
          FVeri(size_t(satirBayt) * size_t(yukseklik))
    {
    }
    int genislik() const { return FGenislik; }
    int yukseklik() const { return FYukseklik; }
    int satirBayt() const { return FSatirBayt; }
    quint32 bicim() const { return FBicim; }
    uchar *veri() { return FVeri.data(); }
    const uchar *veri() const { return FVeri.data(); }
    bool kullanimda() const { return FKullanim.load(std::memory_order_acquire) > 0; }
    // Called by the card: a schedule taken, a schedule done with.
    void tut() { FKullanim.fetch_add(1, std::memory_order_acq_rel); }
    void birak() { FKullanim.fetch_sub(1, std::memory_order_acq_rel); }

private:
    int FGenislik, FYukseklik, FSatirBayt;
    quint32 FBicim;
    std::vector<uchar> FVeri;
    std::atomic<int> FKullanim{0};
};

// One card. Identity, attributes and configuration are read on the UI thread;
// the output calls (enable, schedule, buffered count, stream time) come from
// the UI thread or the SDI output thread, one at a time per device.
class DecklinkAygit {
public:
    virtual ~DecklinkAygit() = default;
    virtual QString gorunenAd() const = 0;   // empty when unknown
    virtual QString modelAdi() const = 0;
    // Integer attributes 'peid', 'vios', 'dbus'; false when the card has none.
    virtual bool tamsayiOzellik(quint32 kimlik, qint64 &deger) const = 0;
    // Configuration flags 'smta', 'fdfr'; false when not supported.
    virtual bool bayrakAyarla(quint32 kimlik, bool deger) = 0;

    virtual bool cikisVar() const = 0;   // has a video output
    virtual void sesKapat() = 0;
    virtual QList<DecklinkModKaydi> modlar() const = 0;
    virtual bool videoAc(quint32 modKodu) = 0;
    virtual void videoKapat() = 0;
    virtual bool oynatmaBaslat(qint64 zaman, qint64 zamanOlcegi, double hiz) = 0;
    virtual void oynatmaDurdur(qint64 zaman, qint64 zamanOlcegi) = 0;
    // Null when the card refuses (no video enabled, bad size or format).
    virtual std::shared_ptr<DecklinkKare> kareOlustur(int genislik, int yukseklik, int satirBayt, quint32 bicim) = 0;
    // Display at zaman for sure, both in zamanOlcegi units; false when refused.
    virtual bool kareZamanla(const std::shared_ptr<DecklinkKare> &kare, qint64 zaman, qint64 sure,
                             qint64 zamanOlcegi) = 0;
    // Frames scheduled and not yet on screen.
    virtual quint32 tamponluKareSayisi() const = 0;
    // Playback time since the start, in zamanOlcegi units; -1 when not playing.
    virtual qint64 akisZamani(qint64 zamanOlcegi) const = 0;
};

// The card's API: absent (no driver), or present with its cards.
class DecklinkApi {
public:
    virtual ~DecklinkApi() = default;
    virtual bool yuklu() const = 0;
    virtual bool surum(qint64 &deger) const = 0;     // 'vers'
    virtual QList<DecklinkAygit *> aygitlar() = 0;   // owned by the API
    virtual SdiSaat &saat() = 0;
};

// The API of this platform: the virtual card, living for the whole process.
DecklinkApi &varsayilanDecklinkApi();

}   // namespace platform
