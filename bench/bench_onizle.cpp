// Cost of the Studio's preview of a 1920 x 1080 engine window: one frame
// (capture, the display-scale step, the paint of the preview frame), then the
// preview running at 50 captures a second in a window that holds the HTML
// editor, as the Studio's does, while another process scrolls the engine
// window: the Studio process's CPU per second of that, preview on and off.
// Starts its own Xvfb unless DISPLAY is set.

#include "studio/onizle/OnizleCerceve.h"
#include "studio/onizle/OnizleYakala.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/ProYardimci.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTimer>
#include <QWebEngineView>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <ctime>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

// Something like a prompter page: text lines over a gradient, scrolled by Kaydir px.
class Motor : public QWidget {
public:
    int Kaydir = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::darkBlue);
        p.fillRect(rect(), g);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(64);
        p.setFont(f);
        for (int i = 0; i < 16; ++i)
            p.drawText(20, 80 + i * 76 - Kaydir % 76, QString("Line %1 of the text the presenter reads aloud").arg(i));
    }
};

// The engine's window with its class and title.
void motorAdlandir(QWidget &motor)
{
    const QByteArray sinif("PravioEngine\0PravioEngine\0", 26);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(motor.winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(sinif.size()), sinif.constData());
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// The engine of the second part, a process of its own: scrolls at 50 frames a second.
int motorSureci(QApplication &app)
{
    Motor motor;
    motor.setWindowTitle("Pravio Engine");
    motor.setGeometry(0, 0, 1920, 1080);
    motor.show();
    motorAdlandir(motor);
    QTimer saat;
    QObject::connect(&saat, &QTimer::timeout, [&] {
        motor.Kaydir += 3;
        motor.update();
    });
    saat.start(20);
    return app.exec();
}

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--motor") {
        prctl(PR_SET_PDEATHSIG, SIGKILL);   // goes with the bench, however that ends
        QApplication app(argc, argv);
        return motorSureci(app);
    }
    QProcess xvfb;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        QByteArray no;
        while (xvfb.waitForReadyRead(5000) && !no.contains('\n'))
            no += xvfb.readAllStandardOutput();
        if (no.trimmed().isEmpty()) {
            std::fprintf(stderr, "Xvfb could not be started\n");
            return 1;
        }
        qputenv("DISPLAY", ":" + no.trimmed());
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The editor's WebEngine as in the editor tests: software only, and no sandbox for root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);

    Motor motor;
    motor.setWindowTitle("Pravio Engine");
    motor.setGeometry(0, 0, 1920, 1080);
    motor.show();
    motorAdlandir(motor);
    // the Studio's window over the engine, as on a one-screen machine
    QWidget ana;
    auto *cerceve = new TOnizleCerceve(&ana);
    ana.setGeometry(100, 100, 800, 500);
    cerceve->setGeometry(0, 0, 496, 286);   // a 480 x 270 picture
    ana.show();
    for (int i = 0; i < 50; ++i)
        app.processEvents();

    const quint32 pencere = TProYardimci::EnginePencereBul();
    if (!pencere) {
        std::fprintf(stderr, "engine window not found\n");
        xvfb.terminate();
        xvfb.waitForFinished(3000);
        return 1;
    }
    QImage kare(cerceve->size(), QImage::Format_ARGB32_Premultiplied);
    for (int olcek : {100, 150}) {
        std::vector<double> sure, cpu;
        for (int i = 0; i < 60; ++i) {
            QElapsedTimer t;
            const double c0 = cpuMs();
            t.start();
            QImage resim;
            if (!TProYardimci::EngineEkranYakala(pencere, resim, TOnizleYakala::YakalamaOlcek(olcek)))
                return 1;
            cerceve->Onizle()->SetResim(resim);
            cerceve->render(&kare);
            sure.push_back(t.nsecsElapsed() / 1e6);
            cpu.push_back(cpuMs() - c0);
        }
        std::sort(sure.begin(), sure.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("preview frame of a 1920x1080 window, display scale %d%%: median %.2f ms (%.2f ms CPU in the "
                    "Studio), best %.2f ms\n",
                    olcek, sure[sure.size() / 2], cpu[cpu.size() / 2], sure.front());
    }
    {
        // The parts of a frame: the capture alone, the paint alone.
        QImage resim;
        double c0 = cpuMs();
        for (int i = 0; i < 30; ++i)
            TProYardimci::EngineEkranYakala(pencere, resim, 1);
        const double yak = (cpuMs() - c0) / 30;
        cerceve->Onizle()->SetResim(resim);
        c0 = cpuMs();
        for (int i = 0; i < 30; ++i)
            cerceve->render(&kare);
        std::printf("of which capture %.2f ms CPU, paint %.2f ms CPU\n", yak, (cpuMs() - c0) / 30);
    }
    std::printf("goal: <= 4 ms median\n");
    motor.close();
    ana.close();
    for (int i = 0; i < 50; ++i)
        app.processEvents();

    // The Studio's case: the preview at 50 a second beside the HTML editor,
    // the engine a process of its own that scrolls.
    QProcess motorP;
    motorP.start(QCoreApplication::applicationFilePath(), {"--motor"});
    QElapsedTimer bekle;
    bekle.start();
    while (!TProYardimci::EnginePencereBul() && bekle.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!TProYardimci::EnginePencereBul()) {
        std::fprintf(stderr, "engine process window not found\n");
        return 1;
    }
    QMainWindow studio;
    auto *orta = new QWidget;
    auto *yatay = new QHBoxLayout(orta);
    auto *editor = new QWebEngineView;
    QString html = "<h1>Story</h1>";
    for (int i = 0; i < 40; ++i)
        html += QString("<p>Line %1 of the script in the editor.</p>").arg(i);
    editor->setHtml(html);
    auto *onizle = new TOnizleCerceve;
    onizle->setFixedSize(496, 286);
    yatay->addWidget(editor, 1);
    yatay->addWidget(onizle);
    studio.setCentralWidget(orta);
    studio.setGeometry(0, 0, 1920, 1080);
    studio.show();
    TOnizleYakala yakala(onizle, &studio);
    int yakalanan = 0;
    QObject::connect(&yakala, &TOnizleYakala::ResimDegisti, [&] { ++yakalanan; });
    yakala.EkranYakalaSaatOlustur();
    yakala.SaatAralikAyarla(50);
    // The event loop alone for a while: no polling of our own in the figures.
    const auto dinlen = [](int msn) {
        QEventLoop dongu;
        QTimer::singleShot(msn, &dongu, &QEventLoop::quit);
        dongu.exec();
    };
    dinlen(3000);   // the editor's page settles
    for (const bool acik : {true, false}) {
        yakala.OnizleKomutAktifClick(acik);
        dinlen(1000);
        yakalanan = 0;
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        dinlen(5000);
        const double cpu = cpuMs() - c0, sure = double(t.elapsed());
        std::printf("Studio process, preview %s: %.2f cores (%.0f ms CPU per second), %.1f captures a second%s\n",
                    acik ? "on at 50/s" : "off", cpu / sure, cpu * 1000 / sure, yakalanan * 1000 / sure,
                    acik ? QString(", %1 ms CPU per capture: %2 cores at 50 captures a second")
                               .arg(yakalanan ? cpu / yakalanan : 0, 0, 'f', 2)
                               .arg(yakalanan ? cpu / yakalanan * 50 / 1000 : 0, 0, 'f', 2)
                               .toLatin1()
                               .constData()
                         : "");
    }
    std::printf("goal: <= 0.35 cores for the preview on at 50/s\n");
    motorP.kill();
    motorP.waitForFinished(3000);
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    return 0;
}
