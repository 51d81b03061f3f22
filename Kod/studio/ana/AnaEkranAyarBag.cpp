#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranOrtak.h"

#include "newsroom/Akis.h"
#include "newsroom/AyarAkisSec.h"
#include "newsroom/BekleyenIsHavuz.h"
#include "newsroom/InewsFtpYonetim.h"
#include "newsroom/InewsStudio.h"
#include "newsroom/MosYonetim.h"
#include "platform/PencereUcu.h"
#include "studio/ayar/AyarEkran.h"
#include "studio/ayar/AyarEkranMantik.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "studio/kumanda/StudioKumanda.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

namespace {

// The main window as the settings dialog sees it. Lives while the dialog is
// open; UI thread only.
class TAnaEkranAyarBag : public IAyarEkranAna {
public:
    explicit TAnaEkranAyarBag(TAnaEkran &Ana);
    ~TAnaEkranAyarBag() override;

    void OnizleSaatAyarla(bool Aktif, int AralikMsn) override;
    void RtlButonGorunur(bool Gorunur) override;
    void INewsRundownListeAta(const QStringList &Kuyruklar) override;
    void DilUygula() override;
    void EngineHazirla() override;
    bool EngineBagli(QString &Host) override;
    void EngineBaglantiKes() override;
    void EditorStilAyarla() override;
    void OnizleFlipAyarla(bool Flip) override;
    void GlobalTuslarAktif(bool Aktif) override;
    QString GlobalTusUyari() override;
    void EditorChange() override;
    void OnizleKomutAktif() override;
    IAkisSayfalar *AkisSayfalar() override;

    bool MosCalisiyor() override;
    void MosBaslat(int PortLower, int PortUpper) override;
    void MosDurdur() override;
    void MosAyarlariAl(const TAyar &Ayar) override;
    void RundownSeciciGoster(TAyarEkran &Ekran) override;
    std::unique_ptr<IINewsBulucu> INewsBulucuOlustur() override;

private:
    TAnaEkran &FAna;
    std::unique_ptr<AnaEkranOrtak::TAkisSekmeler> FSekmeler;
};

}   // namespace

TAnaEkranAyarBag::TAnaEkranAyarBag(TAnaEkran &Ana) : FAna(Ana)
{
    if (Ana.AkisSayfalar)
        FSekmeler = std::make_unique<AnaEkranOrtak::TAkisSekmeler>(Ana.AkisSayfalar);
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

void TAnaEkranAyarBag::DilUygula() { FAna.DilUygula(); }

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
    FAna.GlobalTusUyariGoster();
}

QString TAnaEkranAyarBag::GlobalTusUyari() { return TStudioKumanda::SunucuTusUyari(Corvane::GlobalTuslar()); }

void TAnaEkranAyarBag::INewsRundownListeAta(const QStringList &Kuyruklar)
{
    // Never on this thread: a running load holds the client until it ends.
    if (TInewsStudio *inews = FAna.INews())
        inews->BaglantiKes();
    // The queue the editor shows keeps its highlight in the new list.
    const QString yuklu = FAna.AkisAktifTur() == TAkisTur::atInews ? FAna.EditorAkis().AkisBaslik : QString();
    FAna.AkisListeInews->clear();
    FAna.AkisListeInews->addItems(Kuyruklar);
    const auto o =
        yuklu.isEmpty() ? QList<QListWidgetItem *>() : FAna.AkisListeInews->findItems(yuklu, Qt::MatchExactly);
    if (!o.isEmpty())
        FAna.AkisListeVurgula(FAna.AkisListeInews, FAna.AkisListeInews->row(o.first()));
}

bool TAnaEkranAyarBag::MosCalisiyor() { return FAna.MosYonetim() && FAna.MosYonetim()->SunucuAktif(); }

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

void TAnaEkranAyarBag::MosAyarlariAl(const TAyar &Ayar)
{
    if (TMosYonetim *mos = FAna.MosYonetim())
        mos->AyarlariAl(Ayar);
}

void TAnaEkranAyarBag::RundownSeciciGoster(TAyarEkran &Ekran)
{
    // The fields as typed, so a server can be browsed before it is saved.
    const TAyar::TINewsAdres a = Ekran.INewsAyarBaglantiHazirla();
    TAkisSecBaglanti b;
    b.INewsAdres = a.Adres;
    b.INewsPort = a.Port;
    b.INewsKullanici = a.Kullanici;
    b.INewsParola = a.Parola;
    b.INewsFtpSecure = a.FtpSecure;
    b.INewsFtpPassive = a.FtpPassive;
    b.INewsFtpBinary = a.FtpBinary;
    b.INewsDizin = a.AnaDizin;
    QPointer<TAyarEkran> ekran(&Ekran);
    AyarAkisSecGoster(&Ekran, b, [ekran](const QString &Yol) {
        if (ekran)
            ekran->INewsRundownListeEkle(Yol);
    });
}

namespace {

// Runs a blocking server call on a worker and waits for it with the window
// painting (input is held back, the busy cursor shows). UI thread.
template <class F>
auto IsteBekle(F Is)
{
    QFutureWatcher<decltype(Is())> izleyici;
    QEventLoop dongu;
    QObject::connect(&izleyici, &QFutureWatcherBase::finished, &dongu, &QEventLoop::quit);
    izleyici.setFuture(QtConcurrent::run(BekleyenIsHavuz(), std::move(Is)));
    if (!izleyici.isFinished())
        dongu.exec(QEventLoop::ExcludeUserInputEvents);
    return izleyici.result();
}

// "Find All Rundowns": a client of its own over the page's fields, freed with it.
class TINewsBulucu : public IAyarEkranAna::IINewsBulucu {
public:
    explicit TINewsBulucu(QWidget *Sahip) : FSahip(Sahip) {}
    ~TINewsBulucu() override { Kes(); }

    bool Baglan(const TAyar::TINewsAdres &b) override
    {
        FIstemci->BaglantiHazirla(b.Adres, b.Port, b.Kullanici, b.Parola, b.FtpSecure, b.FtpPassive, b.FtpBinary,
                                  false);
        std::shared_ptr<TInewsFtpYonetim> istemci = FIstemci;
        const QString hata = IsteBekle([istemci] { return istemci->Baglan() ? QString() : istemci->SonHata(); });
        if (hata.isEmpty())
            return true;
        Hata(hata);
        return false;
    }
    QStringList Listele(const QString &Dizin, const QString &Filtre) override
    {
        std::shared_ptr<TInewsFtpYonetim> istemci = FIstemci;
        QString hata;
        const QStringList bulunan = IsteBekle([istemci, Dizin, Filtre, &hata] {
            QStringList liste;
            try {
                istemci->FtpDizinleriListele(Filtre, Dizin, true, liste);
            } catch (const EInewsHata &h) {
                hata = h.Mesaj();
            }
            return liste;
        });
        if (!hata.isEmpty())
            Hata(hata);
        return bulunan;
    }
    void Kes() override
    {
        std::shared_ptr<TInewsFtpYonetim> istemci = FIstemci;
        IsteBekle([istemci] { return istemci->Baglanma(); });
    }

private:
    void Hata(const QString &Metin)
    {
        QGuiApplication::restoreOverrideCursor();
        MesajServis().Hata(FSahip, Metin);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Shared with the worker of a call, which never outlives the wait for it.
    std::shared_ptr<TInewsFtpYonetim> FIstemci = std::make_shared<TInewsFtpYonetim>();
    QPointer<QWidget> FSahip;
};

}   // namespace

std::unique_ptr<IAyarEkranAna::IINewsBulucu> TAnaEkranAyarBag::INewsBulucuOlustur()
{
    QWidget *sahip = QApplication::activeModalWidget();
    return std::make_unique<TINewsBulucu>(sahip ? sahip : &FAna);
}

void TAnaEkran::AyarEkranGoster(int Sayfa)
{
    // A second start's file waits while the settings are open, as it does for the save question.
    const platform::PencereUcu::TeslimTutucu tut(FUcu);
    TAnaEkranAyarBag bag(*this);
    if (::AyarEkranGoster(Sayfa, &bag, this))
        FEditor->EditorStilAyarla();
}
