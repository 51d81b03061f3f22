#include "GeciciEv.h"
#include "XvfbOturum.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

// Every test program runs with a private HOME so nothing touches the real one.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GeciciEv ev;
#ifdef PRAVIO_TEST_X11
    XvfbOturum x;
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
