#pragma once
// The cascade: which rules match a node of our light copy of the script's DOM, and
// the computed style of an element from its parent's, the browser defaults, the
// presentational attributes, the rules and the style attribute. No state: any
// thread may call it.

#include "engine/belge/CssAyristirici.h"

#include <QColor>
#include <QPair>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

namespace TCssBasamak {

// The tree the cascade works on: a light copy of the script's DOM.
struct TDugum {
    QString Etiket;   // lower case; empty for a text node
    QString Metin;
    QVector<QPair<QString, QString>> Nitelikler;
    std::vector<std::unique_ptr<TDugum>> Cocuklar;
    TDugum *Ust = nullptr;

    bool NitelikVar(const QString &ad) const
    {
        for (const auto &n : Nitelikler)
            if (n.first == ad)
                return true;
        return false;
    }
    QString Nitelik(const QString &ad) const
    {
        for (const auto &n : Nitelikler)
            if (n.first == ad)
                return n.second;
        return {};
    }
    bool SinifVar(const QString &s) const
    {
        for (const auto &n : Nitelikler) {
            if (n.first != QLatin1String("class"))
                continue;
            for (const auto p : QStringView(n.second).tokenize(u' ', Qt::SkipEmptyParts))
                if (p == s)
                    return true;
        }
        return false;
    }
    TDugum *Ekle(std::unique_ptr<TDugum> d)
    {
        d->Ust = this;
        Cocuklar.push_back(std::move(d));
        return Cocuklar.back().get();
    }
};

// The script read by the shared DOM reader, its hidden stories removed as the script
// conventions define them.
std::unique_ptr<TDugum> HtmlAyristir(const QString &h);
// The text of each of the script's own style elements, in document order.
void StilleriTopla(const TDugum &d, QStringList &css);
// The first element with that tag, in document order.
const TDugum *EtiketBul(const TDugum &d, const QString &e);

// Whether the selector matches the node (its ancestors for the combinators).
bool SecimUyar(const TCssAyristirici::TSecim &s, const TDugum &d);

// Whether applying b replaces whatever an earlier declaration of its property set:
// the merging of rules of one selector (TCssAyristirici::TekrarlariAt) drops the
// earlier ones only then.
bool Ezer(const TCssAyristirici::TBildirim &b);

// Computed style of one element (only what the output needs).
struct TStil {
    // inherited
    QColor Renk{Qt::black};
    double Boyut = 16;
    QString Aile = "serif";
    int Kalinlik = 400;
    bool Italik = false;
    QString Donusum;
    QString Hiza;
    QString SatirYuk;   // as written: "1.5", "20px", "150%"
    bool Rtl = false;
    bool Gorunmez = false;   // visibility: hidden
    bool Pre = false;
    bool KelimeBol = false;
    QString ListeTuru;   // list-style-type
    // not inherited
    QString Gorunum = "inline";
    QColor Zemin;
    double M[4] = {0, 0, 0, 0};   // margin top, right, bottom, left
    double D[4] = {0, 0, 0, 0};   // padding
    double Yukseklik = -1;
    QString Dekor;
    QString DikeyHiza;
    QString Gen;         // width as written ("30%", "200px")
    double Kenar = -1;   // border width; -1 none given
    QColor KenarRenk;
    bool KenarBirlesik = false;   // border-collapse: collapse
};

// The rules filed by what an element must have itself to match the last part
// of their selector (its id, else a class, else its tag): an element is tested
// only against the rules that can apply to it, so the cascade grows with the
// script and not with the script times its style blocks. The rules must
// outlive it.
class TKuralDizin {
public:
    explicit TKuralDizin(const TCssAyristirici::TKurallar &kurallar);
    // The rules that may match d, each once, in no set order.
    void Adaylar(const TDugum &d, QVector<const TCssAyristirici::TKural *> &liste) const;

private:
    QHash<QString, QVector<const TCssAyristirici::TKural *>> FKod, FSinif, FEtiket;
    QVector<const TCssAyristirici::TKural *> FGenel;
};

// The style of d, whose parent has ust, under the rules in their order.
TStil Hesapla(const TKuralDizin &dizin, const TDugum &d, const TStil &ust);
TStil Hesapla(const TCssAyristirici::TKurallar &kurallar, const TDugum &d, const TStil &ust);

}   // namespace TCssBasamak
