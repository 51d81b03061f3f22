/*
 * Separates the handling of commands from the engine window: the window hands out its parts
 * through an abstract interface, and the adapter carries out the command target's calls through
 * that interface and the settings. The parts are only forward declared, so code that calls into
 * one must include its header, as the adapter's source file does.
 */
#pragma once
#include "engine/komut/KomutIsle.h"

class TEngineAyar;
class TEylem;
class TIsaretciKatman;
class TKayanBelgeYonetim;
class TKumandaYonetim;
class TNdiCikis;
class TOnizleYazici;
class TPrompterDurum;

// What the command target reaches of the engine window; the window implements it.
// UI thread.
class TMotorKomutPencere {
public:
    virtual ~TMotorKomutPencere() = default;

    // The getters that return references have no way to say "not there", so the window must have
    // these parts made before the first command arrives. Only the two pointer getters below may
    // answer null.
    virtual TPrompterDurum &Durum() = 0;
    virtual TKayanBelgeYonetim &Belge() = 0;
    virtual TIsaretciKatman &Katman() = 0;
    virtual TEylem &Eylem() = 0;
    virtual TOnizleYazici &Onizle() = 0;
    // Null until made (the NDI output at the first show).
    virtual TNdiCikis *NdiCikis() = 0;
    // May be null as well; the status report then leaves its three device lists empty.
    virtual TKumandaYonetim *KumandaYonetim() = 0;
    virtual int AktifMonitor() const = 0;
    // The window's height.
    virtual int Yukseklik() const = 0;
    // From here on come actions that the window carries out itself instead of handing out a part.
    virtual void ProgramKapat() = 0;
    virtual void IcerikUygula() = 0;
    virtual void ZeminRenkYap(quint32 argb) = 0;
    virtual void IsaretciAyarla(bool goreceli) = 0;
    virtual void EkranMonitorTasi() = 0;
    // The result is a callable: the bytes come from invoking it, not from this call.
    virtual std::function<QByteArray()> GoruntuKodla(int kalite) = 0;
    virtual void Yenile() = 0;
};

// The command target of the engine window: each command goes to the part of the
// engine it concerns. UI thread, as every command call.
class TMotorKomutBag : public TKomutHedef {
public:
    TMotorKomutBag(TMotorKomutPencere &motor, TEngineAyar &ayar) : FMotor(motor), FAyar(ayar) {}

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
    // Both are references that this object does not own, so the window and the settings must
    // outlive it.
    TMotorKomutPencere &FMotor;
    TEngineAyar &FAyar;
};
