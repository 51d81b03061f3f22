// A repeating fault is logged once, then at most once per interval with a count.
#include "engine/kaydir/SinirliGunluk.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(SinirliGunluk, FirstAtOnceThenOneLinePerIntervalWithTheCount)
{
    qint64 simdi = 1000;
    QStringList satirlar;
    TSinirliGunluk g([&] { return simdi; }, [&](const QString &m) { satirlar << m; }, 5000);

    struct Adim {
        qint64 ms;
        const char *beklenen;
    };   // nullptr: left out
    const std::vector<Adim> adimlar = {
        {1000, "E"},   // the first one at once
        {1000, nullptr}, {2000, nullptr},
        {5999, nullptr}, {6000, "E (3 more since the last report)"},   // one interval after the last line
        {6001, nullptr}, {20000, "E (1 more since the last report)"},
        {40000, "E"},   // nothing left out in between
    };
    for (const Adim &a : adimlar) {
        SCOPED_TRACE(a.ms);
        simdi = a.ms;
        const qsizetype once = satirlar.size();
        g.Bildir("E");
        if (a.beklenen) {
            ASSERT_EQ(satirlar.size(), once + 1);
            EXPECT_EQ(satirlar.last(), a.beklenen);
        } else {
            EXPECT_EQ(satirlar.size(), once);
        }
    }
    EXPECT_EQ(g.Toplam(), qint64(adimlar.size()));
}

TEST(SinirliGunluk, ClockStartingAtZeroStillLogsTheFirst)
{
    QStringList satirlar;
    TSinirliGunluk g([] { return qint64(0); }, [&](const QString &m) { satirlar << m; });
    g.Bildir("a");
    g.Bildir("b");
    EXPECT_EQ(satirlar, QStringList{"a"});
}

}   // namespace
