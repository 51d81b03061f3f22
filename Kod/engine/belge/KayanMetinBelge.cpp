/*
 * Decodes images embedded in data addresses and answers the document's image requests from those
 * or from plain colour tiles, with an empty result for anything else.
 */
#include "engine/belge/KayanMetinBelge.h"

#include <QColor>
#include <QUrl>

QImage TKayanMetinBelge::VeriResimCoz(const QString &Adres)
{
    // data:[<mediatype>][;base64],<data>
    const qsizetype virgul = Adres.indexOf(',');
    if (!Adres.startsWith("data:", Qt::CaseInsensitive) || virgul < 0)
        return {};
    const QString bas = Adres.mid(5, virgul - 5).toLower();
    const QByteArray veri = Adres.mid(virgul + 1).toLatin1();
    QByteArray ham;
    // Base64 with an invalid character gives a null image instead of a partly decoded one; without
    // the marker the data is read as percent-encoded.
    if (bas.endsWith(";base64")) {
        const auto sonuc = QByteArray::fromBase64Encoding(veri.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (!sonuc)
            return {};
        ham = *sonuc;
    } else {
        ham = QByteArray::fromPercentEncoding(veri);
    }
    QImage im;
    im.loadFromData(ham);
    return im;
}

QVariant TKayanMetinBelge::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    const QString adres = name.toString();
    if (adres.startsWith("pravio-cizgi:")) {
        bool ok = false;
        // Skips the 13 characters of the prefix. The tile can be small, as the image format
        // carries the drawn size.
        const uint argb = adres.mid(13).toUInt(&ok, 16);
        QImage im(8, 8, QImage::Format_ARGB32_Premultiplied);
        im.fill(ok ? QColor::fromRgba(argb) : QColor(Qt::gray));
        return im;
    }
    const QImage im = VeriResimCoz(adres);
    if (!im.isNull())
        return im;
    return {};   // nothing from disk or the network
}
