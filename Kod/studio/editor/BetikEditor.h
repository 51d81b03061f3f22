#pragma once
// The script editor as the main window sees it: the document, its style sheet,
// the story list panel and the editor-bar controls that the on-air control reads.
// UI thread only.
//
// The page (a WebEngine view in contenteditable mode) is where the operator
// edits; the document the Studio saves, sends and searches is our own DOM. The
// page reports each edit as the units (body-level nodes) it changed, and
// Html(), Belge() and every operation first flush the page synchronously: they
// wait, with the event loop running for the page's messages only, until the
// page has reported everything edited so far. So a value read after an edit is
// never stale.

#include "Yardimci/Ayar.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class THtmlBelge;
class THtmlDugum;
class THaberListeModel;
class QWebEngineView;
class TEditorKopru;
class QAction;
class QMenu;

class TBetikEditor : public QWidget {
    Q_OBJECT
public:
    explicit TBetikEditor(QWidget *parent = nullptr);
    ~TBetikEditor() override;

    // Document. HtmlYukle replaces the script; Html() reflects it at once, and
    // edits made in the page reach it before any later call returns.
    void HtmlYukle(const QString &html, bool konumKoru = false);
    QString Html() const;   // outer HTML of the whole document (saved and sent)
    const THtmlBelge &Belge() const;
    // The document as the page holds it now, for what leaves the editor (a
    // save, a print, an export, a Prompt): only after a flush that finished,
    // however long the page takes. None when it could not be read (the
    // operator cancelled the wait, or the page has gone); the operator has
    // been told then and the caller does nothing.
    std::optional<QString> SayfaHtml();
    bool Degisti() const;
    void DegistiAyarla(bool degisti);
    // True while a flush waits, or work put off past one has not run yet;
    // false to the put-off work itself while it runs.
    bool Bekliyor() const;
    // Runs Is at once when nothing waits; else from the event loop once the
    // flush is over, after the work put off before it, in order. Dropped when
    // Baglam has gone by then.
    void BeklemeSonra(QObject *Baglam, std::function<void()> Is);
    // Puts the engine's jump marker at the caret (any earlier marker goes).
    void PrompterImlecEkle();

    // Style sheet built from the settings, the active profile and the bar's
    // colours and options; motor: the engine variant. EditorStilAyarla also
    // hands the page the jump key and right-to-left setting and the story list
    // its page column (HeaderWithPageID): the settings' Apply runs it.
    void EditorStilAyarla();
    QString EditorStilOlustur(bool motor) const;
    QStringList StilSatirlari() const;   // kept in "LastStyle.dat"
    void StilSatirlariAyarla(const QStringList &satirlar);

    // Story list (the main window places the panel).
    QWidget *HaberListePaneli() const;
    void HaberListeGuncelle(int secilecek = -1);
    void HaberListeTakipEt(const QString &haberKodu);
    // The grid's top row (-1 with no rows), for a rebuild that keeps it.
    int HaberListeUstSatir() const;

    // Editor-bar state the on-air control uses and the settings keep.
    bool MarjinAktif() const;
    void MarjinAktifAyarla(bool aktif);
    bool RtlAktif() const;
    void RtlAktifAyarla(bool aktif);
    void RtlOpsiyonAyarla(bool gorunur);
    quint32 SayfaZeminRenk() const;   // ARGB

    // ---- added ----
    // True once the page shows the current document (tests and the bench wait for it).
    bool SayfaHazir() const;
    QWebEngineView *Gorunum() const;
    TEditorKopru *Kopru() const;   // tests hold the page's answers back
    const THaberListeModel &HaberModel() const;

    // Installs a style-sheet text (nothing when it is the one installed).
    void EditorStilYukle(const QString &stil);
    // Mirrors the caret's text style in the formatting bar.
    void EditorStilDurumGuncelle();
    quint32 SayfaYaziRenk() const;   // ARGB
    QString SatirAralik() const;     // line spacing item, e.g. "1.0"
    bool BuyukHarfAktif() const;

    // Story operations (also reached from the list).
    void HaberListeGuncelleSaatli();         // rebuild after a second of quiet
    bool HaberTasi(int kaynak, int hedef);   // story kaynak before story hedef
    void HaberListeHaberGizle(int satir, bool gizli);
    bool HabereGit(int satir);   // editor to the story, caret on its header
    // The "Scroll Tracking" toggle: pressed, the editor's scroll follows the
    // engine's last reported position on a timer and the list follows the
    // engine's active story. The engine link drives the active-story highlight.
    void EngineTakipAyarla(bool takip);
    bool EngineTakip() const;
    void EditorEngineTakipEt();   // one tracking step
    void EngineBagliAyarla(bool bagli);

    // Caret-bound operations on the document.
    THtmlDugum *UstEtiketBul(const QString &etiket) const;
    THtmlDugum *ImlectekiBookmark() const;
    void BookmarkKoy();
    bool BookmarkSil();
    bool BookmarkGit(bool ileri);
    int BookmarklariTemizle();
    int PrompterImlecTemizle();
    bool MetinBul(const QString &metin, bool geri = false, bool harfDuyarli = false);

    // View: scroll position (CSS pixels), its animation, zoom (1..100 percent).
    double DikeyKaydirmaGetir() const;
    void DikeyKaydirmaAyarla(double deger);
    void KaydirmaCanlandir(int hedef, double saniye);
    void GorunumYenile();
    int Olcek() const;
    void OlcekAyarla(int yuzde);
    bool OlcekIsaretli() const;   // the operator changed the zoom
    // Unless the operator changed the zoom: the zoom that shows a prompter
    // line of 1,900 pixels across the editor (on show and on every open).
    void OlcekSigdir();
    void OlcekIsaretAyarla(bool isaret);

    // Edit commands.
    bool GeriAlVar() const;
    bool YineleVar() const;
    void GeriAl();
    void Yinele();
    void Kes();
    void Kopyala();
    // Pastes the clipboard in that format (the format lasts for this paste).
    void Yapistir(TYapistirBicim bicim = TYapistirBicim::Normal);
    void TumunuSec();   // the editor takes the focus and selects everything
    // "Clear formatting": the selection's; with nothing selected, the whole
    // document's after "Clear all formatting?".
    void BicimTemizle();
    // "Add/remove header": a header at the caret goes after "Clear header?",
    // its content staying; elsewhere the selected text becomes a new header.
    void BaslikDegistir();
    // The editor's context menu, and the window's items in it (jump to
    // cursor, print, PDF export), put after the editor's own.
    QMenu *BaglamMenu() const;
    void BaglamMenuEylemleriEkle(const QList<QAction *> &eylemler);
    void AramaPaneliGoster();
    void BookmarkPaneliGoster();
    void BulSonraki();                 // "Find Next"
    QString BelgeBilgiMetni() const;   // text of "Document Info..."
    // Undo, Redo, Cut, Copy, Paste, Paste as Plain Text, Select All, Find...,
    // Find Next, Bookmarks..., Document Info..., for the main window's Edit
    // menu (shortcuts work in the editor).
    QList<QAction *> DuzenEylemleri() const;

    // "Save changes?" when the document has unsaved changes: QMessageBox::Yes, No
    // or Cancel; QMessageBox::NoButton (nothing asked) when it has none.
    int DosyaDegistiKontrol();

    // Questions go through these; tests answer them. Yes/No, and Yes/No/Cancel
    // (answering a QMessageBox::StandardButton).
    void SoruAyarla(std::function<bool(const QString &)> soru);
    void UcluSoruAyarla(std::function<int(const QString &)> soru);

    // Whether the page and the engine draw the style's font in one face (their
    // line breaks differ otherwise); the finding goes to the log and FontFarki.
    // Done when the page first comes up and again when the style's family
    // changes; Sonuc, when given, gets the answer. A page that could not
    // measure gives no answer.
    void FontDenetle(std::function<void(bool Ayni)> Sonuc = {});

    // ---- header edit ----
    // Rewrites the header (h1) of the story with that id through duzenle, as
    // one step of the undo history: the rest of the document and its history
    // stay. False when no header has that id.
    bool BaslikDuzenle(const QString &kod, const std::function<void(THtmlDugum *baslik)> &duzenle);

    // The bar above the page is as high as its wrapped rows need; the bar
    // below as high as its buttons, with the navigation panel placed over it.
    // Run on every resize of the editor.
    void PanelOrtaUstResize();
    void PanelOrtaAltResize();

signals:
    // The outermost flush begins and ends (hand-overs are held in between).
    void BosaltmaBasladi();
    void BosaltmaBitti();
    void IcerikDegisti();                             // the script was edited
    void HaberGitIstendi(const QString &haberKodu);   // story list: jump the engine there
    // Would refresh the engine while automatic update is on: a full update
    // (story list rebuilt, story hidden) or the style only (page colours,
    // capitals, margin, right-to-left, line spacing).
    void OtoGuncelleIstendi(bool yazi, bool stil);
    // Margin or right-to-left button toggled.
    void MarjinRtlDegisti();
    // ---- added ----
    void SayfaYuklendi();                   // the page shows the document
    void ImleceGitIstendi();                // the jump key in the editor
    void HaberDuzenleIstendi(int satir);    // "Edit..." / Edit Story button
    void EngineTakipDegisti(bool takip);    // the toggle was pressed or released
    void SayfaZeminDegisti(quint32 renk);   // page background chosen (for ZEMINRENK)
    // The font check's finding for the operator: the faces differ, or (empty) they agree.
    void FontFarki(const QString &metin);

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;
    void resizeEvent(QResizeEvent *olay) override;

private:
    // Measures the installed families in the page once: the font lists then
    // offer only those drawn alike (AyarDurum.EditorFontlari).
    void FontlariOlc();

    struct TIc;
    std::unique_ptr<TIc> d;
};
