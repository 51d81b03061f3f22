#include "support/GeciciEv.h"

#include <QDBusConnection>
#include <QDBusError>
#include <gmock/gmock.h>

// With an X display and no bus, libdbus would fork to launch one: the private
// HOME's own address, which no one serves, fails at once instead.
TEST(GeciciEvTest, TheSessionBusIsThePrivateOneAndNoneIsLaunched)
{
    const bool ekranVardi = qEnvironmentVariableIsSet("DISPLAY");
    const QByteArray ekran = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":99");
    {
        GeciciEv ev;
        const QDBusConnection c = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "pravio-test-oturum");
        EXPECT_FALSE(c.isConnected());
        EXPECT_THAT(c.lastError().message().toStdString(), ::testing::HasSubstr((ev.kok() + "run/bus").toStdString()));
        QDBusConnection::disconnectFromBus("pravio-test-oturum");
    }
    if (ekranVardi)
        qputenv("DISPLAY", ekran);
    else
        qunsetenv("DISPLAY");
}
