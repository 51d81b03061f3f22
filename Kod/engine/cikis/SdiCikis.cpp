/*
 * Feeds pushed frames to an SDI card at the card's own pace. CerceveVer copies a picture into one
 * of a few slots, and the worker's Adim takes the newest waiting one, converts it into a card
 * frame and hands it over, or repeats the last frame when none waits. A slot goes from Bos through
 * Yaziliyor, Dolu and Okunuyor back to Bos; FKilit guards these states and the counters, while
 * pixels are copied outside it. The device, mode and frame pool are set up before the worker
 * starts and released after it is joined.
 */
#include "engine/cikis/SdiCikis.h"

#include "engine/cikis/MotorYardimci.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstring>

// Premultiplied ARGB32 lies in memory as B, G, R, A: the card's 'BGRA' as it is.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the SDI frame copy assumes little-endian pixels");

namespace {
constexpr qint64 NsSaniye = 1000000000;
constexpr QImage::Format Bicim = QImage::Format_ARGB32_Premultiplied;
}   // namespace

TSdiCikis::TSdiCikis(TDecklinkManager &Yonetici, bool Threaded)
    : FYonetici(Yonetici), FThreaded(Threaded), FSaat(Yonetici.Api().saat())
{
}

TSdiCikis::~TSdiCikis() { durdur(); }

// The worker reads both at its next conversion, so a change needs no restart; frames already
// converted keep their old orientation.
void TSdiCikis::SetDonusum(bool Flip, bool Mirror)
{
    FFlip = Flip;
    FMirror = Mirror;
}

int TSdiCikis::Bekleyen() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return int(std::count_if(std::begin(FYuvalar), std::end(FYuvalar),
                             [](const TYuva &y) { return y.Durum == TYuvaDurum::Dolu; }));
}

TSdiCikis::TSayac TSdiCikis::Sayac() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FSayac;
}

// With two frames waiting, an ordinary push is refused until the worker takes one; HemenVer skips
// that limit. Bekleyen locks FKilit, so this must not be called with the lock held.
bool TSdiCikis::DecklinkVer_Kontrol(bool HemenVer) const
{
    if (!FYonetici.DecklinkDestegi)
        return false;
    const TDecklinkDevice *d = FYonetici.ActiveDevice();
    if (!(d && d->ActiveModeIndex() >= 0) && !FYonetici.ActivatedDevices())
        return false;
    return HemenVer || Bekleyen() < 2;
}

bool TSdiCikis::CerceveIstiyor(bool Hemen)
{
    if (DecklinkVer_Kontrol(Hemen))
        return true;
    atlandi();
    return false;
}

// A push the gate turned away counts only while a device with a mode waits for frames.
void TSdiCikis::atlandi()
{
    if (FYonetici.DecklinkDestegi && FYonetici.ActiveDevice() && FYonetici.ActiveDevice()->ActiveModeIndex() >= 0) {
        std::lock_guard<std::mutex> k(FKilit);
        ++FSayac.Atlanan;
    }
}

void TSdiCikis::CerceveVer(const QImage &Cerceve) { CerceveVer(Cerceve, false); }

void TSdiCikis::CerceveVer(const QImage &Cerceve, bool HemenVer)
{
    if (!DecklinkVer_Kontrol(HemenVer)) {
        atlandi();
        return;
    }
    TDecklinkDevice *d = FYonetici.ActiveDevice();
    if (!d || d->ActiveModeIndex() < 0 || Cerceve.isNull())
        return;
    if (!d->OnAir()) {
        // A device and mode that failed to start are not tried again on every push; another
        // device, another mode or a call to Uygula allows a new attempt.
        if (d == FBasarisiz && d->ActiveModeIndex() == FBasarisizMod)
            return;
        // The thread starts once this first frame waits for it, so it goes out on the first slot.
        if (!baslat(false)) {
            FBasarisiz = d;
            FBasarisizMod = d->ActiveModeIndex();
            return;
        }
    }

    int yuva = -1;
    {
        std::lock_guard<std::mutex> k(FKilit);
        for (int i = 0; i < YuvaSayisi && yuva < 0; ++i)
            if (FYuvalar[i].Durum == TYuvaDurum::Bos)
                yuva = i;
        if (yuva < 0) {
            // Only a stop or wrap frame gets here: it takes the oldest waiting one's place.
            for (int i = 0; i < YuvaSayisi; ++i)
                if (FYuvalar[i].Durum == TYuvaDurum::Dolu && (yuva < 0 || FYuvalar[i].Sira < FYuvalar[yuva].Sira))
                    yuva = i;
            if (yuva < 0)
                return;
            ++FSayac.Gecilen;
        }
        FYuvalar[yuva].Durum = TYuvaDurum::Yaziliyor;
    }

    // The slot is ours alone now: copy without the lock.
    QImage &h = FYuvalar[yuva].Resim;
    if (h.size() != Cerceve.size() || h.format() != Bicim)
        h = QImage(Cerceve.size(), Bicim);
    if (Cerceve.format() == Bicim) {
        const qsizetype satir = qsizetype(Cerceve.width()) * 4;
        // Equal strides allow one block copy; otherwise only the visible pixels of each row are
        // copied, 7680 bytes for a width of 1920.
        if (Cerceve.bytesPerLine() == h.bytesPerLine())
            std::memcpy(h.bits(), Cerceve.constBits(), size_t(h.sizeInBytes()));
        else
            for (int y = 0; y < Cerceve.height(); ++y)
                std::memcpy(h.scanLine(y), Cerceve.constScanLine(y), size_t(satir));
    } else {
        QPainter p(&h);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, Cerceve);
    }

    {
        std::lock_guard<std::mutex> k(FKilit);
        // State and sequence number change under one lock, so the worker never compares a full
        // slot by a stale number.
        FYuvalar[yuva].Durum = TYuvaDurum::Dolu;
        FYuvalar[yuva].Sira = ++FSiraNo;
        ++FSayac.Verilen;
    }
    if (FCihaz && !FIsci.joinable())
        isciBaslat();
    if (KareFps)
        KareFps->Tik();
}

void TSdiCikis::Uygula(int Cihaz, int Mod)
{
    OutputStop();
    // Forgets the failed start, so choosing the same device and mode again really tries them.
    FBasarisiz = nullptr;
    FYonetici.SetActiveDeviceIndex(Cihaz);
    TDecklinkDevice *d = FYonetici.ActiveDevice();
    if (!d)
        return;
    // Without a mode chosen the device keeps its own: off air now, on air
    // again with the next push when it has one.
    if (Mod < 0)
        return;
    d->SetActiveModeIndex(Mod);
    if (d->ActiveModeIndex() >= 0)
        baslat();
}

void TSdiCikis::OutputStop() { durdur(); }

bool TSdiCikis::baslat(bool IsciIle)
{
    TDecklinkDevice *d = FYonetici.ActiveDevice();
    if (!d)
        return false;
    durdur();
    if (!d->OutputStart(-1))
        return false;
    FCihaz = d;
    FMod = d->ActiveMode();
    FHavuz.clear();
    for (int i = 0; i < KareHavuzu; ++i)
        if (auto kare = d->FrameCreate(platform::dortKod("BGRA"), 4))
            FHavuz.push_back(std::move(kare));
    FSon.reset();
    {
        std::lock_guard<std::mutex> k(FKilit);
        // Drops pictures left from before this start. CerceveVer fills its slot only after baslat
        // returns, so the frame that caused the start is kept.
        for (TYuva &y : FYuvalar)
            if (y.Durum == TYuvaDurum::Dolu)
                y.Durum = TYuvaDurum::Bos;
    }
    if (IsciIle)
        isciBaslat();
    yayinBildir();
    return true;
}

void TSdiCikis::isciBaslat()
{
    if (!FThreaded || FIsci.joinable())
        return;
    // Reset before the thread exists; a flag left from the last stop would end calis at once.
    FDur = false;
    FIsci = std::thread([this] { calis(); });
}

void TSdiCikis::durdur()
{
    // The worker uses FCihaz, FSon and FHavuz without a lock, so it must be joined before any of
    // them is released. The wake-up cuts short its wait for the next frame time.
    if (FIsci.joinable()) {
        FDur = true;
        FSaat.uyandir();
        FIsci.join();
    }
    if (!FCihaz)
        return;
    FCihaz->OutputStop();
    FCihaz = nullptr;
    FSon.reset();
    FHavuz.clear();
    yayinBildir();
}

void TSdiCikis::yayinBildir()
{
    if (YayinDegisti)
        YayinDegisti();
}

void TSdiCikis::calis()
{
    while (!FDur.load()) {
        const qint64 sonraki = Adim();
        // Checked again because a stop may arrive during Adim, and waiting would then only delay
        // the join.
        if (FDur.load())
            break;
        FSaat.bekle(sonraki);
    }
}

qint64 TSdiCikis::Adim()
{
    const qint64 simdi = FSaat.simdiNs();
    TDecklinkDevice *d = FCihaz;
    // With nothing to time against, look again in 10 ms.
    if (!d || !d->OnAir() || FMod.FrameDuration <= 0)
        return simdi + NsSaniye / 100;

    // Two frames ahead: a late wake-up of this thread costs a held frame at worst.
    for (int tur = 0; tur < 3 && d->BufferedFrames() < 2; ++tur) {
        std::shared_ptr<platform::DecklinkKare> kare = yeniKare();
        bool yeni = bool(kare);
        if (!kare)
            kare = FSon;
        if (!kare)
            break;
        if (!d->FrameOutput(kare)) {
            std::lock_guard<std::mutex> k(FKilit);
            ++FSayac.Reddedilen;
            break;
        }
        // Remembered only once the card has accepted it, so a refused frame is never the one
        // repeated.
        FSon = kare;
        std::lock_guard<std::mutex> k(FKilit);
        ++(yeni ? FSayac.Yeni : FSayac.Tutulan);
    }

    const qint64 t = d->Output()->akisZamani(FMod.FrameTimeScale);
    if (t < 0)
        return simdi + NsSaniye / 100;
    // Time left to the next frame boundary: with a duration of 1000, a scale of 25000 and t = 2300
    // it is 3000 - 2300 = 700 units, or 28 ms. Exactly on a boundary it is a whole frame, never 0.
    const qint64 kalan = (t / FMod.FrameDuration + 1) * FMod.FrameDuration - t;
    // Rounded up so the thread does not wake just before the boundary; the 128-bit product cannot
    // overflow.
    return simdi + qint64((__int128(kalan) * NsSaniye + FMod.FrameTimeScale - 1) / FMod.FrameTimeScale);
}

std::shared_ptr<platform::DecklinkKare> TSdiCikis::yeniKare()
{
    std::shared_ptr<platform::DecklinkKare> kare;
    for (const auto &k : FHavuz)
        if (!k->kullanimda()) {
            kare = k;
            break;
        }

    int yuva = -1;
    {
        std::lock_guard<std::mutex> k(FKilit);
        // The highest number wins: with 7 and 8 waiting, 8 is sent and 7 is freed below and
        // counted as passed over.
        for (int i = 0; i < YuvaSayisi; ++i)
            if (FYuvalar[i].Durum == TYuvaDurum::Dolu && (yuva < 0 || FYuvalar[i].Sira > FYuvalar[yuva].Sira))
                yuva = i;
        if (yuva < 0)
            return {};
        if (!kare) {
            // Every card frame still in use: the waiting frame keeps for the next slot.
            ++FSayac.Reddedilen;
            return {};
        }
        for (int i = 0; i < YuvaSayisi; ++i)
            if (i != yuva && FYuvalar[i].Durum == TYuvaDurum::Dolu) {
                FYuvalar[i].Durum = TYuvaDurum::Bos;
                ++FSayac.Gecilen;
            }
        // CerceveVer takes only empty or waiting slots, so this state keeps it off the picture
        // while donustur reads it without the lock.
        FYuvalar[yuva].Durum = TYuvaDurum::Okunuyor;
    }
    donustur(FYuvalar[yuva].Resim, *kare);
    std::lock_guard<std::mutex> k(FKilit);
    FYuvalar[yuva].Durum = TYuvaDurum::Bos;
    return kare;
}

void TSdiCikis::donustur(const QImage &Kaynak, platform::DecklinkKare &Hedef)
{
    const int sg = Kaynak.width(), sy = Kaynak.height();
    const int hg = Hedef.genislik(), hy = Hedef.yukseklik();
    const bool ayna = FMirror.load(), ters = FFlip.load();
    const int anahtar[6] = {sg, sy, hg, hy, ayna, ters};
    // The maps depend only on these six values, so they are rebuilt when a size or the orientation
    // changes and reused otherwise.
    if (!std::equal(std::begin(anahtar), std::end(anahtar), std::begin(FHaritaAnahtar))) {
        std::copy(std::begin(anahtar), std::end(anahtar), std::begin(FHaritaAnahtar));
        // Nearest pixel centres: the stretch of the whole picture over the
        // whole frame, mirrored left-right and written bottom row first.
        FXHarita.resize(size_t(hg));
        for (int x = 0; x < hg; ++x) {
            const int xx = ayna ? hg - 1 - x : x;
            // Shrinking 4 columns to 2 picks (1 * 4) / 4 = 1 and (3 * 4) / 4 = 3. As 2 * xx + 1
            // stays below 2 * hg, the index stays below sg.
            FXHarita[size_t(x)] = int((qint64(2 * xx + 1) * sg) / (2 * qint64(hg)));
        }
        FYHarita.resize(size_t(hy));
        for (int y = 0; y < hy; ++y) {
            const int yy = ters ? hy - 1 - y : y;
            FYHarita[size_t(y)] = int((qint64(2 * yy + 1) * sy) / (2 * qint64(hy)));
        }
        FDuz = sg == hg && !ayna;
    }
    for (int y = 0; y < hy; ++y) {
        // The row map already holds the flip, so the loops below deal with columns only.
        const auto *k = reinterpret_cast<const quint32 *>(Kaynak.constScanLine(FYHarita[size_t(y)]));
        auto *h = reinterpret_cast<quint32 *>(Hedef.veri() + qsizetype(y) * Hedef.satirBayt());
        if (FDuz) {
            std::memcpy(h, k, size_t(hg) * 4);
        } else if (sg == hg) {
            for (int x = 0; x < hg; ++x)
                h[x] = k[hg - 1 - x];
        } else {
            const int *harita = FXHarita.data();
            for (int x = 0; x < hg; ++x)
                h[x] = k[harita[x]];
        }
    }
}
