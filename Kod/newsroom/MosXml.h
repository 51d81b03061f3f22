#pragma once
// One MOS message in memory. Not an XML parser: a cutter that keeps element
// contents as raw text (child markup included, nothing decoded), because the
// running-order handling depends on these raw cuts. Tags are compared
// exactly; an opening tag may carry attributes ("<storyBody a='1'>") and
// attribute values may use either quote. Value type, usable on any thread.

#include "Yardimci/Corvane/GenelYardimci.h"

#include <QString>
#include <QVector>

class TAyar;

// Port a message arrived on.
enum class TMosSunucuKatman { skLower, skUpper };

// One top-level child of <mos>.
struct TXmlOge {
    QString Etiket;      // name; "roReqAll/" for a bare self-closing tag
    QString Deger;       // raw text between the tags; empty without a closing tag
    QString Parametre;   // raw opening-tag text after the name (the attributes)
};
// Moved by memory copy when the array grows (a message may hold millions).
Q_DECLARE_TYPEINFO(TXmlOge, Q_RELOCATABLE_TYPE);
using TXmlOgeDizi = QVector<TXmlOge>;

// Where an element lies in a text (0-based indexes).
struct TMosOgeYer {
    int Bas = -1;     // its "<"
    int IcBas = -1;   // first character after the opening tag
    int IcSon = -1;   // the "<" of its closing tag (== IcBas when self-closing)
    int Son = -1;     // just after its closing tag
};

// Finds the first element named Ad at or after Baslangic: "<Ad" followed by
// ">", "/" or white space, up to the next closing tag of that name (a nested
// block of the same name is cut short). False when the opening tag or, for
// an element that is not self-closing, its closing tag is missing.
bool MosOgeBul(const QString &Metin, int Baslangic, const QString &Ad, TMosOgeYer &Yer);
// Inner raw text of the first such element; empty when none.
QString MosOgeIc(const QString &Metin, const QString &Ad);
// Every such element, left to right: inner texts (Kirp) or whole blocks.
Corvane::TMetinDizi MosOgeler(const QString &Metin, const QString &Ad, bool Kirp);
// Value of attribute Ad in the attribute text of a tag, "..." or '...';
// empty when missing.
QString MosOznitelik(const QString &Parametre, const QString &Ad);
// Raw element text to plain text: the five XML entities and numeric
// character references are resolved, markup inside is dropped.
QString MosMetin(const QString &Ham);

struct TMosXml {
    TXmlOgeDizi Ogeler;
    QString Xml;   // the whole text given to XmlYukle
    TMosSunucuKatman SunucuKatman = TMosSunucuKatman::skLower;
    QString VeriTur;     // the message type
    QString VeriMosID;   // received IDs, raw
    QString VeriNcsID;
    QString VeriMsgID;
    QString VeriRoID;

    void Temizle();
    // True when Metin held a <mos> ... </mos> message; false leaves the
    // record as it was.
    bool XmlYukle(const QString &Metin);

    int OgeBul(const QString &Etiket, int Kacinci = 0) const;
    bool OgeVarmi(const QString &Etiket) const { return OgeBul(Etiket) >= 0; }
    QString OgeDeger(const QString &Etiket, int Kacinci = 0) const;
    TXmlOgeDizi OgelerBul(const QString &Etiket) const;
    QString TurDegerGetir() const;
    TXmlOge TurOgeGetir() const;
    // First child of the type element, trimmed.
    QString TurAltOgeDeger(const QString &Etiket) const;
    Corvane::TMetinDizi TurAltOgelerDizi(const QString &Etiket, bool Kirp) const;

    // A story body turned into prompter HTML with the MOS settings of the
    // record Ayar (UI thread: the settings change there).
    QString VeriDuzelt(const QString &Metin) const;
    static QString VeriDuzelt(const QString &Metin, const TAyar &Ayarlar);
    // The hidden-text and comment-bracket steps alone (the iNews clean-up
    // shares them).
    static QString GizliVeYorumDuzelt(const QString &Metin, const TAyar &Ayarlar);
};
