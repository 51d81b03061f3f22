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
    int Ozgulluk = 0;
};

struct TBildirim {
    QString Ad, Deger;
    bool Onemli = false;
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
// Appends the rules of a style sheet in their order; at-rules are skipped.
void StilMetniAyristir(const QString &css0, TKurallar &kurallar);
// Drops every rule that a later rule repeats exactly (the same selector and the same
// declarations): the later copy wins wherever the earlier one would, so the cascade
// is unchanged. The rules kept are numbered again in their order.
void TekrarlariAt(TKurallar &kurallar);
// A length in pixels; em and % against the given bases.
double Uzunluk(const QString &v, double em, double yuzdeTaban, bool *ok = nullptr);
// Invalid when the text is not a colour.
QColor RenkCoz(const QString &v0);

}   // namespace TCssAyristirici
