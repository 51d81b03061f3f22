#pragma once
// The SDI output: takes the composed frames on the UI thread without ever
// waiting, and feeds the card on its own thread at the mode's clock, one
// frame per slot (the newest one handed over, else the previous again).
#include "engine/cikis/CikisSozlesme.h"
#include "engine/cikis/DecklinkYardimci.h"

#include <QImage>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct TFps;

class TSdiCikis : public ICikis {
public:
    // Threaded: the output thread runs while on air. Without it, the caller
    // drives Adim() (tests, benchmarks).
    explicit TSdiCikis(TDecklinkManager &Yonetici, bool Threaded = true);
    ~TSdiCikis();   // leaves the air and joins the thread
    TSdiCikis(const TSdiCikis &) = delete;
    TSdiCikis &operator=(const TSdiCikis &) = delete;

    // ---- UI thread ----
    // Frames follow the settings' YayinCihazFlip and YayinCihazMirror.
    void SetDonusum(bool Flip, bool Mirror);
    // May a frame be handed over now: the API is there, a device with a mode
    // is chosen (or one is marked for output), and fewer than two frames
    // wait for the card; HemenVer passes the last test.
    bool DecklinkVer_Kontrol(bool HemenVer) const;
    // One composed frame, any size (stretched over the mode's frame). Copied
    // into a buffer kept from frame to frame; never blocks. The first frame
    // puts the device on air.
    void CerceveVer(const QImage &Cerceve) override;
    // HemenVer: the last frame of a scroll stop or wrap, which is never skipped.
    void CerceveVer(const QImage &Cerceve, bool HemenVer);
    // The frame dispatcher's side: the gate decides before the frame is composed.
    bool CerceveIstiyor(bool Hemen) override;
    void HemenCerceveVer(const QImage &Cerceve) override { CerceveVer(Cerceve, true); }
    // The settings dialog's choice: stop, make Cihaz active (-1 none) and,
    // with a mode (>= 0), start in it; without one the device keeps its own
    // mode and goes on air with the next push. The caller pushes a frame after.
    void Uygula(int Cihaz, int Mod);
    void OutputStop();
    bool OnAir() const { return FYonetici.OnAir(); }
    TDecklinkManager &Yonetici() const { return FYonetici; }
    // Called on the UI thread whenever the output goes on or off the air.
    std::function<void()> YayinDegisti;
    // Ticked for every frame handed over (the information panel's SDI rate).
    TFps *KareFps = nullptr;

    // ---- any thread ----
    struct TSayac {
        qint64 Verilen = 0;      // frames handed over
        qint64 Atlanan = 0;      // normal pushes skipped: two frames waiting
        qint64 Gecilen = 0;      // handed over but replaced by a newer one before the card took it
        qint64 Yeni = 0;         // new frames scheduled
        qint64 Tutulan = 0;      // slots given the previous frame again
        qint64 Reddedilen = 0;   // the card refused a schedule, or had no free frame
    };
    TSayac Sayac() const;
    int Bekleyen() const;   // frames waiting for the card

    // ---- the output thread (or the caller without one) ----
    // Fills the card up to two frames ahead and returns the clock time (ns)
    // of the start of the next slot, when the next pass is due.
    qint64 Adim();

private:
    enum class TYuvaDurum { Bos, Yaziliyor, Dolu, Okunuyor };
    struct TYuva {
        QImage Resim;
        TYuvaDurum Durum = TYuvaDurum::Bos;
        quint64 Sira = 0;
    };
    static constexpr int YuvaSayisi = 3;
    static constexpr int KareHavuzu = 4;

    void atlandi();
    bool baslat(bool IsciIle = true);
    void isciBaslat();
    void durdur();
    void yayinBildir();
    std::shared_ptr<platform::DecklinkKare> yeniKare();
    void donustur(const QImage &Kaynak, platform::DecklinkKare &Hedef);
    void calis();

    TDecklinkManager &FYonetici;
    const bool FThreaded;
    platform::SdiSaat &FSaat;

    std::atomic<bool> FFlip{false};
    std::atomic<bool> FMirror{false};

    mutable std::mutex FKilit;   // slot states and counters
    TYuva FYuvalar[YuvaSayisi];
    quint64 FSiraNo = 0;
    TSayac FSayac;

    // Set while on air; written on the UI thread with the output thread stopped.
    TDecklinkDevice *FCihaz = nullptr;
    TDecklinkDisplayMode FMod;
    // A device and mode that would not start are not tried at every frame.
    const TDecklinkDevice *FBasarisiz = nullptr;
    int FBasarisizMod = -1;
    std::vector<std::shared_ptr<platform::DecklinkKare>> FHavuz;
    std::shared_ptr<platform::DecklinkKare> FSon;

    // Output thread only: the stretch tables for the current sizes.
    std::vector<int> FXHarita, FYHarita;
    int FHaritaAnahtar[6] = {-1, -1, -1, -1, -1, -1};
    bool FDuz = false;

    std::thread FIsci;
    std::atomic<bool> FDur{false};
};
