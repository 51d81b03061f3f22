/*
 * Checks the key names, the cleaning of the key list and the refusal to start without an X
 * display. The last test removes DISPLAY and swaps the static Logla handler, both shared by the
 * whole process, and puts them back at the end.
 */
#include "Yardimci/Corvane/GlobalTuslar.h"

#include <gtest/gtest.h>

using Corvane::TGlobalTuslar;

TEST(GlobalTuslar, KeyNamesAndCodes)
{
    struct {
        int kod;
        const char *ad;
    } durumlar[] = {
        {112, "F1"}, {113, "F2"}, {116, "F5"}, {123, "F12"}, {111, ""}, {124, ""}, {0, ""},
    };
    // F-keys run from code 112, so code 116 is F5. Other codes give an empty name.
    for (const auto &d : durumlar)
        EXPECT_EQ(TGlobalTuslar::FTusAdi(d.kod), d.ad) << d.kod;
    struct {
        const char *ad;
        int kod;
    } geri[] = {{"F5", 116}, {"F12", 123}, {"f5", 0}, {"F13", 0}, {" F5", 0}, {"", 0}};
    for (const auto &d : geri)
        EXPECT_EQ(TGlobalTuslar::FTusKodu(d.ad), d.kod) << d.ad;
}

TEST(GlobalTuslar, WithoutAnXDisplayItStaysOffAndSaysWhy)
{
    const QByteArray eski = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    QStringList log;
    auto eskiLog = TGlobalTuslar::Logla;
    TGlobalTuslar::Logla = [&](const QString &m) { log << m; };
    {
        TGlobalTuslar t;
        EXPECT_FALSE(t.Denetle_KEYUP || t.Denetle_SYSKEYUP || t.Denetle_SYSKEYDOWN);
        EXPECT_TRUE(t.Denetle_KEYDOWN);
        // 0 and 999 are no F-key codes and the second 116 is a repeat; the order of the rest is
        // kept.
        t.SetTuslar({116, 0, 999, 116, 117});
        EXPECT_EQ(t.Tuslar(), QList<int>({116, 117}));
        t.SetAktif(true);
        EXPECT_FALSE(t.Aktif());
        t.SetAktif(true);   // tried again, said again
        EXPECT_FALSE(t.Aktif());
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[0], "Global hot keys unavailable: no X display (DISPLAY is not set)");
    }
    // The test's handler refers to the local log, so it must be replaced before this function
    // returns.
    TGlobalTuslar::Logla = eskiLog;
    if (!eski.isEmpty())
        qputenv("DISPLAY", eski);
}
