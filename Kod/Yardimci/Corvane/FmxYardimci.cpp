/*
 * Forces one application-wide cursor, finds and captures windows, and converts images and colours.
 * The window calls go to one shared XPencereYakala object, whose error text is passed on only
 * while it is not connected. The forced cursor is remembered in a file-level variable, which
 * decides whether Qt's override is set, changed or restored.
 */
#include "Yardimci/Corvane/FmxYardimci.h"

#include "Yardimci/Corvane/Yuvarla.h"
#include "platform/XPencereYakala.h"

#include <QCursor>
#include <QGuiApplication>

namespace Corvane {

namespace {

TCursor zorlanan = crDefault;

Qt::CursorShape sekil(TCursor c)
{
    switch (c) {
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

}   // namespace

void ImlecZorla(TCursor Imlec)
{
    // One forced state, not Qt's stack of overrides: a second force replaces
    // the first and one release ends it.
    if (Imlec == crDefault) {
        // Pop only what was pushed here: a release with nothing forced must not remove an override
        // set by other code.
        if (zorlanan != crDefault)
            QGuiApplication::restoreOverrideCursor();
    } else if (zorlanan == crDefault) {
        QGuiApplication::setOverrideCursor(QCursor(sekil(Imlec)));
    } else {
        QGuiApplication::changeOverrideCursor(QCursor(sekil(Imlec)));
    }
    zorlanan = Imlec;
}

TCursor ZorlananImlec() { return zorlanan; }

TPencere PencereBul(const QString &SinifAdi, const QString &Baslik)
{
    return platform::XPencereYakala::ortak().bul(SinifAdi, Baslik);
}

QImage PencereYakala(TPencere Pencere) { return platform::XPencereYakala::ortak().yakala(Pencere); }

QImage BitmapFmxCevir(const QImage &Kaynak)
{
    if (Kaynak.isNull() || Kaynak.width() == 0 || Kaynak.height() == 0)
        return {};
    // The capture is already opaque 32-bit: shared, not copied.
    if (Kaynak.format() == QImage::Format_RGB32)
        return Kaynak;
    return Kaynak.convertToFormat(QImage::Format_RGB32);
}

void PencereYakalaBirak() { platform::XPencereYakala::ortak().birak(); }

QString PencereYardimHata()
{
    platform::XPencereYakala &y = platform::XPencereYakala::ortak();
    return y.bagli() ? QString() : y.hata();
}

quint32 GriTon(quint32 Renk)
{
    const int r = (Renk >> 16) & 0xFF, g = (Renk >> 8) & 0xFF, b = Renk & 0xFF;
    // Example 0x6400C8: 0.30 * 100 + 0.11 * 200 = 52, or 0x34, and the multiplication repeats it
    // in the three low bytes as 0x343434. The top byte of Renk is ignored and comes back as 0.
    const quint32 gri = quint32(Yuvarla(0.30 * r + 0.59 * g + 0.11 * b)) & 0xFF;
    return gri * 0x010101u;
}

}   // namespace Corvane
