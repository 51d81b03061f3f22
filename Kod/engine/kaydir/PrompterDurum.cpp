/*
 * Keeps the speed and the active flag of the prompter and is the state object the scroll channel
 * works on. A non-zero speed starts a run; the channel then reads the speed at each step and
 * writes positions back through the setter used for manual moves. The position itself is held by
 * the document object, not here. Effects on the window go through optional hooks.
 */
#include "engine/kaydir/PrompterDurum.h"

#include <sys/resource.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/belge/KayanYardimci.h"

// FKanal is the last member, so it is built after the state it refers to and destroyed before it.
TPrompterDurum::TPrompterDurum(TKayanBelgeYonetim &Belge, const IKaydirSaat *Saat, QObject *parent)
    : QObject(parent), FBelge(Belge),
      FKanal(std::make_unique<TKaydirKanal>(*this, Saat ? *Saat : TKaydirSaatSistem::Ortak()))
{
    FBelge.SetGorunenYuk(FCerceve.height());
}

TPrompterDurum::~TPrompterDurum() = default;

void TPrompterDurum::AktifYap(bool a)
{
    // PrompterBaslat and the channel both set the flag at a start; the exchange makes that one
    // signal.
    if (FPrompterAktif.exchange(a) != a)
        emit AktifDegisti(a);
}

void TPrompterDurum::KanalCikisVer(bool Hemen)
{
    if (CikislariVer)
        CikislariVer(Hemen);
}

void TPrompterDurum::KanalFareGizle(bool Gizle)
{
    if (FareImlecGizle)
        FareImlecGizle(Gizle);
}

void TPrompterDurum::KanalSpotSaatTik()
{
    if (SpotSaatTik)
        SpotSaatTik();
}

void TPrompterDurum::SetPrompterHiz(double x)
{
    // The limit equals the threshold of HizMakArtir, so doubling applies only at full speed.
    x = std::clamp(x, -15.0, 15.0);
    FPrompterHiz.store(x);
    emit HizDegisti(x);
    if (x != 0) {
        FPrompterSonHiz = x;
        PrompterBaslat();
    }
    // 0 does not stop here: the scroll ends itself on its next step
}

double TPrompterDurum::PrompterKonum() const { return FBelge.KayanBlokY(); }

double TPrompterDurum::BlokYuk() const { return FBelge.KayanBlokYuk(); }

void TPrompterDurum::SetPrompterKonum(double x)
{
    const double cerceve = FCerceve.height();
    const double blok = BlokYuk();
    // Lets the text go 100 px out of view at either end: with a frame of 1080 and a block of 3000,
    // x stays within -3100 to 1180.
    if (x > cerceve + 100)
        x = cerceve + 100;
    else if (x < -100 - blok)
        x = -100 - blok;
    // x is the block's top within the frame, so the visible part of the document is the reverse: x
    // = -500 shows 500 to 1580.
    const bool degisti = FBelge.SetGorunenAlan(-x, cerceve - x);
    FBelge.SetKayanBlokY(x);
    if (degisti)
        FBelge.AktifOlmayanResimleriSil();
    emit KonumDegisti(x);
    // During a run the channel pushes the frame itself after setting the position; a push here
    // would double it.
    const bool gorunur = PencereGorunur ? PencereGorunur() : true;
    if (gorunur && !FKanal->Calisiyor() && CikislariVer)
        CikislariVer(false);
}

double TPrompterDurum::PrompterKonumOran() const
{
    const double blok = BlokYuk();
    if (blok <= 0)
        return 0;
    // A block of 4000 at position -1000 gives 25.
    return std::clamp(-PrompterKonum() * 100.0 / blok, 0.0, 100.0);
}

void TPrompterDurum::PrompterBaslat()
{
    if (PrompterAktif())
        return;
    AktifYap(true);
    if (MenuBtnGoster)
        MenuBtnGoster(false);
    if (PrompterHiz() == 0) {
        const double h = FPrompterSonHiz != 0 ? FPrompterSonHiz : 1.0;
        // Stored directly, since SetPrompterHiz would call back into this method. A restart takes
        // the last non-zero speed, or 1 if there was none.
        FPrompterHiz.store(h);
        FPrompterSonHiz = h;
        emit HizDegisti(h);
    }
    if (EkranBosCik)
        EkranBosCik();
    FKanal->Baslat();
}

void TPrompterDurum::PrompterDurdur()
{
    if (!FKanal->Calisiyor() && PrompterHiz() == 0)
        return;
    SetPrompterHiz(0);
    // the clean-up runs here and now, so a start that follows at once is not lost
    if (FKanal->Calisiyor())
        FKanal->Durdur();
    else
        AktifYap(false);
}

void TPrompterDurum::SayfaBasaGit()
{
    PrompterDurdur();
    // The stop comes first: no later step moves the text, and the setter pushes a frame only while
    // the channel is idle.
    SetPrompterKonum(0);
}

void TPrompterDurum::SayfaSonaGit()
{
    PrompterDurdur();
    // Puts the block's bottom on the frame's bottom: 1080 - 3000 = -1920.
    SetPrompterKonum(CerceveYuk() - BlokYuk());
}

void TPrompterDurum::ProsesOncelikAyarla()
{
    // "normal" is the priority the engine was started with
    static const int baslangic = [] {
        // -1 is a valid priority as well as the error value, so only errno tells them apart.
        errno = 0;
        const int p = getpriority(PRIO_PROCESS, 0);
        return errno == 0 ? p : 0;
    }();
    // Lower means higher priority: a start at 0 goes to -5, a start at -10 stays there.
    const int oncelik = FAyar.PerformansYuksek ? std::min(baslangic, -5) : baslangic;
    errno = 0;
    if (getpriority(PRIO_PROCESS, 0) == oncelik && errno == 0) {
        FOncelikYetersiz = false;
        return;
    }
    const int hata = OncelikYaz ? OncelikYaz(oncelik) : (setpriority(PRIO_PROCESS, 0, oncelik) == 0 ? 0 : errno);
    FOncelikYetersiz = hata != 0 && FAyar.PerformansYuksek;
    // settings are applied again and again: one line is enough
    if (hata != 0 && !FOncelikHataYazildi) {
        FOncelikHataYazildi = true;
        TKayanBelgeYonetim::Logla(QString("Priority Error: ") + QString::fromLocal8Bit(std::strerror(hata))
                                  + QString(" (high performance runs at normal priority)"));
    }
}

void TPrompterDurum::SetYayinCerceve(QSize Boyut)
{
    if (Boyut.isEmpty())
        return;
    FCerceve = Boyut;
    FBelge.SetGorunenYuk(Boyut.height());
}
