/*
 * Holds the parsed engine sheet and runs a script through the cascade with it. StilAyarla fills
 * FKurallar, and Uyarla and Kurallar only read it, so the sheet has to be set before them and not
 * changed while one of them runs, as no lock guards it. The static methods use none of this state
 * and pass straight on to TBelgeYerlesim.
 */
#include "engine/belge/CssUyarlayici.h"

#include "engine/belge/CssBasamak.h"
#include "engine/belge/CssYazici.h"

#include <QSet>

TCssUyarlayici::TCssUyarlayici() = default;
TCssUyarlayici::~TCssUyarlayici() = default;

void TCssUyarlayici::StilAyarla(const QString &Stil)
{
    // The parser is handed the list to fill, so without the clear a second call would keep the
    // rules of the former sheet.
    FKurallar.clear();
    TCssAyristirici::StilMetniAyristir(Stil, FKurallar);
    TCssAyristirici::TekrarlariAt(FKurallar, TCssBasamak::Ezer);
}

TUyarlanmisBelge TCssUyarlayici::Uyarla(const QString &Html, int Genislik, const std::function<bool()> &Dur) const
{
    auto kok = TCssBasamak::HtmlAyristir(Html);
    QStringList bloklar;
    TCssBasamak::StilleriTopla(*kok, bloklar);
    // A script with no style blocks needs no rules of its own, so FKurallar is used directly and
    // the copy and second merge in KurallarTopla are spared.
    if (bloklar.isEmpty())
        return TCssYazici::Yaz(FKurallar, *kok, Genislik, Dur);
    return TCssYazici::Yaz(KurallarTopla(*kok), *kok, Genislik, Dur);
}

TCssAyristirici::TKurallar TCssUyarlayici::Kurallar(const QString &Html) const
{
    return KurallarTopla(*TCssBasamak::HtmlAyristir(Html));
}

TCssAyristirici::TKurallar TCssUyarlayici::KurallarTopla(const TCssBasamak::TDugum &Kok) const
{
    // Style elements of the script follow the engine sheet, each a sheet of its own.
    // Stories often carry the same block: a text repeated later is read once, at
    // its last place, and rules repeated across blocks are kept once as well.
    QStringList bloklar;
    TCssBasamak::StilleriTopla(Kok, bloklar);
    QSet<QString> okunan;
    QStringList sirali;
    // Walking backwards meets the last copy of a text first, and prepending restores document
    // order: blocks A, B, A give B, A. Keeping the first A instead would let B win over rules that
    // the later A should override.
    for (qsizetype i = bloklar.size(); i-- > 0;)
        if (!okunan.contains(bloklar[i])) {
            okunan.insert(bloklar[i]);
            sirali.prepend(bloklar[i]);
        }
    TCssAyristirici::TKurallar kurallar;
    kurallar.reserve(FKurallar.size());
    // The rules are held by unique_ptr and this method is const, so each one is cloned; the merge
    // below then works on the copies and leaves FKurallar whole for the next script.
    for (const auto &k : FKurallar)
        kurallar.push_back(std::make_unique<TKural>(*k));
    for (const QString &b : std::as_const(sirali))
        TCssAyristirici::StilMetniAyristir(b, kurallar);
    // StilAyarla merged the engine sheet alone; this pass also covers repeats between it and the
    // blocks.
    TCssAyristirici::TekrarlariAt(kurallar, TCssBasamak::Ezer);
    return kurallar;
}

void TCssUyarlayici::BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik)
{
    TBelgeYerlesim::BelgeKur(Belge, U, Genislik);
}

void TCssUyarlayici::BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son)
{
    TBelgeYerlesim::BelgeKur(Belge, U, Genislik, Bas, Son);
}

QVector<double> TCssUyarlayici::KonumlariBul(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    return TBelgeYerlesim::KonumlariBul(Belge, U);
}

QVector<QPair<QRectF, QColor>> TCssUyarlayici::KutulariBul(QTextDocument &Belge, const TUyarlanmisBelge &U,
                                                           double EnAlt)
{
    return TBelgeYerlesim::KutulariBul(Belge, U, EnAlt);
}

TCssUyarlayici::TOlcu TCssUyarlayici::Olc(const TUyarlanmisBelge &U, int Genislik, int Parca,
                                          const std::function<bool()> &Dur)
{
    return TBelgeYerlesim::Olc(U, Genislik, Parca, Dur);
}

QVector<int> TCssUyarlayici::Parcala(const TUyarlanmisBelge &U, int Parca) { return TBelgeYerlesim::Parcala(U, Parca); }

QVector<TCssUyarlayici::TCapaYer> TCssUyarlayici::CapaYerleri(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    return TBelgeYerlesim::CapaYerleri(Belge, U);
}
