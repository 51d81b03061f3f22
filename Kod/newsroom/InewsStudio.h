#pragma once
// The Studio main window's side of iNews, kept apart from the widgets: loading
// a queue into the editor, the partial display while the stories arrive, the
// status texts and the "FTP auto update" with its update thread. Every method
// runs on the UI thread; the network work runs on workers (a load worker, the
// update thread), whose results come back queued.
//
// Waiting: EditorHtmlGetir and HataGoster run the event loop, so results,
// partial views, update passes and the window's close can come in while they
// wait; what runs after such a wait looks again whether the client was
// closed or freed and whether a load still runs. Results that arrive inside
// the editor's flush (EditorBekliyor), whoever started it, are put off until
// it is over, in arrival order.

#include "newsroom/Akis.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TInewsFtpYonetim;
class TInewsYukleyici;
struct TInewsTakip;

// What the iNews logic needs from the main window and its editor (UI thread).
// Marked "waits": may run the event loop before it returns.
class IInewsPencere {
public:
    virtual ~IInewsPencere() = default;
    // The editor's HtmlYukle: konumKoru keeps caret and viewport.
    virtual void EditorHtmlYukle(const QString &html, bool konumKoru) = 0;
    // The document with the operator's edits; waits.
    virtual QString EditorHtmlGetir() const = 0;
    // The editor's flush, whoever started it: true while one waits or work
    // put off past one has not run yet; EditorSonra then runs Is after it.
    virtual bool EditorBekliyor() const { return false; }
    virtual void EditorSonra(std::function<void()> Is) { Is(); }
    // The editor's change handler (toolbar state, story-list debounce).
    virtual void EditorChange() = 0;
    // Story list: rebuild keeping a top row (-1: none), empty the grid, restart the debounce.
    virtual void HaberListeGuncelle(int secilecek) = 0;
    virtual void HaberListeTemizle() = 0;
    virtual void HaberListeGuncelleSaatli() = 0;
    virtual TAkis &EditorAkis() = 0;
    // The active rundown source.
    virtual TAkisTur AkisAktifTur() const = 0;
    virtual void AkisAktifTurAyarla(TAkisTur tur) = 0;
    virtual void AkisAktifBaslikAyarla(const QString &baslik) = 0;
    // Status bar text; a message box with an error.
    virtual void DurumYaz(const QString &durum) = 0;
    virtual void HataGoster(const QString &mesaj) = 0;   // waits
    // The iNews queue entry the editor now shows (the highlight of the list).
    virtual void AkisListeInewsVurgula(const QString &kuyruk) = 0;
    // "FTP auto update": enabled; released (unpressed) by the logic.
    virtual void AkisListeGuncelleFtpEtkin(bool etkin) = 0;
    virtual void AkisListeGuncelleFtpBirak() = 0;
    // Auto update running: the queue list and "Remove rundown" disabled and
    // the button text 0xFF7FFFD4; not running: enabled and 0xFFFFFFFF.
    virtual void FtpOtoGuncelGorunum(bool calisiyor) = 0;
    // The auto-update banner.
    virtual void OtoGuncelPanelGoster(bool goster) = 0;
    // Held from a load's first partial display until it ends: nothing the
    // editor shows or rebuilds meanwhile reaches the engine, so a failed
    // load sends nothing and a finished one only its whole text.
    virtual void EngineGuncelleTut(bool tut) = 0;
};

class TInewsStudio : public QObject {
    Q_OBJECT
public:
    explicit TInewsStudio(IInewsPencere *pencere, QObject *parent = nullptr);
    // Same as Kapat.
    ~TInewsStudio() override;

    // The main window's client (OnDurum and OnAkisYukleniyor are bound here).
    TInewsFtpYonetim *INewsYonetim() const { return FYonetim.get(); }
    TInewsYukleyici *INewsYukleyici() const { return FYukleyici; }
    // Pause between update passes (1700 ms; tests shorten it).
    void YukleyiciAralikAta(int msn) { FAralikMsn = msn; }

    // Double-click on a queue (also the "FtpUpdate" hot key): loads it, errors
    // in a message box. A queue that loads takes the editor from any other
    // source: a MOS rundown's source and banner go.
    void AkisListeInewsDblClick(const QString &kuyruk);
    // Connects when needed, then a full load (another queue) or an update (the
    // same queue), then the editor text. Returns at once; `bitti` gets the
    // result on the UI thread, with the error text when one occurred.
    void INewsRundownYukle(const QString &Rundown, std::function<void(bool sonuc, const QString &hata)> bitti = {});
    // Escape during a load.
    void INewsYuklemeIptal();
    // Another source took the editor (a file, a new document, the engine's
    // text, a MOS rundown): the loads running now change it no more, neither
    // by a partial view nor by their result, and hold the engine no longer.
    void YuklemeleriBirak();
    // Drops the connection (the settings changed). Returns at once: a load
    // holds the client for its whole length, so the disconnect runs on a
    // worker after it; a load started later waits for the disconnect. A
    // running auto update then connects again with the settings now in the
    // record and goes on with its queue, or ends as a failed pass does.
    void BaglantiKes();
    bool Yukleniyor() const { return !FYuklemeler.isEmpty(); }

    void INews_OnAkisYukleniyor(const QString &AkisMetin);
    void INews_OnDurum(const QString &Durum);

    // The button toggled its pressed state before this runs.
    void AkisListeGuncelleFtpClick(bool basili);
    void INewsYukleyiciBaslat();
    void INewsYukleyiciBitir();
    void INewsYukleyici_OnGuncellendi(TInewsYukleyici *Sender, const QString &AkisMetin);
    // The update thread ended on a failed pass: said in the status bar, the button released.
    void INewsYukleyici_OnHata(TInewsYukleyici *Sender, const QString &Hata);

    // Main-window close: the update threads are asked to end and joined, a
    // running load is stopped and waited for, then the client is freed.
    void Kapat();

private:
    struct TYukSonuc {
        bool Baglandi = false;
        bool Sonuc = false;   // loaded, or updated without an error: Metin is the editor text
        bool TamYukleme = false;
        bool Bos = false;   // the queue holds no story
        QString Hata;
        QString Metin;
    };
    // The settings in the record and the queue last loaded, for the update thread.
    TInewsTakip Takip() const;
    // Runs Is now, or after the editor's flush when one waits.
    void EditorBosken(std::function<void()> Is);
    void KismiGoster(const QString &AkisMetin);
    void YuklemeBitti(QFutureWatcher<TYukSonuc> *izleyici, quint64 no, const QString &Rundown,
                      const std::function<void(bool, const QString &)> &bitti);
    void Guncellendi(const QString &AkisMetin);

    IInewsPencere *FPencere;
    std::shared_ptr<TInewsFtpYonetim> FYonetim;
    TInewsYukleyici *FYukleyici = nullptr;
    QList<TInewsYukleyici *> FBitenler;   // asked to end, not yet joined
    QList<QFutureWatcher<TYukSonuc> *> FYuklemeler;
    QFuture<void> FKesme;     // the last disconnect
    quint64 FYuklemeNo = 0;   // only the newest load changes the editor
    quint64 FBirakilan = 0;   // loads up to this one were left for another source
    QString FKuyruk;          // the queue last loaded
    // The editor text before the first partial display of the running loads,
    // put back when they fail.
    QString FYuklemeOncesi;
    bool FKismiGosterildi = false;
    int FAralikMsn = 1700;
    bool FKapandi = false;
};
