#pragma once
// Turns the script HTML and its style sheet into HTML that QTextDocument lays out
// as a browser would: the cascade is computed here (QTextDocument ignores
// display:none, percentage sizes, heading pixel sizes, padding and hr height),
// hidden nodes are dropped, sizes are inlined in pixels, custom elements become
// spans, and elements we must find later (headers, ids, the jump marker) carry
// private anchors "pv-<n>".

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QString>
#include <QTextDocument>
#include <QVector>
#include <memory>

struct TUyarlanmisBelge {
    QString Html;                 // for QTextDocument::setHtml
    QMarginsF KokMarjin;          // body margins, applied to the root frame
    bool KelimeBol = false;       // word-wrap: break-word
    bool SagdanSola = false;      // direction: rtl on the body
    int OgeSayisi = 0;            // number of anchors "pv-0" .. "pv-(n-1)"
    struct TBaslikOge { QString Kod; int Sira; };
    QVector<TBaslikOge> Basliklar;   // h1 elements in document order
    QHash<QString, int> KodSira;     // first element carrying that id -> anchor
    int ImlecSira = -1;              // anchor of the "promptercursor" marker
    QVector<double> Dolgu;           // top padding of the element's box above its anchor
};

// A QTextDocument that loads embedded (data:) images only; the script never
// makes it read a file or the network.
class TKayanMetinBelge : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;
    static QImage VeriResimCoz(const QString &Adres);
protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

class TCssUyarlayici
{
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

    struct TKural;
private:
    std::vector<std::unique_ptr<TKural>> FKurallar;
};
