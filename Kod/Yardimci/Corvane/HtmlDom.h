#pragma once

// A small DOM of our own for the script HTML, with a tolerant reader and a writer.
// Tag and attribute names keep their spelling (storyPresenter, o:p); unknown and empty
// elements survive; "<x/>" is an empty element for every tag. Elements nested deeper than
// 512 levels are read as siblings of the deepest one, as browsers do. Nodes belong to their
// document (THtmlBelge) and stay valid until it is destroyed, also when detached, so
// pointers held during an operation never dangle. Every walk is iterative: deeply
// nested input cannot exhaust the stack.

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class THtmlBelge;

enum class THtmlDugumTur : unsigned char {
    Belge,      // the document node (root of the tree)
    Oge,        // element
    Metin,      // text (decoded; entities resolved)
    Yorum,      // <!--...--> (Metin holds the inside)
    Bildirim,   // <!DOCTYPE ...>, <![if ...]>, <?xml ...?> (Metin holds everything between "<" and ">")
};

struct THtmlOznitelik {
    QString Ad;             // as written
    QString Deger;          // decoded
    bool DegerVar = true;   // false for a bare attribute such as `disabled`
};

class THtmlDugum {
public:
    THtmlDugumTur Tur() const { return FTur; }
    bool OgeMi() const { return FTur == THtmlDugumTur::Oge; }
    bool MetinMi() const { return FTur == THtmlDugumTur::Metin; }

    // Element name as written, or empty for other kinds.
    const QString &Ad() const { return FAd; }
    void AdAyarla(const QString &ad) { FAd = ad; }
    // ASCII case-insensitive comparison of the element name ("h1" matches "H1").
    bool AdEsit(QStringView ad) const;

    // Text of a text node, inside of a comment, or text of a declaration.
    const QString &Metin() const { return FMetin; }
    void MetinAyarla(const QString &metin) { FMetin = metin; }
    void MetinEkle(QStringView ek) { FMetin += ek; }
    // Text node inside script/style: written back unescaped.
    bool Ham() const { return FHam; }
    void HamAyarla(bool ham) { FHam = ham; }
    // Element written as "<x/>" when it has no children (as it was read, or as created).
    bool KendiKapali() const { return FKendiKapali; }
    void KendiKapaliAyarla(bool k) { FKendiKapali = k; }

    // Attributes in their order. Name lookup ignores ASCII letter case.
    const std::vector<THtmlOznitelik> &Oznitelikler() const { return FOzn; }
    bool OznVar(QStringView ad) const;
    QString Ozn(QStringView ad) const;                         // value, empty when missing
    void OznAyarla(const QString &ad, const QString &deger);   // set (keeps position) or append
    void OznAyarlaDegersiz(const QString &ad);                 // bare attribute, e.g. disabled
    bool OznSil(QStringView ad);
    // Replaces all attributes (names are taken as given; keep them unique).
    void OznitelikleriAyarla(std::vector<THtmlOznitelik> ozn) { FOzn = std::move(ozn); }
    // True when the class attribute holds the word (exact, blank separated).
    bool SinifVar(QStringView sinif) const;

    THtmlDugum *Ebeveyn() const { return FEbeveyn; }
    THtmlDugum *IlkCocuk() const { return FIlk; }
    THtmlDugum *SonCocuk() const { return FSon; }
    THtmlDugum *Onceki() const { return FOnceki; }
    THtmlDugum *Sonraki() const { return FSonraki; }
    bool CocukVar() const { return FIlk != nullptr; }
    int CocukSayisi() const;
    THtmlDugum *IlkOgeCocuk() const;   // first child that is an element

    // Document order inside the subtree of `kok` (nullptr: whole tree): first child, else
    // next sibling, else the next sibling of the nearest ancestor that has one.
    THtmlDugum *SonrakiSira(const THtmlDugum *kok = nullptr) const;
    // Same, but not into this node's children.
    THtmlDugum *SonrakiSiraAtla(const THtmlDugum *kok = nullptr) const;
    // Reverse document order (the node before this one when walking forwards).
    THtmlDugum *OncekiSira(const THtmlDugum *kok = nullptr) const;

    // Tree changes. A node being inserted is detached from its old place first. Only nodes of
    // the same document are accepted (nodes of another one come over with THtmlBelge::Kopyala);
    // an insert that would make a node its own ancestor is ignored.
    void CocukEkle(THtmlDugum *cocuk);                         // append as last child
    void OnuneEkle(THtmlDugum *yeni, THtmlDugum *referans);    // referans == nullptr: append
    void ArdinaEkle(THtmlDugum *yeni, THtmlDugum *referans);   // insert after referans (a child)
    void Ayir();   // detach from the parent (the node stays usable and owned by its document)
    // Replace this node by its children (in place), then detach it.
    void Coz();

    // Concatenated text of all text nodes below (the node's own text for a text node).
    QString MetinIcerik() const;

    THtmlBelge *Belge() const { return FBelge; }

private:
    friend class THtmlBelge;
    THtmlDugumTur FTur = THtmlDugumTur::Oge;
    bool FHam = false;
    bool FKendiKapali = false;
    QString FAd;
    QString FMetin;
    std::vector<THtmlOznitelik> FOzn;
    THtmlBelge *FBelge = nullptr;
    THtmlDugum *FEbeveyn = nullptr;
    THtmlDugum *FIlk = nullptr;
    THtmlDugum *FSon = nullptr;
    THtmlDugum *FOnceki = nullptr;
    THtmlDugum *FSonraki = nullptr;
};

class THtmlBelge {
public:
    THtmlBelge();
    explicit THtmlBelge(QStringView html);
    explicit THtmlBelge(const QString &html) : THtmlBelge(QStringView(html)) {}
    THtmlBelge(const THtmlBelge &) = delete;
    THtmlBelge &operator=(const THtmlBelge &) = delete;

    // Replace the whole tree by the parsed HTML (earlier node pointers become invalid).
    // Never fails: malformed input gives some tree.
    void Yukle(QStringView html);
    // The whole document as HTML (the "outer HTML" that is saved and sent).
    QString Yaz() const;
    // One node with its subtree as HTML.
    static QString Yaz(const THtmlDugum *dugum);
    static void Yaz(const THtmlDugum *dugum, QString &hedef);

    THtmlDugum *Kok() const { return FKok; }   // the document node
    // The first element child of the document node (normally "html"), or nullptr.
    THtmlDugum *BelgeOgesi() const;
    // The "body" element (searched below the document node and "html"), or nullptr.
    THtmlDugum *Govde() const;
    // The node whose children are the stories: the body, else the html element, else the
    // document node itself (a fragment without html/body).
    THtmlDugum *HikayeKabi() const;

    THtmlDugum *OgeOlustur(const QString &ad);
    THtmlDugum *MetinOlustur(const QString &metin);
    THtmlDugum *YorumOlustur(const QString &metin);
    THtmlDugum *BildirimOlustur(const QString &metin);   // text between "<" and ">"

    // Copy of a node of any document into this one; derin: with its subtree.
    THtmlDugum *Kopyala(const THtmlDugum *kaynak, bool derin);

    // Modified mark of the script (set by the operations that change it).
    bool Degisti() const { return FDegisti; }
    void DegistiAyarla(bool d) { FDegisti = d; }

    // Number of nodes created in this document (also detached ones); for diagnostics.
    int DugumSayisi() const { return FDugumSayisi; }

    // HTML escaping used by the writer: & < > (and U+00A0 as &nbsp;) in text; also " in values.
    static QString MetinKodla(QStringView metin);
    static QString DegerKodla(QStringView deger);
    // Decodes character references (named and numeric) in a text.
    static QString VarlikCoz(QStringView metin);
    // Elements that never have children ("br", "img", ...), name compared without case.
    static bool BosOgeMi(QStringView ad);

private:
    THtmlDugum *Yeni(THtmlDugumTur tur);
    THtmlDugum *Yeni(THtmlDugumTur tur, const QString &metin);   // text, comment, declaration
    // Nodes live in blocks that never move, so pointers stay valid as the document grows.
    std::vector<std::unique_ptr<THtmlDugum[]>> FBloklar;
    int FDugumSayisi = 0;
    THtmlDugum *FKok = nullptr;
    bool FDegisti = false;
};
