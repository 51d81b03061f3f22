// Taking over a rebuilt rundown (a roCreate or roReplace of a running order
// already in the list): the new stories keep the bodies received for the
// same story ids. Prints the median of several runs in milliseconds.

#include "newsroom/Akis.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// `eski` stories held, `yeni` stories in the rebuilt rundown; every second
// new id is one of the old ones, so half the lookups find a story.
double Devral(int yeni, int eski)
{
    std::vector<double> sureler;
    for (int tur = 0; tur < 7; ++tur) {
        TAkis a;
        for (int i = 0; i < eski; ++i)
            a.HaberEkle(QStringLiteral("OLD%1").arg(i), QString())->Metin = QStringLiteral("<p>body</p>");
        TAkis b;
        for (int i = 0; i < yeni; ++i)
            b.HaberEkle(i % 2 ? QStringLiteral("OLD%1").arg(i % qMax(1, eski)) : QStringLiteral("NEW%1").arg(i),
                        QString());
        QElapsedTimer t;
        t.start();
        a.AkistanBasliklariSenkronla(b);
        sureler.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(sureler.begin(), sureler.end());
    return sureler[sureler.size() / 2];
}

}   // namespace

int main()
{
    const double buyuk = Devral(42000, 11000);
    const double kucuk = Devral(10000, 1);
    std::printf("rundown takeover, 42000 stories over 11000: %.2f ms (median of 7)\n", buyuk);
    std::printf("rundown takeover, 10000 stories over 1: %.2f ms (median of 7)\n", kucuk);
    return 0;
}
