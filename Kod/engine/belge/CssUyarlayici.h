#pragma once
// Turns the script HTML and its style sheet into what QTextDocument lays out as a
// browser would: the cascade is computed here (QTextDocument ignores
// display:none, percentage sizes, heading pixel sizes, padding and hr height),
// hidden nodes are dropped, sizes are inlined in pixels, custom elements become
// text runs, and the places we must find later (headers, ids, the jump marker)
// are remembered as anchors. The work is done by the parser (CssAyristirici), the
// cascade (CssBasamak), the writer (CssYazici) and the layout (BelgeYerlesim).

#include "engine/belge/BelgeYerlesim.h"
#include "engine/belge/CssBasamak.h"
#include "engine/belge/CssAyristirici.h"
#include "engine/belge/KayanMetinBelge.h"
#include "engine/belge/UyarlanmisBelge.h"

#include <QString>
#include <QTextDocument>
#include <QVector>
#include <functional>

class TCssUyarlayici {
public:
    TCssUyarlayici();
    ~TCssUyarlayici();
    TCssUyarlayici(const TCssUyarlayici &) = delete;
    TCssUyarlayici &operator=(const TCssUyarlayici &) = delete;

    void StilAyarla(const QString &Stil);
    // Genislik: text-column width in pixels (the closing rule spans it). Dur: as the
    // writer's (TCssYazici::Yaz), a result no longer wanted stops early, incomplete.
    TUyarlanmisBelge Uyarla(const QString &Html, int Genislik, const std::function<bool()> &Dur = {}) const;
    // The rules the cascade of that script works with: the engine sheet, then the
    // script's style elements.
    TCssAyristirici::TKurallar Kurallar(const QString &Html) const;

    // The layout and its measures, as TBelgeYerlesim gives them (any thread).
    static void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik);
    static void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son);
    static QVector<double> KonumlariBul(QTextDocument &Belge, const TUyarlanmisBelge &U);
    static QVector<QPair<QRectF, QColor>> KutulariBul(QTextDocument &Belge, const TUyarlanmisBelge &U,
                                                      double EnAlt = -1);
    using TOlcu = TBelgeYerlesim::TOlcu;
    static TOlcu Olc(const TUyarlanmisBelge &U, int Genislik, int Parca, const std::function<bool()> &Dur = {});
    static QVector<int> Parcala(const TUyarlanmisBelge &U, int Parca);
    static int ParcaSayisi(qsizetype HtmlUzunluk) { return TBelgeYerlesim::ParcaSayisi(HtmlUzunluk); }
    using TCapaYer = TBelgeYerlesim::TCapaYer;
    static QVector<TCapaYer> CapaYerleri(QTextDocument &Belge, const TUyarlanmisBelge &U);

    using TKural = TCssAyristirici::TKural;

private:
    TCssAyristirici::TKurallar KurallarTopla(const TCssBasamak::TDugum &Kok) const;

    TCssAyristirici::TKurallar FKurallar;
};
