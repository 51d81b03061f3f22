#pragma once
#include "engine/komut/KomutIsle.h"

class TEngineAyar;
class TPVEngine;

// The command target of the engine window: each command goes to the part of the
// engine it concerns. UI thread, as every command call.
class TMotorKomutBag : public TKomutHedef {
public:
    TMotorKomutBag(TPVEngine &motor, TEngineAyar &ayar) : FMotor(motor), FAyar(ayar) {}

    void OnizleAktifYap(bool aktif) override;
    void OnizleFpsYap(int fps) override;
    void ProgramKapat() override;
    void IcerikYazi(const QString &html) override;
    void IcerikStil(const QString &stil) override;
    QString IcerikMetin() const override;
    void IcerikSil() override;
    void IcerikUygula() override;
    void ZeminRenkYap(quint32 argb) override;
    TIsaretciDurum IsaretciDurum() const override;
    void IsaretciDurumYaz(const TIsaretciDurum &durum) override;
    void IsaretciAyarla(bool goreceli) override;
    void PrompterBaslat() override;
    void PrompterDurdur() override;
    void HareketBaslaDur() override;
    double PrompterHiz() const override;
    void SetPrompterHiz(double hiz) override;
    double PrompterKonum() const override;
    void SetPrompterKonum(double konum) override;
    void BelgeBas() override;
    void BelgeSon() override;
    void HaberOnceki() override;
    void HaberSonraki() override;
    void SayfaYukariTasi() override;
    void SayfaAsagiTasi() override;
    double BaslikKonumBul(const QString &kod) const override;
    double KonumImlec() const override;
    double KayanBlokYukseklik() const override;
    double PencereYukseklik() const override;
    double IsaretciOkAlt() const override;
    bool DuzenBekliyor() const override;
    void DuzendenSonra(std::function<void()> Is) override;
    void EkranMonitorTasi() override;
    void BosEkranYap(bool gir) override;
    std::function<QByteArray()> GoruntuKodla(int kalite) override;
    void SpotKomut(const QString &par1, const QString &par2) override;
    void TusKomut(quint16 vk, bool ctrl, bool shift) override;
    TDurumBilgi DurumBilgi() const override;
    void Yenile() override;

private:
    TPVEngine &FMotor;
    TEngineAyar &FAyar;
};
