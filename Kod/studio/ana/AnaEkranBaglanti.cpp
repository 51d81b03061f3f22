#include "studio/ana/AnaEkran.h"

#include "studio/ana/AnaEkranOrtak.h"
#include "studio/ana/Simgeler.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include <utility>

using namespace AnaEkranOrtak;

void TAnaEkran::PencereMesaji(const QString &Ad, qint64 Kod)
{
    if (Ad != QLatin1String(ProMesajKodu))
        return;
    // The local engine started but its command server could not listen.
    if (Kod == 21 && Ayar.Engine_Lokal) {
        DurumYaz(QStringLiteral("The engine could not listen on its port; another program may be using it."));
        return;
    }
    if (Kod != 20)
        return;
    // The engine started by "Prompt" listens now: send the script again. Once
    // its reset is out, that "Prompt" is done: later notices send nothing.
    if (FIstemci->Bagli()) {
        if (!SunucuBaslatGonderilecek)
            return;
        if (PromptGuncelleClick(nullptr) && IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("SIFIRLA")))
            SunucuBaslatGonderilecek = false;
        return;
    }
    if (SunucuBaslatGonderilecek)
        FBekleyen = TBekleyen::Prompt;
    if (FBekleyen == TBekleyen::Yok)
        return;   // nothing waits for this engine
    // It listens: connect now, not at the next look at its lock.
    FEngineBekleSaat->stop();
    BaglanBaslat(true);
}

bool TAnaEkran::IstemciKomutGonder(const QString &Komut, const QString &Par1, const QString &Par2)
{
    return FIstemci && FIstemci->Bagli() && FIstemci->KomutGonder(Komut, Par1, Par2);
}

void TAnaEkran::EngineHazirla()
{
    EngineAdres->setText(Ayar.Engine_Lokal
                             ? QStringLiteral("(")
                                   + TDil::Dil(QStringLiteral("Main_LocalEngine"), QStringLiteral("Local Engine"))
                                   + QStringLiteral(")")
                             : Ayar.Engine_UzakAdres);
}

void TAnaEkran::EngineBaglanClick(QObject *Sender)
{
    DurumBaglantiYaz();
    if (FIstemci->Bagli() || FBagliIsaret) {
        if (Sender == EngineBaglan
            && MesajServis().Sor(this, TDil::Dil(QStringLiteral("StdMain_DisconnectEngine"),
                                                 QStringLiteral("Disconnect from the engine?")))
                   != TMesajCevap::Evet) {
            EngineBaglan->setChecked(true);
            return;
        }
        FBagliIsaret = false;
        FBekleyen = TBekleyen::Yok;
        YaziRenk(EngineBaglan, Gainsboro);
        EngineBaglan->setChecked(false);
        DurumSaat->stop();
        FIstemci->Kes();
        DurumBaglantiYaz(false);
        DurumYaz(QStringLiteral("Disconnected from the engine."));
        return;
    }
    if (Ayar.Engine_Lokal) {
        OnizleKomutAktif->setChecked(true);
        TProYardimci::EngineAc();
    }
    EngineBaglan->setChecked(true);
    const QString host = Ayar.Engine_Lokal ? QStringLiteral("127.0.0.1") : Ayar.Engine_UzakAdres;
    const int port = Ayar.Engine_Lokal ? Ayar.Engine_LokalPort : Ayar.Engine_UzakPort;
    DurumYaz(QStringLiteral("Connecting to the engine at %1:%2...").arg(host).arg(port));
    IstemciBaglan(false);
}

void TAnaEkran::IstemciBaglan(bool Sessiz)
{
    FBaglanSessiz = Sessiz;
    // The local engine's link is checked to be this user's before use.
    if (Ayar.Engine_Lokal)
        FIstemci->Baglan(QStringLiteral("127.0.0.1"), quint16(Ayar.Engine_LokalPort), true);
    else
        FIstemci->Baglan(Ayar.Engine_UzakAdres, quint16(Ayar.Engine_UzakPort));
}

void TAnaEkran::BaglanBaslat(bool Sessiz)
{
    // One link: the wait for a starting engine connects when it ends.
    if (FIstemci->Bagli() || FEngineBekleSaat->isActive())
        return;
    if (Ayar.Engine_Lokal) {
        const bool calisiyordu = TProYardimci::EngineAcikKontrol(true);
        if (!calisiyordu) {
            // Wait for the fresh engine's lock without holding the window.
            YerelEngineBekle(15, Sessiz);
            return;
        }
    }
    IstemciBaglan(Sessiz);
}

void TAnaEkran::YerelEngineBekle(int Kalan, bool Sessiz)
{
    FEngineBekleSaat->stop();
    if (FIstemci->Bagli())
        return;   // its ready notice or a retry was quicker
    if (TProYardimci::EngineAcikKontrol(false) || Kalan <= 0) {
        IstemciBaglan(Sessiz);
        return;
    }
    FEngineBekleSaat->disconnect();
    connect(FEngineBekleSaat, &QTimer::timeout, this, [this, Kalan, Sessiz] { YerelEngineBekle(Kalan - 1, Sessiz); });
    FEngineBekleSaat->start(YerelEngineBekleAralik);
}

void TAnaEkran::IstemciYonetim_OnBaglandi()
{
    // A box saying the connect failed would say the opposite of the truth now.
    if (FBaglanamadiKapat)
        std::exchange(FBaglanamadiKapat, nullptr)();
    FBagliIsaret = true;
    FYerelKapatildi = false;
    EngineBaglan->setChecked(true);
    YaziRenk(EngineBaglan, Aquamarine);
    HizBarKayan->show();
    HizBarKayanBelgeOran->show();
    CihazListe->setEnabled(true);
    FEditor->EngineBagliAyarla(true);
    DurumBaglantiYaz(true);
    YayinBagliGoster(true);
    DurumYaz(QStringLiteral("Connected to the engine at %1:%2.").arg(FIstemci->Host()).arg(FIstemci->Port()));
    OnizleKomutAktifClick();
    DurumSaat->start();
    IstemciKomutGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"));
    BekleyenCalistir();
}

void TAnaEkran::BekleyenCalistir()
{
    if (FBekleyen != TBekleyen::Yok && SayfaBekliyorsaSonra([this] { BekleyenCalistir(); }))
        return;
    const TBekleyen b = FBekleyen;
    FBekleyen = TBekleyen::Yok;
    if (b == TBekleyen::Yok)
        return;
    // The document as it is now: it may have changed while the engine started.
    if (!GuncelleSirasi(YayinBetigi()) || b == TBekleyen::Guncelle)
        return;
    if (IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("SIFIRLA")))
        SunucuBaslatGonderilecek = false;
}

void TAnaEkran::IstemciYonetim_OnBaglantiKesildi()
{
    HizBarKayan->hide();
    HizBarKayanBelgeOran->hide();
    OnizleBilgiPanel->hide();
    CihazListe->setEnabled(false);
    FEditor->EngineBagliAyarla(false);
    DurumSaat->stop();
    DurumBaglantiYaz(false);
    YayinBagliGoster(false);
}

void TAnaEkran::IstemciBaglantiKoptu(const QString &Neden)
{
    FBagliIsaret = false;
    EngineBaglan->setChecked(false);
    YaziRenk(EngineBaglan, Gainsboro);
    if (std::exchange(FYerelKapatildi, false)) {
        DurumYaz(QStringLiteral("Local engine closed."));
        return;
    }
    DurumYaz(FIstemci->YenidenBaglaniyor()
                 ? QStringLiteral("Connection to the engine lost (%1); reconnecting...").arg(Neden)
                 : QStringLiteral("Connection to the engine lost (%1).").arg(Neden));
}

void TAnaEkran::IstemciBaglantiHata(const QString &Neden)
{
    EngineBaglan->setChecked(false);
    YaziRenk(EngineBaglan, Gainsboro);
    DurumBaglantiYaz(false);
    DurumYaz(QStringLiteral("Can not connect to the engine: ") + Neden
             + (FIstemci->YenidenBaglaniyor() ? QStringLiteral("; retrying...") : QString()));
    // What is pending goes on the link the retry or the engine's "server
    // bound" notice brings up; a local engine waited for is not a failure.
    if (!FIstemci->YenidenBaglaniyor())
        FBekleyen = TBekleyen::Yok;
    const bool yerelBekliyor = Ayar.Engine_Lokal && FBekleyen != TBekleyen::Yok;
    if (!FBaglanSessiz && !yerelBekliyor) {
        if (FBaglanamadiKapat)
            std::exchange(FBaglanamadiKapat, nullptr)();
        FBaglanamadiKapat = MesajServis().HataBeklemeden(this, QStringLiteral("Can not connected!"));
    }
    // The preview follows its button after every attempt, made or not.
    OnizleKomutAktifClick();
}

void TAnaEkran::IstemciYabanciDinleyici(quint16 Port)
{
    // Not ours: nothing is pending for it, and nothing is tried again.
    FBekleyen = TBekleyen::Yok;
    SunucuBaslatGonderilecek = false;
    FEngineBekleSaat->stop();
    EngineBaglan->setChecked(false);
    YaziRenk(EngineBaglan, Gainsboro);
    DurumBaglantiYaz(false);
    const QString metin = QStringLiteral("Another program holds the local engine's port %1 on this computer: "
                                         "nothing was sent to it. Close that program, or choose another port "
                                         "for the local engine in the settings.")
                              .arg(Port);
    DurumYaz(metin);
    if (FBaglanamadiKapat)
        std::exchange(FBaglanamadiKapat, nullptr)();
    FBaglanamadiKapat = MesajServis().HataBeklemeden(this, metin);
}

void TAnaEkran::EngineIcerikGetirClick()
{
    if (!FIstemci->Bagli())
        return;
    const QString soru =
        TDil::Dil(QStringLiteral("StdMain_GetEngineText"),
                  QStringLiteral("Do you want to load from the selected teleprompter engine's text to the editor?"))
        + QStringLiteral("\r\n\r\nThe current text will be deleted!");
    if (MesajServis().Sor(this, soru) != TMesajCevap::Evet)
        return;
    FIcerikIstendi = IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("GETIR"));
}

void TAnaEkran::EngineKapatClick()
{
    if (!Ayar.Engine_Lokal)
        return;
    if (MesajServis().Sor(this, QStringLiteral("Close local engine now?")) != TMesajCevap::Evet)
        return;
    // Closed on purpose: not followed back up until the operator connects again.
    FBekleyen = TBekleyen::Yok;
    FIstemci->YenidenBaglanmaDurdur();
    FYerelKapatildi = IstemciKomutGonder(QStringLiteral("PROGRAM"), QStringLiteral("KAPAT"));
}
