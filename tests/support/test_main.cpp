#include "GeciciEv.h"
#include "XvfbOturum.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Every test program runs with a private HOME so nothing touches the real one.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GeciciEv ev;
#ifdef PRAVIO_TEST_X11
    // A program may ask for screens of its own, set before main runs:
    // "1280x720x24 1920x1080x24" gives screen 0 and screen 1 of one server.
    const QStringList ekranlar =
        QString::fromLatin1(qgetenv("PRAVIO_TEST_XVFB_EKRANLAR")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList ekArg;
    for (int i = 1; i < ekranlar.size(); ++i)
        ekArg << "-screen" << QString::number(i) << ekranlar[i];
    XvfbOturum x(ekranlar.value(0, QStringLiteral("1920x1080x24")), ekArg);
    if (!x.calisiyor()) {
        fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    qputenv("DISPLAY", x.ekranAdi().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
#else
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
