#pragma once
// Cursor, window-capture and colour helpers of both programs. The forced
// cursor is Qt's application override cursor, which already wins over every
// widget's own cursor. The window helpers work on the X display (the xcb
// layer of Kod/platform); elsewhere they find nothing. UI thread only.
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace Corvane {

// Cursor values as the callers pass them.
enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crIBeam = -4,
    crHourGlass = -11,
    crAppStart = -19,
    crHandPoint = -21,
};

// Forces Imlec for the whole application and shows it at once; crDefault
// releases it, so each control shows its own cursor again.
void ImlecZorla(TCursor Imlec);
// The forced cursor, crDefault when none.
TCursor ZorlananImlec();

// A top-level window of the X display (0 = none).
using TPencere = quint32;

// The top-level window whose X class is SinifAdi and whose title is Baslik;
// 0 when none or there is no X display.
TPencere PencereBul(const QString &SinifAdi, const QString &Baslik);
// A picture of the window's client area, also where other windows cover it;
// null when Pencere is 0, not shown (minimised), has no size, or the capture
// failed.
QImage PencereYakala(TPencere Pencere);
// The same pixels as a picture for drawing (opaque 32-bit); null when Kaynak
// is null or empty.
QImage BitmapFmxCevir(const QImage &Kaynak);

// Ends what PencereYakala keeps on the server for the window it last
// captured (the off-screen copy); the next capture asks for it again.
void PencereYakalaBirak();

// Why the window helpers can't work (no X display, ...); empty while they can.
// Asking opens the connection.
QString PencereYardimHata();

// The grey of an RGB colour: 0.30 red + 0.59 green + 0.11 blue, rounded, in
// each of the red, green and blue bytes; alpha 0.
quint32 GriTon(quint32 Renk);

}   // namespace Corvane
