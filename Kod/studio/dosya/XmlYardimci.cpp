/*
 * Parses XML into a tree of owned nodes and selects elements from it by short paths. Both Yukle
 * overloads feed a stream reader to Oku, which builds the new tree aside and stores it only when
 * parsing has succeeded. Sec then walks down from the document node or from a given node, with the
 * prefixes registered on the document object, not those the file declares. The node pointers it
 * returns belong to the tree and dangle once another Yukle succeeds.
 */
#include "studio/dosya/XmlYardimci.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// Office documents nest a few dozen levels; far deeper is a hostile file, and
// a bound keeps the tree's destruction from exhausting the stack.
constexpr int EnDerin = 256;

// Being noreturn, it can end a case of the switch in Oku without a break.
[[noreturn]] void Bozuk(const QString &neden) { throw TBelgeHata(TBelgeHataTur::Bozuk, neden.toStdString()); }

}   // namespace

QString TXmlDugum::MetinIcerik() const
{
    if (MetinMi)
        return Metin;
    QString s;
    // Iterative walk: the text below, in document order.
    std::vector<std::pair<const TXmlDugum *, size_t>> yigin{{this, 0}};
    while (!yigin.empty()) {
        // d and i refer into the stack's last entry. The index is advanced before push_back below,
        // which may move the entries and leave both references dangling.
        auto &[d, i] = yigin.back();
        if (i >= d->Cocuklar.size()) {
            yigin.pop_back();
            continue;
        }
        const TXmlDugum *c = d->Cocuklar[i++].get();
        if (c->MetinMi)
            s += c->Metin;
        else
            yigin.push_back({c, 0});
    }
    return s;
}

void TXmlBelge::Yukle(const QString &xml)
{
    QXmlStreamReader r(xml);
    Oku(r);
}

void TXmlBelge::Yukle(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    Oku(r);
}

void TXmlBelge::Oku(QXmlStreamReader &r)
{
    // A nameless node stands above the root element, so the first step of a "/" path can match the
    // root like any other child.
    auto kok = std::make_unique<TXmlDugum>();
    TXmlDugum *gecerli = kok.get();
    int derinlik = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD: Bozuk(QStringLiteral("a document type declaration is not accepted"));
        case QXmlStreamReader::StartElement: {
            // Depth 256 is still accepted; the 257th open element ends the parse.
            if (++derinlik > EnDerin)
                Bozuk(QStringLiteral("elements nested too deeply"));
            auto d = std::make_unique<TXmlDugum>();
            d->Ad = r.qualifiedName().toString();
            d->AdUzay = r.namespaceUri().toString();
            d->YerelAd = r.name().toString();
            for (const QXmlStreamAttribute &o : r.attributes())
                d->Ozellikler.append({o.qualifiedName().toString(), o.namespaceUri().toString(), o.name().toString(),
                                      o.value().toString()});
            d->Ebeveyn = gecerli;
            // The raw pointer is taken before the move, which leaves d empty.
            TXmlDugum *yeni = d.get();
            gecerli->Cocuklar.push_back(std::move(d));
            gecerli = yeni;
            break;
        }
        case QXmlStreamReader::EndElement:
            --derinlik;
            gecerli = gecerli->Ebeveyn;
            break;
        case QXmlStreamReader::Characters: {
            if (gecerli == kok.get())
                break;   // white space around the root element
            // Text that arrives in pieces is joined into one node. Comments fall to the default
            // case, so "a<!-- x -->b" also gives the single text "ab".
            if (!gecerli->Cocuklar.empty() && gecerli->Cocuklar.back()->MetinMi) {
                gecerli->Cocuklar.back()->Metin += r.text();
                break;
            }
            auto t = std::make_unique<TXmlDugum>();
            t->MetinMi = true;
            t->Metin = r.text().toString();
            t->Ebeveyn = gecerli;
            gecerli->Cocuklar.push_back(std::move(t));
            break;
        }
        default: break;
        }
    }
    // An error makes atEnd() true and ends the loop like a normal end, so it has to be told apart
    // here.
    if (r.hasError())
        Bozuk(QStringLiteral("%1 (line %2, column %3)").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber()));
    if (kok->Cocuklar.empty())
        Bozuk(QStringLiteral("no root element"));
    FKok = std::move(kok);
}

QList<const TXmlDugum *> TXmlBelge::Sec(const TXmlDugum *baglam, QStringView yol) const
{
    QList<const TXmlDugum *> kume;
    if (yol.startsWith(u"./")) {
        if (!baglam)
            return kume;
        kume.append(baglam);
        yol = yol.mid(2);
    } else if (yol.startsWith(u'/')) {
        if (!FKok)
            return kume;
        kume.append(FKok.get());
        yol = yol.mid(1);
    } else {
        return kume;
    }
    // Each step replaces the set by the matching children of its members, which keeps document
    // order. Empty steps are dropped: "//" means the same as "/", and "/" alone gives the document
    // node itself.
    for (QStringView adim : yol.split(u'/', Qt::SkipEmptyParts)) {
        const qsizetype iki = adim.indexOf(u':');
        if (iki < 0)
            return {};
        const auto uzay = FOnekler.constFind(adim.left(iki).toString());
        if (uzay == FOnekler.constEnd())
            return {};
        const QStringView ad = adim.mid(iki + 1);
        QList<const TXmlDugum *> sonraki;
        for (const TXmlDugum *d : kume)
            for (const auto &c : d->Cocuklar)
                if (c->Esit(*uzay, ad))
                    sonraki.append(c.get());
        kume = std::move(sonraki);
        if (kume.isEmpty())
            break;
    }
    return kume;
}

const TXmlDugum *TXmlBelge::TekSec(const TXmlDugum *baglam, QStringView yol) const
{
    const QList<const TXmlDugum *> k = Sec(baglam, yol);
    return k.isEmpty() ? nullptr : k.first();
}

std::unique_ptr<TXmlBelge> XmlBelgeOlustur(const QString &Kaynak)
{
    auto belge = std::make_unique<TXmlBelge>();
    // Without a source the document has no tree yet: Kok() is null and "/" paths select nothing
    // until Yukle is called.
    if (Kaynak.isEmpty())
        return belge;
    QFile f(Kaynak);
    if (!f.open(QIODevice::ReadOnly))
        throw TBelgeHata(TBelgeHataTur::Bozuk, (Kaynak + QStringLiteral(": ") + f.errorString()).toStdString());
    belge->Yukle(f.readAll());
    return belge;
}

QString XmlOzellikMetniGetir(const TXmlDugum *Dugum, const QString &Ad)
{
    if (!Dugum || Dugum->MetinMi)
        return QString();
    for (const TXmlDugum::TOzellik &o : Dugum->Ozellikler)
        if (o.Ad == Ad)
            return o.Deger;
    return QString();
}
