#pragma once
// The script as the adapter hands it over: everything QTextDocument needs to lay it out
// and everything the scroll needs to find in it. Plain data: it crosses threads by copy.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QString>
#include <QTextFormat>
#include <QVector>

struct TUyarlanmisBelge {
    // The laid-out content as blocks of formatted runs, replayed into a QTextDocument
    // on each thread (formats and images are implicitly shared, read-only).
    struct TParca {
        QString Metin;
        QTextCharFormat Bicim;
        int Resim = -1;
        QTextImageFormat ResimBicim;
    };   // Resim: -1 text, -2 rule
    // Liste: the list whose item this block begins (its marker is drawn left of it), -1 none.
    struct TBlok {
        QTextBlockFormat Bicim;
        QTextCharFormat BlokBicim;
        QVector<TParca> Parcalar;
        int Liste = -1;
    };
    QVector<TBlok> Bloklar;
    QVector<QImage> Resimler;           // decoded embedded images
    QVector<int> CapaBlok, CapaOfset;   // anchor -> block number and offset in it
    QMarginsF KokMarjin;                // body margins, applied to the root frame
    bool KelimeBol = false;             // word-wrap: break-word
    bool SagdanSola = false;            // direction: rtl on the body
    int OgeSayisi = 0;                  // number of anchors
    struct TBaslikOge {
        QString Kod;
        int Sira;
    };
    QVector<TBaslikOge> Basliklar;   // h1 elements in document order
    QHash<QString, int> KodSira;     // first element carrying that id -> anchor
    int ImlecSira = -1;              // anchor of the "promptercursor" marker
    QVector<double> Dolgu;           // top padding of the element's box above its anchor
    // Padded boxes with a background (headers): painted under the text.
    struct TKutu {
        int Bas = -1, Son = -1;
        double D[4] = {0, 0, 0, 0};
        double Sol = 0, Sag = 0;
        QColor Renk;
    };
    QVector<TKutu> Kutular;
    // Lists and tables are QTextDocument's own, so markers and cells lay out as in the editor.
    QVector<QTextListFormat> Listeler;
    struct THucre {
        int Satir = 0, Sutun = 0, SatirKapla = 1, SutunKapla = 1;
        int Bas = -1, Son = -1;   // the cell's blocks
        QTextTableCellFormat Bicim;
    };
    struct TTablo {
        int Bas = -1, Son = -1;   // every block inside the table, nested tables included
        int Satir = 0, Sutun = 0;
        QTextTableFormat Bicim;
        QVector<THucre> Hucreler;   // in document order
    };
    QVector<TTablo> Tablolar;   // in the order they open: a table before the tables in its cells
};
