#pragma once
// The settings dialog's logic without its widgets: the values the controls
// hold, how they come from and go back into the settings record, the page
// rules, and what Apply re-applies to the main window. UI thread only.
#include "Yardimci/Ayar.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

class TAyarEkran;

// The main window's side of the settings dialog; the main window implements
// it. Every call comes on the UI thread, from inside the dialog's exec(), in
// which the window's own work (newsroom hand-offs, timers) goes on; a second
// start's file waits until the dialog has closed. No call waits for the
// network: INewsRundownListeAta leaves the disconnect to a worker. The
// bulucu's calls wait for their server with the event loop running (input
// held back).
class IAyarEkranAna {
public:
    virtual ~IAyarEkranAna() = default;
    // Preview capture timer: on with the given interval, or off.
    virtual void OnizleSaatAyarla(bool Aktif, int AralikMsn) = 0;
    // Right-to-left button shown or hidden; hidden while pressed releases it
    // and runs its handler.
    virtual void RtlButonGorunur(bool Gorunur) = 0;
    // Drops the iNews client's connection (when one exists) and gives the
    // iNews rundown list its queues.
    virtual void INewsRundownListeAta(const QStringList &Kuyruklar) = 0;
    // The main window's texts in the newly loaded language.
    virtual void DilUygula() = 0;
    // TAnaEkran.EngineHazirla: the engine label.
    virtual void EngineHazirla() = 0;
    // True while the connect button is pressed; Host = the connection's host.
    virtual bool EngineBagli(QString &Host) = 0;
    // Releases the connect button and runs its handler (no question asked).
    virtual void EngineBaglantiKes() = 0;
    virtual void EditorStilAyarla() = 0;
    // Preview flip button takes the value and its handler runs.
    virtual void OnizleFlipAyarla(bool Flip) = 0;
    virtual void GlobalTuslarAktif(bool Aktif) = 0;
    // Which hot keys the X server takes for itself and how to free them, as
    // the last grab found; empty when none or the hot keys are off.
    virtual QString GlobalTusUyari() { return {}; }
    // TAnaEkran.EditorChange, then TAnaEkran.OnizleKomutAktifClick.
    virtual void EditorChange() = 0;
    virtual void OnizleKomutAktif() = 0;
    // The rundown tab control the user file reads and writes; may be null.
    virtual IAkisSayfalar *AkisSayfalar() { return nullptr; }

    // The live MOS server.
    virtual bool MosCalisiyor() = 0;
    virtual void MosBaslat(int PortLower, int PortUpper) = 0;
    virtual void MosDurdur() = 0;
    // The running server takes the new identifiers and the switches its
    // connections read (Logging, AutoLoadRundowns).
    virtual void MosAyarlariAl(const TAyar &Ayar) = 0;

    // The rundown picker over the page's connection; it hands every queue the
    // operator adds to Ekran.INewsRundownListeEkle.
    virtual void RundownSeciciGoster(TAyarEkran &Ekran) = 0;
    // A temporary iNews client for "Find All Rundowns".
    class IINewsBulucu {
    public:
        virtual ~IINewsBulucu() = default;
        // Connects with these fields; false when not connected (the client
        // reports the error itself).
        virtual bool Baglan(const TAyar::TINewsAdres &Baglanti) = 0;
        // Queues matching Filtre one level below Dizin.
        virtual QStringList Listele(const QString &Dizin, const QString &Filtre) = 0;
        virtual void Kes() = 0;
    };
    virtual std::unique_ptr<IINewsBulucu> INewsBulucuOlustur() = 0;
};

// The controls' values, as the controls hold them (combo boxes by their text,
// "" for no selection).
struct TAyarForm {
    // General
    QString Dil;   // language code of the selected entry
    bool Log = false, YerlesimHatirla = false;
    // Editor
    QString DefaultFont;
    bool DefaultFontBold = false;
    int DefaultFontSize = 10;
    QString DefaultFontAlign;
    QString ParaBosluk, BaslikOran;
    bool BaslikRenkOto = true;
    TAlphaColor BaslikRenk = 0, BaslikRenk2 = 0;
    int BasBosluk = 0;
    int DefaultMarjin = 10;
    bool RtlOpsiyon = false, SonBelgeYukle = false, TakipSurekli = false, KelimeBol = false, BookmarkParagraf = false;
    // Preview
    bool OnizleFlip = false, OnizleMirror = false;
    QString OnizleFps, OnizleOlcek;
    int OnizleKaynak = 0;
    // Engine
    bool EngineLokal = true;
    int EngineLokalPort = 6710;
    QString EngineUzakAdres;
    int EngineUzakPort = 6710;
    bool EngineUzakKumanda = false;
    // MOS
    QString MosID, MosNcsAdres, MosNcsID;
    int MosPortL = 10540, MosPortU = 10541;
    bool MosLog = false;
    QVector<TAyar::TMosAdres> NcsListe;
    bool AkislariTut = false, BaslikNodaSayfa = false, BasliktaSayfa = false, EkMetinler = false, HaberciGoster = false,
         OtoGuncelOtoSec = false, AkislariBastaYukle = false;
    bool ParGizle = false;
    QVector<QPair<QString, QString>> ParGizleSatirlar;   // the grid's rows
    bool YorumAyiraclar = false;
    QString YorumAyiracA, YorumAyiracB;
    TAlphaColor YorumRenkA = 0, YorumRenkB = 0;
    // FTP
    QString INewsAdres, INewsKullanici, INewsParola, INewsDizin, INewsTumAra, INewsRundownMetin;
    int INewsPort = 21;
    bool FtpSecure = false, FtpPassive = true, FtpBinary = true;
    bool INewsLog = false, CCGizle = false, CCRenkli = false, INewsEnabled = false;
    // Hotkeys: play/stop, speed up, speed down, blank screen, FTP update, jump to cursor
    bool KisayolAktif = false;
    std::array<QString, 6> Kisayol;
};

class TAyarEkranMantik {
public:
    TAyarEkranMantik() = delete;

    enum TSayfa { SayfaGenel, SayfaEditor, SayfaOnizle, SayfaEngine, SayfaMos, SayfaFtp, SayfaKisayol, SayfaSayisi };

    // Entries of the combo boxes.
    static QStringList ParaBoslukListe();
    static QStringList BaslikOranListe();   // "(Default)", "40%" .. "120%"
    static QStringList BasBoslukListe();
    static QStringList FpsListe();
    static QStringList OlcekListe();
    static QStringList KisayolListe();   // "(None)", "F1" .. "F12"
    static QStringList HizalaListe();    // the four alignment hints

    // Bounds of the number boxes.
    static constexpr int FontEnAz = 10, FontEnCok = 300;
    static constexpr int MarjinEnAz = 10, MarjinEnCok = 250;
    static constexpr int PortEnAz = 1, PortEnCok = 65535;
    static constexpr int MosPortEnAz = 32;
    static constexpr int ParGizleEnCok = 20;

    // "F1".."F12" for the virtual keys 112..123, "(None)" otherwise; and back
    // (0 for anything else).
    static QString FTusAdi(int Kod);
    static int FTusKodu(const QString &Ad);

    // One language entry: code and display name.
    struct TDilSecenek {
        QString Kod;
        QString Ad;
    };
    // The ".lang" files of the language folder, sorted by name ignoring case;
    // with a language set, "EN" first, and the system language (not "EN")
    // above it.
    static QVector<TDilSecenek> DilListesi(const QString &Dizin, const QString &AktifDil, const QString &SistemDil);

    // Settings record -> controls. An empty MOS ID becomes "Pravio" in the
    // record first.
    static TAyarForm AyarlariGoster(TAyar &Ayar);
    // Controls -> settings record. Values the controls cannot hold keep what
    // the record had where noted.
    static void AyarlariAl(const TAyarForm &Form, TAyar &Ayar);

    // The stored hidden-text pairs from the grid's rows: up to the last row
    // with a filled cell, empty rows before it kept as empty pairs.
    static QVector<QPair<QString, QString>> ParGizleParlari(const QVector<QPair<QString, QString>> &Satirlar);
    // The memo's lines trimmed, empty ones dropped, each followed by ";".
    static QString RundownListeMetni(const QString &Memo);
    static QStringList RundownSatirlari(const QString &Memo);

    // The rundown list after adding Yol; false with the message when a line
    // equal but for letter case is there already.
    static bool RundownEkle(QString &Memo, const QString &Yol, QString &Mesaj);
    // Deletes the line Satir (0 when out of range).
    static void RundownSil(QString &Memo, int Satir);
    // Swaps line Satir with the previous (Yon -1) or next (+1); the new line
    // index, or Satir when nothing moved.
    static int RundownTasi(QString &Memo, int Satir, int Yon);

    // The confirmation of "Find All Rundowns" for the found paths ("" for none).
    static QString RundownBulSoru(const QStringList &Bulunan);

    // The connection fields of the FTP page, for an iNews client.
    static TAyar::TINewsAdres INewsBaglanti(const TAyarForm &Form);

    // Apply, in its order: store, then re-apply to the main window (may be
    // null). A chosen language also writes the global file and the profiles;
    // false (Hata says why) when that write failed.
    static bool Uygula(const TAyarForm &Form, TAyar &Ayar, IAyarEkranAna *Ana, QString *Hata = nullptr);

    // The engine endpoint rule: the connection must be dropped.
    static bool EngineKesilmeli(const TAyar &Ayar, const QString &Host);

    // The default hot keys (F5, F6, F7, F8, F9, F12).
    static std::array<QString, 6> KisayolVarsayilan();
};
