#pragma once
#include "engine/ayar/EngineAyarTaslak.h"

class QWidget;
class TEngineAyarEkran;
class TIsaretciKatman;
class TKomutSunucu;
class TPrompterDurum;
class TSdiCikis;

// What the settings dialog's view reaches of the engine window; the window
// implements it. UI thread.
class TAyarMotorPencere {
public:
    virtual ~TAyarMotorPencere() = default;

    // The window itself: the dialog's parent, and whose stay-on-top flag it follows.
    virtual QWidget &Pencere() = 0;
    virtual TKomutSunucu &Sunucu() = 0;
    virtual TSdiCikis &Sdi() = 0;
    virtual TPrompterDurum &Durum() = 0;
    virtual TIsaretciKatman &Katman() = 0;
    virtual void CikislariVer() = 0;
    virtual void YayinCikisHazirla() = 0;
    virtual void AnaCikisGoster(bool goster) = 0;
    virtual void IsaretciOnizle(const TIsaretciAyar &ayar) = 0;
    virtual void IsaretciAyarla(bool goreceli) = 0;
    virtual void Yenile() = 0;
};

// The settings dialog's view of the running engine window. UI thread.
class TAyarMotorBag : public TAyarMotorHedef {
public:
    // Creates the settings dialog on first use (owned by the engine window),
    // gives it the window's stay-on-top style and shows it; later calls show it again.
    static TEngineAyarEkran *AyarEkranAc(TAyarMotorPencere &motor, TEngineAyar &ayar);

    TAyarMotorBag(TAyarMotorPencere &motor, TEngineAyar &ayar) : FMotor(motor), FAyar(ayar) {}

    int EkranSayisi() const override;
    QStringList BaglantiAdresleri() const override;
    bool DecklinkVar() const override;
    QList<TDecklinkCihazBilgi> DecklinkCihazlar() const override;
    int DecklinkAktifCihaz() const override;
    int DecklinkAktifMod() const override;
    bool DecklinkCikisAktif() const override;
    void DecklinkUygula(int cihaz, int mod) override;
    void ProsesOncelikAyarla() override;
    void UstteTut(bool ustte) override;
    void BilgiPanelGoster(bool goster) override;
    void BosEkranYukle() override;
    void YayinCikisHazirla() override;
    void AnaCikisGoster(bool goster) override;
    void IsaretciOnizle(const TIsaretciAyar &ayar) override;
    void IsaretciAyarla() override;

private:
    TAyarMotorPencere &FMotor;
    TEngineAyar &FAyar;
};
