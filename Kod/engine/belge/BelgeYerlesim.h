#pragma once
// Lays an adapted document out in a QTextDocument and measures it: the anchors' Y, the
// padded boxes, and the layout of a long script in pieces side by side. Any thread:
// each call works on the documents it is given or makes; Olc also uses a pool of its own.

#include "engine/belge/UyarlanmisBelge.h"

#include <QColor>
#include <QPair>
#include <QRectF>
#include <QTextDocument>
#include <QVector>
#include <functional>

namespace TBelgeYerlesim {

// Lays an adapted document out in Belge at the given width (both threads use this).
void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik);
// Y of every anchor (index = anchor number), -1 when it is not in the layout.
QVector<double> KonumlariBul(QTextDocument &Belge, const TUyarlanmisBelge &U);
// Padded boxes in document coordinates with their colours, in document order; with
// EnAlt, only the boxes that begin above it (the layout is needed only that far).
QVector<QPair<QRectF, QColor>> KutulariBul(QTextDocument &Belge, const TUyarlanmisBelge &U, double EnAlt = -1);

// What the UI thread needs of a layout: the height, the anchors' Y (as KonumlariBul)
// and the boxes (as KutulariBul). The document is laid out in Parca pieces side by side
// on worker threads and the pieces joined, with the positions of one document.
// Baslar: first block of each piece (Parcala), Ustler: its top in the document.
// Dur is asked between blocks, on the calling thread and the workers at once: when
// it answers true the measuring stops, and the result says Durdu and is incomplete.
struct TOlcu {
    bool Durdu = false;
    double Yuk = 0;
    QVector<double> Konumlar;
    QVector<QPair<QRectF, QColor>> Kutular;
    QVector<int> Baslar;
    QVector<double> Ustler;
};
TOlcu Olc(const TUyarlanmisBelge &U, int Genislik, int Parca, const std::function<bool()> &Dur = {});
// Where the document is cut into at most Parca pieces; the same cuts for the same input.
QVector<int> Parcala(const TUyarlanmisBelge &U, int Parca);
// Pieces for a script of this many characters of HTML: about 100,000 each, however
// many cores there are. Qt's layout time grows much faster than a document's length:
// 13.7 M characters in 2 pieces took over 10 core-minutes, in 32 under one.
int ParcaSayisi(qsizetype HtmlUzunluk);
// Lays out one piece (blocks Bas..Son); drawn at its top from Olc, it shows that part
// of the document.
void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son);

struct TCapaYer {
    double Y = -1;
    QRectF Blok;
};
QVector<TCapaYer> CapaYerleri(QTextDocument &Belge, const TUyarlanmisBelge &U);

}   // namespace TBelgeYerlesim
