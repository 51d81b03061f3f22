#include "Yardimci/ProYardimci.h"

#include "Yardimci/Corvane/FmxYardimci.h"
#include "Yardimci/Corvane/Yuvarla.h"

#include <QImage>

quint32 TProYardimci::EnginePencereBul()
{
    const quint32 p = Corvane::PencereBul(QStringLiteral("PravioEngine"), QStringLiteral("Pravio Engine"));
    if (p == 0) {
        // Said once: the preview asks many times a second.
        static bool soylendi = false;
        const QString hata = Corvane::PencereYardimHata();
        if (!hata.isEmpty() && !soylendi) {
            soylendi = true;
            GunlukYaz(QStringLiteral("Preview unavailable: %1").arg(hata));
        }
    }
    return p;
}

bool TProYardimci::EngineEkranYakala(quint32 Pencere, QImage &Hedef, double Olcek)
{
    QImage resim = Corvane::PencereYakala(Pencere);
    if (resim.isNull() || resim.width() == 0)
        return false;
    if (Olcek != 1 && Olcek > 0) {
        // Scaled down whole, not cut: on X11 the capture is in real pixels,
        // so there is no DPI stretch to take back. The preview fits the
        // picture again when it paints, so a smooth pass here would only
        // double the cost of the frame.
        const int gen = Yuvarla(resim.width() / Olcek), yuk = Yuvarla(resim.height() / Olcek);
        if (gen <= 0 || yuk <= 0)
            return false;
        resim = resim.scaled(gen, yuk, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    QImage bmp = Corvane::BitmapFmxCevir(resim);
    if (bmp.isNull())
        return false;
    Hedef = bmp;
    return true;
}

bool TProYardimci::EngineEkranYakala(QImage &Hedef, double Olcek)
{
    const quint32 p = EnginePencereBul();
    return p != 0 && EngineEkranYakala(p, Hedef, Olcek);
}
