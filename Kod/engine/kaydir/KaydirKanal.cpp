/*
 * Turns elapsed time into scroll distance and paces the steps of a run. Each step reads speed and
 * position from the shared state object, writes the new position back and asks it to push a frame.
 * Steps are triggered by the surface's buffer swaps or by a one-shot timer aimed at deadlines; a
 * run may change from swaps to timer, never back. Zero speed, the end of the text without looping
 * and an explicit stop all finish in the same clean-up.
 */
#include "engine/kaydir/KaydirKanal.h"

#include <QCoreApplication>
#include <QOpenGLWidget>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/belge/KayanYardimci.h"

qint64 TKaydirSaatSistem::Simdi() const
{
    using namespace std::chrono;
    // The steady clock ignores changes of the system time, so setting the clock during a run
    // cannot make the text jump.
    return duration_cast<duration<qint64, std::ratio<1, 10000000>>>(steady_clock::now().time_since_epoch()).count();
}

const TKaydirSaatSistem &TKaydirSaatSistem::Ortak()
{
    static const TKaydirSaatSistem s;
    return s;
}

// ---------------------------------------------------------------------------

void TKaydirAdim::Baslat(double Konum)
{
    // Without a fresh time base the first step would count the whole pause since the last run and
    // jump.
    FZamanOnceki = FSaat.Simdi();
    FAktifKonum = std::nearbyint(Konum);
}

double TKaydirAdim::PikselSaniye(double Hiz, const TKaydirAyar &Ayar)
{
    // Must stay the same law as in Adim: 3 px per 0.1 s is 30 px/s for each unit of speed, so
    // speed 2 at factor 1 gives 60 px/s and speed 15 with doubling gives 900.
    double v = Hiz * 30.0 * Ayar.HizCarpan;
    if (Ayar.HizMakArtir && std::abs(Hiz) >= 15)
        v *= 2;
    return v;
}

TKaydirAdim::TSonuc TKaydirAdim::Adim(double Hiz, double Konum, double BlokYuk, double CerceveYuk,
                                      const TKaydirAyar &Ayar)
{
    TSonuc r;
    const qint64 zaman = FSaat.Simdi();
    // a clock that does not advance gives no step; it never moves the text backwards
    const qint64 gecen = std::max<qint64>(0, zaman - FZamanOnceki);
    // 1,000,000 clock units are 0.1 s. Speed 2 at factor 1 over one 60 Hz frame (about 166,667
    // units) moves 2 x 3 x 0.167 = 1 px.
    double fark = Hiz * 3.0 * (double(gecen) / 1000000.0) * Ayar.HizCarpan;
    if (Ayar.HizMakArtir && std::abs(Hiz) >= 15)
        fark *= 2;
    // Keeps the later of the two times: after a clock reading that went back, the same stretch is
    // not counted twice.
    FZamanOnceki = std::max(FZamanOnceki, zaman);

    double konum = Konum;
    // The 90 px margin has to stay below the 100 px by which TPrompterDurum::SetPrompterKonum lets
    // the text leave the frame. With a larger margin the clamp would hold the text short of it and
    // the end would not be noticed.
    const bool ileriSon = Hiz > 0 && konum < -(BlokYuk + 90);
    const bool geriSon = Hiz < 0 && konum > CerceveYuk + 90;
    if (ileriSon || geriSon) {
        if (!Ayar.Dongu) {
            r.Tur = TTur::SonDur;
            r.Konum = 0;
            return r;
        }
        // forward: the text enters again from below; backward: from above (parking it
        // below the frame again would end the run on every pass)
        konum = ileriSon ? CerceveYuk + 100 : -(BlokYuk + 100);
        r.Tur = TTur::SonDongu;
    }
    // Positive speed moves the text up, so the distance is subtracted. A wrap step subtracts it
    // too: in a 1080 px frame the text re-enters at 1180 less this step's distance.
    const double yeni = konum - fark;
    r.Konum = yeni;
    // An unchanged position stays Yok, and Tik then pushes no frame for it.
    if (yeni != FAktifKonum) {
        FAktifKonum = yeni;
        if (r.Tur == TTur::Yok)
            r.Tur = TTur::Adim;
    }
    return r;
}

// ---------------------------------------------------------------------------

TKaydirKanal::TKaydirKanal(TKaydirDurum &Durum, const IKaydirSaat &Saat, QObject *parent)
    : QObject(parent), FDurum(Durum), FSaat(Saat), FAdim(Saat)
{
    // Qt's default coarse timer may be off by about 5 %, which would show as uneven steps.
    FZamanlayici.setTimerType(Qt::PreciseTimer);
    FZamanlayici.setSingleShot(true);
    // Armed again only after the step, because the step itself may have ended the run, and so that
    // the wait allows for the time the step took.
    connect(&FZamanlayici, &QTimer::timeout, this, [this] {
        Tik();
        if (FCalisiyor && !FVsync)
            ZamanlayiciKur();
    });
    // no swap for a few refresh periods (window hidden or covered): the timer takes over
    FBekci.setSingleShot(true);
    connect(&FBekci, &QTimer::timeout, this, [this] {
        if (FCalisiyor && FVsync)
            ZamanlayiciyaGec();
    });
}

int TKaydirKanal::PeriyotMs() const { return std::max(1, int(std::lround(1000.0 / FHz))); }

bool TKaydirKanal::SwapYenilemeyeUyar(const QVector<qint64> &Aralik, double Hz)
{
    if (Aralik.isEmpty() || Hz <= 0)
        return false;
    // At 60 Hz the period is about 166,667 units, so the median may be off by some 8,333 units
    // (0.8 ms).
    const double periyot = 1e7 / Hz;
    QVector<qint64> s = Aralik;
    std::sort(s.begin(), s.end());
    // the median within 5 % of the refresh, and nearly all within 20 %: a slow
    // renderer's swaps are longer and uneven, an unsynchronised one's shorter
    if (std::abs(double(s[s.size() / 2]) - periyot) > 0.05 * periyot)
        return false;
    const auto uyan =
        std::count_if(s.begin(), s.end(), [&](qint64 a) { return std::abs(double(a) - periyot) <= 0.2 * periyot; });
    // Nine tenths in whole numbers: of 16 intervals 15 must fit, of 8 all must.
    return uyan * 10 >= s.size() * 9;
}

int TKaydirKanal::SonrakiBekleme(qint64 &Hedef, qint64 Simdi, qint64 Periyot)
{
    // Counts from the old deadline, not from now, so late timer events do not add up to a slower
    // rate.
    Hedef += Periyot;
    // far behind (the thread was busy): one step now, then the cadence from here;
    // a deadline far ahead (a stale one) comes back to one period
    if (Hedef < Simdi - Periyot)
        Hedef = Simdi;
    else if (Hedef > Simdi + 2 * Periyot)
        Hedef = Simdi + Periyot;
    // 10,000 units are 1 ms. At 60 Hz a step 3 ms late leaves 136,666 units and waits 13 ms
    // instead of 16.
    return int(std::max<qint64>(0, Hedef - Simdi) / 10000);
}

void TKaydirKanal::ZamanlayiciKur() { FZamanlayici.start(SonrakiBekleme(FHedef, FSaat.Simdi(), Periyot())); }

void TKaydirKanal::ZamanlayiciyaGec()
{
    FVsync = false;
    FBekci.stop();
    // The first deadline is one period from now. The time base of FAdim is left alone, so the next
    // step also covers the time lost while waiting for swaps.
    FHedef = FSaat.Simdi();
    ZamanlayiciKur();
}

// The range keeps the period finite and at least 1 ms; NaN fails the comparison and also gives 60.
void TKaydirKanal::SetYenilemeHizi(double Hz) { FHz = (Hz >= 1 && Hz <= 1000) ? Hz : 60.0; }

void TKaydirKanal::YuzeyBagla(QWidget *Yuzey)
{
    // The old surface's swaps must not go on driving steps beside those of the new one.
    if (FYuzey)
        disconnect(FYuzey, nullptr, this, nullptr);
    FYuzey = Yuzey;
    FVsync = false;
    auto *gl = qobject_cast<QOpenGLWidget *>(Yuzey);
    FSwapVar = gl != nullptr;
    if (gl)
        connect(gl, &QOpenGLWidget::frameSwapped, this, &TKaydirKanal::KareGosterildi);
}

void TKaydirKanal::Baslat()
{
    if (FCalisiyor || QCoreApplication::closingDown())
        return;
    // Set before AktifYap, whose signal could lead back here; a nested start then returns at once.
    FCalisiyor = true;
    FDurum.AktifYap(true);
    FAdim.Baslat(FDurum.PrompterKonum());
    if (FDurum.Ayar().FareGizle)
        FDurum.KanalFareGizle(true);
    // Read at every start, as the window may have moved to another screen since.
    if (FYuzey && FYuzey->screen() && FYuzey->screen()->refreshRate() >= 1)
        FHz = FYuzey->screen()->refreshRate();
    // Intervals of an earlier run must not count in this one; a zero FSonSwap keeps the pause
    // between runs from being measured as an interval.
    FSwapAralik.clear();
    FSonSwap = 0;
    if (FYuzey && FSwapVar && FYuzey->isVisible()) {
        // try the swaps first: with vsync they block until the display is ready, so a
        // step per swap is a step per refresh; the first swaps show whether they do
        FVsync = true;
        FBekci.start(3 * PeriyotMs());
        // Asks for the first repaint; its swap leads to KareGosterildi, which asks for the next.
        FYuzey->update();
    } else {
        ZamanlayiciyaGec();
    }
}

void TKaydirKanal::KareGosterildi()
{
    if (!FCalisiyor || !FVsync)
        return;
    const qint64 t = FSaat.Simdi();
    if (FSonSwap > 0) {
        FSwapAralik.append(t - FSonSwap);
        if (FSwapAralik.size() > 16)
            FSwapAralik.removeFirst();
    }
    FSonSwap = t;
    // The first verdict comes after nine swaps (eight intervals) and is renewed at each later swap
    // over the last 16. When it fails, this swap makes no step; the timer makes the next one.
    if (FSwapAralik.size() >= 8 && !SwapYenilemeyeUyar(FSwapAralik, FHz)) {
        ZamanlayiciyaGec();
        return;
    }
    FBekci.start(3 * PeriyotMs());
    Tik();
    // Tik may have ended the run, and then no further frame is requested.
    if (FYuzey && FCalisiyor)
        FYuzey->update();
}

void TKaydirKanal::Tik()
{
    if (!FCalisiyor)
        return;
    if (QCoreApplication::closingDown())
        return;
    ++FTikSayisi;
    const double hiz = FDurum.PrompterHiz();
    // A speed set to 0 elsewhere takes effect here.
    if (hiz == 0 || !FDurum.PrompterAktif()) {
        Temizle();
        return;
    }
    TKayanBelgeYonetim &belge = FDurum.Belge();
    const TKaydirAdim::TSonuc r =
        FAdim.Adim(hiz, FDurum.PrompterKonum(), FDurum.BlokYuk(), FDurum.CerceveYuk(), FDurum.Ayar());
    switch (r.Tur) {
    case TKaydirAdim::TTur::Yok: break;
    case TKaydirAdim::TTur::SonDur:
        // Set before the clean-up, so the final frame it pushes shows the reset position.
        FDurum.SetPrompterKonum(r.Konum);
        Temizle();
        break;
    case TKaydirAdim::TTur::SonDongu:
        FDurum.SetPrompterKonum(r.Konum);
        belge.AktifResimleriOlustur(true);
        FDurum.KanalCikisVer(true);
        break;
    case TKaydirAdim::TTur::Adim:
        FDurum.SetPrompterKonum(r.Konum);
        // Runs before the push, so the frame can show the message box's new state.
        FDurum.KanalSpotSaatTik();
        // Steps run from Qt signal handlers, and an exception must not escape from those into the
        // event loop.
        try {
            FDurum.KanalCikisVer(false);
        } catch (const std::exception &e) {
            FCikisHata.Bildir(QStringLiteral("Output Error: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            FCikisHata.Bildir(QStringLiteral("Output Error: unknown exception"));
        }
        break;
    }
}

void TKaydirKanal::Logla(const QString &Mesaj)
{
    if (TKayanBelgeYonetim::Logla)
        TKayanBelgeYonetim::Logla(Mesaj);
}

void TKaydirKanal::Durdur()
{
    if (FCalisiyor)
        Temizle();
}

void TKaydirKanal::Temizle()
{
    FZamanlayici.stop();
    FBekci.stop();
    // Cleared before the calls below, so code they reach sees the run as over. The active flag
    // falls last: until then PrompterBaslat returns without starting anything.
    FCalisiyor = false;
    FDurum.SetPrompterHiz(0.0);
    FDurum.Belge().AktifResimleriOlustur(true);
    FDurum.KanalCikisVer(true);
    if (FDurum.Ayar().FareGizle)
        FDurum.KanalFareGizle(false);
    FDurum.AktifYap(false);
}
