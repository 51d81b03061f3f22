#pragma once
// Scroll driver. The distance of every step is speed x elapsed time read from a
// monotonic clock, so the speed in pixels per second does not depend on the frame
// rate. Steps run on the UI thread, paced by the display: by the output surface's
// buffer swaps when it has vsync, else by deadlines at the screen's refresh rate on
// the monotonic clock (Xvfb, raster surfaces and some remote displays have no
// vsync), so no core spins drawing frames nobody sees. A run on an OpenGL surface
// starts on the swaps and falls back to the deadlines when their intervals do not
// match the refresh (faster, or merely slow), or when they stop coming.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <cstdint>

#include "engine/kaydir/SinirliGunluk.h"

class QWidget;
class TKayanBelgeYonetim;

// Clock in 100-ns units (10,000,000 per second).
class IKaydirSaat {
public:
    virtual ~IKaydirSaat() = default;
    virtual qint64 Simdi() const = 0;
};

class TKaydirSaatSistem : public IKaydirSaat {
public:
    qint64 Simdi() const override;
    static const TKaydirSaatSistem &Ortak();
};

struct TKaydirAyar {
    double HizCarpan = 1.0;          // 1/4, 1/3, 1/2, 1, 2, 3 or 4
    bool HizMakArtir = false;        // double speed at |speed| >= 15
    bool PerformansYuksek = false;   // above-normal process priority
    bool Dongu = false;              // loop at the end of the document
    bool FareGizle = false;          // hide the mouse while scrolling
};

// One step of the scroll, free of any window: testable with a fake clock.
class TKaydirAdim {
public:
    explicit TKaydirAdim(const IKaydirSaat &Saat) : FSaat(Saat) {}

    enum class TTur { Yok, Adim, SonDur, SonDongu };
    struct TSonuc {
        TTur Tur = TTur::Yok;
        double Konum = 0;   // new position (Adim, SonDongu) or the reset position (SonDur)
    };

    // Start of a run: the time base starts now.
    void Baslat(double Konum);
    // Pixels per second for a speed under the given settings.
    static double PikselSaniye(double Hiz, const TKaydirAyar &Ayar);
    // Advances the time base and tells what the position becomes. BlokYuk: document
    // height; CerceveYuk: output frame height.
    TSonuc Adim(double Hiz, double Konum, double BlokYuk, double CerceveYuk, const TKaydirAyar &Ayar);

    double AktifKonum() const { return FAktifKonum; }
    qint64 ZamanOnceki() const { return FZamanOnceki; }

private:
    const IKaydirSaat &FSaat;
    qint64 FZamanOnceki = 0;
    double FAktifKonum = 0;
};

// What a scroll run reads and moves; the prompter state implements it. UI thread.
class TKaydirDurum {
public:
    virtual ~TKaydirDurum() = default;

    virtual const TKaydirAyar &Ayar() const = 0;
    virtual double PrompterHiz() const = 0;
    virtual void SetPrompterHiz(double x) = 0;
    virtual double PrompterKonum() const = 0;
    virtual void SetPrompterKonum(double x) = 0;
    virtual bool PrompterAktif() const = 0;
    virtual void AktifYap(bool a) = 0;
    virtual double BlokYuk() const = 0;
    virtual double CerceveYuk() const = 0;
    virtual TKayanBelgeYonetim &Belge() = 0;
    // The engine window's hooks; nothing happens while one is unset. The push may throw.
    virtual void KanalCikisVer(bool Hemen) = 0;
    virtual void KanalFareGizle(bool Gizle) = 0;
    virtual void KanalSpotSaatTik() = 0;
};

class TKaydirKanal : public QObject {
    Q_OBJECT
public:
    explicit TKaydirKanal(TKaydirDurum &Durum, const IKaydirSaat &Saat, QObject *parent = nullptr);

    void Baslat();
    // Stops at once: final pages and frame, clean-up; a start right after it works.
    void Durdur();
    bool Calisiyor() const { return FCalisiyor; }

    // One step; the pacing calls it, tests may call it directly.
    void Tik();

    // Timer pacing rate (the screen's refresh rate); 60 when unknown.
    void SetYenilemeHizi(double Hz);
    double YenilemeHizi() const { return FHz; }
    // Drive steps from the surface's buffer swaps while they are paced by vsync; a
    // surface without swaps (raster) is only repainted, the deadlines pace it.
    void YuzeyBagla(QWidget *Yuzey);
    bool VsyncVar() const { return FVsync; }
    int TikSayisi() const { return FTikSayisi; }

    TKaydirAdim &AdimMantik() { return FAdim; }

    // Pure parts of the pacing (times in clock units).
    // Whether swap intervals are those of a display refreshing at Hz.
    static bool SwapYenilemeyeUyar(const QVector<qint64> &Aralik, double Hz);
    // Moves Hedef (the deadline just reached) to the next one and gives the wait
    // from Simdi in whole ms, rounded down so the step lands on time or just before.
    // More than a period behind, the next deadline is now.
    static int SonrakiBekleme(qint64 &Hedef, qint64 Simdi, qint64 Periyot);

private:
    void KareGosterildi();
    void ZamanlayiciyaGec();
    int PeriyotMs() const;
    qint64 Periyot() const { return qint64(1e7 / FHz); }
    void ZamanlayiciKur();
    void Temizle();

    TKaydirDurum &FDurum;
    const IKaydirSaat &FSaat;
    TKaydirAdim FAdim;
    QTimer FZamanlayici;   // one shot to the next deadline when swaps do not pace the steps
    qint64 FHedef = 0;     // next step's deadline
    QTimer FBekci;         // falls back to the timer when swaps stop coming
    QPointer<QWidget> FYuzey;
    bool FSwapVar = false;   // the surface is an OpenGL one
    bool FCalisiyor = false;
    bool FVsync = false;
    qint64 FSonSwap = 0;
    QVector<qint64> FSwapAralik;
    double FHz = 60.0;
    int FTikSayisi = 0;
    // a failing output push is logged, rate-limited; it must not stop the scroll
    static void Logla(const QString &Mesaj);
    TSinirliGunluk FCikisHata{[this] { return FSaat.Simdi() / 10000; }, &TKaydirKanal::Logla};
};
