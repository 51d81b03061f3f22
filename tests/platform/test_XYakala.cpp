#include "platform/XPencereYakala.h"
#include "platform/XTusYakala.h"

#include <gtest/gtest.h>

using namespace platform;

// No X server (a Wayland session, a service): nothing is found or grabbed,
// and each says why instead of failing hard.
TEST(XYakala, WithoutADisplayNothingHappensAndTheReasonIsGiven)
{
    for (const char *ekran : {"", ":9999"}) {
        SCOPED_TRACE(ekran);
        const QByteArray eski = qgetenv("DISPLAY");
        qputenv("DISPLAY", ekran);
        {
            XPencereYakala y;
            EXPECT_FALSE(y.bagli());
            EXPECT_FALSE(y.hata().isEmpty());
            EXPECT_EQ(y.bul("PravioEngine", "Pravio Engine"), 0u);
            EXPECT_TRUE(y.yakala(0x200001).isNull());
            y.birak();

            XTusYakala t;
            QList<XTusYakala::Sonuc> sonuc;
            QString hata;
            EXPECT_FALSE(t.yakala({0xffc2}, sonuc, hata));
            EXPECT_TRUE(hata.contains(*ekran ? "cannot connect" : "DISPLAY is not set")) << hata.toStdString();
            t.birak();
        }
        qputenv("DISPLAY", eski);
    }
}
