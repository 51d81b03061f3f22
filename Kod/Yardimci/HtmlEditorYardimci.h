#pragma once

// Operations on the script document: stories are body-level h1 headers with the nodes that
// follow them up to the next header. Every operation takes the document first, so the
// editor can run them on its live document and the engine on the one it received.

#include "Yardimci/Corvane/HtmlDom.h"

#include <QList>
#include <QString>
#include <QStringList>

// A place in the document: inside a text node, Ofset counts UTF-16 units (0 = before the
// first character); inside an element (or the document node), Ofset is a child index.
struct THtmlKonum {
    THtmlDugum *Dugum = nullptr;
    int Ofset = 0;
};

// One text run of the find table.
struct TZincirOge {
    THtmlDugum *Oge = nullptr;   // the text node
    QString Metin;               // its text, folded unless the search is case-sensitive
    int GlobalBas = 0;           // 1-based position of its first character in the haystack
    int GlobalSon = 0;           // GlobalBas + length - 1
};

// The find's haystack: every run folded and laid end to end (gaps hold U+0000).
// It can be kept between finds while the document does not change.
struct TBulTablo {
    QList<TZincirOge> Zincir;
    QString Samanlik;
    bool HarfDuyarli = false;
};

struct TBulSonuc {
    bool Bulundu = false;
    THtmlKonum Bas;   // caret at the first matched character
    THtmlKonum Son;   // just after the last matched character
};

class THtmlEditor_Yardimci {
public:
    // Style properties removed by the import clean-up.
    static const QStringList &YerelSilinecekler();
    static const QStringList &IthalSilinecekler();
    static const QStringList &BaslikIciSilinecekler();

    // All elements with that tag (no letter case) in document order, not looking inside a match.
    static QList<THtmlDugum *> EtiketOgeleriGetir(const THtmlBelge &belge, QStringView etiket);
    static QList<THtmlDugum *> BasliklariGetir(const THtmlBelge &belge);
    // The id of every header in document order (empty text for a header without one).
    static QStringList BaslikKodlariGetir(const THtmlBelge &belge);
    static bool BaslikIcindeMi(const THtmlDugum *dugum);
    // The nearest element at or above the caret node whose tag is exactly `etiket`, or nullptr.
    static THtmlDugum *UstEtiketBul(const THtmlDugum *imlec, QStringView etiket);

    static bool BookmarkMi(const THtmlDugum *dugum);
    // The bookmark at the caret: the first element at or above the caret node, if it is one.
    static THtmlDugum *ImlectekiBookmark(const THtmlDugum *imlec);
    // Removes the bookmark at the caret; false when there is none.
    static bool BookmarkSil(THtmlBelge &belge, const THtmlDugum *imlec);
    // Inserts the bookmark span at the place; returns it.
    static THtmlDugum *BookmarkKoy(THtmlBelge &belge, THtmlKonum konum);
    // The next (or previous) navigation stop after `bas` in document order, or nullptr at the end.
    // Stops are bookmarks; with paragrafli also p, br and h2..h6 (never h1).
    static THtmlDugum *BookmarkDurakBul(const THtmlBelge &belge, const THtmlDugum *bas, bool ileri, bool paragrafli);
    static int BookmarklariTemizle(THtmlBelge &belge);

    // A fresh story id: 12 characters of 0-9 and a-z.
    static QString YeniKod();
    static void BaslikKodlariDuzelt(THtmlBelge &belge, const QList<THtmlDugum *> *basliklar = nullptr);
    static void OgeKodlariDuzelt(THtmlBelge &belge);

    // Jump marker "<promptercursor/>": at most one; inserting removes the others first.
    static THtmlDugum *PrompterImlecEkle(THtmlBelge &belge, THtmlKonum konum);
    static int PrompterImlecTemizle(THtmlBelge &belge);

    // The document as well-formed XML (values escaped, names made valid).
    static QString BelgeXmlMetni(const THtmlBelge &belge);

    // Lifts every nested header to body level; true when something moved.
    static bool IcBasliklariCikar(THtmlBelge &belge);
    // The same, marking the document modified when it changed it.
    static bool BasliklariDuzlestir(THtmlBelge &belge);
    // Moves story `kaynak` before story `hedef` (an index at or beyond the count: to the end).
    static bool HaberSiraTasi(THtmlBelge &belge, int kaynak, int hedef);
    // Hides or shows the story with that id; true when an attribute changed.
    static bool HaberGizliAyarla(THtmlBelge &belge, const QString &kod, bool gizli);
    // For the engine's output: removes hidden stories as whole ranges (header with `disabled`
    // up to the next header, loose text included) and every other `disabled` element.
    // Returns the number of stories removed.
    static int GizliHaberleriKaldir(THtmlBelge &belge);

    // Cleans style attributes after loading a file; true when anything changed.
    static bool IceAktarimStilTemizle(THtmlBelge &belge, bool ithal);

    // The text runs of the find (text in head, script and style is not searched).
    static QList<TZincirOge> ZincirOlustur(const THtmlBelge &belge, bool harfDuyarli);
    // Finds the text from the caret (none: from the start) forwards or backwards.
    static TBulSonuc MetinBul(const THtmlBelge &belge, const QString &metin, bool geri, bool harfDuyarli,
                              THtmlKonum imlec = {});
    static TBulTablo BulTabloOlustur(const THtmlBelge &belge, bool harfDuyarli);
    static TBulSonuc MetinBul(const TBulTablo &tablo, const QString &metin, bool geri, THtmlKonum imlec = {});
    // Lower-cases without changing the length (one unit for one unit), so offsets stay true.
    static QString Katla(const QString &metin);
};
