// Styled scripts: apply a script whose stories each carry the same <style> block (as
// word-processor exports and pasted pages do) and jump to its last story; prints the
// time to the last story's first frame, its growth per doubling of the story count,
// the same with blocks that differ in one value from story to story, the same stories
// without the blocks, and the resident memory with the script loaded and after it is
// cleared.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/belge/KayanYardimci.h"
#include "BenchBekle.h"

namespace {

// Handed over through BelgeStilUygula, apart from the blocks inside the script, so it applies in
// the runs without blocks too.
const QString MotorStil =
    QStringLiteral("body { background: #000000; color: #FFFFFF; margin-left:8px; margin-right:8px; font-size: 80px;"
                   " font-family: Arial, Helvetica, Sans-serif; }\r\n"
                   "h1 { font-size: 100%; background-color: #FFFFFF; color: #000000; padding: 10px 10px; }\r\n"
                   "p { margin-top: 0.1em; margin-bottom: 0.1em; }\r\n"
                   "[disabled] { display: none; }\r\n"
                   "hidden, .hidden { display: none; }\r\n"
                   ".bookmark { display: none; }\r\n");

// What a word processor puts in front of every pasted page.
const QString KelimeStil =
    QStringLiteral("<style>\n<!--\n"
                   "@font-face {font-family:\"Cambria Math\"; panose-1:2 4 5 3 5 4 6 3 2 4;}\n"
                   "@font-face {font-family:Calibri; panose-1:2 15 5 2 2 2 4 3 2 4;}\n"
                   "p.MsoNormal, li.MsoNormal, div.MsoNormal {margin:0cm; margin-bottom:.0001pt; font-size:11.0pt;"
                   " font-family:\"Calibri\",sans-serif;}\n"
                   "h1 {mso-style-link:\"Heading 1 Char\"; margin-top:12.0pt; margin-bottom:0cm; font-size:16.0pt;"
                   " font-family:\"Calibri Light\",sans-serif; color:#2F5496; font-weight:normal;}\n"
                   "a:link, span.MsoHyperlink {color:#0563C1; text-decoration:underline;}\n"
                   "a:visited, span.MsoHyperlinkFollowed {color:#954F72; text-decoration:underline;}\n"
                   "p.MsoListParagraph, li.MsoListParagraph, div.MsoListParagraph {margin-top:0cm; margin-right:0cm;"
                   " margin-bottom:0cm; margin-left:36.0pt; font-size:11.0pt; font-family:\"Calibri\",sans-serif;}\n"
                   "span.Heading1Char {mso-style-name:\"Heading 1 Char\"; font-family:\"Calibri Light\",sans-serif;"
                   " color:#2F5496;}\n"
                   "span.SpellE {mso-style-name:\"\";}\n"
                   "span.GramE {mso-style-name:\"\";}\n"
                   ".MsoChpDefault {font-family:\"Calibri\",sans-serif;}\n"
                   ".MsoPapDefault {margin-bottom:8.0pt; line-height:107%;}\n"
                   "@page WordSection1 {size:595.3pt 841.9pt; margin:70.85pt 70.85pt 70.85pt 70.85pt;}\n"
                   "div.WordSection1 {page:WordSection1;}\n"
                   "ol {margin-bottom:0cm;} ul {margin-bottom:0cm;}\n"
                   "-->\n</style>\n");

// With Ayni a result kept under a block's text could serve every story; with Farkli no two blocks
// have the same text, so each has to be worked out.
enum class TBlok { Yok, Ayni, Farkli };

// Stories are numbered from 0, so the last heading's id is story followed by haberSayisi - 1,
// which is what Uygula looks for.
QString Senaryo(int haberSayisi, TBlok blok)
{
    QString r;
    for (int n = 0; n < haberSayisi; ++n) {
        r += QString("<h1 id=\"story%1\">Story %1</h1>").arg(n);
        // The changed value grows by 0.01pt a story: story 250 gets 2.5pt. The searched text must
        // stand in KelimeStil exactly as written here, otherwise replace changes nothing and
        // Farkli measures the same as Ayni.
        if (blok == TBlok::Ayni)
            r += KelimeStil;
        else if (blok == TBlok::Farkli)   // each page's own paragraph spacing
            r += QString(KelimeStil).replace("margin-bottom:.0001pt", QString("margin-bottom:%1pt").arg(n * 0.01));
        // The class names are those the block's selectors ask for, so its rules have elements to
        // match. They stay in the markup without blocks as well, which keeps the stories
        // themselves equal in all three cases.
        r += "<div class=\"WordSection1\">";
        for (int p = 0; p < 4; ++p)
            r += QString("<p class=\"MsoNormal\">Paragraph %1 of story %2: the <span class=\"SpellE\">presenter"
                         "</span> reads this sentence aloud while the text moves up "
                         "<a href=\"x\"><span class=\"MsoHyperlink\">smoothly</span></a>.</p>")
                     .arg(p)
                     .arg(n);
        r += "</div>";
    }
    return r;
}

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MB.
// Returns 0 when the file cannot be opened.
double YerlesikMb()
{
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> p = f.readAll().split(' ');
    return p.value(1).toLongLong() * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

struct TOlcum {
    double Ms = 0;
    // Both are for the whole process, so they include what was resident before the run.
    double BellekMb = 0, SilinceMb = 0;
    // False when the wait ran out; Ms then holds the time waited, not a finished load.
    bool Tamam = false;
};

// Apply, then the jump to the last story: until its pages are drawn.
TOlcum Uygula(int haberSayisi, TBlok blok)
{
    // Built before the clock starts, so putting the text together is not in Ms.
    const QString html = Senaryo(haberSayisi, blok);
    TOlcum o;
    TKayanBelgeYonetim belge(8192);
    // The view starts at the top, one 1080 line screen high, and moves to the last story only
    // after the layout.
    belge.SetGorunenAlan(0, 1080);
    QElapsedTimer t;
    t.start();
    belge.BelgeMetinUygula(html);
    belge.BelgeStilUygula(MotorStil);
    belge.CerceveHazirla(1920);
    belge.BelgeDegistiBaslat();
    // Set once the jump is done. Without it the wait below could end on the pages at the top of
    // the script, before the last story was asked for.
    bool indi = false;
    // A heading's position comes from the layout, so the jump is put off until that is there. The
    // heading list is made first, then searched for the last id.
    belge.DuzendenSonra([&] {
        belge.BasliklariOlustur();
        const double y = belge.BaslikKonumBul(QString("story%1").arg(haberSayisi - 1));
        if (belge.SetGorunenAlan(y, y + 1080))
            belge.AktifOlmayanResimleriSil();
        indi = true;
    });
    // Both parts are needed: the jump has happened and the pages at the new place are drawn. Gives
    // up after two minutes.
    o.Tamam = Bekle([&] { return indi && belge.GorunenSayfalarHazir(); }, 120000);
    o.Ms = t.nsecsElapsed() / 1e6;
    // Taken while html and the document are both alive, so the source text is counted along with
    // what was made from it.
    o.BellekMb = YerlesikMb();
    // An empty text takes the script's place. html itself lives until the return and is therefore
    // still part of SilinceMb.
    belge.BelgeMetinUygula(QString());
    belge.DoBelgeDegisti();
    Bekle([&] { return belge.GorunenSayfalarHazir(); }, 10000);
    // what the threads give back after the change
    Bekle([] { return false; }, 1000);
    o.SilinceMb = YerlesikMb();
    return o;
}

}   // namespace

int main(int argc, char **argv)
{
    // A variable that is set but empty counts as not set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Line buffered, so each result shows as soon as it is printed, even into a pipe; the long
    // runs would otherwise look stuck.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("idle: resident %.0f MB\n", YerlesikMb());
    // "bellek": resident memory alone, for larger scripts
    if (argc > 1 && QByteArray(argv[1]) == "bellek") {
        // The sizes run in one process, so memory that one run does not give back is still in the
        // figures of the next.
        for (const int n : {2000, 8000, 16000}) {
            const TOlcum o = Uygula(n, TBlok::Yok);
            // The script is built a second time just for its size; both memory readings are
            // already taken by then.
            std::printf("%5d stories (%.1f MB UTF-8): resident %6.0f MB with the script, %6.0f MB after "
                        "clearing it\n",
                        n, Senaryo(n, TBlok::Yok).toUtf8().size() / 1048576.0, o.BellekMb, o.SilinceMb);
        }
        return 0;
    }
    // Each count is twice the one before, which is what makes the ratio below a growth per
    // doubling. 1000 must stay in the list, or binMs stays 0 and the goal counts as met.
    const std::vector<int> sayilar{250, 500, 1000, 2000};
    struct TDurum {
        TBlok Blok;
        const char *Ad;
        double HedefMs;   // for 1000 stories; 0 = none
    };
    // The names are padded to line up in the rows; the summary trims them again.
    for (const TDurum &d : {TDurum{TBlok::Ayni, "the same style block in every story", 1000},
                            TDurum{TBlok::Farkli, "a block differing in one value", 2000},
                            TDurum{TBlok::Yok, "no style blocks                    ", 0}}) {
        // 0 means there is no smaller size to compare with, so the first row prints a dash.
        double onceki = 0;
        double enBuyukArtis = 0;
        double binMs = 0;
        for (const int n : sayilar) {
            const TOlcum o = Uygula(n, d.Blok);
            // Time in step with the script gives about 2, quadratic time about 4. From 400 ms to
            // 840 ms is 2.10, within the goal of 2.2.
            const double artis = onceki > 0 ? o.Ms / onceki : 0;
            enBuyukArtis = std::max(enBuyukArtis, artis);
            if (n == 1000)
                binMs = o.Ms;
            // The text made by QString::number lives until the end of this statement, so the
            // pointer from qPrintable has to be used inside the call.
            std::printf("%s %5d stories: apply -> last story on air %8.1f ms%s  growth %s  resident %6.0f MB, "
                        "after clearing %6.0f MB\n",
                        d.Ad, n, o.Ms, o.Tamam ? "" : " (timed out)",
                        artis > 0 ? qPrintable(QString::number(artis, 'f', 2)) : "  - ", o.BellekMb, o.SilinceMb);
            onceki = o.Ms;
        }
        // The case without blocks has no goal; its rows are there to compare the other two with.
        if (d.HedefMs > 0)
            std::printf("%s: 1000 stories %.0f ms (goal <= %.0f: %s), growth per doubling up to %.2f "
                        "(goal <= 2.2: %s)\n",
                        QByteArray(d.Ad).trimmed().constData(), binMs, d.HedefMs,
                        binMs <= d.HedefMs ? "met" : "NOT met", enBuyukArtis, enBuyukArtis <= 2.2 ? "met" : "NOT met");
    }
    return 0;
}
