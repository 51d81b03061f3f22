// Page renderer and scroll figures: apply-to-first-frame time, frame composition
// cost, scroll accuracy and CPU over 10 s at speed 5, page memory while scrolling,
// and presenting on a 1920x1080 Xvfb (engine-like window + X server CPU, frame rate).
// Each goal is printed beside its figure.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/cikis/CikisYuzey.h"
#include "engine/cikis/SatirKaris.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/kaydir/PrompterDurum.h"
#include "engine/Ana.h"
#include "engine/cikis/SunumSecim.h"
#include "BenchBekle.h"

namespace {

// The style every run applies to the scripts from Senaryo. Its [disabled] rule is what hides the
// extra paragraph Senaryo puts into some stories, and the 80px body text largely sets how tall the
// laid-out script becomes.
const QString Stil = QStringLiteral(
    "html {  background: #000000;} \r\n"
    "body {  background: #000000;  background-color: #000000;  color: #FFFFFF;margin-left:8px; margin-right:8px;"
    "  font-size: 80px;  font-family: Arial, Helvetica, Sans-serif; } \r\n"
    "hr {  border: none;  height: 50px;  color: gray;  background-color: gray; } \r\n"
    "h1 {   font-size: 100%;  background-color: #FFFFFF;   color: #000000;   padding: 10px 10px;}\r\n"
    "p { margin-top: 0.1em; margin-bottom: 0.1em;}\r\n"
    "storyItem {  color: DodgerBlue; }\r\n"
    "[disabled]{display: none;}\r\n"
    "hidden, .hidden {  display: none; }\r\n"
    ".bookmark {display: none;}\r\n");

// Builds a script of numbered stories, each a title and six paragraphs, until it holds at least
// hedef characters. The size is tested only before a story is added, so the text ends on a whole
// story and runs over the target by less than one story. A target of 0 gives an empty script.
QString Senaryo(qsizetype hedef)
{
    QString r;
    int n = 0;
    while (r.size() < hedef) {
        r += QString("<h1 id=\"story%1\">Story %1 <pagenum>[%1]</pagenum></h1>").arg(n);
        for (int p = 0; p < 6; ++p)
            r += QString("<p>Paragraph %1 of story %2: the presenter reads this sentence aloud while the "
                         "text moves up <b>smoothly</b> through the frame at the commanded speed.</p>")
                     .arg(p)
                     .arg(n);
        // Stories 3, 13, 23 and so on get a paragraph the style hides, so the layout also meets
        // text that takes no room.
        if (n % 10 == 3)
            r += "<p disabled>Hidden paragraph that never goes on air.</p>";
        ++n;
    }
    return r;
}

// Nearest-rank percentile of v, with p from 0 to 1. The list is taken by value because it is
// sorted here, and callers still need theirs in time order. With 600 values, p = 0.99 gives 0.99 *
// 599 + 0.5 = 593.51, so index 593; p = 1.0 gives the largest.
double Yuzdelik(std::vector<double> v, double p)
{
    // An empty list has to leave here: v.size() - 1 is unsigned and would wrap round.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

// Hedef: the first-frame goal in ms at this page height, 0 when there is none.
void IlkSayfa(const char *ad, qsizetype boyut, int P, double Hedef)
{
    TKayanBelgeYonetim belge(P);
    const QString html = Senaryo(boyut);
    // The visible range is set before the apply, as the first-frame test below asks whether the
    // visible pages are ready.
    belge.SetGorunenAlan(0, 1080);
    QElapsedTimer t;
    t.start();
    belge.BelgeMetinUygula(html);
    belge.BelgeStilUygula(Stil);
    belge.CerceveHazirla(1920);
    double duzen = 0;
    // The callback runs when the layout has landed, while the call itself may return earlier; that
    // is why ui is read straight after it. All the times share the start of t, so duzen, ilkMs and
    // hepsi each count from the beginning of the apply and are not to be added up.
    belge.BelgeDegistiBaslat([&] { duzen = t.nsecsElapsed() / 1e6; });
    const double ui = t.nsecsElapsed() / 1e6;   // what the apply holds the UI thread for
    // first frame: what the frame shows is drawn (the outputs repaint on each arrival)
    bool ilk = false;
    double ilkMs = 0;
    // A page arrival counts as the first frame only once every visible page is there. The ilk flag
    // keeps that first time, so pages arriving later for the rest of the active window don't
    // overwrite it.
    QObject::connect(&belge, &TKayanBelgeYonetim::SayfaHazir, [&](int) {
        if (!ilk && belge.GorunenSayfalarHazir()) {
            ilk = true;
            ilkMs = t.nsecsElapsed() / 1e6;
        }
    });
    // Waits for the layout as well as the pages, since the page test alone says nothing about
    // whether the new script has landed. After 120 s it gives up, and the line is still printed,
    // marked as timed out.
    const bool tamam = Bekle([&] { return !belge.DuzenBekliyor() && belge.AktifSayfalarHazir(); }, 120000);
    const double hepsi = t.nsecsElapsed() / 1e6;
    // With a goal of 250 and a first frame at 180 ms this reads "(goal <= 250 ms: met)"; a goal of
    // 0 leaves the text out.
    const QString hedef =
        Hedef > 0 ? QString(" (goal <= %1 ms: %2)").arg(Hedef).arg(ilkMs <= Hedef ? "met" : "NOT met") : QString();
    std::printf("apply->first frame %-7s %8.0f chars  H=%9.0f px  pages=%4d  UI thread held=%6.1f ms  layout "
                "thread=%8.1f ms  first frame=%8.1f ms%s  active window=%8.1f ms%s\n",
                ad, double(html.size()), belge.KayanBlokYuk(), belge.ToplamSayfalar(), ui, duzen, ilkMs,
                qPrintable(hedef), hepsi, tamam ? "" : "  (timed out)");
}

// Adim: pixels per frame; 2.5 (speed 5 at 60 Hz) gives half pixels, 3 whole ones only.
void KareMaliyet(int P, double Adim)
{
    // Times 600 frames composed into an image while the text moves up by Adim each time.
    // Everything that prepares a frame, including the wait for its pages, happens before the timer
    // starts, so the figures hold the drawing alone.
    TKayanBelgeYonetim belge(P);
    belge.BelgeMetinUygula(Senaryo(300 * 1024));
    belge.BelgeStilUygula(Stil);
    belge.CerceveHazirla(1920);
    belge.DoBelgeDegisti();
    TCerceveBesteci besteci(belge);
    QImage kare(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    // The run starts 1000 px into the script. With a step of 2.5 the positions are -1000, -1002.5,
    // -1005 and so on, so every second frame falls on a half pixel; with 3 none does.
    double y = -1000;
    for (int i = 0; i < 600; ++i) {
        // The block's Y is negative as the text moves up, so the visible part of the script is -y
        // to 1080 - y: 1000 to 2080 for the first frame. Images no longer active are dropped when
        // the call reports true.
        if (belge.SetGorunenAlan(-y, 1080 - y))
            belge.AktifOlmayanResimleriSil();
        belge.SetKayanBlokY(y);
        Bekle([&] { return belge.AktifSayfalarHazir(); }, 30000);
        QElapsedTimer t;
        t.start();
        QPainter p(&kare);
        besteci.Ciz(p);
        // The painter is ended before the clock is read, so any drawing it still holds back is
        // counted in the frame.
        p.end();
        ms.push_back(t.nsecsElapsed() / 1e6);
        y -= Adim;
    }
    const char *seviye = KarisSeviyeEnIyi() == TKarisSeviye::Avx2   ? "AVX2"
                         : KarisSeviyeEnIyi() == TKarisSeviye::Sse2 ? "SSE2"
                                                                    : "plain";
    std::printf("compose 1920x1080 frame (raster, %.1f px a frame%s, %s row blend)   median=%.2f ms  p99=%.2f ms  "
                "max=%.2f ms   [goal: median <= 2 ms, p99 <= 4 ms on one core]\n",
                Adim, Adim == std::floor(Adim) ? ", whole-pixel Y" : ", fractional Y", seviye, Yuzdelik(ms, 0.5),
                Yuzdelik(ms, 0.99), Yuzdelik(ms, 1.0));
}

// User and system time of the whole process, all its threads together, so work done off the UI
// thread counts too. Only the difference between two calls is of use.
double CpuSaniye()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
}

// Sure seconds at speed 5 through the real scroll driver (timer-paced at the screen
// rate), each step composing a 1920x1080 frame into an image as the outputs do. With
// Uygula, a 5 MB script is applied halfway through, as "ICERIK UYGULA" does.
void KaydirmaDogruluk(const char *ad, qsizetype boyut, int P, int Sure = 10, bool Uygula = false)
{
    // The second script is built before the run starts, so that generating 5 MB of text doesn't
    // disturb the scrolling being measured.
    const QString yeni = Uygula ? Senaryo(5 * 1024 * 1024) + "<p>applied while scrolling</p>" : QString();
    TKayanBelgeYonetim belge(P);
    belge.BelgeMetinUygula(Senaryo(boyut));
    belge.BelgeStilUygula(Stil);
    belge.CerceveHazirla(1920);
    belge.DoBelgeDegisti();
    TPrompterDurum durum(belge);
    TCerceveBesteci besteci(belge);
    QImage kare(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> aralik, bitis;   // frame intervals and when each ended (ms on saat)
    QElapsedTimer saat;
    qint64 son = -1;
    int bekleyen = 0;   // frames of the run whose visible pages were not drawn yet
    bool kosuyor = false;
    // Stands in for the outputs: each call composes one frame and notes when it was finished. The
    // intervals therefore run from the end of one frame to the end of the next, and include any
    // time the thread was held by other work.
    durum.CikislariVer = [&](bool) {
        if (kosuyor && !belge.GorunenSayfalarHazir())
            ++bekleyen;
        QPainter p(&kare);
        besteci.Ciz(p);
        const qint64 t = saat.nsecsElapsed();
        // The first frame has no predecessor and gives no interval, which is why the report prints
        // aralik.size() + 1 frames. The two lists grow together, so bitis[i] is the end of
        // aralik[i].
        if (son >= 0) {
            aralik.push_back((t - son) / 1e6);
            bitis.push_back(t / 1e6);
        }
        son = t;
    };
    durum.SetPrompterKonum(0);
    Bekle([&] { return belge.AktifSayfalarHazir(); }, 60000);
    // every step against the step clock: distance error, backward or repeated steps
    const TKaydirAdim &adim = durum.KaydirKanal().AdimMantik();
    double bas = 0, onceki = 0, enBuyukHata = 0;
    qint64 saat0 = 0;
    int geri = 0, ayni = 0;
    // Checks each step while the run is on. The position falls as the text advances, so a larger
    // value than the last is a backward step and an equal one a repeated step.
    QObject::connect(&durum, &TPrompterDurum::KonumDegisti, [&](double k) {
        if (!kosuyor || !durum.PrompterAktif())
            return;
        if (k > onceki)
            ++geri;
        else if (k == onceki)
            ++ayni;
        onceki = k;
        // Speed 5 is 150 px a second, that is 2.5 px at 60 Hz, and the step clock counts 1e7 units
        // a second. From bas = 0, a clock 10,000,000 units on expects 150 px, so k = -150 is an
        // error of 0.
        const double beklenen = 150.0 * (adim.ZamanOnceki() - saat0) / 1e7;
        enBuyukHata = std::max(enBuyukHata, std::abs((bas - k) - beklenen));
    });
    saat.start();
    const double cpu0 = CpuSaniye();
    durum.SetPrompterHiz(5);
    // The start position and start clock must be in place before kosuyor is raised, because the
    // step handler measures against them as soon as it sees the flag.
    bas = onceki = durum.PrompterKonum();
    saat0 = adim.ZamanOnceki();
    kosuyor = true;
    // while the applied script is laid out: intervals, and how long the apply held the UI thread
    double uygulaBas = -1, uygulaSon = -1, uygulaUi = 0;
    if (Uygula) {
        // Sure * 500 ms is half of the run's Sure seconds: 5000 ms for a 10 s run.
        QTimer::singleShot(Sure * 500, [&] {
            belge.BelgeMetinUygula(yeni);
            uygulaBas = saat.nsecsElapsed() / 1e6;
            // The scroll goes on while the script is laid out. When it lands, the time is noted
            // and the current position is set again on the new text. The line after the call gives
            // how long the call itself held the UI thread, without the wait for the layout.
            belge.BelgeDegistiBaslat([&] {
                uygulaSon = saat.nsecsElapsed() / 1e6;
                durum.SetPrompterKonum(durum.PrompterKonum());
            });
            uygulaUi = saat.nsecsElapsed() / 1e6 - uygulaBas;
        });
    }
    QEventLoop dongu;
    QTimer::singleShot(Sure * 1000, &dongu, &QEventLoop::quit);
    dongu.exec();
    const double cpu = CpuSaniye() - cpu0;
    const double gecen = saat.nsecsElapsed() / 1e9;
    // The distance is read before the scroll is stopped, and kosuyor is lowered first as well, so
    // nothing the stop does can enter the distance or the step counts.
    const double yol = bas - durum.PrompterKonum();
    kosuyor = false;
    durum.PrompterDurdur();
    const double beklenen = 150.0 * gecen;
    const double periyot = 1000.0 / durum.KaydirKanal().YenilemeHizi();
    // A frame is late when its interval is over one and a half refresh periods: at 60 Hz, over 1.5
    // * 16.67 = 25 ms.
    const long gec = std::count_if(aralik.begin(), aralik.end(), [&](double a) { return a > 1.5 * periyot; });
    std::printf("scroll %-7s speed 5 for %.3f s: moved %.1f px, expected %.1f px (error %+.3f %%), max step error "
                "vs step clock %.4f px, backward steps %d, repeated steps %d, frames waiting for a page %d, "
                "%zu frames (%.2f a second at %.1f Hz), frame interval median=%.2f ms p99=%.2f ms, %ld frames late"
                "   [goal: p99 within 2 ms of %.2f ms, 0 frames late on an idle core]\n",
                ad, gecen, yol, beklenen, (yol - beklenen) * 100 / beklenen, enBuyukHata, geri, ayni, bekleyen,
                aralik.size() + 1, (aralik.size() + 1) / gecen, durum.KaydirKanal().YenilemeHizi(),
                Yuzdelik(aralik, 0.5), Yuzdelik(aralik, 0.99), gec, periyot);
    std::printf("cpu while scrolling %-7s (driver + raster compose, platform %s): %.3f s in %.3f s = %.2f core\n", ad,
                qPrintable(QGuiApplication::platformName()), cpu, gecen, cpu / gecen);
    if (Uygula) {
        // frames ending while the applied script was laid out, and the second after it landed
        double enUzun = 0;
        long ikiKat = 0;
        // Normally the window closes 1000 ms after the script landed. If it never landed,
        // uygulaSon is still -1 and the huge limit takes in every frame up to the end of the run.
        const double son = uygulaSon < 0 ? 1e300 : uygulaSon + 1000;
        for (size_t i = 0; i < aralik.size(); ++i) {
            // Frames are picked by when their interval ended, so one that began before the apply
            // and was stretched by it is still counted.
            if (bitis[i] < uygulaBas || bitis[i] > son)
                continue;
            enUzun = std::max(enUzun, aralik[i]);
            ikiKat += aralik[i] > 2 * periyot;
        }
        std::printf("apply 5 MB while scrolling: UI thread held %.1f ms, on air after %.0f ms%s; frames meanwhile: "
                    "longest interval %.2f ms, %ld over twice the refresh interval   [goal: 0]\n",
                    uygulaUi, uygulaSon - uygulaBas, uygulaSon < 0 ? " (not landed)" : "", enUzun, ikiKat);
    }
}

// Visits places all over a 5 MB script and keeps the highest page memory and page count seen,
// printed beside the expected bound and the cost of holding the whole script as images.
void SayfaBellek(int P)
{
    TKayanBelgeYonetim belge(P);
    belge.BelgeMetinUygula(Senaryo(5 * 1024 * 1024));
    belge.BelgeStilUygula(Stil);
    belge.CerceveHazirla(1920);
    belge.DoBelgeDegisti();
    const double H = belge.KayanBlokYuk();
    qint64 enCok = 0;
    int enCokSayfa = 0;
    // The most pages a 1080 px frame can touch: for both P = 8192 and P = 2048, ceil(1080 / P) is
    // 1, plus 1 for a frame lying across a page edge. The printed bound adds two more pages, so 4
    // pages, which at 4 bytes a pixel are 240 MB for 8192 and 60 MB for 2048.
    const int gorunen = int(std::ceil(1080.0 / P)) + 1;
    // 30 places spread over the whole script, then a stretch scrolled frame by frame
    std::vector<double> yerler;
    for (int i = 0; i < 30; ++i)
        yerler.push_back(-H * i / 30.0);
    // From the middle of the script over three page heights, 150 px at a time, which is one second
    // of scrolling at speed 5. For P = 8192 that makes 164 places.
    for (double y = -H / 2; y > -H / 2 - 3.0 * P; y -= 2.5 * 60)
        yerler.push_back(y);
    for (double y : yerler) {
        if (belge.SetGorunenAlan(-y, 1080 - y))
            belge.AktifOlmayanResimleriSil();
        belge.SetKayanBlokY(y);
        Bekle([&] { return belge.AktifSayfalarHazir(); }, 60000);
        // Memory is read only after the active pages have been waited for, so the figure includes
        // the pages the new position asked for.
        enCok = std::max(enCok, belge.SayfaBellek());
        // A set, so that a page is counted once even if several images carry its number.
        QSet<int> sayfalar;
        for (const auto &p : belge.SayfaResimleri())
            sayfalar.insert(p.Sayfa);
        enCokSayfa = std::max(enCokSayfa, int(sayfalar.size()));
    }
    std::printf("page memory over a %.0f-px script, P=%d: max %.1f MB in %d pages (bound %d pages = %.1f MB); "
                "the whole script would be %.1f MB\n",
                H, P, enCok / 1048576.0, enCokSayfa, gorunen + 2, (gorunen + 2) * 1920.0 * P * 4 / 1048576.0,
                1920.0 * H * 4 / 1048576.0);
}

// CPU seconds a process has used so far (user + system), from /proc.
double SurecCpu(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The text is cut after the last ')' and the blank behind it, so index 0 is the process state,
    // the third field of the line. Indexes 11 and 12 are then fields 14 and 15, the user and
    // system time in clock ticks.
    const QByteArray satir = f.readAll();
    // fields after the command name, which is in parentheses and may hold blanks
    const QList<QByteArray> alan = satir.mid(satir.lastIndexOf(')') + 2).split(' ');
    // A line too short to hold both times gives 0, as does a process whose file can't be opened.
    if (alan.size() < 13)
        return 0;
    return (alan[11].toDouble() + alan[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Child of SunumOlc, on the Xvfb: a full-screen window laid out as the engine's, the
// surface the engine would choose, scrolling at speed 5 for OlcumSn after a warm-up.
constexpr int IsinmaMs = 2000, OlcumSn = 10;
// Talks to SunumOlc through standard output: a BASLA line when the measured stretch begins and a
// BITTI line with the figures when it ends. The parent reads the CPU times on seeing each of them,
// so setup and warm-up stay out of the figure.
int SunumCocuk()
{
    TKayanBelgeYonetim belge(8192);
    belge.BelgeMetinUygula(Senaryo(300 * 1024));
    belge.BelgeStilUygula(Stil);
    belge.CerceveHazirla(1920);
    belge.DoBelgeDegisti();
    TPrompterDurum durum(belge);
    TCerceveBesteci besteci(belge);
    QWidget pencere;
    pencere.setAttribute(Qt::WA_OpaquePaintEvent);
    ICikisSunum *sunum = ICikisSunum::Olustur(besteci, TSunumSecim::Karar().Yol, &pencere);
    QWidget *yuzey = sunum->Pencere();
    // The surface is repainted both when the position moves and when a page arrives; without the
    // second, a page finished while the text stands still would not show.
    QObject::connect(&durum, &TPrompterDurum::KonumDegisti, yuzey, [yuzey] { yuzey->update(); });
    QObject::connect(&belge, &TKayanBelgeYonetim::SayfaHazir, yuzey, [yuzey] { yuzey->update(); });
    durum.KaydirKanal().YuzeyBagla(yuzey);
    pencere.setGeometry(pencere.screen()->geometry());
    yuzey->setGeometry(TPVEngine::OlcekHesapla(pencere.size(), QSizeF(1920, 1080)).toRect());
    pencere.showFullScreen();
    // Waits until the surface has really drawn once before the position is set and the run begins.
    Bekle([&] { return sunum->CizimSayisi() > 0; }, 20000);
    durum.SetPrompterKonum(0);
    Bekle([&] { return belge.AktifSayfalarHazir(); }, 60000);
    // paint starts, as the display receives them
    QElapsedTimer saat;
    saat.start();
    std::vector<double> anlar;
    // Sees each paint event before the surface handles it and returns false, so the surface still
    // paints as usual.
    struct TSuzgec : QObject {
        std::function<void()> f;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                f();
            return false;
        }
    } suzgec;
    // Keeps the paints of the warm-up out of the list; it is raised only after BASLA is printed.
    bool kayit = false;
    suzgec.f = [&] {
        if (kayit)
            anlar.push_back(saat.nsecsElapsed() / 1e6);
    };
    yuzey->installEventFilter(&suzgec);
    durum.SetPrompterHiz(5);
    QEventLoop dongu;
    QTimer::singleShot(IsinmaMs, &dongu, &QEventLoop::quit);
    dongu.exec();
    std::printf("BASLA\n");
    kayit = true;
    const qint64 t0 = saat.nsecsElapsed();
    QTimer::singleShot(OlcumSn * 1000, &dongu, &QEventLoop::quit);
    dongu.exec();
    kayit = false;
    // The rate is worked out from the time that really passed, as the timer may fire a little
    // after OlcumSn seconds.
    const double sn = (saat.nsecsElapsed() - t0) / 1e9;
    durum.PrompterDurdur();
    std::vector<double> aralik;
    for (size_t i = 1; i < anlar.size(); ++i)
        aralik.push_back(anlar[i] - anlar[i - 1]);
    // The parent splits this line at blanks and reads it by position: way, frames a second,
    // median, p95, p99, refresh rate, renderer. The renderer comes last because its name may hold
    // blanks; a blank in an earlier field would shift all those after it.
    std::printf("BITTI %s %.2f %.2f %.2f %.2f %.1f %s\n", qPrintable(TSunumSecim::YolAdi(sunum->Yol())),
                anlar.size() / sn, Yuzdelik(aralik, 0.5), Yuzdelik(aralik, 0.95), Yuzdelik(aralik, 0.99),
                durum.KaydirKanal().YenilemeHizi(), qPrintable(TSunumSecim::GlDurum().Renderer.left(40)));
    return 0;
}

// Starts a 1920x1080 Xvfb (with or without GLX) and the child on it; the CPU of both
// over the child's measured stretch is the figure.
void SunumOlc(bool glx, const char *program)
{
    QProcess x;
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output, so no number has to be agreed beforehand. -noreset keeps it from starting afresh
    // when its last client leaves.
    QStringList xarg{"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"};
    if (!glx)
        xarg << "-extension"
             << "GLX";
    x.start(QStringLiteral("Xvfb"), xarg);
    if (!x.waitForStarted(5000)) {
        std::printf("present: Xvfb could not be started, skipped\n");
        return;
    }
    QByteArray no;
    // Reads until the whole number has come, marked by the line end, for at most 50 * 200 ms = 10
    // s.
    for (int i = 0; i < 50 && !no.contains('\n'); ++i) {
        x.waitForReadyRead(200);
        no += x.readAllStandardOutput();
    }
    QProcess c;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(no.trimmed()));
    // Needs to be set here: main puts "offscreen" into this process's environment when nothing
    // else is given, and the child would inherit it and never reach the X server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    c.setProcessEnvironment(env);
    c.start(QString::fromLocal8Bit(program), {QStringLiteral("sunum-cocuk")});
    QByteArray cikti;
    double c0 = 0, x0 = 0, c1 = 0, x1 = 0;
    QElapsedTimer t;
    t.start();
    // The 180 s limit leaves room for the child's own longest waits: 20 s for the first draw, 60 s
    // for pages, 2 s of warm-up and 10 s of measuring. Reading in slices of at most 100 ms keeps
    // the CPU readings close to the child's marks.
    while (c.state() != QProcess::NotRunning && t.elapsed() < 180000) {
        c.waitForReadyRead(100);
        cikti += c.readAllStandardOutput();
        // Each mark is acted on once: the output is gathered in cikti, so the word stays there on
        // later rounds, and the value being no longer 0 is what stops a second reading.
        if (c0 == 0 && cikti.contains("BASLA\n")) {
            c0 = SurecCpu(c.processId());
            x0 = SurecCpu(x.processId());
        }
        if (c1 == 0 && cikti.contains("BITTI")) {
            c1 = SurecCpu(c.processId());
            x1 = SurecCpu(x.processId());
        }
    }
    c.waitForFinished(10000);
    cikti += c.readAllStandardOutput();
    // The server is stopped only after the child has been waited for, as the child needs its
    // display until it exits.
    x.terminate();
    x.waitForFinished(3000);
    const qsizetype i = cikti.indexOf("BITTI ");
    // Both marks are needed: without BITTI there are no frame figures, and without a CPU reading
    // at BASLA there is nothing to subtract.
    if (i < 0 || c0 == 0) {
        std::printf("present (Xvfb%s): no figure (%s)\n", glx ? "" : " without GLX",
                    c.readAllStandardError().left(300).constData());
        return;
    }
    const QList<QByteArray> f = cikti.mid(i + 6, cikti.indexOf('\n', i) - i - 6).split(' ');
    // CPU seconds over the measured seconds give the share of one core: 3.2 s used in 10 s is
    // 0.32.
    const double engine = (c1 - c0) / OlcumSn, xs = (x1 - x0) / OlcumSn;
    std::printf("present 1080p speed 5 on Xvfb%s via %s (%s): engine %.2f + X server %.2f = %.2f core, %s frames/s "
                "at %s Hz, interval median=%s p95=%s p99=%s ms   [goal: <= 0.5 core, 60 frames/s, p99 <= 18.7 ms]\n",
                glx ? " (GLX)" : " without GLX", f.value(0).constData(), f.mid(6).join(' ').constData(), engine, xs,
                engine + xs, f.value(1).constData(), f.value(5).constData(), f.value(2).constData(),
                f.value(3).constData(), f.value(4).constData());
}

}   // namespace

int main(int argc, char **argv)
{
    const bool cocuk = argc > 1 && QByteArray(argv[1]) == "sunum-cocuk";
    // Has to come before QApplication is made, which chooses its platform then. A platform already
    // set by the caller is kept, and the child is left with what its parent gave it.
    if (!cocuk && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Output to a pipe is otherwise held back in blocks, and BASLA would reach the parent only
    // when the child ends, too late for the first CPU reading.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (cocuk)
        return SunumCocuk();
    // "sunum": the presenting figures alone
    if (argc > 1 && QByteArray(argv[1]) == "sunum") {
        SunumOlc(true, argv[0]);
        SunumOlc(false, argv[0]);
        return 0;
    }
    // "kare": the frame composition figure alone
    if (argc > 1 && QByteArray(argv[1]) == "kare") {
        KareMaliyet(8192, 2.5);
        KareMaliyet(8192, 3.0);
        return 0;
    }
    // "uzun": 60 s of scrolling, for the frames late over a minute
    if (argc > 1 && QByteArray(argv[1]) == "uzun") {
        KaydirmaDogruluk("300 KB", 300 * 1024, 8192, 60);
        return 0;
    }
    // "uygula": a 5 MB script applied while scrolling
    if (argc > 1 && QByteArray(argv[1]) == "uygula") {
        KaydirmaDogruluk("300 KB", 300 * 1024, 8192, 10, true);
        return 0;
    }
    // "ilk": the first-frame figures alone
    const bool ilk = argc > 1 && QByteArray(argv[1]) == "ilk";
    // The first-frame figures are taken at both page heights, but the goals are passed only for
    // 8192; the 0 at 2048 prints the time without a verdict.
    for (int P : {8192, 2048}) {
        std::printf("--- page height P = %d\n", P);
        // the goals hold at the default page height
        IlkSayfa("300 KB", 300 * 1024, P, P == 8192 ? 250 : 0);
        IlkSayfa("5 MB", 5 * 1024 * 1024, P, P == 8192 ? 2000 : 0);
    }
    if (ilk)
        return 0;
    // The full run goes on with the figures the single words above give alone, except the 60 s
    // scroll, and adds the page memory at both heights.
    KareMaliyet(8192, 2.5);
    KareMaliyet(8192, 3.0);
    KaydirmaDogruluk("300 KB", 300 * 1024, 8192);
    KaydirmaDogruluk("5 MB", 5 * 1024 * 1024, 8192);
    KaydirmaDogruluk("300 KB", 300 * 1024, 8192, 10, true);
    SayfaBellek(8192);
    SayfaBellek(2048);
    SunumOlc(true, argv[0]);
    SunumOlc(false, argv[0]);
    return 0;
}
