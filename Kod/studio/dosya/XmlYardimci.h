#pragma once
// A small read-only XML tree for the documents the Studio imports, with the
// few path selections the slide reader needs. Built on QXmlStreamReader: no
// DTD is accepted (so no entities of the file's own and nothing external is
// ever loaded) and white space is kept as written. Any thread; a tree is used
// by one thread at a time.
#include "studio/dosya/BelgeHata.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class QXmlStreamReader;

struct TXmlDugum {
    bool MetinMi = false;
    QString Ad;        // qualified name as written ("a:t"); empty for text
    QString AdUzay;    // namespace URI
    QString YerelAd;   // local name
    QString Metin;     // text of a text node
    struct TOzellik {
        QString Ad, AdUzay, YerelAd, Deger;
    };
    QList<TOzellik> Ozellikler;
    std::vector<std::unique_ptr<TXmlDugum>> Cocuklar;
    TXmlDugum *Ebeveyn = nullptr;

    // Concatenated text of every text node below.
    QString MetinIcerik() const;
    // True for an element of that namespace and local name.
    bool Esit(const QString &adUzay, QStringView yerelAd) const
    {
        return !MetinMi && YerelAd == yerelAd && AdUzay == adUzay;
    }
};

class TXmlBelge {
public:
    // Replaces the tree by the parsed text; throws TBelgeHata (Bozuk) with the
    // parser's message and position when the text is not well-formed XML.
    void Yukle(const QString &xml);
    // The same for bytes, decoded as the XML declaration says (UTF-8 without one).
    void Yukle(const QByteArray &xml);

    // Prefixes the selections use ("p" -> PresentationML main namespace ...).
    void SecimAdUzayiAyarla(const QString &onek, const QString &adUzay) { FOnekler.insert(onek, adUzay); }

    // Elements along a path of "prefix:name" steps joined by "/". A path that
    // starts with "/" begins at the document (its first step is the root
    // element); "./" begins at baglam. Unknown prefixes select nothing.
    QList<const TXmlDugum *> Sec(const TXmlDugum *baglam, QStringView yol) const;
    const TXmlDugum *TekSec(const TXmlDugum *baglam, QStringView yol) const;

    const TXmlDugum *Kok() const { return FKok.get(); }   // the document node
    QString AdUzayi(const QString &onek) const { return FOnekler.value(onek); }

private:
    void Oku(QXmlStreamReader &r);
    std::unique_ptr<TXmlDugum> FKok;
    QHash<QString, QString> FOnekler;
};

// A new, empty document; with a source (a local file path) the file is read
// and parsed. Addresses are not loaded. Throws TBelgeHata when the file is
// missing, unreadable or not well-formed.
std::unique_ptr<TXmlBelge> XmlBelgeOlustur(const QString &Kaynak = QString());
// The value of the node's attribute (qualified name as written, or the local
// name of an attribute without prefix); empty when the node is missing or has
// no such attribute.
QString XmlOzellikMetniGetir(const TXmlDugum *Dugum, const QString &Ad);
