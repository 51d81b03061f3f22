#include "engine/cikis/CikisSozlesme.h"

#include <QPainter>

TCikisDagitici::TCikisDagitici(const TCerceveBesteci &Besteci) : FBesteci(Besteci) {}

void TCikisDagitici::Ekle(ICikis *Cikis)
{
    if (Cikis && !FCikislar.contains(Cikis))
        FCikislar.append(Cikis);
}

void TCikisDagitici::Cikar(ICikis *Cikis) { FCikislar.removeAll(Cikis); }

void TCikisDagitici::CikislariVer(bool HemenVer)
{
    QVector<ICikis *> isteyen;
    for (ICikis *c : std::as_const(FCikislar))
        if (c->CerceveIstiyor(HemenVer))
            isteyen.append(c);
    // a push means the picture may have changed: the frame of an earlier one is not it
    FGuncel = false;
    if (isteyen.isEmpty())
        return;
    const QSize boyut = FBesteci.CerceveBoyut();
    if (boyut.isEmpty())
        return;
    // Over an opaque background every pixel is opaque: RGB32 is then already
    // BGRA in memory and paints fastest.
    const QImage::Format bicim =
        FBesteci.ZeminRenk().alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (FCerceve.size() != boyut || FCerceve.format() != bicim)
        FCerceve = QImage(boyut, bicim);
    if (bicim != QImage::Format_RGB32)
        FCerceve.fill(Qt::transparent);
    {
        QPainter p(&FCerceve);
        FBesteci.Ciz(p);
    }
    ++FBesteSayisi;
    FAnahtar = FBesteci.Anahtar();
    FGuncel = true;
    for (ICikis *c : std::as_const(isteyen)) {
        if (HemenVer)
            c->HemenCerceveVer(FCerceve);
        else
            c->CerceveVer(FCerceve);
    }
}

const QImage *TCikisDagitici::GuncelCerceve() const
{
    return FGuncel && FBesteci.Anahtar() == FAnahtar ? &FCerceve : nullptr;
}
