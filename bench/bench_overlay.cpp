// Cost of the overlays in one output frame: reading pointer (arrow, then
// bar), message box with a countdown and the information panel, painted over
// a 1920 x 1080 frame as the outputs do for every frame.

#include "engine/eylem/Eylem.h"
#include "engine/katman/IsaretciKatman.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// A stopped prompter at position 0, needed only as an argument of IsaretciAyarla. Its height of
// 1080 agrees with the frame size set in main.
struct BosPrompter : TPrompterIslem {
    double PrompterHiz() const override { return 0; }
    void SetPrompterHiz(double) override {}
    double PrompterKonum() const override { return 0; }
    void SetPrompterKonum(double) override {}
    bool PrompterAktif() const override { return false; }
    void PrompterBaslat() override {}
    void PrompterDurdur() override {}
    void SayfaBasaGit() override {}
    void SayfaSonaGit() override {}
    double CerceveYukseklik() const override { return 1080; }
    double KonumOncekiBaslik(double) override { return -1; }
    double KonumSonrakiBaslik(double) override { return -1; }
    void CerceveHazirla(int) override {}
    void MetinSolAyarla(double) override {}
    void BelgeDegistiBaslat(std::function<void()> bitince) override
    {
        // Runs the callback before returning, as there is no document work to wait for. The check
        // matters because calling an empty std::function throws.
        if (bitince)
            bitince();
    }
    bool KonumBaslikGoreceliGit() override { return false; }
};

// Returns the mean milliseconds a frame, with the painter's set-up and end included: 200 frames in
// 500,000,000 ns give 2.5.
double Olc(TIsaretciKatman &k, QImage &kare, const QImage &zemin, int tekrar, bool katmanli)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < tekrar; ++i) {
        QPainter p(&kare);
        // The background is opaque and covers the whole frame, so it wipes the overlays of the
        // previous pass and each pass starts from the same pixels.
        p.drawImage(0, 0, zemin);   // stands for the page images
        if (katmanli)
            k.Ciz(p, kare.rect());
    }
    return t.nsecsElapsed() / 1e6 / tekrar;
}

}   // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks the platform plugin when constructed. A value
    // already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TIsaretciKatman k;
    BosPrompter p;
    k.SetCerceveBoyut({1920, 1080});
    TIsaretciAyar ok;
    ok.Goster = true;
    ok.TurSira = 0;
    // Copied from ok so that the two runs differ in TurSira alone.
    TIsaretciAyar bar = ok;
    bar.TurSira = 1;
    k.spot.SunucuKomutIsle_Spot("SAYAC", "1:30:00");
    k.bilgi.SetGorunur(true);
    TBilgiVeri v;
    v.Hiz = 5;
    v.KonumOran = 42;
    v.BelgeBoyut = 12400;
    v.EkranKarti = "llvmpipe (LLVM 15.0.6, 256 bits)";
    k.bilgi.Guncelle(v);

    // Same size and format as kare, so the page copy needs no scaling or pixel conversion.
    QImage zemin(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    zemin.fill(0xFF202020);
    QImage kare(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const int tekrar = 200;

    Olc(k, kare, zemin, 10, true);   // warm up fonts and caches
    // The baseline without overlays; it is subtracted below, so 1.2 ms with overlays over 0.5 ms
    // without is reported as 0.7 ms.
    const double sade = Olc(k, kare, zemin, tekrar, false);
    k.IsaretciAyarla(ok, p, false);
    const double okKatman = Olc(k, kare, zemin, tekrar, true);
    k.IsaretciAyarla(bar, p, false);
    const double barKatman = Olc(k, kare, zemin, tekrar, true);

    std::printf("frame 1920x1080, %d frames each, software raster\n", tekrar);
    std::printf("  page copy only:                         %.3f ms/frame\n", sade);
    std::printf("  + arrow + message box + info panel:     %.3f ms/frame (overlays %.3f ms)\n", okKatman,
                okKatman - sade);
    std::printf("  + bar (full-frame gradient) + box + panel: %.3f ms/frame (overlays %.3f ms)\n", barKatman,
                barKatman - sade);
    return 0;
}
