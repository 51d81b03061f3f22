#include "engine/belge/CssUyarlayici.h"

#include "engine/belge/CssBasamak.h"
#include "engine/belge/CssYazici.h"

TCssUyarlayici::TCssUyarlayici() = default;
TCssUyarlayici::~TCssUyarlayici() = default;

void TCssUyarlayici::StilAyarla(const QString &Stil)
{
    FKurallar.clear();
    TCssAyristirici::StilMetniAyristir(Stil, FKurallar);
}

TUyarlanmisBelge TCssUyarlayici::Uyarla(const QString &Html, int Genislik) const
{
    auto kok = TCssBasamak::HtmlAyristir(Html);

    // style elements of the script follow the engine sheet
    QString belgeCss;
    TCssBasamak::StilleriTopla(*kok, belgeCss);
    std::vector<std::unique_ptr<TKural>> ekKurallar;
    const std::vector<std::unique_ptr<TKural>> *kurallar = &FKurallar;
    if (!belgeCss.isEmpty()) {
        for (const auto &k : FKurallar) {
            auto c = std::make_unique<TKural>(*k);
            ekKurallar.push_back(std::move(c));
        }
        TCssAyristirici::StilMetniAyristir(belgeCss, ekKurallar);
        kurallar = &ekKurallar;
    }
    return TCssYazici::Yaz(*kurallar, *kok, Genislik);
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

TCssUyarlayici::TOlcu TCssUyarlayici::Olc(const TUyarlanmisBelge &U, int Genislik, int Parca)
{
    return TBelgeYerlesim::Olc(U, Genislik, Parca);
}

QVector<int> TCssUyarlayici::Parcala(const TUyarlanmisBelge &U, int Parca) { return TBelgeYerlesim::Parcala(U, Parca); }

QVector<TCssUyarlayici::TCapaYer> TCssUyarlayici::CapaYerleri(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    return TBelgeYerlesim::CapaYerleri(Belge, U);
}
