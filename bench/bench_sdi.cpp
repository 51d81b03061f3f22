// SDI output at 1080p on the virtual card.
// 1. Cost per output frame, on one core: the hand-over on the UI thread (copy
//    into the output's buffer) plus the conversion into the card's frame
//    (stretch, mirror, flip) and its scheduling on the output thread.
// 2. Ten seconds in real time at 1080p50 and 1080p59.94, frames handed over
//    at 60 Hz: what the card counts late, dropped and repeated.
#include "engine/cikis/SdiCikis.h"
#include "platform/SanalDecklink.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

// A clock the benchmark moves by whole slots, so every pass has work to do.
class AdimSaat : public platform::SdiSaat {
public:
    // The steady second thread of time is left out here: the reading stays the same until ilerle
    // moves it, however long a pass takes.
    qint64 simdiNs() const override { return FSimdi; }
    void bekle(qint64) override {}
    void uyandir() override {}
    // The sole way this clock moves. bekle returns at once and leaves the time alone, so no wait
    // on this clock can lengthen a timed step.
    void ilerle(qint64 ns) { FSimdi += ns; }

private:
    qint64 FSimdi = 1000000000;
};

// The seed sets both the hue and the number in the text, so two seeds give two different pictures:
// 1 gives hue 37, 2 gives hue 74.
QImage resim(QSize boyut, int tohum)
{
    QImage r(boyut, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&r);
    QLinearGradient g(0, 0, boyut.width(), boyut.height());
    g.setColorAt(0, QColor::fromHsv(tohum * 37 % 360, 200, 200));
    g.setColorAt(1, Qt::black);
    p.fillRect(r.rect(), g);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Sans"), 60));
    p.drawText(r.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Pravio SDI %1").arg(tohum));
    return r;
}

// Nearest rank, on a copy, so the caller's order stays. For 580 values p = 0.5 picks index 290 and
// p = 0.99 index 573. The list must hold at least one value, since size() - 1 wraps around at
// zero.
double yuzdelik(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void maliyet(const char *ad, QSize kaynak, bool flip, bool mirror)
{
    AdimSaat saat;
    platform::SanalDecklink api(saat);
    TDecklinkManager yon(api);
    yon.Init();
    yon.CihazSec(QStringLiteral("Pravio Virtual SDI"), QStringLiteral("1080p59.94"));
    // With false the output is driven by the loop below: Adim runs on this thread, where it can be
    // timed. gercekZaman passes true and leaves Adim alone.
    TSdiCikis cikis(yon, false);
    cikis.SetDonusum(flip, mirror);
    // Drawn ahead of the loop, so that painting is in none of the times.
    const QImage kareler[2] = {resim(kaynak, 1), resim(kaynak, 2)};
    // One slot at 60000/1001 frames a second, 16683333 ns. The cast comes first because the
    // product does not fit in 32 bits.
    const qint64 slot = qint64(1001) * 1000000000 / 60000;
    std::vector<double> teslim, donusum, toplam;
    QElapsedTimer t;
    for (int i = 0; i < 600; ++i) {
        t.start();
        cikis.CerceveVer(kareler[i & 1]);
        const double a = double(t.nsecsElapsed()) / 1e6;
        t.start();
        cikis.Adim();
        const double b = double(t.nsecsElapsed()) / 1e6;
        // Moved after both readings, one slot per pass, so the next Adim meets a later time.
        saat.ilerle(slot);
        if (i >= 20) {   // warmed up: buffers and tables made
            teslim.push_back(a);
            donusum.push_back(b);
            toplam.push_back(a + b);
        }
    }
    // The total is ranked over the sums of single frames, so a frame slow in both steps shows up
    // in the p99. The two medians printed beside it need not add up to the total median.
    const double med = yuzdelik(toplam, 0.5), p99 = yuzdelik(toplam, 0.99);
    std::printf("%-34s hand-over %5.2f ms  convert+schedule %5.2f ms  total median %5.2f ms (goal <= 2)  "
                "p99 %5.2f ms (goal <= 4)  %s\n",
                ad, yuzdelik(teslim, 0.5), yuzdelik(donusum, 0.5), med, p99, med <= 2 && p99 <= 4 ? "ok" : "MISSED");
}

void gercekZaman(const char *mod)
{
    platform::SanalDecklink api;   // the steady clock
    TDecklinkManager yon(api);
    yon.Init();
    yon.CihazSec(QStringLiteral("Pravio Virtual SDI"), QString::fromLatin1(mod));
    TSdiCikis cikis(yon, true);
    const QImage kareler[2] = {resim({1920, 1080}, 3), resim({1920, 1080}, 4)};
    // The common origin of the end test and of each hand-over time.
    const auto bas = std::chrono::steady_clock::now();
    int k = 0;
    while (std::chrono::steady_clock::now() - bas < std::chrono::seconds(10)) {
        cikis.CerceveVer(kareler[k & 1]);
        ++k;
        // The wake-up time is counted from the start, not from the last wake-up, so a late one
        // does not push back the rest: k = 1 gives 16666 us, k = 60 exactly one second.
        std::this_thread::sleep_until(bas + std::chrono::microseconds(qint64(k) * 1000000 / 60));
    }
    // The figures are read while the output still runs; OutputStop comes after the last of them.
    const qint64 slot = yon.ActiveDevice()->CurrentSlot();
    const platform::SanalSayac s = api.aygit(0)->sayac();
    const std::vector<qint64> gosterilen = api.aygit(0)->gosterilenSlotlar();
    // -1 stands for a card that has shown nothing.
    const qint64 ilk = gosterilen.empty() ? -1 : gosterilen.front();
    const TSdiCikis::TSayac c = cikis.Sayac();
    const TDecklinkDisplayMode m = yon.ActiveDevice()->ActiveMode();
    cikis.OutputStop();
    // The verdict rests on the late count alone. About 600 frames are handed over for 500 slots at
    // 1080p50, so some cannot get a slot of their own there.
    std::printf("%-11s 10 s real time (%lld/%d fps): card slot %lld, first frame on slot %lld, slots shown %lld, late "
                "%lld (goal 0), dropped %lld, "
                "repeated %lld; handed over %lld, overtaken %lld, held %lld, skipped %lld, refused %lld  %s\n",
                mod, static_cast<long long>(m.FrameTimeScale), m.FrameDuration, static_cast<long long>(slot),
                static_cast<long long>(ilk), static_cast<long long>(s.gosterilen), static_cast<long long>(s.gec),
                static_cast<long long>(s.dusen), static_cast<long long>(s.tekrar), static_cast<long long>(c.Verilen),
                static_cast<long long>(c.Gecilen), static_cast<long long>(c.Tutulan), static_cast<long long>(c.Atlanan),
                static_cast<long long>(c.Reddedilen), s.gec == 0 ? "ok" : "MISSED");
}

}   // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object is made, which loads the platform plugin. A
    // value from outside wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    cpu_set_t hepsi, bir;
    sched_getaffinity(0, sizeof(hepsi), &hepsi);
    CPU_ZERO(&bir);
    // sched_getcpu gives -1 on failure; core 0 is taken then.
    CPU_SET(std::max(0, sched_getcpu()), &bir);
    sched_setaffinity(0, sizeof(bir), &bir);
    std::printf("Cost per SDI frame into 1080p59.94, one core, 580 frames each:\n");
    maliyet("1920x1080 as it is", {1920, 1080}, false, false);
    maliyet("1920x1080 mirrored", {1920, 1080}, false, true);
    maliyet("1920x1080 mirrored and flipped", {1920, 1080}, true, true);
    maliyet("1280x720 stretched to 1920x1080", {1280, 720}, false, false);
    // The full set comes back before the real-time runs, because a new thread inherits the mask of
    // the thread that starts it.
    sched_setaffinity(0, sizeof(hepsi), &hepsi);

    std::printf("\nReal time, frames handed over at 60 Hz:\n");
    gercekZaman("1080p50");
    gercekZaman("1080p59.94");
    return 0;
}
