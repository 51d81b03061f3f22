#pragma once
// The engine's small CSS reader: rule sets, selectors, declarations and the values
// (lengths, colours) the cascade needs. No state: any thread may call it.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

namespace TCssAyristirici {

struct TSecimParca {
    QString Etiket;   // empty or "*" = any
    QStringList Kodlar, Siniflar, SahteSiniflar;
    struct TNit {
        QString Ad, Islem, Deger;
    };
    QVector<TNit> Nitelikler;
    bool SahteOge = false;   // ::before and the like: generated content, never matched
    QChar Baglac;            // combinator to the part on the left: ' ', '>', or null
};

struct TSecim {
    QVector<TSecimParca> Parcalar;
    int Ozgulluk = 0;   // ids × 10000 + classes × 100 + tags, each count at most 99
};

struct TBildirim {
    QString Ad, Deger;
    bool Onemli = false;
    int Sira = 0;   // the place of the rule it was written in: where it competes in the cascade
};

struct TKural {
    TSecim Secim;
    QVector<TBildirim> Bildirimler;
    int Sira = 0;
};
using TKurallar = std::vector<std::unique_ptr<TKural>>;

// The declarations of a rule body or a style attribute, "!important" taken off.
QVector<TBildirim> BildirimlerAyristir(const QString &metin);
// One selector of a list; false for what the output never matches (sibling combinators,
// a bad attribute test).
bool SecimAyristir(const QString &metin, TSecim &secim);
// Appends the rules of a style sheet in their order, numbered on from the last rule
// given. The rules of @media blocks that a screen applies are read in place; other
// at-rules are skipped.
void StilMetniAyristir(const QString &css0, TKurallar &kurallar);
// Whether a screen applies an @media block with this query list. Queries with
// conditions are not evaluated and do not apply.
bool MedyaUyar(const QString &sorgu);
// Whether applying b replaces whatever an earlier declaration of its property set
// (a value the cascade takes, not one it passes over).
using TEzer = bool (*)(const TBildirim &b);
// Rules of one selector become one entry at the place of the last of them: a
// declaration that a later one of the same selector, property and importance
// repeats, or replaces as ezer says, can never win and is dropped. Every
// declaration kept competes at its own place, so the cascade is unchanged.
void TekrarlariAt(TKurallar &kurallar, TEzer ezer = nullptr);
// A length in pixels; em and % against the given bases.
double Uzunluk(const QString &v, double em, double yuzdeTaban, bool *ok = nullptr);
// Invalid when the text is not a colour.
QColor RenkCoz(const QString &v0);

}   // namespace TCssAyristirici
