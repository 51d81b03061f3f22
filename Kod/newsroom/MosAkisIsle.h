#pragma once
// The Studio's side of MOS without widgets: the MOS rundown list and its
// rundowns, every running-order message applied to them, the editor
// document built from the rundown the operator chose (the active source)
// and kept up to date with a debounce, and the rundown panel's actions.
// Everything here runs on the UI thread.
//
// Waiting: the editor calls of IMosAkisEkran marked "waits" and the question
// run the event loop, so the MOS server's hand-offs and the timers can come
// back in while they wait. A message that arrives while a build or another
// message is being applied is acknowledged at once and applied after it, in
// arrival order; a question holds its rundown by identity and looks it up
// again after the answer; a build stops when its rundown went, or the
// operator chose another source, meanwhile. No rundown is held by pointer
// or index across a wait. The editor's flush started by anyone else
// (EditorBekliyor) counts as such a wait too: messages and builds falling
// due during it are applied once it is over (EditorSonra).

#include "newsroom/Akis.h"
#include "newsroom/MosYonetim.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TAyar;

// What the handling needs from the main window, its editor and story list.
// The main window implements it; every call comes on the UI thread. Marked
// "waits": may run the event loop before it returns.
class IMosAkisEkran {
public:
    virtual ~IMosAkisEkran() = default;

    // The MOS rundown list (AkisListeMos): one entry per rundown, same order.
    virtual void AkisListeEkle(int Sira, const QString &Metin) = 0;
    virtual void AkisListeMetinAyarla(int Sira, const QString &Metin) = 0;
    virtual void AkisListeKalinAyarla(int Sira, bool Kalin) = 0;
    virtual void AkisListeSil(int Sira) = 0;
    virtual void AkisListeSec(int Sira) = 0;
    virtual void AkisListeEtkinAyarla(bool Etkin) = 0;
    // Marks the entry as the one the editor shows (AkisListeVurgula).
    virtual void AkisListeVurgula(int Sira) = 0;

    // The story list grid and EditorAkis.
    virtual int HaberListeUstSatir() const = 0;
    virtual void HaberListeBosalt() = 0;                 // grid emptied, EditorAkis stories freed; waits
    virtual void HaberListeGuncelle(int UstSatir) = 0;   // rebuilt from the editor's headers; waits
    // The grid draws its default look exactly when there is no active source.
    virtual void AkisAktifKaynakDegisti(const TAkis *Kaynak) = 0;

    // Replaces the editor document, keeping the caret and the viewport.
    virtual void EditorHtmlYukle(const QString &Html) = 0;
    // The editor document as it is now, the operator's edits included; waits.
    virtual QString EditorHtmlGetir() const = 0;
    virtual void EditorBosalt() = 0;

    virtual void OtoGuncelPanelGorunurAyarla(bool Gorunur) = 0;   // PanelOtoGuncel
    // Releases "FTP auto update" when it is pressed and runs its handler.
    virtual void FtpOtoGuncelBirak() = 0;
    // Releases the engine-follow button and runs its handler.
    virtual void EngineTakipBirak() = 0;
    virtual void PromptOtoGuncelleAyarla(bool Acik) = 0;
    virtual void DurumYaz(const QString &Metin) = 0;
    // Yes/No question; true for Yes; waits.
    virtual bool Onayla(const QString &Soru) = 0;

    // The editor's flush, whoever started it: true while one waits or work
    // put off past one has not run yet; EditorSonra then runs Is after it.
    virtual bool EditorBekliyor() const { return false; }
    virtual void EditorSonra(std::function<void()> Is) { Is(); }
    // The operator chose a rundown for the editor: a load of another kind
    // still running (an iNews queue) must not replace it when it ends.
    virtual void AkisSecildi() {}
};

class TMosAkisIsle : public QObject {
    Q_OBJECT
public:
    // Ayarlar is read when a message is applied (the UI thread owns it).
    TMosAkisIsle(IMosAkisEkran &Ekran, const TAyar &Ayarlar, QObject *parent = nullptr);
    ~TMosAkisIsle() override;

    // The server whose upper connections "MOS update" asks; may stay null.
    void SunucuAyarla(TMosYonetim *Sunucu) { FSunucu = Sunucu; }

    // Bound to TMosYonetim::OnMosMesaj. Returns the roStatus of the answer:
    // empty for "OK", "Unknown roID" for a running order not in the list.
    // Coming in during a wait of this handling, the message is kept and
    // applied after that wait (the status is the one it will have then).
    QString MosYonetim_OnMosMesaj(const PMosBaglanti &AContext, TMosYonetim *Sender, const TMosXml &MosXml);

    // The MOS rundown list.
    int AkisSayisi() const { return int(FAkislar.size()); }
    TAkis *Akis(int Sira) const { return FAkislar.at(size_t(Sira)).get(); }
    int MosAkisBul(const QString &RoID) const;
    // A rundown built from a roCreate, roReplace or roList; null otherwise.
    static std::unique_ptr<TAkis> MosAkisOlustur(const TMosXml &MosXml);
    // The entry was dragged from one place to another.
    void AkisTasi(int Kaynak, int Hedef);

    // The active source: the rundown the editor shows, or null.
    TAkis *AkisAktifKaynak() const { return FAkisAktifKaynak; }
    void AkisAktifKaynakAyarla(TAkis *Kaynak);
    TAkisTur AkisAktifTur() const { return FAkisAktifTur; }
    // Another source (a file, iNews) took the editor: any kind but atMos
    // ends the rundown's updates (the active source goes; the banner is the
    // caller's).
    void AkisAktifTurAyarla(TAkisTur Tur);

    // The editor document of a rundown (no active source changes).
    QString EditorHtml(const TAkis &Akis) const;
    // Builds the editor document and makes the rundown the active source.
    // Birlestir (the live updates of the active source): stories the
    // newsroom did not change since the last build keep the editor's
    // version with the operator's edits, and stories the operator added
    // stay behind the story they followed.
    void AkisEditoreYukle(TAkis *Akis, bool Birlestir = false);
    // Debounced rebuild from the active source.
    void AkisEditorGuncelleSaatli();
    void MosGuncelleSaatTimer();
    void OtoGuncelPanelGoster(bool Goster);

    // Rundown panel actions.
    void AkisListeGuncelleMosClick();
    void AkisListeMosDblClick(int Sira);
    // MOS page: asks, then removes the entry (the rundown at Sira when asked,
    // wherever it stands after the answer). True when it was removed.
    bool AkisListeOgeSilMos(int Sira);

    // The saved MOS rundowns in the working folder ("Editor/MosState/").
    // Kaydet throws Corvane::DosyaHatasi when the files cannot be written.
    void MosAkislariKaydet(const QString &DizinCalisma) const;
    void MosAkislariYukle(const QString &DizinCalisma);
    void MosAkislariSil();

    // Debounce timer and clock; tests shorten and replace them.
    QTimer &MosGuncelleSaat() { return FSaat; }
    void SaatAyarla(std::function<quint32()> Saat) { FTik = std::move(Saat); }

    // A newsroom story body made safe for the editor and the engine: the
    // elements a script knows stay (without attributes other than dir),
    // other markup is reduced to its text, scripts and styles go. Character
    // references stay as written.
    static QString GovdeHtml(const QString &Govde);

private:
    struct TErtelenen {
        PMosBaglanti Baglanti;
        QPointer<TMosYonetim> Sunucu;
        TMosXml Mesaj;
    };
    class TBeklemeBolgesi;
    QString MesajUygula(const PMosBaglanti &AContext, TMosYonetim *Sender, const TMosXml &MosXml);
    QString ErtelenenDurum(const TMosXml &MosXml) const;
    bool KodBilinir(const QString &RoID) const;
    void BeklemeBitti();
    void EditorSonrasiPlanla();
    void Yap();   // the debounced build, now
    std::weak_ptr<TAkis> Kimlik(const TAkis *Akis) const;
    int KimlikSira(const std::weak_ptr<TAkis> &Kimlik) const;
    void Yenile(TAkis *Akis);
    void AkisEkle(std::unique_ptr<TAkis> Akis);
    void AkisKaldir(int Sira);
    QString ElementAction(TAkis &A, const TMosXml &M);
    // One story's part of the editor document (header and body), as HTML.
    QString HaberParcasi(const TAkisHaber &Haber) const;
    QString Birlestirilmis(const TAkis &Akis, const QString &Mevcut, QHash<QString, QString> &Parcalar) const;

    IMosAkisEkran &FEkran;
    const TAyar &FAyar;
    TMosYonetim *FSunucu = nullptr;
    // Shared only with the weak identities that waits hold.
    std::vector<std::shared_ptr<TAkis>> FAkislar;
    TAkis *FAkisAktifKaynak = nullptr;
    TAkisTur FAkisAktifTur = TAkisTur::atYok;
    QTimer FSaat;
    std::function<quint32()> FTik;
    quint32 FSonYapim = 0;
    // What the last build of the active source put into the editor.
    const TAkis *FSonKaynak = nullptr;
    QStringList FSonKodlar;                  // story ids in document order
    QHash<QString, QString> FSonParcalar;    // id -> its part as built
    QHash<QString, QString> FSonBasliklar;   // id -> its header text as built
    // Waits of this handling in progress; the last one to end applies the
    // messages kept meanwhile.
    int FBekleme = 0;
    bool FBeklemeBitiyor = false;
    bool FYapimBekliyor = false;   // a build fell due during a wait
    bool FEditorSonrasiPlanli = false;
    std::deque<TErtelenen> FErtelenenler;
    quint64 FKaynakNesil = 0;   // counts every choice of the editor's source
};
