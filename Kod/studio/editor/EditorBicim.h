#pragma once
// Rules of the editor's formatting controls, apart from the controls.

#include <QPair>
#include <QPoint>
#include <QString>
#include <QVector>

namespace TEditorBicim {

// Items of the font-size box; a typed size is held within the first and last.
const QVector<int> &FontBoyutlari();
// The size for the box's text (not a number: 0, so the smallest); `gosterilecek`
// gets what the box should show, empty when it may keep its text.
int FontBoyutSinirla(const QString &metin, QString *gosterilecek);

// The 18-slot palette: white, black (black first for the page pickers), the 15
// common colours, then the empty slot (0: no colour).
QVector<quint32> Palet(bool sayfa);

// Grey value 0.30 R + 0.59 G + 0.11 B of an ARGB colour.
int GriDeger(quint32 renk);
// When the page text and background become equal, the other one changes to
// black (changed colour light) or white (dark); otherwise it stays.
quint32 KarsitRenk(quint32 degisen, quint32 diger);

// Font-name list keys: the new index (Qt key codes; other keys keep it).
int FontListeTus(int sira, int adet, int tus);

// Zoom track bar: 1..100, step 5.
constexpr int OlcekEnAz = 1, OlcekEnCok = 100, OlcekAdim = 5;
int OlcekSinirla(int deger);
// The zoom that shows the whole prompter line (SatirGenislik px) in a view so
// wide, its vertical scroll bar (SeritGenislik px) aside: the largest step that
// fits, so that no line's end hides behind a horizontal scroll bar.
constexpr int SatirGenislik = 1900, SeritGenislik = 16;
int OlcekSigan(int genislik);

// The editor's bars are as high as the bottom edge of their last (upper) or
// first (lower) button + 8, so that wrapped rows stay visible.
constexpr int CubukYukseklik(int butonAlt) { return butonAlt + 8; }
// The floating navigation panel, relative to the lower bar: above its right end.
constexpr QPoint GezintiKonum(int cubukGenislik, int panelGenislik)
{
    return {cubukGenislik - panelGenislik - 32, -70};
}

// Letters and words of the plain text: codes 0-47, 58-64, 91-96 and 123-191 separate.
QPair<int, int> HarfKelime(const QString &metin);

// Plain text as HTML text: & < > " escaped, each line end a <br>.
QString MetinHtml(const QString &metin);

}   // namespace TEditorBicim
