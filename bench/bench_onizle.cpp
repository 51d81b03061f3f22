// Cost of one preview frame in the Studio: capture of a 1920 x 1080 engine
// window, the display-scale step and the paint of the preview frame, on one
// core. Starts its own Xvfb unless DISPLAY is set.

#include "studio/onizle/OnizleCerceve.h"
#include "studio/onizle/OnizleYakala.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/ProYardimci.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <vector>

namespace {

// Something like a prompter page: text lines over a gradient.
class Motor : public QWidget {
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
        for (int i = 0; i < 14; ++i)
            p.drawText(20, 80 + i * 76, QString("Line %1 of the text the presenter reads aloud").arg(i));
    }
};

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}   // namespace

int main(int argc, char **argv)
{
    // one core for this process
    cpu_set_t bir;
    CPU_ZERO(&bir);
    CPU_SET(sched_getcpu(), &bir);
    sched_setaffinity(0, sizeof bir, &bir);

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
    QApplication app(argc, argv);

    Motor motor;
    motor.setWindowTitle("Pravio Engine");
    motor.setGeometry(0, 0, 1920, 1080);
    motor.show();
    {
        const QByteArray sinif("PravioEngine\0PravioEngine\0", 26);
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(motor.winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, uint32_t(sinif.size()), sinif.constData());
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }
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
    std::printf("goal: <= 4 ms median\n");
    xvfb.terminate();
    xvfb.waitForFinished(3000);
    return 0;
}
