#pragma once
// The Studio's copy of the script kept in step with the editor page, and the
// undo history. Both sides see the body as a list of units (an element, a
// comment, or a run of adjacent text nodes), so a change is "units [bas,
// bas+silinen) became these": typing re-reads one story, never the document.
// A place in the document is a path of unit indexes from the body down, ending
// with a text offset (inside a text run) or a unit index (inside an element).
// UI thread only.

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include <QElapsedTimer>
#include <functional>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVector>

// One change, applied alike to the page and to our copy.
struct TBirimIslem {
    enum TTur { Degistir, Tasi, Ozn } Tur = Degistir;
    int Bas = 0;         // Degistir, Tasi: first unit
    int Silinen = 0;     // Degistir: units removed
    QStringList Html;    // Degistir: the units put there
    int Adet = 0;        // Tasi: units moved ...
    int Hedef = 0;       // ... before this unit (numbered before the move; count: to the end)
    QJsonArray Yol;      // Ozn: path of the element
    QString Ad, Deger;   // Ozn: attribute; Sil: remove it
    bool Sil = false;

    QJsonObject Json() const;
    static TBirimIslem Json(const QJsonObject &o);
};

class TBelgeEsitleyici {
public:
    struct TBirim {
        THtmlDugum *Ilk = nullptr;
        THtmlDugum *Son = nullptr;
        bool Metin = false;
    };

    TBelgeEsitleyici();

    THtmlBelge &Belge() { return FBelge; }
    const THtmlBelge &Belge() const { return FBelge; }

    // Replaces the document; the history starts empty.
    void Yukle(const QString &html);
    // The body's units as the page gets them.
    QString GovdeIcHtml() const;
    QStringList BirimHtmlleri() const;
    int BirimSayisi() const { return Birimler().size(); }

    QVector<TBirim> Birimler() const;
    // Digest of the body as the page computes it for each change it reports:
    // FNV-1a over each unit's element names, attributes sorted by name and
    // text, then over the units' digests. The units' digests are kept and
    // patched by the changes applied here; anything else that changes the
    // document in place says so with NesilArttir.
    quint32 Ozet() const;
    static QVector<TBirim> CocukBirimleri(const THtmlDugum *oge);
    static QString BirimYaz(const TBirim &b);

    // A change the page reports. False when it does not fit our copy (the two
    // are out of step and must be resynchronised). oncekiyle: the second half
    // of one edit (a drag's drop after its delete), one step with the last.
    bool SayfaDegisti(int bas, int silinen, const QStringList &html, const QJsonArray &imlecOnce,
                      const QJsonArray &imlecSonra, bool oncekiyle = false);
    // The page's units replace ours (resynchronisation); the difference joins
    // the last step of the history, which is kept.
    void TumunuAyarla(const QStringList &html);

    // Applies a change to our copy; false when it does not fit.
    bool Uygula(const TBirimIslem &islem);

    // A change made on our side, to be pushed to the page, with its undo.
    struct TKayit {
        QList<TBirimIslem> Geri, Ileri;
        QJsonArray ImlecOnce, ImlecSonra;
        bool Yazim = false;   // page typing: merged with the next one at the same place
        qint64 Zaman = 0;
    };
    void KayitEkle(TKayit kayit);
    void GecmisTemizle();
    bool GeriAlVar() const { return !FGeri.isEmpty(); }
    bool YineleVar() const { return !FIleri.isEmpty(); }
    // Undo or redo applied to our copy; the returned changes go to the page and
    // imlec gets the caret path to restore. Empty when there is nothing to do.
    QList<TBirimIslem> GeriAl(QJsonArray *imlec);
    QList<TBirimIslem> Yinele(QJsonArray *imlec);

    // ---- operations on stories, applied here; their changes are returned for the page ----
    // Moves story kaynak before story hedef (beyond the last: to the end), undoable.
    QList<TBirimIslem> HaberTasi(int kaynak, int hedef, bool *oldu = nullptr);
    // Hides or shows the story with that id (ids repaired first), undoable.
    QList<TBirimIslem> HaberGizle(const QString &kod, bool gizli, bool *oldu = nullptr);
    // Header ids repaired (ogeler: h1 and p); not part of the history.
    QList<TBirimIslem> KodlariDuzelt(bool ogeler, QList<TBirimIslem> *geri = nullptr);
    // Attribute changes applied by path as the page applies them; gives the
    // changes that put back what was there, in the order to apply them.
    QList<TBirimIslem> OznUygula(const QList<TBirimIslem> &islemler);
    // Nested headers lifted to body level. This restructures the document, so the
    // history is cleared when it changes anything.
    QList<TBirimIslem> BasliklariDuzlestir();

    // Paths and places.
    THtmlKonum YolKonum(const QJsonArray &yol) const;
    QJsonArray KonumYol(const THtmlKonum &k) const;
    QJsonArray OgeYol(const THtmlDugum *oge) const;
    // The story (index of its header among all headers) and header range of a unit.
    // Stories as unit ranges: [bas, son) per body-level header.
    QVector<QPair<int, int>> HaberAraliklari() const;

    // Changes with every change of the document (for what is kept between finds).
    quint64 Nesil() const { return FNesil; }
    void NesilArttir()
    {
        ++FNesil;
        FOzetGecerli = false;
    }

    // Clock of the typing merge (ms); tests can set it.
    void SaatAyarla(std::function<qint64()> saat) { FSaat = std::move(saat); }

private:
    THtmlDugum *Kap() const { return FBelge.HikayeKabi(); }
    bool DegistirUygula(int bas, int silinen, const QStringList &html, QVector<TBirim> u = {});
    bool TasiUygula(int bas, int adet, int hedef);
    THtmlDugum *OgeBul(const QJsonArray &yol) const;

    THtmlBelge FBelge;
    QList<TKayit> FGeri, FIleri;
    std::function<qint64()> FSaat;
    quint64 FNesil = 0;
    QElapsedTimer FGecen;
    mutable QVector<quint32> FOzetler;   // one per unit, while FOzetGecerli
    mutable bool FOzetGecerli = false;
};
