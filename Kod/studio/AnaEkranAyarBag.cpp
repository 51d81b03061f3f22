#include "studio/AnaEkranAyarBag.h"

#include "newsroom/InewsFtpYonetim.h"
#include "newsroom/InewsStudio.h"
#include "newsroom/MosYonetim.h"
#include "studio/AnaEkran.h"
#include "studio/BetikEditor.h"
#include "studio/IstemciYonetim.h"
#include "studio/StudioKumanda.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/DilYardimci.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

// The rundown tabs, for the active tab the user file keeps.
class TAnaEkranAyarBag::TSekmeler : public IAkisSayfalar {
public:
    explicit TSekmeler(QTabWidget *s) : S(s) {}
    int SayfaSayisi() const override { return S->count(); }
    int AktifSayfa() const override { return S->currentIndex(); }
    void AktifSayfaYap(int sira) override { S->setCurrentIndex(sira); }
    QTabWidget *S;
};

TAnaEkranAyarBag::TAnaEkranAyarBag(TAnaEkran &Ana) : FAna(Ana)
{
    if (Ana.AkisSayfalar)
        FSekmeler = std::make_unique<TSekmeler>(Ana.AkisSayfalar);
}

TAnaEkranAyarBag::~TAnaEkranAyarBag() = default;

void TAnaEkranAyarBag::OnizleSaatAyarla(bool Aktif, int AralikMsn)
{
    QTimer *s = FAna.OnizleSaat();
    if (!s)
        return;
    if (Aktif) {
        s->setInterval(AralikMsn);
        s->start();
    } else {
        s->stop();
    }
}

void TAnaEkranAyarBag::RtlButonGorunur(bool Gorunur)
{
    TBetikEditor *e = FAna.Editor();
    // A hidden button must not leave the script right-to-left; releasing it
    // runs its own handler.
    if (!Gorunur && e->RtlAktif())
        e->RtlAktifAyarla(false);
    e->RtlOpsiyonAyarla(Gorunur);
}

void TAnaEkranAyarBag::DilUygula() { TDil::DilUygula_StudioAna(&FAna); }

void TAnaEkranAyarBag::EngineHazirla() { FAna.EngineHazirla(); }

bool TAnaEkranAyarBag::EngineBagli(QString &Host)
{
    Host = FAna.IstemciYonetim()->Host();
    return FAna.EngineBaglan->isChecked();
}

void TAnaEkranAyarBag::EngineBaglantiKes()
{
    // Not the button as sender: the operator already chose new settings, no question.
    if (FAna.EngineBaglan->isChecked())
        FAna.EngineBaglanClick(nullptr);
}

void TAnaEkranAyarBag::EditorStilAyarla() { FAna.Editor()->EditorStilAyarla(); }

void TAnaEkranAyarBag::OnizleFlipAyarla(bool Flip)
{
    FAna.OnizleFlip->setChecked(Flip);
    FAna.OnizleFlipClick();
}

void TAnaEkranAyarBag::EditorChange()
{
    FAna.EkranBaslikYaz();
    FAna.Editor()->HaberListeGuncelleSaatli();
}

void TAnaEkranAyarBag::OnizleKomutAktif() { FAna.OnizleKomutAktifUygula(); }

IAkisSayfalar *TAnaEkranAyarBag::AkisSayfalar() { return FSekmeler.get(); }

// Filled in once the main window owns the global keys, the MOS server and the
// iNews client; until then there is nothing to drive.
void TAnaEkranAyarBag::GlobalTuslarAktif(bool)
{
    // The dialog has stored the switch and the keys; the grabs follow both.
    TStudioKumanda::GlobalTuslarAyarla(Corvane::GlobalTuslar(), Ayar);
}

void TAnaEkranAyarBag::INewsRundownListeAta(const QStringList &Kuyruklar)
{
    if (TInewsStudio *inews = FAna.INews())
        inews->INewsYonetim()->Baglanma();
    FAna.AkisListeInews->clear();
    FAna.AkisListeInews->addItems(Kuyruklar);
}

bool TAnaEkranAyarBag::MosCalisiyor()
{
    return FAna.MosYonetim() && FAna.MosYonetim()->SunucuAktif();
}

void TAnaEkranAyarBag::MosBaslat(int PortLower, int PortUpper)
{
    TMosYonetim *mos = FAna.MosYonetim();
    if (!mos)
        return;
    mos->PortAyarla(TMosSunucuKatman::skLower, PortLower);
    mos->PortAyarla(TMosSunucuKatman::skUpper, PortUpper);
    if (!mos->SunucuAktifAyarla(true))
        FAna.DurumYaz(mos->SonHata());
}

void TAnaEkranAyarBag::MosDurdur()
{
    if (TMosYonetim *mos = FAna.MosYonetim())
        mos->SunucuAktifAyarla(false);
}

void TAnaEkranAyarBag::MosKimlikAyarla(const QString &MosID, const QString &NcsID)
{
    if (TMosYonetim *mos = FAna.MosYonetim()) {
        mos->VeriMosIDAyarla(MosID);
        mos->VeriNcsIDAyarla(NcsID);
    }
}
void TAnaEkranAyarBag::RundownSeciciGoster(TAyarEkran &) {}
std::unique_ptr<IAyarEkranAna::IINewsBulucu> TAnaEkranAyarBag::INewsBulucuOlustur() { return nullptr; }
