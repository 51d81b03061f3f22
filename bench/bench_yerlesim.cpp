// Layout cost against script size: one long list, and a rundown whose stories
// each bring a style block, at doubling sizes. For each size: the CSS adapter
// (cascade and writing), the measuring layout, and apply-to-layout-landed on
// the page renderer's layout thread; the last column is the time per item,
// which stays about flat when the cost grows with the script.

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "engine/belge/CssUyarlayici.h"
#include "engine/belge/KayanYardimci.h"

namespace {

const QString Stil =
    QStringLiteral("body { color: #FFFFFF; margin-left:8px; margin-right:8px; font-size: 80px; "
                   "font-family: Arial, Helvetica, Sans-serif; }\r\n"
                   "hr { border: none; height: 50px; background-color: gray; }\r\n"
                   "h1 { font-size: 100%; background-color: #FFFFFF; color: #000000; padding: 10px 10px; }\r\n"
                   "p { margin-top: 0.1em; margin-bottom: 0.1em; }\r\n"
                   "[disabled] { display: none; }\r\n"
                   ".bookmark { display: none; }\r\n");

QString Liste(int n)
{
    QString r = "<h1 id=\"liste\">Rundown</h1><ul>";
    for (int i = 0; i < n; ++i)
        r += QString("<li>Item %1 of the rundown</li>").arg(i);
    return r + "</ul>";
}

// About 35 bytes of style per story, as newsroom stories bring them.
QString Stiller(int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += QString("<style>.s%1 { color: #%2; }</style><h1 id=\"h%1\">Story %1</h1><p class=\"s%1\">Text of "
                     "story %1.</p>")
                 .arg(i)
                 .arg(0x404040 + i * 7 % 0xBFBFBF, 6, 16, QChar('0'));
    return r;
}

double Ms(const std::function<void()> &is)
{
    QElapsedTimer t;
    t.start();
    is();
    return t.nsecsElapsed() / 1e6;
}

void Olc(const char *ad, int n, const QString &html)
{
    TCssUyarlayici uy;
    uy.StilAyarla(Stil);
    TUyarlanmisBelge u;
    const double uyarla = Ms([&] { u = uy.Uyarla(html, 1904); });
    const double olc = Ms([&] { TCssUyarlayici::Olc(u, 1904, 64 * 1024); });

    TKayanBelgeYonetim belge(8192);
    belge.SetGorunenAlan(0, 1080);
    belge.BelgeMetinUygula(html);
    belge.BelgeStilUygula(Stil);
    belge.CerceveHazirla(1920);
    QElapsedTimer t;
    t.start();
    double duzen = -1;
    belge.BelgeDegistiBaslat([&] { duzen = t.nsecsElapsed() / 1e6; });
    while (duzen < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("%-12s %6d items %8.0f chars   adapter=%8.1f ms  measure=%8.1f ms  apply->layout=%8.1f ms  "
                "per item=%6.1f us\n",
                ad, n, double(html.size()), uyarla, olc, duzen, duzen * 1000 / n);
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (int n = 1000; n <= 16000; n *= 2)
        Olc("list", n, Liste(n));
    for (int n = 500; n <= 4000; n *= 2)
        Olc("style blocks", n, Stiller(n));
    std::printf("[goal: time per item about flat over the doublings; 300 KB first frame <= 250 ms, 5 MB <= 2 s]\n");
    return 0;
}
