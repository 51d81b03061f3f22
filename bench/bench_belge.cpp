// Script document core: read, id repair and write of a large script, and story moves.
// Prints the median of several runs in milliseconds.

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// About 2.6 KB per story: a header (some ids unusable), paragraphs with inline formatting,
// entities, a bookmark, a comment paragraph, loose text and a hidden story now and then.
QString Senaryo(int haberSayisi, int hedefBayt)
{
    // The fixed seed builds the same script on each run, which keeps timings comparable.
    QRandomGenerator r(42);
    QString s;
    // The text is plain ASCII, so its length in characters equals its size in UTF-8 bytes and can
    // be held against hedefBayt.
    s.reserve(hedefBayt + 4096);
    s += "<html><head><style>p{margin:0}</style></head><body>\n";
    const QString dolgu = "The council met on Tuesday &amp; agreed the budget after a long debate about "
                          "roads, schools and the new <b>bus station</b>, which opens <i>next spring</i>. ";
    for (int i = 0; i < haberSayisi; ++i) {
        // Stories 5, 42, 79 and so on are hidden.
        const bool gizli = i % 37 == 5;
        // Stories 7, 57, 107 and so on share the id "ab", which gives the id repair 40 duplicates
        // to work on in a script of 2000.
        const QString kod = i % 50 == 7 ? QString("ab") : QString("story%1x").arg(i);
        // %2 stands twice and one arg() fills both: story 5 gets the id story5x and the number 105
        // as its name and its page number.
        s += QString("<h1 id=\"%1\" name=\"%2\"%3><pagenum>[%2]</pagenum> Story number %4</h1>\n")
                 .arg(kod)
                 .arg(100 + i)
                 .arg(gizli ? " disabled" : "")
                 .arg(i);
        s += "<storyPresenter>Anna</storyPresenter>\n";
        // bounded(4) yields 0 to 3, so a story has 4 to 7 paragraphs.
        const int paragraf = 4 + r.bounded(4);
        for (int p = 0; p < paragraf; ++p) {
            s += "<p";
            if (gizli)
                s += " disabled";
            s += "><span style=\"font-size:12px;color:#333\">";
            s += dolgu;
            if (p == 1)
                s += "<span class=\"bookmark type-bookmark\" contenteditable=\"false\"></span>";
            s += dolgu;
            s += "</span>&nbsp;&#8211; end</p>\n";
        }
        s += "<p type=\"comment\">[[ camera 2 ]]</p>loose text<br>\n";
        // Up to the size, the last story gets the rest as paragraphs.
        if (i == haberSayisi - 1)
            while (s.size() < hedefBayt)
                s += "<p>" + dolgu + "</p>\n";
    }
    s += "</body></html>\n";
    return s;
}

// Median over the runs of `is`; `hazirla` runs before each one, outside the timing.
double Medyan(int tekrar, const std::function<void()> &is, const std::function<void()> &hazirla = {})
{
    std::vector<double> ms;
    for (int i = 0; i < tekrar; ++i) {
        if (hazirla)
            hazirla();
        QElapsedTimer t;
        t.start();
        is();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The middle of the sorted times, index 3 of 7, so one slow run does not shift the result. The
    // run counts used here are odd, which leaves a true middle.
    return ms[ms.size() / 2];
}

}   // namespace

int main()
{
    using Y = THtmlEditor_Yardimci;
    const QString html = Senaryo(2000, 5 * 1024 * 1024);
    const QByteArray utf8 = html.toUtf8();
    std::printf("script: %.2f MB UTF-8, %d stories\n", utf8.size() / 1048576.0, 2000);

    int dugum = 0;
    qsizetype yaziBoyu = 0;
    // The document is destroyed inside the timed call, so freeing its nodes counts as part of the
    // read.
    const double okuma = Medyan(7, [&] {
        THtmlBelge b(html);
        dugum = b.DugumSayisi();
    });
    THtmlBelge hazir(html);
    THtmlBelge onarilacak;
    // The repair changes the document, so it is loaded afresh before each run, untimed. Without
    // that, runs 2 to 7 would meet ids already repaired.
    const double kod = Medyan(
        7, [&] { Y::BaslikKodlariDuzelt(onarilacak); }, [&] { onarilacak.Yukle(html); });
    const double yazma = Medyan(7, [&] { yaziBoyu = hazir.Yaz().size(); });
    // Runs after the write timing and sets yaziBoyu again, so the length printed below is that of
    // the repaired document.
    const double toplam = Medyan(7, [&] {
        THtmlBelge b(html);
        Y::BaslikKodlariDuzelt(b);
        yaziBoyu = b.Yaz().size();
    });
    std::printf("nodes: %d, written: %lld chars\n", dugum, static_cast<long long>(yaziBoyu));
    std::printf("read          %8.1f ms\n", okuma);
    std::printf("id repair     %8.1f ms\n", kod);
    std::printf("write         %8.1f ms\n", yazma);
    std::printf("read+ids+write%8.1f ms  (target < 300)\n", toplam);

    // One document serves the moves, the hiding and the find below, and nothing is put back
    // between runs: each timing starts from the order the previous ones left.
    THtmlBelge b(html);
    Y::BaslikKodlariDuzelt(b);
    const double tasiSon = Medyan(9, [&] { Y::HaberSiraTasi(b, 0, 100000); });
    const double tasiOrta = Medyan(9, [&] { Y::HaberSiraTasi(b, 1500, 10); });
    const double gizle = Medyan(9, [&] {
        // Static, so the flag flips from run to run: of the nine runs five pass true and four
        // false, and each one has a real change to make. Fetching the id list is timed too.
        static bool g = false;
        g = !g;
        Y::HaberGizliAyarla(b, Y::BaslikKodlariGetir(b)[1000], g);
    });
    // The script has "opens next spring." with a full stop, so this phrase does not occur and the
    // search cannot end early at a hit.
    const double bul = Medyan(9, [&] { Y::MetinBul(b, "opens next spring, which", false, false); });
    const double tasiTam = Medyan(5, [&] {
        THtmlBelge c(html);
        Y::HaberSiraTasi(c, 3, 1990);
        c.Yaz();
    });
    std::printf("move first story to the end  %8.1f ms  (target < 100)\n", tasiSon);
    std::printf("move story 1500 before 10    %8.1f ms\n", tasiOrta);
    std::printf("hide/show a story            %8.1f ms\n", gizle);
    std::printf("find (whole document)        %8.1f ms\n", bul);
    std::printf("read+move+write              %8.1f ms\n", tasiTam);
    return 0;
}
