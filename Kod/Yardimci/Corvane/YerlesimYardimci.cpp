/*
 * Converts a window rectangle into fractions of the display it overlaps, and such fractions back
 * into whole-number edges on a display. EkranOraniAl and OranMetin form the saving path, OranCoz
 * and EkranOraniUygula the restoring one, with TEkranOran carried between them. The overloads
 * without a display list take the current one from EkranListesi.
 */
#include "Yardimci/Corvane/YerlesimYardimci.h"
#include "Yardimci/Corvane/GenelYardimci.h"
#include "Yardimci/Corvane/Yuvarla.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Corvane {

namespace {
double yuvarla(double x) { return double(Yuvarla(x)); }
float sinirla(float x) { return std::clamp(x, 0.0f, 1.0f); }
}   // namespace

QList<QRectF> EkranListesi()
{
    QList<QRectF> liste;
    const QList<QScreen *> ekranlar = QGuiApplication::screens();
    for (const QScreen *e : ekranlar)
        liste.append(QRectF(e->geometry()));
    return liste;
}

bool EkranOraniAl(const QRect &Pencere, const QList<QRectF> &Ekranlar, int &Sira, TEkranOran &Oran)
{
    Sira = 0;
    Oran = TEkranOran{};
    // QRectF(QRect) keeps x, y, width and height, so the right edge is x + width.
    const QRectF p(Pencere);
    // The first overlap wins, even if a later display holds more of the window; displays after
    // index 255 aren't examined.
    for (int i = 0; i < Ekranlar.size() && i <= 255; ++i) {
        const QRectF &s = Ekranlar[i];
        if (s.width() <= 0 || s.height() <= 0 || !p.intersects(s))
            continue;
        Sira = i;
        Oran.Sol = float((p.left() - s.left()) / s.width());
        // A window at x 2400, 960 wide, on a display starting at 1920 with width 1920 gives Sol
        // 0.25 and Sag 0.75; one hanging over an edge gives values below 0 or above 1.
        Oran.Sag = float((p.left() + p.width() - s.left()) / s.width());
        Oran.Ust = float((p.top() - s.top()) / s.height());
        Oran.Alt = float((p.top() + p.height() - s.top()) / s.height());
        return true;
    }
    return false;
}

bool EkranOraniAl(const QRect &Pencere, int &Sira, TEkranOran &Oran)
{
    return EkranOraniAl(Pencere, EkranListesi(), Sira, Oran);
}

bool EkranOraniUygula(int Sira, const TEkranOran &Oran, const QList<QRectF> &Ekranlar, QRectF &Sonuc)
{
    if (Sira < 0 || Sira >= Ekranlar.size())
        return false;
    const QRectF &s = Ekranlar[Sira];
    // Each edge is rounded by itself, not the size, so two windows sharing a fraction meet at the
    // same coordinate.
    const double sol = yuvarla(s.left() + sinirla(Oran.Sol) * s.width());
    const double ust = yuvarla(s.top() + sinirla(Oran.Ust) * s.height());
    const double sag = yuvarla(s.left() + sinirla(Oran.Sag) * s.width());
    const double alt = yuvarla(s.top() + sinirla(Oran.Alt) * s.height());
    Sonuc = QRectF(QPointF(sol, ust), QPointF(sag, alt));
    return true;
}

bool EkranOraniUygula(int Sira, const TEkranOran &Oran, QRectF &Sonuc)
{
    return EkranOraniUygula(Sira, Oran, EkranListesi(), Sonuc);
}

QString OranMetin(const TEkranOran &Oran, const QLocale &Yerel)
{
    QLocale y = Yerel;
    // Without this, 1234.5 could be written with a group separator, which OranCoz rejects.
    y.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto f = [&y](float x) { return y.toString(double(x), 'f', 4); };
    return f(Oran.Sol) + u';' + f(Oran.Ust) + u';' + f(Oran.Sag) + u';' + f(Oran.Alt);
}

bool OranCoz(const QString &Metin, TEkranOran &Oran, const QLocale &Yerel)
{
    TMetinDizi parcalar;
    if (MetinBol(Metin, QStringLiteral(";"), parcalar) != 4)
        return false;
    QLocale y = Yerel;
    y.setNumberOptions(QLocale::RejectGroupSeparator);
    float d[4];
    for (int i = 0; i < 4; ++i) {
        bool tamam = false;
        d[i] = float(y.toDouble(parcalar[i].trimmed(), &tamam));
        // "nan" and "inf" read as numbers, and so does a value too large for a
        // float: none of them places a window anywhere on a display.
        if (!tamam || !std::isfinite(d[i]))
            return false;
    }
    // Written only after all four parts have passed, so a refused text leaves Oran as it was.
    Oran = TEkranOran{d[0], d[1], d[2], d[3]};
    return true;
}

}   // namespace Corvane
