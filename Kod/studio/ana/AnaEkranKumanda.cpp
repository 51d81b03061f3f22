/*
 * Connects global keys and hand controllers to the window through FStudioKumanda. Keys and
 * controller events are passed into that object, and its callbacks come back as button clicks,
 * slider moves or engine commands. GlobalTuslarOlustur creates it, so that must run before the
 * first controller event, whose handlers use it without a check.
 */
#include "studio/ana/AnaEkran.h"

#include "engine/kumanda/KumandaYonetim.h"
#include "newsroom/InewsStudio.h"
#include "platform/PencereUcu.h"
#include "platform/Surec.h"
#include "studio/kumanda/StudioKumanda.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/Corvane/WinYardimci.h"

#include <QListWidget>
#include <QSlider>

void TAnaEkran::GlobalTuslarOlustur()
{
    FStudioKumanda = std::make_unique<TStudioKumanda>();
    TStudioKumanda &k = *FStudioKumanda;
    k.IstemciKomutGonder = [this](const QString &a, const QString &b, const QString &c) {
        IstemciKomutGonder(a, b, c);
    };
    k.HizYukariClick = [this] { HizYukari->click(); };
    k.HizAsagiClick = [this] { HizAsagi->click(); };
    k.HizCubukAyarla = [this](int v) { HizBar->setValue(v); };
    // click() flips the checkable button before its handler reads the state, so a remote press
    // acts like a mouse click.
    k.BosEkranDegistir = [this] { OnizleBosEkran->click(); };
    k.AkisListeInewsDblClick = [this] {
        if (QListWidgetItem *o = AkisListeInews->currentItem(); o && FINews)
            FINews->AkisListeInewsDblClick(o->text());
    };
    Corvane::GlobalTuslar().OnGlobalTus = [this](Corvane::TGlobalTuslar *s, int t, bool a, bool b, bool &u) {
        FStudioKumanda->GlobalTuslar_OnTus(s, t, a, b, u);
    };
    // The handler is set before the keys are, and the warning is read only after they have been
    // set up.
    TStudioKumanda::GlobalTuslarAyarla(Corvane::GlobalTuslar(), Ayar);
    GlobalTusUyariGoster();
}

void TAnaEkran::GlobalTusUyariGoster()
{
    const QString uyari = TStudioKumanda::SunucuTusUyari(Corvane::GlobalTuslar());
    if (!uyari.isEmpty())
        DurumYaz(uyari);
}

void TAnaEkran::KumandaYonetimOlustur()
{
    FKumandaYonetim = new TKumandaYonetim(platform::CihazKokleri::varsayilan(), this);
    FKumandaYonetim->OnKumandaOkundu = [this](TKumanda *g) { FStudioKumanda->KumandaYonetim_OnVeri(g); };
    FKumandaYonetim->OnTusUzunBasildi = [this](TKumanda *g, TKumandaTus t) {
        FStudioKumanda->KumandaYonetim_OnTus(g, t);
    };
}
