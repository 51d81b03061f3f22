#pragma once
// Page renderer: lays the script out once at the text-column width and cuts it
// into page images of height P. The layout is adapted and measured on a layout
// thread, and pages are drawn by a page thread that owns its own QTextDocuments;
// only results and QImages come back. The scrolling block (its position, width,
// height and page images) lives here too: the prompter position is its Y.
//
// Threads: every member is called on the UI thread (the one that made it).

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/belge/CssUyarlayici.h"

class QThread;
class QTextDocument;
class TKayanSayfaCizici;
class TKayanDuzenleyici;
struct TKayanDuzenPosta;
struct TKayanDuzenSonuc;

class TKayanBelgeYonetim : public QObject {
    Q_OBJECT
public:
    struct TBaslik {
        QString Kod;      // id of the h1
        int Konum = -1;   // top of the header element from the document top
        bool Bos() const { return Kod.isEmpty(); }
    };

    // SayfaYuk is P, the page (texture) height: 8192, 4096 or 2048.
    explicit TKayanBelgeYonetim(int SayfaYuk = 8192, QObject *parent = nullptr);
    ~TKayanBelgeYonetim() override;

    // Content commands. Nothing is laid out until DoBelgeDegisti.
    void BelgeMetinUygula(const QString &Html);
    void BelgeStilUygula(const QString &Stil);
    void CerceveHazirla(int Genislik);
    // Lays out what the content commands set; the positions are the new layout's on return.
    void DoBelgeDegisti();
    // The same without waiting: the rebuild runs on the layout thread while the layout on
    // air (positions, headers, pages) stays in effect and keeps scrolling. When the new
    // one lands, Bitince runs (at once when nothing changed) and DuzenGeldi is emitted.
    void BelgeDegistiBaslat(std::function<void()> Bitince = {});
    bool DuzenBekliyor() const { return FBekliyor; }
    // Waits for the rebuild on its way, if any, and puts it in effect.
    void DuzenBekle();
    // Is runs once the layout is current: at once, or right after the rebuild on its way
    // lands, in the order given.
    void DuzendenSonra(std::function<void()> Is);
    void BasliklariOlustur();

    // Visible band in document coordinates; true when the active window changed.
    bool SetGorunenAlan(double Y1, double Y2);
    void AktifResimleriOlustur(bool YenidenOlustur);
    void AktifOlmayanResimleriSil();
    void SayfaResimSil(int Sayfa);
    void SayfaTumResimSil();

    // Header lookups (document coordinates; -1 / empty record when none).
    double BaslikKonumBul(const QString &Kod) const;
    TBaslik BaslikBul(const QString &Kod) const;
    double KonumOncekiBaslik(double Konum) const;
    double KonumSonrakiBaslik(double Konum) const;
    TBaslik KonumGorunenBaslikGetir() const;
    double KonumImlec() const;
    void KonumBaslikGoreceYakala();
    bool KonumBaslikGoreceliGit();
    // Positions (headers, ids, the marker) count from the document top, so a
    // position and the block top add up to a screen row.
    int BelgeUstKonum() const { return 0; }

    // The scrolling block.
    double KayanBlokY() const { return FKayanBlokY; }
    void SetKayanBlokY(double y) { FKayanBlokY = y; }
    double KayanBlokX() const { return FKayanBlokX; }
    void SetKayanBlokX(double x) { FKayanBlokX = x; }
    double KayanBlokYuk() const { return FBelgeYuk; }   // document height H
    int KayanBlokGen() const { return FGenislik; }      // text column width
    // Visible height (output frame height): used by KonumGorunenBaslikGetir.
    void SetGorunenYuk(double h) { FGorunenYuk = h; }
    double GorunenYuk() const { return FGorunenYuk; }

    // Pages.
    int SayfaYuk() const { return FSayfaYuk; }
    int ToplamSayfalar() const { return FToplamSayfalar; }
    int AktifSayfaBas() const { return FAktifSayfaBas; }
    int AktifSayfaSon() const { return FAktifSayfaSon; }
    int GorunenSayfaBas() const { return FGorunenSayfaBas; }
    int GorunenSayfaSon() const { return FGorunenSayfaSon; }
    // A page is drawn as strips of ParcaYuk rows: only the strips the frame reaches
    // become textures, so crossing into a new page uploads a strip, not a whole page.
    static constexpr int ParcaYuk = 1024;
    struct TParcaResim {
        int Sayfa = 0;   // page index
        int Y = 0;       // top of the strip in document coordinates
        QImage Resim;
    };
    // Image of a page of the current layout (its strips joined); null when not drawn (yet).
    QImage SayfaResim(int Sayfa) const;
    // Every strip held now, pages in order.
    QVector<TParcaResim> SayfaResimleri() const;
    // What goes on air: after a rebuild the previous layout's pages stay on screen,
    // moving with the scroll, until the new pages the frame shows are drawn,
    // so a script update never flashes an empty or misplaced frame. Y: block top.
    struct TGorunum {
        QVector<TParcaResim> Sayfalar;
        double Y = 0;
    };
    TGorunum EkranGorunum() const;
    bool EskiGorunumVar() const { return FEskiVar; }
    // True when every page of the active window holds an image of the current layout.
    bool AktifSayfalarHazir() const;
    // True when the pages the visible band touches are drawn from the current layout.
    bool GorunenSayfalarHazir() const;
    qint64 SayfaBellek() const;   // bytes held by page images
    int Nesil() const { return FNesil; }

    // Script state for the status document and the information panel.
    const QString &BelgeMetin() const { return FBelgeMetin; }
    const QString &BelgeStil() const { return FBelgeStil; }
    int BelgeBoyut() const { return FBelgeBoyut; }
    const QVector<TBaslik> &Basliklar() const { return FBasliklar; }
    const TBaslik &GoreceBaslik() const { return FGoreceBaslik; }

    // Diagnostic log hook; the engine window points it at the log.
    static std::function<void(const QString &)> Logla;

signals:
    void DuzenGeldi();            // a rebuild landed: positions and headers are the new layout's
    void SayfaHazir(int Sayfa);   // a strip of a page of the current layout arrived
    void AktifSayfalarTamam();    // every page of the active window is ready

private:
    struct TSayfa {
        QVector<QImage> Parcalar;   // strips from the page top; null until drawn
        QVector<bool> Istendi;      // strip asked of the page thread, not back yet
        int Nesil = -1;             // layout generation, once every strip is drawn
    };
    void SayfaGeldi(int Nesil, int Sayfa, int Parca, const QImage &Resim);
    void ParcaIste(int Sayfa, int Parca);
    int ParcaAdet(int Sayfa) const;
    // strips of the page that the band [a, b] reaches (first, last)
    QPair<int, int> BantParcalari(int Sayfa, double a, double b) const;
    void AktifPencereHesapla();
    void EskiGorunumBirak();
    void DuzenTeslim();   // the layout thread left a result
    void DuzenUygula(TKayanDuzenSonuc &Sonuc);

    int FSayfaYuk;
    int FGenislik = 500;
    double FBelgeYuk = 0;
    double FKayanBlokY = 0;
    double FKayanBlokX = 0;
    double FGorunenYuk = 1080;
    double FBantY1 = 0, FBantY2 = 0;
    int FToplamSayfalar = 0;
    int FGorunenSayfaBas = -1, FGorunenSayfaSon = -1;
    int FAktifSayfaBas = -1, FAktifSayfaSon = -1;
    TBaslik FGoreceBaslik;
    QVector<TSayfa> FSayfalar;
    QVector<TParcaResim> FEskiSayfalar;   // the previous layout's pages while the new ones are drawn
    double FEskiFark = 0;                 // their block top relative to the current one
    bool FEskiVar = false;
    QVector<TBaslik> FBasliklar;
    QString FBelgeMetin;
    QString FBelgeStil;
    int FBelgeBoyut = 0;
    bool FBaslangicMetni = true;   // the start text is shown; any script replaces it
    bool FBaslangicStili = true;   // its style too, until a style sheet is applied

    QString FKurulanMetin, FKurulanStil;   // what the current layout was built from
    bool FKurulanBaslangic = false;        // from the start text
    int FKurulanGenislik = 0;
    TUyarlanmisBelge FUyarlanmis;
    bool FKuruldu = false;                           // a layout was measured
    QVector<double> FKonumlar;                       // anchor serial -> Y
    int FNesil = 0;                                  // the layout on air
    bool FBekliyor = false;                          // a rebuild is on its way
    std::vector<std::function<void()>> FSonraki;     // run when it lands
    std::shared_ptr<std::atomic<int>> FSonNesil;     // latest rebuild started
    std::shared_ptr<std::atomic<int>> FYayinNesil;   // FNesil, for the page thread
    std::shared_ptr<TKayanDuzenPosta> FPosta;
    QThread *FKanal = nullptr;
    TKayanSayfaCizici *FCizici = nullptr;
    QThread *FDuzenKanal = nullptr;
    TKayanDuzenleyici *FDuzenleyici = nullptr;
};
