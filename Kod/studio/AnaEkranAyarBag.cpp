#include "studio/AnaEkranAyarBag.h"

#include "studio/AnaEkran.h"
#include "studio/BetikEditor.h"
#include "studio/IstemciYonetim.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/DilYardimci.h"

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
void TAnaEkranAyarBag::GlobalTuslarAktif(bool) {}
void TAnaEkranAyarBag::INewsRundownListeAta(const QStringList &) {}
bool TAnaEkranAyarBag::MosCalisiyor() { return false; }
void TAnaEkranAyarBag::MosBaslat(int, int) {}
void TAnaEkranAyarBag::MosDurdur() {}
void TAnaEkranAyarBag::MosKimlikAyarla(const QString &, const QString &) {}
void TAnaEkranAyarBag::RundownSeciciGoster(TAyarEkran &) {}
std::unique_ptr<IAyarEkranAna::IINewsBulucu> TAnaEkranAyarBag::INewsBulucuOlustur() { return nullptr; }
