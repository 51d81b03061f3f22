#pragma once
// Prompter state: signed speed (-15..15) and the position of the scrolling block.
// Everything that moves the text goes through these operations.

#include <QObject>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>

#include "engine/kaydir/KaydirKanal.h"

class TKayanBelgeYonetim;

class TPrompterDurum : public QObject, public TKaydirDurum {
    Q_OBJECT
public:
    // Saat: the clock of the scroll steps; the system clock when null.
    explicit TPrompterDurum(TKayanBelgeYonetim &Belge, const IKaydirSaat *Saat = nullptr, QObject *parent = nullptr);
    ~TPrompterDurum() override;

    void AyarUygula(const TKaydirAyar &Ayar) { FAyar = Ayar; }
    const TKaydirAyar &Ayar() const override { return FAyar; }

    double PrompterHiz() const override { return FPrompterHiz.load(); }
    void SetPrompterHiz(double x) override;
    double PrompterSonHiz() const { return FPrompterSonHiz; }
    double PrompterKonum() const override;
    void SetPrompterKonum(double x) override;
    double PrompterKonumOran() const;
    bool PrompterAktif() const override { return FPrompterAktif.load(); }

    void PrompterBaslat();
    void PrompterDurdur();
    void SayfaBasaGit();
    void SayfaSonaGit();
    // Start and end of a scroll run; the scroll channel calls it.
    void AktifYap(bool a) override;
    // Above-normal priority when high performance is on; called when settings are applied.
    // An account that may not raise it runs on at its priority; the first refusal is logged.
    void ProsesOncelikAyarla();
    // High performance is on but the priority could not be raised.
    bool OncelikYetersiz() const { return FOncelikYetersiz; }

    // Output frame (YayinCerceve) size; default 1920 x 1080.
    void SetYayinCerceve(QSize Boyut);
    QSize YayinCerceve() const { return FCerceve; }
    double CerceveYuk() const override { return FCerceve.height(); }
    double BlokYuk() const override;

    TKayanBelgeYonetim &Belge() override { return FBelge; }
    TKaydirKanal &KaydirKanal() { return *FKanal; }

    // Hooks the engine window sets. Every one is optional.
    std::function<void(bool Hemen)> CikislariVer;     // push one frame; Hemen on stop and wrap
    std::function<void()> EkranBosCik;                // leave the blank screen
    std::function<void(bool Gizle)> FareImlecGizle;   // hide / restore the mouse cursor
    std::function<void(bool Goster)> MenuBtnGoster;   // hidden when scrolling starts
    std::function<void()> SpotSaatTik;                // clock tick of the message box, if enabled
    std::function<bool()> PencereGorunur;             // window visible (frame pushes while still)
    std::function<int(int Oncelik)> OncelikYaz;       // sets the nice value; 0 or errno (setpriority when unset)

    // The scroll channel's calls of the hooks above.
    void KanalCikisVer(bool Hemen) override;
    void KanalFareGizle(bool Gizle) override;
    void KanalSpotSaatTik() override;

signals:
    void KonumDegisti(double Konum);
    void HizDegisti(double Hiz);
    void AktifDegisti(bool Aktif);

private:
    TKayanBelgeYonetim &FBelge;
    TKaydirAyar FAyar;
    std::atomic<double> FPrompterHiz{0.0};
    double FPrompterSonHiz = 0.0;
    std::atomic<bool> FPrompterAktif{false};
    QSize FCerceve{1920, 1080};
    bool FOncelikYetersiz = false;
    bool FOncelikHataYazildi = false;
    std::unique_ptr<TKaydirKanal> FKanal;
};
