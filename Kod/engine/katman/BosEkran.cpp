#include "engine/katman/BosEkran.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

TBosEkran::TBosEkran() : FKlasor(VarsayilanKlasor()) {}

QString TBosEkran::VarsayilanKlasor()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Material/Blank Screen/");
}

void TBosEkran::SetKlasor(const QString &klasor)
{
    FKlasor = klasor;
    if (!FKlasor.isEmpty() && !FKlasor.endsWith(QLatin1Char('/')))
        FKlasor += QLatin1Char('/');
}

void TBosEkran::SetAd(const QString &PromptBosEkran) { FAd = PromptBosEkran; }

bool TBosEkran::BosEkranYukle()
{
    // The name comes from the settings file: take it as a bare file name only,
    // so it cannot point outside the pictures folder.
    const QString ad = FAd.trimmed();
    const bool gecerli = !ad.isEmpty() && !ad.contains(QLatin1Char('/')) && !ad.contains(QLatin1Char('\\'))
                         && ad != QLatin1String("..") && ad != QLatin1String(".");
    QString dosya = gecerli ? FKlasor + ad + QStringLiteral(".png") : QString();
    if (dosya.isEmpty() || !QFileInfo(dosya).isFile())
        dosya = FKlasor + QStringLiteral("Black.png");
    if (!QFileInfo(dosya).isFile())
        return false;
    QImage resim(dosya);
    if (resim.isNull())
        return false;
    FResim = resim.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

void TBosEkran::Ciz(QPainter &p, const QRectF &cerceve, QColor zemin) const
{
    if (!FGorunur)
        return;
    // The text behind stays hidden even where a picture is transparent, and under a
    // background that is not opaque: the colour replaces it.
    const QPainter::CompositionMode mod = p.compositionMode();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(cerceve, zemin);
    p.setCompositionMode(mod);
    if (!FResim.isNull())
        p.drawImage(cerceve, FResim);
}
