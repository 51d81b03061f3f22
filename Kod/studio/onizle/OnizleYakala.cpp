/*
 * Drives the preview picture: a timer tick finds the engine's window, captures it and hands the
 * image to the frame, with ResimDegisti telling listeners of each change. Finding and capturing
 * are two replaceable callables. The button handlers write the shared Ayar settings, which the
 * tick and the frame layout read back. A tick rearms the timer only if it was running, so the
 * preview is switched on through OnizleKomutAktifClick, not by calling the tick.
 */
#include "studio/onizle/OnizleYakala.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/FmxYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "studio/onizle/OnizleCerceve.h"

#include <QTimer>

TOnizleYakala::TOnizleYakala(TOnizleCerceve *cerceve, QObject *parent) : QObject(parent), FCerceve(cerceve)
{
    FYakalayici.bul = [] { return TProYardimci::EnginePencereBul(); };
    FYakalayici.yakala = [](quint32 p, QImage &h, double o) { return TProYardimci::EngineEkranYakala(p, h, o); };
}

TOnizleYakala::~TOnizleYakala() = default;

void TOnizleYakala::EkranYakalaSaatOlustur()
{
    // Made once and reused, so a later call does not put an interval set by SaatAralikAyarla back
    // to 15 ms.
    if (FSaat)
        return;
    FSaat = new QTimer(this);
    FSaat->setObjectName(QStringLiteral("EkranYakalaSaat"));
    FSaat->setInterval(15);
    connect(FSaat, &QTimer::timeout, this, &TOnizleYakala::EkranYakalaSaatTimer);
}

// Whole-number division with the rate held at 1 or more: 60 gives 16 ms, 0 gives 1000 ms.
int TOnizleYakala::SaatAralik(int fps) { return 1000 / qMax(1, fps); }

void TOnizleYakala::SaatAralikAyarla(int fps)
{
    EkranYakalaSaatOlustur();
    FSaat->setInterval(SaatAralik(fps));
}

double TOnizleYakala::YakalamaOlcek(int onizleOlcek)
{
    // 150 gives 1.5, while 99 or 300 falls back to 1.0 and is not clamped to the nearest limit.
    return onizleOlcek >= 100 && onizleOlcek <= 250 ? onizleOlcek / 100.0 : 1.0;
}

void TOnizleYakala::EkranYakalaSaatTimer()
{
    EkranYakalaSaatOlustur();
    const bool acikti = FSaat->isActive();
    FSaat->stop();
    const double olcek = YakalamaOlcek(Ayar.Onizle_Olcek);

    QWidget *pencere = FCerceve->window();
    if (!(pencere && pencere->isMinimized()) && FCerceve->Onizle()->width() > 5) {
        // Without a window the tick looks again only now and then; the
        // timer runs on, so a window that comes later is taken up.
        if (FSonArama.isValid() && !FSonArama.hasExpired(AramaAralik)) {
            if (acikti)
                FSaat->start();
            return;
        }
        const quint32 engine = FYakalayici.bul ? FYakalayici.bul() : 0;
        if (engine == 0) {
            // Starts the pause that the check above honours; at a 16 ms interval about 15 ticks
            // pass before the next look.
            FSonArama.start();
            ResimTemizle();
            if (acikti)
                FSaat->start();
            return;
        }
        FSonArama.invalidate();
        // A copy to capture into: the frame gets it only on success, so a failed capture leaves
        // the last picture showing.
        QImage resim = FCerceve->Onizle()->Resim();
        if (FYakalayici.yakala && FYakalayici.yakala(engine, resim, olcek)) {
            FCerceve->Onizle()->SetResim(resim);
            emit ResimDegisti();
        }
    }
    if (acikti)
        FSaat->start();
}

void TOnizleYakala::ResimTemizle()
{
    // Checked first so that ticks without a window do not emit ResimDegisti again for a picture
    // already cleared.
    if (!FCerceve->Onizle()->Resim().isNull()) {
        FCerceve->Onizle()->SetResim(QImage());
        emit ResimDegisti();
    }
}

void TOnizleYakala::OnizleKomutAktifClick(bool basili)
{
    EkranYakalaSaatOlustur();
    FSonArama.invalidate();   // switched on, connected or updated: look at once
    Ayar.Onizle_Aktif = basili;
    FCerceve->Onizle()->setVisible(basili);
    if (basili) {
        FSaat->start();
        EkranYakalaSaatTimer();
    } else {
        FSaat->stop();
        // The server need not keep an off-screen copy of the engine for us.
        Corvane::PencereYakalaBirak();
    }
}

void TOnizleYakala::OnizleFlipClick(bool basili)
{
    Ayar.Onizle_Flip = basili;
    OnizleCerceveResize();
}

void TOnizleYakala::OnizleCerceveResize() { FCerceve->Yerlesim(Ayar.Onizle_Mirror, Ayar.Onizle_Flip); }

QByteArray TOnizleYakala::OnizleFlipIkon(bool basili)
{
    // A shaft and a head on a 384 x 512 view box; down when pressed.
    static const QByteArray asagi = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 384 512\">"
                                    "<path fill=\"#FFFFFF\" d=\"M160 32h64v320h96L192 496 64 352h96z\"/></svg>";
    static const QByteArray yukari = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 384 512\">"
                                     "<path fill=\"#FFFFFF\" d=\"M160 480h64V160h96L192 16 64 160h96z\"/></svg>";
    return basili ? asagi : yukari;
}
