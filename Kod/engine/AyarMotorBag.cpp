/*
 * Carries the settings dialog's requests to the engine window. AyarEkranAc opens the dialog as a
 * child of the window and hands it an adapter, whose methods reach the window's SDI output,
 * overlays, prompter state and command server through TAyarMotorPencere. ProsesOncelikAyarla and
 * BosEkranYukle take their values from FAyar, not from arguments, so a changed setting must be
 * stored there before they are called.
 */
#include "engine/AyarMotorBag.h"

#include "engine/ayar/EngineAyarEkran.h"
#include "engine/katman/IsaretciKatman.h"
#include "engine/komut/KomutSunucu.h"
#include "engine/kaydir/PrompterDurum.h"
#include "engine/cikis/DecklinkYardimci.h"
#include "engine/cikis/MotorYardimci.h"
#include "engine/cikis/SdiCikis.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TEngineAyarEkran *TAyarMotorBag::AyarEkranAc(TAyarMotorPencere &motor, TEngineAyar &ayar)
{
    QWidget &pencere = motor.Pencere();
    // The window's child list is the only record of an open dialog: the empty name matches any,
    // and a dialog hidden but not deleted is found and shown again.
    auto *ekran = pencere.findChild<TEngineAyarEkran *>(QString(), Qt::FindDirectChildrenOnly);
    if (!ekran) {
        ekran = new TEngineAyarEkran(ayar, std::make_unique<TAyarMotorBag>(motor, ayar), &pencere);
        // Connected only on creation, so reopening the same dialog does not fill the list twice
        // per event; with the dialog as receiver, Qt drops both connections when it is destroyed.
        QObject::connect(&motor.Sunucu(), &TKomutSunucu::IstemciBaglandi, ekran,
                         &TEngineAyarEkran::NetAktifListeDoldur);
        QObject::connect(&motor.Sunucu(), &TKomutSunucu::IstemciAyrildi, ekran, &TEngineAyarEkran::NetAktifListeDoldur);
    }
    PencereBayrakYap(*ekran, Qt::WindowStaysOnTopHint, bool(pencere.windowFlags() & Qt::WindowStaysOnTopHint));
    ekran->show();
    ekran->raise();
    ekran->activateWindow();
    return ekran;
}

int TAyarMotorBag::EkranSayisi() const { return int(QGuiApplication::screens().size()); }

QStringList TAyarMotorBag::BaglantiAdresleri() const { return FMotor.Sunucu().BaglantiAdresleri(); }

bool TAyarMotorBag::DecklinkVar() const { return FMotor.Sdi().Yonetici().DecklinkDestegi; }

QList<TDecklinkCihazBilgi> TAyarMotorBag::DecklinkCihazlar() const
{
    QList<TDecklinkCihazBilgi> l;
    // Nothing is skipped or sorted, so a row in the result has the same index as in Devices, and a
    // mode the same as in Modes.
    for (const auto &d : FMotor.Sdi().Yonetici().Devices) {
        TDecklinkCihazBilgi c{d->Baslik, {}};
        for (const TDecklinkDisplayMode &m : d->Modes)
            c.Modlar << TDecklinkModBilgi{m.Title, m.Width, m.Height, m.FrameTimeScale};
        l << c;
    }
    return l;
}

int TAyarMotorBag::DecklinkAktifCihaz() const { return FMotor.Sdi().Yonetici().ActiveDeviceIndex(); }

int TAyarMotorBag::DecklinkAktifMod() const
{
    const TDecklinkDevice *d = FMotor.Sdi().Yonetici().ActiveDevice();
    // With no active device there is no mode to ask for, and -1 stands for none.
    return d ? d->ActiveModeIndex() : -1;
}

bool TAyarMotorBag::DecklinkCikisAktif() const { return FMotor.Sdi().OnAir(); }

void TAyarMotorBag::DecklinkUygula(int cihaz, int mod)
{
    FMotor.Sdi().Uygula(cihaz, mod);
    // Tested after Uygula, since the new choice decides whether there is an output to push a frame
    // to.
    if (FMotor.Sdi().OnAir())
        FMotor.CikislariVer();
}

void TAyarMotorBag::ProsesOncelikAyarla()
{
    // Hands over all five prompter settings, not just the performance one, before the priority is
    // set.
    FMotor.Durum().AyarUygula(TKaydirAyar{FAyar.PromptHizCarpan, FAyar.PromptHizMakArtir, FAyar.PromptPerformansYuksek,
                                          FAyar.PromptDongu, FAyar.PromptFareGizle});
    FMotor.Durum().ProsesOncelikAyarla();
}

void TAyarMotorBag::UstteTut(bool ustte)
{
    // Kept mapped: hidden and shown again, the window would be stacked over the open
    // dialog, which the window manager no longer counts as the window's own.
    QWidget &pencere = FMotor.Pencere();
    PencereBayrakYap(pencere, Qt::WindowStaysOnTopHint, ustte);
    // the open dialog follows it, so that it is never in a layer below the window
    if (auto *ekran = pencere.findChild<TEngineAyarEkran *>(QString(), Qt::FindDirectChildrenOnly))
        PencereBayrakYap(*ekran, Qt::WindowStaysOnTopHint, ustte);
}

void TAyarMotorBag::BilgiPanelGoster(bool goster)
{
    FMotor.Katman().bilgi.SetGorunur(goster);
    FMotor.Yenile();
}

void TAyarMotorBag::BosEkranYukle()
{
    // The name goes in first because the load that follows takes no argument.
    FMotor.Katman().bosEkran.SetAd(FAyar.PromptBosEkran);
    FMotor.Katman().bosEkran.BosEkranYukle();
    FMotor.Yenile();
}

void TAyarMotorBag::YayinCikisHazirla() { FMotor.YayinCikisHazirla(); }

void TAyarMotorBag::AnaCikisGoster(bool goster) { FMotor.AnaCikisGoster(goster); }

void TAyarMotorBag::IsaretciOnizle(const TIsaretciAyar &ayar) { FMotor.IsaretciOnizle(ayar); }

void TAyarMotorBag::IsaretciAyarla() { FMotor.IsaretciAyarla(false); }
