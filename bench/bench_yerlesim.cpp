// Layout cost against script size: one long list, and a rundown whose stories
// each bring a style block, at doubling sizes, and tables nested ever deeper. For
// each size: the CSS adapter (cascade and writing), the measuring layout, and
// apply-to-layout-landed on the page renderer's layout thread; the last column is
// the time per item, which stays about flat when the cost grows with the script.
// Last, a short script applied while a long one is laid out.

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

// Tables each in a cell of the last, as a pasted web page brings them.
QString IcIce(int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += QString("<table border=\"1\"><tr><td>level %1</td><td>").arg(i);
    r += "innermost";
    for (int i = 0; i < n; ++i)
        r += "</td></tr></table>";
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

// Apply to landed for a long script alone, and for a short one applied right behind
// it: the long one's layout stops, so the short one lands in a fraction of that.
void Ustune(int n)
{
    const QString uzun = Liste(n), kisa = "<h1 id=\"kisa\">Next</h1><p>The next story.</p>";
    const auto bekle = [](TKayanBelgeYonetim &belge, const QString &html) {
        belge.BelgeMetinUygula(html);
        QElapsedTimer t;
        t.start();
        double ms = -1;
        belge.BelgeDegistiBaslat([&] { ms = t.nsecsElapsed() / 1e6; });
        while (ms < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return ms;
    };
    TKayanBelgeYonetim yalniz(8192);
    yalniz.BelgeStilUygula(Stil);
    yalniz.CerceveHazirla(1920);
    const double tek = bekle(yalniz, uzun);
    TKayanBelgeYonetim belge(8192);
    belge.BelgeStilUygula(Stil);
    belge.CerceveHazirla(1920);
    // the layout thread is well into the long one when the short one comes
    QElapsedTimer t;
    t.start();
    belge.BelgeMetinUygula(uzun);
    belge.BelgeDegistiBaslat();
    while (t.nsecsElapsed() < qint64(tek * 1e6 / 3))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double sonra = bekle(belge, kisa);
    std::printf("superseded   %6d items %8.0f chars   alone apply->layout=%8.1f ms  a short one behind it "
                "(sent at a third of that)=%8.1f ms\n",
                n, double(uzun.size()), tek, sonra);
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
    for (int n = 4; n <= 20; n += 4)
        Olc("nested", n, IcIce(n));
    Ustune(64000);
    std::printf("[goal: time per item about flat over the doublings; 300 KB first frame <= 250 ms, 5 MB <= 2 s; nested "
                "tables flat with their depth; a short script behind a long one lands in a fraction of the long "
                "one's time]\n");
    return 0;
}
