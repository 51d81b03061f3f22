#pragma once
#include "engine/ayar/EngineAyarTaslak.h"

class TEngineAyarEkran;

class TPVEngine;

// The settings dialog's view of the running engine window. UI thread.
class TAyarMotorBag : public TAyarMotorHedef {
public:
    // Creates the settings dialog on first use (owned by the engine window),
    // gives it the window's stay-on-top style and shows it; later calls show it again.
    static TEngineAyarEkran *AyarEkranAc(TPVEngine &motor, TEngineAyar &ayar);

    TAyarMotorBag(TPVEngine &motor, TEngineAyar &ayar) : FMotor(motor), FAyar(ayar) {}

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
    TPVEngine &FMotor;
    TEngineAyar &FAyar;
};
