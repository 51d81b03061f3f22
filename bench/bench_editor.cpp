// The script editor on the real WebEngine page with a 5 MB, 2,000-story script:
// opening it, typing a character, moving a story and a find, each timed until
// both the page and our copy of the document hold the change. Prints medians in ms.
// Each step starts from a page at rest (keys come at typing pace): a step sent
// while the page still draws the last one would time that drawing too.
// Needs an X display (run under xvfb-run); as root also QTWEBENGINE_DISABLE_SANDBOX=1.

#include "studio/editor/BelgeEsitleyici.h"
#include "studio/editor/BetikEditor.h"
#include "studio/editor/HaberListeModel.h"

#include "Yardimci/Corvane/HtmlDom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include "BenchBekle.h"

namespace {

QString Senaryo(int haberSayisi, int hedefBayt)
{
    QString s;
    s.reserve(hedefBayt + 4096);
    s += "<html><head></head><body>\n";
    const QString dolgu = "The council met on Tuesday &amp; agreed the budget after a long debate about "
                          "roads, schools and the new <b>bus station</b>, which opens <i>next spring</i>. ";
    const int paragraf = hedefBayt / haberSayisi / (dolgu.size() * 2 + 10);
    for (int i = 0; i < haberSayisi; ++i) {
        s += QString("<h1 id=\"story%1x\" name=\"%2\"><pagenum>[%2]</pagenum> Story number %1</h1>\n")
                 .arg(i)
                 .arg(100 + i);
        for (int p = 0; p < paragraf; ++p)
            s += "<p>" + QString("Word%1_%2 ").arg(i).arg(p) + dolgu + dolgu + "</p>\n";
    }
    s += "</body></html>";
    return s;
}


// Lets the page finish drawing; the event loop runs (a sleep would stop the
// browser side, which lives on this thread).
void Dinlen(int msn)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double Orta(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}   // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    const QString html = Senaryo(2000, 5 * 1024 * 1024);
    std::printf("script: %.2f MB UTF-8, 2000 stories\n", html.toUtf8().size() / 1048576.0);

    TBetikEditor editor;
    editor.resize(1400, 900);
    editor.show();
    QElapsedTimer t;
    Bekle([&] { return editor.SayfaHazir(); });   // the empty page first
    t.start();
    editor.HtmlYukle(html);
    std::printf("  HtmlYukle returned after                      %8.1f ms\n", t.nsecsElapsed() / 1e6);
    if (!Bekle([&] { return editor.SayfaHazir(); })) {
        std::printf("the page did not load\n");
        return 1;
    }
    std::printf("  page holds it after                           %8.1f ms\n", t.nsecsElapsed() / 1e6);
    editor.HaberListeGuncelle();
    const double acilis = t.nsecsElapsed() / 1e6;
    std::printf("open in the editor (page shows it, list built)  %8.1f ms  (target <= 3000)\n", acilis);
    std::printf("stories in the list: %d\n", editor.HaberModel().rowCount());

    // Typing: from the key to our copy holding the page's change.
    int degisti = 0;
    QObject::connect(&editor, &TBetikEditor::IcerikDegisti, [&] { ++degisti; });
    editor.activateWindow();
    editor.Gorunum()->setFocus();
    Bekle([&] { return editor.Gorunum()->focusProxy() && editor.Gorunum()->focusProxy()->hasFocus(); }, 3000);
    editor.MetinBul("Word1000_1 ");
    editor.Belge();
    std::vector<double> yazim;
    for (int i = 0; i < 31; ++i) {
        const int once = degisti;
        QWidget *hedef = editor.Gorunum()->focusProxy();
        t.restart();
        QKeyEvent bas(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QKeyEvent birak(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(hedef, &bas);
        QApplication::sendEvent(hedef, &birak);
        if (!Bekle([&] { return degisti > once; }, 3000)) {
            std::printf("typed character did not arrive\n");
            break;
        }
        yazim.push_back(t.nsecsElapsed() / 1e6);
        Dinlen(150);
    }
    std::printf("type a character                                %8.1f ms  (target <= 50)\n", Orta(yazim));
    {
        // What our side does per keystroke: one story unit re-read, with its undo step.
        TBelgeEsitleyici es;
        es.Yukle(html);
        const int birim = es.BirimSayisi() / 2;
        const QString p = es.BirimHtmlleri().at(birim);
        std::vector<double> biz;
        for (int i = 0; i < 31; ++i) {
            t.restart();
            es.SayfaDegisti(birim, 1, {p.left(p.size() - 4) + QString(i, u'x') + "</p>"}, {}, {});
            biz.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("  of which the Studio side                      %8.1f ms\n", Orta(biz));
    }

    std::vector<double> bosalt;
    for (int i = 0; i < 9; ++i) {
        t.restart();
        editor.Belge();
        bosalt.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("flush with nothing pending                      %8.1f ms\n", Orta(bosalt));
    std::vector<double> tasima, tasimaBiz;
    for (int i = 0; i < 9; ++i) {
        Dinlen(300);
        t.restart();
        editor.HaberTasi(1500 - i, 10 + i);
        tasimaBiz.push_back(t.nsecsElapsed() / 1e6);
        editor.Belge();   // waits for the page to hold it
        tasima.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  of which the Studio side                      %8.1f ms\n", Orta(tasimaBiz));
    std::printf("move a story (with the list rebuilt)            %8.1f ms  (target <= 50)\n", Orta(tasima));

    std::vector<double> geri;
    for (int i = 0; i < 5; ++i) {
        Dinlen(300);
        t.restart();
        editor.GeriAl();
        editor.Belge();
        geri.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("undo a story move                               %8.1f ms\n", Orta(geri));

    std::vector<double> bul, bulBiz;
    for (int i = 0; i < 9; ++i) {
        editor.MetinBul("Story number 0");   // back near the top
        editor.Belge();
        Dinlen(300);
        t.restart();
        const bool var = editor.MetinBul(QString("Word%1_2 ").arg(1900 + i));
        bulBiz.push_back(t.nsecsElapsed() / 1e6);
        editor.Belge();
        bul.push_back(t.nsecsElapsed() / 1e6);
        if (!var)
            std::printf("find missed\n");
    }
    std::printf("  of which the Studio side                      %8.1f ms\n", Orta(bulBiz));
    std::printf("find (document top to story 1900)               %8.1f ms  (target <= 50)\n", Orta(bul));
    return 0;
}
