#pragma once
// Turns the script HTML and its style sheet into HTML that QTextDocument lays out
// as a browser would: the cascade is computed here (QTextDocument ignores
// display:none, percentage sizes, heading pixel sizes, padding and hr height),
// hidden nodes are dropped, sizes are inlined in pixels, custom elements become
// text runs, and the places we must find later (headers, ids, the jump marker)
// are remembered as anchors.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <QVector>
#include <memory>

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

// A QTextDocument that loads embedded (data:) images only; the script never
// makes it read a file or the network.
class TKayanMetinBelge : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    static QImage VeriResimCoz(const QString &Adres);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

class TCssUyarlayici {
public:
    TCssUyarlayici();
    ~TCssUyarlayici();
    TCssUyarlayici(const TCssUyarlayici &) = delete;
    TCssUyarlayici &operator=(const TCssUyarlayici &) = delete;

    void StilAyarla(const QString &Stil);
    // Genislik: text-column width in pixels (the closing rule spans it).
    TUyarlanmisBelge Uyarla(const QString &Html, int Genislik) const;

    // Lays an adapted document out in Belge at the given width (both threads use this).
    static void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik);
    // Y of every anchor (index = anchor number), -1 when it is not in the layout.
    static QVector<double> KonumlariBul(QTextDocument &Belge, const TUyarlanmisBelge &U);
    // Padded boxes in document coordinates with their colours, in document order; with
    // EnAlt, only the boxes that begin above it (the layout is needed only that far).
    static QVector<QPair<QRectF, QColor>> KutulariBul(QTextDocument &Belge, const TUyarlanmisBelge &U,
                                                      double EnAlt = -1);

    // What the UI thread needs of a layout: the height, the anchors' Y (as KonumlariBul)
    // and the boxes (as KutulariBul). The document is laid out in Parca pieces side by side
    // on worker threads and the pieces joined, with the positions of one document.
    // Baslar: first block of each piece (Parcala), Ustler: its top in the document.
    struct TOlcu {
        double Yuk = 0;
        QVector<double> Konumlar;
        QVector<QPair<QRectF, QColor>> Kutular;
        QVector<int> Baslar;
        QVector<double> Ustler;
    };
    static TOlcu Olc(const TUyarlanmisBelge &U, int Genislik, int Parca);
    // Where the document is cut into at most Parca pieces; the same cuts for the same input.
    static QVector<int> Parcala(const TUyarlanmisBelge &U, int Parca);
    // Lays out one piece (blocks Bas..Son); drawn at its top from Olc, it shows that part
    // of the document.
    static void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son);

    struct TCapaYer {
        double Y = -1;
        QRectF Blok;
    };
    static QVector<TCapaYer> CapaYerleri(QTextDocument &Belge, const TUyarlanmisBelge &U);

    struct TKural;

private:
    std::vector<std::unique_ptr<TKural>> FKurallar;
};
