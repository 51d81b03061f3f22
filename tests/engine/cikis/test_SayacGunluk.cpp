// The frame counters of an output in the diagnostic log: a line when they
// change, never more than one a minute.
#include "engine/cikis/SayacGunluk.h"

#include <gtest/gtest.h>

namespace {

TEST(SayacGunluk, AChangeIsWrittenAtMostOnceAMinute)
{
    qint64 simdi = 1000;
    QStringList satirlar;
    TSayacGunluk g(
        "SDI", [&](const QString &s) { satirlar << s; }, [&] { return simdi; });
    const auto sayac = [](qint64 atlanan, qint64 tutulan) {
        return TSayacGunluk::TSayaclar{{"skipped", atlanan}, {"repeated", tutulan}};
    };
    struct TAdim {
        const char *ad;
        qint64 saniye;   // since the start
        qint64 atlanan, tutulan;
        QString satir;   // the line written, empty for none
    };
    const std::vector<TAdim> adimlar = {
        {"the first look is the start", 0, 5, 7, ""},
        {"unchanged", 1, 5, 7, ""},
        {"the first change at once", 2, 6, 7, "SDI frames: skipped 6 (+1), repeated 7 (+0)"},
        {"within the minute", 10, 6, 9, ""},
        {"still within it", 61, 6, 12, ""},
        {"a minute after the last line", 62, 6, 12, "SDI frames: skipped 6 (+0), repeated 12 (+5)"},
        {"no change for long", 600, 6, 12, ""},
        {"a change after a quiet while at once", 601, 8, 12, "SDI frames: skipped 8 (+2), repeated 12 (+0)"},
    };
    for (const TAdim &a : adimlar) {
        SCOPED_TRACE(a.ad);
        satirlar.clear();
        simdi = 1000 + a.saniye * 1000;
        g.Bak(sayac(a.atlanan, a.tutulan));
        EXPECT_EQ(satirlar, a.satir.isEmpty() ? QStringList() : QStringList{a.satir});
    }
}

TEST(SayacGunluk, LeavingTheAirWritesWhatIsLeft)
{
    qint64 simdi = 0;
    QStringList satirlar;
    TSayacGunluk g(
        "NDI", [&](const QString &s) { satirlar << s; }, [&] { return simdi; });
    g.Bak({{"dropped", 0}});
    g.Bak({{"dropped", 1}});
    simdi = 5000;
    g.Bak({{"dropped", 4}});
    ASSERT_EQ(satirlar, QStringList{"NDI frames: dropped 1 (+1)"});
    g.Bitir();
    EXPECT_EQ(satirlar.value(1), "NDI frames: dropped 4 (+3)");
    g.Bitir();   // nothing more
    EXPECT_EQ(satirlar.size(), 2);
    // on air again: the counters as they are then are the new start
    g.Bak({{"dropped", 4}});
    EXPECT_EQ(satirlar.size(), 2);
}

}   // namespace
