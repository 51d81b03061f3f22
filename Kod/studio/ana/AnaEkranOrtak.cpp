#include "studio/ana/AnaEkranOrtak.h"

#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include <QColor>
#include <QLabel>

namespace AnaEkranOrtak {

QString RenkCss(quint32 argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); }

TSpeedSvg *Dugme(QWidget *sahip, const char *ad, const char *svg, const char *ipucu, bool basili)
{
    auto *d = new TSpeedSvg(sahip);
    d->setObjectName(QString::fromLatin1(ad));
    d->SvgNesne()->SvgTextAta(QString::fromLatin1(svg));
    d->setToolTip(QString::fromLatin1(ipucu));
    d->setCheckable(basili);
    d->setFixedSize(40, 36);
    return d;
}

QLabel *Baslik(QWidget *sahip, const char *ad, const char *metin)
{
    auto *l = new QLabel(QString::fromLatin1(metin), sahip);
    l->setObjectName(QString::fromLatin1(ad));
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #9ab; padding: 4px 2px 2px 2px;"));
    return l;
}

void YaziRenk(QAbstractButton *d, quint32 argb)
{
    d->setProperty("yaziRenk", argb);
    if (auto *s = qobject_cast<TSpeedSvg *>(d))
        s->SvgNesne()->FixedColorAta(argb);
    else
        d->setStyleSheet(QStringLiteral("color: %1;").arg(RenkCss(argb)));
}

}   // namespace AnaEkranOrtak
