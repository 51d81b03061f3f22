// Cost of one NDI output frame on the UI thread at 1080p, with a loopback
// receiver connected: the output's own part (capture of the composed frame +
// convert into its queued frame + hand-off) apart from the composition, which
// the window shares; then the scroll's step figures through the real scroll
// driver with the NDI output off and on: one composition a step either way.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <sched.h>
#include <vector>

#include "Yardimci/Corvane/NdiYardimci.h"
#include "engine/cikis/CikisSozlesme.h"
#include "engine/cikis/CikisYuzey.h"
#include "engine/katman/IsaretciKatman.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/cikis/NdiCikis.h"
#include "engine/kaydir/PrompterDurum.h"
#include "platform/NdiYerel.h"
#include "BenchBekle.h"

namespace {

const QString Stil = QStringLiteral(
    "body { color: #FFFFFF; margin-left:8px; margin-right:8px; font-size: 80px; font-family: Arial, Sans-serif; }\r\n"
    "h1 { font-size: 100%; background-color: #FFFFFF; color: #000000; padding: 10px 10px; }\r\n"
    "p { margin-top: 0.1em; margin-bottom: 0.1em; }\r\n");

QString Senaryo(qsizetype hedef)
{
    QString r;
    int n = 0;
    while (r.size() < hedef) {
        r += QString("<h1 id=\"story%1\">Story %1</h1>").arg(n);
        for (int p = 0; p < 6; ++p)
            r += QString("<p>Paragraph %1 of story %2: the presenter reads this sentence aloud while the text "
                         "moves up <b>smoothly</b> through the frame.</p>")
                     .arg(p)
                     .arg(n);
        ++n;
    }
    return r;
}


// Passes the frames on to an output and times what the output does with them.
struct TOlcenCikis : ICikis {
    ICikis &ic;
    double sonMs = -1;
    explicit TOlcenCikis(ICikis &c) : ic(c) {}
    bool CerceveIstiyor(bool hemen) override { return ic.CerceveIstiyor(hemen); }
    void CerceveVer(const QImage &c) override
    {
        QElapsedTimer t;
        t.start();
        ic.CerceveVer(c);
        sonMs = t.nsecsElapsed() / 1e6;
    }
    void HemenCerceveVer(const QImage &c) override
    {
        QElapsedTimer t;
        t.start();
        ic.HemenCerceveVer(c);
        sonMs = t.nsecsElapsed() / 1e6;
    }
};

double Yuzdelik(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

// Pins this thread to the core it runs on, for as long as it lives; threads
// made meanwhile would inherit the pin, so the workers are made before.
struct TekCekirdek {
    cpu_set_t eski;
    TekCekirdek()
    {
        pthread_getaffinity_np(pthread_self(), sizeof eski, &eski);
        cpu_set_t c;
        CPU_ZERO(&c);
        CPU_SET(sched_getcpu(), &c);
        pthread_setaffinity_np(pthread_self(), sizeof c, &c);
    }
    ~TekCekirdek() { pthread_setaffinity_np(pthread_self(), sizeof eski, &eski); }
};

struct Ortam {
    QTemporaryDir dizin;
    platform::NdiYerel rt{dizin.path() + "/"};
    TKayanBelgeYonetim belge{2048};
    TCerceveBesteci besteci{belge};
    TIsaretciKatman katman;
    TCikisDagitici dagitici{besteci};
    std::unique_ptr<Corvane::TNdiSunucu> sunucu;
    std::unique_ptr<TNdiCikis> ndi;
    std::unique_ptr<TOlcenCikis> olcen;
    // a receiver as another program would be: its own thread, nothing on ours
    std::thread alici;
    std::atomic<bool> aliciDur{false};
    std::atomic<int> alinan{0};

    Ortam()
    {
        belge.BelgeMetinUygula(Senaryo(300 * 1024));
        belge.BelgeStilUygula(Stil);
        belge.CerceveHazirla(1920);
        belge.DoBelgeDegisti();
        besteci.SetCerceveBoyut({1920, 1080});
        katman.SetCerceveBoyut({1920, 1080});
        katman.spot.SunucuKomutIsle_Spot("SAYAC", "1:30:00");
        katman.bilgi.SetGorunur(true);
        besteci.KatmanEkle(&katman);
    }
    void ndiAc()
    {
        sunucu = std::make_unique<Corvane::TNdiSunucu>("Bench", rt);
        ndi = std::make_unique<TNdiCikis>(*sunucu, nullptr);
        olcen = std::make_unique<TOlcenCikis>(*ndi);
        dagitici.Ekle(olcen.get());
        TNdiCikisAyar a;   // 1920 x 1080 at 60
        ndi->NdiBaslat(a);
        alici = std::thread([this, ad = sunucu->YayinAdi()] {
            auto a = rt.aliciYap(ad, QString());
            platform::NdiVideoKare k;
            while (a && !aliciDur.load())
                if (a->yakala(k, 100) == platform::NdiAlici::Video) {
                    ++alinan;
                    a->birak(k);
                }
        });
        Bekle([&] { return sunucu->AliciSayisi() > 0; }, 5000);
    }
    void ndiKapat()
    {
        if (!ndi)
            return;
        aliciDur = true;
        alici.join();
        ndi->NdiDurdur();
        dagitici.Cikar(olcen.get());
        sunucu.reset();
        olcen.reset();
        ndi.reset();
    }
    void git(double y)
    {
        if (belge.SetGorunenAlan(-y, 1080 - y))
            belge.AktifOlmayanResimleriSil();
        belge.SetKayanBlokY(y);
        Bekle([&] { return belge.AktifSayfalarHazir(); }, 30000);
    }
};

// The window's paint at the frame's size, as the on-screen surface does it:
// the outputs' frame when one was composed for this step, else a composition.
void PencereCiz(QImage &pencere, const Ortam &o)
{
    QPainter p(&pencere);
    ICikisSunum::YuzeyeCiz(p, pencere.size(), o.besteci, &o.dagitici, false, false);
}

// Adim: pixels per frame; 2.5 (speed 5 at 60 Hz) gives half pixels, 3 whole ones only.
void KareMaliyet(double Adim)
{
    Ortam o;
    o.ndiAc();
    const TekCekirdek tek;
    std::vector<double> ndi, beste, pencereMs;
    QImage pencere(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double y = -1000;
    for (int i = 0; i < 600; ++i) {
        o.git(y);
        QElapsedTimer t;
        t.start();
        // a stop push: taken whether or not the sender asked, so every frame counts
        o.olcen->sonMs = -1;
        o.dagitici.CikislariVer(true);
        const double itme = t.nsecsElapsed() / 1e6;
        t.restart();
        PencereCiz(pencere, o);
        pencereMs.push_back(t.nsecsElapsed() / 1e6);
        if (o.olcen->sonMs >= 0) {
            ndi.push_back(o.olcen->sonMs);
            beste.push_back(itme - o.olcen->sonMs);
        }
        y -= Adim;
        QCoreApplication::processEvents();
    }
    Bekle([&] { return o.ndi->Gonderilen() + o.ndi->Dusen() >= ndi.size(); }, 20000);
    const double med = Yuzdelik(ndi, 0.5), p99 = Yuzdelik(ndi, 0.99);
    std::printf("NDI output frame 1920x1080, UI thread on one core, %.1f px a frame%s, %zu frames:\n", Adim,
                Adim == std::floor(Adim) ? ", whole-pixel Y" : ", fractional Y", ndi.size());
    std::printf("  the output's own part (capture + convert + hand-off): median=%.2f ms (goal <= 2)  p99=%.2f ms "
                "(goal <= 4)  max=%.2f ms  %s\n",
                med, p99, Yuzdelik(ndi, 1.0), med <= 2 && p99 <= 4 ? "ok" : "MISSED");
    std::printf("  the frame's composition, once for the outputs and the window: median=%.2f ms  p99=%.2f ms\n",
                Yuzdelik(beste, 0.5), Yuzdelik(beste, 0.99));
    std::printf("  the window's paint of that frame: median=%.2f ms  p99=%.2f ms\n", Yuzdelik(pencereMs, 0.5),
                Yuzdelik(pencereMs, 0.99));
    std::printf("  sent %llu, dropped %llu (the sender paces at 60 per second), received %d\n",
                (unsigned long long)o.ndi->Gonderilen(), (unsigned long long)o.ndi->Dusen(), o.alinan.load());
    o.ndiKapat();
}

// 8 s at speed 5 through the real scroll driver; each step pushes to the
// outputs, then paints the window as the engine does.
void Kaydirma(bool ndiAcik)
{
    Ortam o;
    if (ndiAcik)
        o.ndiAc();
    TPrompterDurum durum(o.belge);
    QImage pencere(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> aralik, adimMs;
    QElapsedTimer saat;
    qint64 son = -1;
    durum.CikislariVer = [&](bool hemen) {
        const qint64 t0 = saat.nsecsElapsed();
        o.dagitici.CikislariVer(hemen);
        PencereCiz(pencere, o);
        const qint64 t = saat.nsecsElapsed();
        adimMs.push_back((t - t0) / 1e6);
        if (son >= 0)
            aralik.push_back((t0 - son) / 1e6);
        son = t0;
    };
    durum.SetPrompterKonum(0);
    Bekle([&] { return o.belge.AktifSayfalarHazir(); }, 60000);
    saat.start();
    durum.SetPrompterHiz(5);
    const double bas = durum.PrompterKonum();
    QEventLoop dongu;
    QTimer::singleShot(8000, &dongu, &QEventLoop::quit);
    dongu.exec();
    const double gecen = saat.nsecsElapsed() / 1e9;
    const double yol = bas - durum.PrompterKonum();
    durum.PrompterDurdur();
    std::printf("scroll speed 5, NDI %-3s: %zu frames, interval median=%.2f ms p99=%.2f ms, step (window + outputs) "
                "median=%.2f ms p99=%.2f ms, moved %.1f px of %.1f expected",
                ndiAcik ? "on" : "off", aralik.size() + 1, Yuzdelik(aralik, 0.5), Yuzdelik(aralik, 0.99),
                Yuzdelik(adimMs, 0.5), Yuzdelik(adimMs, 0.99), yol, 150.0 * gecen);
    if (ndiAcik)
        std::printf(", NDI sent %llu dropped %llu, %.0f per second", (unsigned long long)o.ndi->Gonderilen(),
                    (unsigned long long)o.ndi->Dusen(), o.ndi->Gonderilen() / gecen);
    std::printf("\n");
    o.ndiKapat();
}

}   // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KareMaliyet(2.5);
    KareMaliyet(3);
    Kaydirma(false);
    Kaydirma(true);
    return 0;
}
