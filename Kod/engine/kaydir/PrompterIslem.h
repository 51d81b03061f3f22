#pragma once
// The prompter state and the renderer look-ups, as the actions and the overlays
// use them. UI thread.

#include <functional>

class TPrompterIslem {
public:
    virtual ~TPrompterIslem() = default;
    virtual double PrompterHiz() const = 0;
    virtual void SetPrompterHiz(double x) = 0;   // clamps to -15..15; non-zero starts
    virtual double PrompterKonum() const = 0;
    virtual void SetPrompterKonum(double x) = 0;   // clamps
    virtual bool PrompterAktif() const = 0;        // a scroll run is going
    virtual void PrompterBaslat() = 0;
    virtual void PrompterDurdur() = 0;
    virtual void SayfaBasaGit() = 0;
    virtual void SayfaSonaGit() = 0;
    virtual double CerceveYukseklik() const = 0;           // output frame height
    virtual double KonumOncekiBaslik(double konum) = 0;    // -1 when none
    virtual double KonumSonrakiBaslik(double konum) = 0;   // -1 when none
    virtual void CerceveHazirla(int genislik) = 0;         // page width of the renderer
    virtual void MetinSolAyarla(double x) = 0;             // left edge of the text column
    // Starts the rebuild of the layout; Bitince runs once the new one is in effect.
    virtual void BelgeDegistiBaslat(std::function<void()> Bitince) = 0;
    virtual bool KonumBaslikGoreceliGit() = 0;
};
