#pragma once
// Window placement as (display index, four fractions of that display), so
// a remembered placement survives a change of resolution.
#include <QList>
#include <QLocale>
#include <QRect>
#include <QRectF>
#include <QString>

namespace Corvane {

// Fractions of a display's bounds: (x - left) / width, (y - top) / height.
struct TEkranOran {
    float Sol = 0, Ust = 0, Sag = 0, Alt = 0;
};

// The current display list (logical bounds, the system's order).
QList<QRectF> EkranListesi();

// Pencere is a window rectangle (QRect: right edge = x + width). True when
// a display overlaps it: the first overlapping one gives Sira and Oran.
// Otherwise Sira 0, Oran 0 and false.
bool EkranOraniAl(const QRect &Pencere, int &Sira, TEkranOran &Oran);
bool EkranOraniAl(const QRect &Pencere, const QList<QRectF> &Ekranlar, int &Sira, TEkranOran &Oran);

// Maps fractions (clamped to 0..1) onto display Sira; edges rounded half to
// even. False when the display doesn't exist.
bool EkranOraniUygula(int Sira, const TEkranOran &Oran, QRectF &Sonuc);
bool EkranOraniUygula(int Sira, const TEkranOran &Oran, const QList<QRectF> &Ekranlar, QRectF &Sonuc);

// "%.4f;%.4f;%.4f;%.4f" with the locale's decimal separator.
QString OranMetin(const TEkranOran &Oran, const QLocale &Yerel = QLocale());
// True when the text holds exactly four numbers (locale's separator).
bool OranCoz(const QString &Metin, TEkranOran &Oran, const QLocale &Yerel = QLocale());

}   // namespace Corvane
