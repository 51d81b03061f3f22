/*
 * Carries out the command target's calls by passing each one to the document, the scroll state,
 * the actions, the layers or the window itself. The parts are fetched from the window at each call
 * and not kept here. Pointer visibility, side and margin are read from and written to the shared
 * settings instead. DurumBilgi works the other way round and gathers one status record from these
 * parts.
 */
#include "engine/MotorKomutBag.h"

#include "Yardimci/EngineAyar.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/cikis/NdiCikis.h"
#include "engine/cikis/Onizle.h"
#include "engine/eylem/Eylem.h"
#include "engine/katman/IsaretciKatman.h"
#include "engine/kaydir/PrompterDurum.h"
#include "engine/kumanda/KumandaYonetim.h"

void TMotorKomutBag::OnizleAktifYap(bool aktif) { FMotor.Onizle().Aktif = aktif; }

void TMotorKomutBag::OnizleFpsYap(int fps) { FMotor.Onizle().SetFPS(fps); }

void TMotorKomutBag::ProgramKapat() { FMotor.ProgramKapat(); }

void TMotorKomutBag::IcerikYazi(const QString &html)
{
    // Has to run before the new text is applied, while the document still holds the old one;
    // IcerikStil keeps the same order.
    FMotor.Belge().KonumBaslikGoreceYakala();
    FMotor.Belge().BelgeMetinUygula(html);
}

void TMotorKomutBag::IcerikStil(const QString &stil)
{
    FMotor.Belge().KonumBaslikGoreceYakala();
    FMotor.Belge().BelgeStilUygula(stil);
}

QString TMotorKomutBag::IcerikMetin() const { return FMotor.Belge().BelgeMetin(); }

// Applies a null text, without the capture step that IcerikYazi takes first.
void TMotorKomutBag::IcerikSil() { FMotor.Belge().BelgeMetinUygula(QString()); }

void TMotorKomutBag::IcerikUygula() { FMotor.IcerikUygula(); }

void TMotorKomutBag::ZeminRenkYap(quint32 argb) { FMotor.ZeminRenkYap(argb); }

TKomutHedef::TIsaretciDurum TMotorKomutBag::IsaretciDurum() const
{
    return {FAyar.IsaretciGoster, FAyar.IsaretciSagda, FAyar.IsaretciMarjin};
}

void TMotorKomutBag::IsaretciDurumYaz(const TIsaretciDurum &d)
{
    // Only the settings change here; nothing is told to the pointer. Having the window act on it
    // is a separate call, IsaretciAyarla.
    FAyar.IsaretciGoster = d.Goster;
    FAyar.IsaretciSagda = d.Sagda;
    FAyar.IsaretciMarjin = d.Marjin;
}

void TMotorKomutBag::IsaretciAyarla(bool goreceli) { FMotor.IsaretciAyarla(goreceli); }

void TMotorKomutBag::PrompterBaslat() { FMotor.Durum().PrompterBaslat(); }
void TMotorKomutBag::PrompterDurdur() { FMotor.Durum().PrompterDurdur(); }
void TMotorKomutBag::HareketBaslaDur() { FMotor.Eylem().HareketBaslaDur(); }
double TMotorKomutBag::PrompterHiz() const { return FMotor.Durum().PrompterHiz(); }
void TMotorKomutBag::SetPrompterHiz(double hiz) { FMotor.Durum().SetPrompterHiz(hiz); }
double TMotorKomutBag::PrompterKonum() const { return FMotor.Durum().PrompterKonum(); }
void TMotorKomutBag::SetPrompterKonum(double konum) { FMotor.Durum().SetPrompterKonum(konum); }
void TMotorKomutBag::BelgeBas() { FMotor.Eylem().BelgeBas(); }
void TMotorKomutBag::BelgeSon() { FMotor.Eylem().BelgeSon(); }
void TMotorKomutBag::HaberOnceki() { FMotor.Eylem().HaberOnceki(); }
void TMotorKomutBag::HaberSonraki() { FMotor.Eylem().HaberSonraki(); }
// The reverse setting is read at each call, so a change in the settings counts from the next
// command on.
void TMotorKomutBag::SayfaYukariTasi() { FMotor.Eylem().SayfaYukariTasi(FAyar.KontrolTersJOG); }
void TMotorKomutBag::SayfaAsagiTasi() { FMotor.Eylem().SayfaAsagiTasi(FAyar.KontrolTersJOG); }
double TMotorKomutBag::BaslikKonumBul(const QString &kod) const { return FMotor.Belge().BaslikKonumBul(kod); }
double TMotorKomutBag::KonumImlec() const { return FMotor.Belge().KonumImlec(); }
double TMotorKomutBag::KayanBlokYukseklik() const { return FMotor.Belge().KayanBlokYuk(); }
double TMotorKomutBag::PencereYukseklik() const { return FMotor.Yukseklik(); }
double TMotorKomutBag::IsaretciOkAlt() const { return FMotor.Katman().isaretci.OkAlan().bottom(); }
bool TMotorKomutBag::DuzenBekliyor() const { return FMotor.Belge().DuzenBekliyor(); }
void TMotorKomutBag::DuzendenSonra(std::function<void()> Is) { FMotor.Belge().DuzendenSonra(std::move(Is)); }

void TMotorKomutBag::EkranMonitorTasi() { FMotor.EkranMonitorTasi(); }

void TMotorKomutBag::BosEkranYap(bool gir)
{
    if (gir)
        FMotor.Eylem().EkranBosGir();
    else
        FMotor.Eylem().EkranBosCik();
}

std::function<QByteArray()> TMotorKomutBag::GoruntuKodla(int kalite) { return FMotor.GoruntuKodla(kalite); }

void TMotorKomutBag::SpotKomut(const QString &par1, const QString &par2)
{
    FMotor.Katman().spot.SunucuKomutIsle_Spot(par1, par2);
}

void TMotorKomutBag::TusKomut(quint16 vk, bool ctrl, bool shift)
{
    // The key goes by its code alone, with an empty character. TusIsle takes shift before ctrl,
    // the reverse of this method's own order, and both are bool, so a swap would compile
    // unnoticed.
    FMotor.Eylem().TusIsle(vk, QChar(), shift, ctrl, false);
}

TDurumBilgi TMotorKomutBag::DurumBilgi() const
{
    TPrompterDurum &durum = FMotor.Durum();
    TKayanBelgeYonetim &belge = FMotor.Belge();
    TDurumBilgi d;
    d.PrompterHiz = durum.PrompterHiz();
    d.PrompterKonumOran = durum.PrompterKonumOran();
    d.PrompterAktifHaber = belge.KonumGorunenBaslikGetir().Kod;
    d.YayinCerceveYuk = FAyar.YayinCerceveYukseklik;
    d.YayinKayanYuk = belge.KayanBlokYuk();
    // Reported with the sign turned: a scroll position of 250 goes out as -250.
    d.YayinKayanKonum = -durum.PrompterKonum();
    d.Monitor = FMotor.AktifMonitor();
    // Until the output exists the pointer is null, and d.Ndi keeps its initial value.
    if (TNdiCikis *ndi = FMotor.NdiCikis())
        d.Ndi = ndi->Durum();
    if (const TKumandaYonetim *yonetim = FMotor.KumandaYonetim()) {
        // One tick serves the whole report, so the state codes of all devices are worked out
        // against the same moment.
        const quint32 simdi = KumandaTik();
        for (const TKumanda *k : yonetim->ListeKumandalar()) {
            // A reference into the controller; the fields needed are copied into the report, which
            // holds no pointer to the device.
            const TKumandaMesaj &m = k->KumandaMesaj;
            d.Kumandalar << TDurumKumanda{m.CihazTip, m.CihazTurAd, m.CihazModel, m.CihazSeri,
                                          KumandaDurumKodu(k->KullaniciZaman, simdi)};
        }
        for (const TKumandaCihaz &e : yonetim->ListeElcikler())
            d.Elcikler << TDurumElcik{
                e.CihazTip, e.TurAd, e.Model, e.Seri, e.Pil, e.Mesafe, KumandaDurumKodu(e.ElcikZaman, simdi)};
        // USB devices are listed without a state code, as no time is compared for them.
        for (const TKumandaCihaz &u : yonetim->ListeUSB())
            d.Usbler << TDurumUsb{u.CihazTip, u.TurAd, u.Model, u.Seri};
    }
    return d;
}

void TMotorKomutBag::Yenile() { FMotor.Yenile(); }
